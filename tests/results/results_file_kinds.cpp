// What lies under the table's three names when the results window loads and saves: links planted by
// someone who can write the directory, a directory, a pipe, a leftover of an earlier run. Nothing
// outside the directory is ever written, a failure keeps the table and the score, and the player
// is told what it was. Run as an ordinary user, for whom file modes count.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OrdinaryUser.h"
#include "ResultsWindowFixture.h"

namespace {

namespace fs = std::filesystem;

// The player's own files outside the game's directory, which a link may point at.
const char* const script = "../script.sh";
const char* const nowhere = "../nowhere";
const Bytes scriptBytes = [] {
    std::string s = "#!/bin/sh\necho hello\n";
    return Bytes(s.begin(), s.end());
}();

struct KindCase {
    const char* what;
    void (*plant)();       // makes the entries, in the game's directory
    const char* loadText;  // the error the showing reports, "" for none
    const char* saveText;  // the error the save reports, "" when the entry is stored
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.what; }

void table() { writeFile("data.dat", tableBytes(falling(3))); }

const KindCase kindCases[] = {
    {"novd.dat a link to a file elsewhere", [] { table(); fs::create_symlink(script, "novd.dat"); }, "", ""},
    {"novd.dat a dangling link", [] { table(); fs::create_symlink(nowhere, "novd.dat"); }, "", ""},
    {"novd.dat a directory", [] { table(); fs::create_directory("novd.dat"); }, "", "I/O error 21."},
    {"novd.dat a read-only leftover",
     [] {
         table();
         writeFile("novd.dat", tableBytes(falling(2)));
         chmod("novd.dat", 0444);
     },
     "", ""},
    {"data.lock a link to a file elsewhere", [] { table(); fs::create_symlink(script, "data.lock"); }, "", ""},
    {"data.lock a dangling link", [] { table(); fs::create_symlink(nowhere, "data.lock"); }, "", ""},
    {"data.lock a pipe", [] { table(); mkfifo("data.lock", 0600); }, "", ""},
    {"data.lock left by a killed save", [] { table(); writeFile("data.lock", {}); }, "", ""},
    {"data.lock a directory", [] { table(); fs::create_directory("data.lock"); }, "", "I/O error 21."},
    {"data.dat a link to a file elsewhere", [] { fs::create_symlink(script, "data.dat"); }, "I/O error 40.",
     "I/O error 40."},
    {"data.dat a dangling link", [] { fs::create_symlink(nowhere, "data.dat"); }, "I/O error 40.", "I/O error 40."},
    {"data.dat a directory", [] { fs::create_directory("data.dat"); }, "I/O error 21.", "I/O error 21."},
    {"data.dat a pipe", [] { mkfifo("data.dat", 0644); }, "I/O error 29.", "I/O error 29."},
    {"data.dat a link to itself", [] { fs::create_symlink("data.dat", "data.dat"); }, "I/O error 40.",
     "I/O error 40."},
};

// What an entry of the directory is: its kind and, for a file its bytes, for a link its target.
std::string describe(const char* name)
{
    struct stat st;
    if (lstat(name, &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode))
        return "link to " + fs::read_symlink(name).string();
    if (S_ISDIR(st.st_mode))
        return "directory";
    if (S_ISFIFO(st.st_mode))
        return "pipe";
    Bytes b = readFile(name);
    return "file " + std::string(b.begin(), b.end());
}

class FileKinds : public ResultsWindow, public ::testing::WithParamInterface<KindCase> {};

TEST_P(FileKinds, NothingElsewhereIsWrittenAndAFailureKeepsTableAndScore)
{
    const KindCase& c = GetParam();
    asOrdinaryUser(scratch_.path(), [&] {
        fs::create_directory("game");
        writeFile("script.sh", scriptBytes);
        fs::current_path("game");
        c.plant();
        const std::string tableBefore = describe("data.dat");

        showResults([&] { drive.click(*Form2->SpeedButton1); });

        std::vector<std::string> texts;
        for (const char* t : {c.loadText, c.saveText})
            if (*t)
                texts.push_back(t);
        EXPECT_EQ(drive.errorTexts(), texts);
        EXPECT_EQ(readFile(script), scriptBytes);
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        if (*c.saveText) {
            EXPECT_EQ(describe("data.dat"), tableBefore);
            EXPECT_EQ(prestige, 950);
            EXPECT_EQ(level, 5);
            EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
        } else {
            auto t = falling(3);
            t.insert(t.begin() + 1, {"lovec", 950, 5});
            const Bytes b = tableBytes(t);
            EXPECT_EQ(describe("data.dat"), "file " + std::string(b.begin(), b.end()));
            EXPECT_FALSE(fs::exists(fs::symlink_status("novd.dat")));
            EXPECT_FALSE(fs::exists(fs::symlink_status("data.lock")));
            EXPECT_EQ(prestige, 0);
            EXPECT_EQ(level, 1);
            EXPECT_FALSE(Form2->SpeedButton1->Enabled.get());
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Entries, FileKinds, ::testing::ValuesIn(kindCases));

}
