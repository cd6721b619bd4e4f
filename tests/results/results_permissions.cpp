// File modes and owners: a table the player may not write is reported and left alone, and a save
// gives the new table the mode and owner of the one it replaces.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OrdinaryUser.h"
#include "ResultsWindowFixture.h"

namespace {

namespace fs = std::filesystem;

using ReadOnly = ResultsWindow;

// The click happens while the window is shown, so the two equal texts come in order: one from
// loading the table, one from the attempt to save.
TEST_F(ReadOnly, TableIsAccessDeniedOnShowingAndOnSavingAndStaysAsItWas)
{
    asOrdinaryUser(scratch_.path(), [&] {
        writeFile("data.dat", tableBytes(falling(3)));
        ASSERT_EQ(chmod("data.dat", 0444), 0);
        showResults([this] { drive.click(*Form2->SpeedButton1); });
        EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{"File access denied.", "File access denied."}));
        EXPECT_EQ(readFile("data.dat"), tableBytes(falling(3)));
        // The failed save must leave no partly made new table behind, and the score and the button
        // stay as they were, so the player can try again.
        EXPECT_FALSE(exists("novd.dat"));
        EXPECT_EQ(prestige, 950);
        EXPECT_TRUE(Form2->SpeedButton1->Enabled.get());
    });
}

TEST_F(ReadOnly, DirectoryLetsTheTableBeShownButNotSaved)
{
    asOrdinaryUser(scratch_.path(), [&] {
        writeFile("data.dat", tableBytes(falling(3)));
        // Without the write bit no entry can be created or replaced in the folder, though the
        // files in it can still be opened.
        ASSERT_EQ(chmod(".", 0555), 0);
        showResults([this] { drive.click(*Form2->SpeedButton1); });
        EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{"File access denied."}));
        // Table rows count from 1 and the vector from 0, so both sides are the third entry: p3,
        // 800, 3.
        EXPECT_EQ(row(3), shown(falling(3)[2]));
        EXPECT_EQ(readFile("data.dat"), tableBytes(falling(3)));
        EXPECT_EQ(prestige, 950);
        // The write bit has to come back before anything in the folder can be removed by this
        // user.
        chmod(".", 0755);
    });
}

// No save is clicked here, so the single error comes from the showing alone.
TEST_F(ReadOnly, MissingTableInADirectoryThePlayerCannotWriteIsReportedOnShowing)
{
    asOrdinaryUser(scratch_.path(), [&] {
        ASSERT_EQ(chmod(".", 0555), 0);
        showResults();
        EXPECT_EQ(drive.errorTexts(), (std::vector<std::string>{"File access denied."}));
        EXPECT_FALSE(exists("data.dat"));
        chmod(".", 0755);
    });
}

// Write and search without listing: everything the table needs, so it is shown and saved into.
TEST_F(ReadOnly, FolderWithoutTheReadBitIsShownAndSavedInto)
{
    asOrdinaryUser(scratch_.path(), [&] {
        writeFile("data.dat", tableBytes(falling(3)));
        ASSERT_EQ(chmod(".", 0300), 0);
        showResults([this] { drive.click(*Form2->SpeedButton1); });
        chmod(".", 0755);
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(drive.errorTexts().empty()) << drive.errorTexts().front();
        // 950 falls between 1000 and 900, which puts the new entry in row 2 and makes four entries
        // of three.
        EXPECT_EQ(row(2), (std::vector<std::string>{"lovec", "950", "5"}));
        EXPECT_EQ(entriesOf(readFile("data.dat")).size(), 4u);
        EXPECT_EQ(prestige, 0);
    });
}

using TableMode = InTempDir;

mode_t modeOf(const char* path)
{
    struct stat st {};
    stat(path, &st);
    return st.st_mode & 07777;
}

// Works on ScoreFile directly, without a window. The shared modes matter because a usual umask of
// 022 would cut a newly created 0664 or 0666 down to 0644.
TEST_F(TableMode, SaveKeepsThePrivateOrSharedModeOfTheTable)
{
    for (mode_t mode : {0600, 0640, 0664, 0666}) {
        // The file left by the previous round is overwritten but keeps its old mode, hence the
        // chmod in each round.
        writeFile("data.dat", tableBytes(falling(3)));
        ASSERT_EQ(chmod("data.dat", mode), 0);
        ASSERT_TRUE(ScoreFile().save("a", 950, 2).stored);
        EXPECT_EQ(modeOf("data.dat"), mode) << std::oct << mode;
        EXPECT_EQ(entriesOf(readFile("data.dat")).size(), 4u);
    }
}

// A replacement made by root belongs to root unless it is handed over, and at mode 0600 the former
// owner could then no longer open the table.
TEST_F(TableMode, SaveByRootKeepsTheOwnerOfTheTable)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    writeFile("data.dat", tableBytes(falling(3)));
    ASSERT_EQ(chown("data.dat", nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod("data.dat", 0600), 0);

    ASSERT_TRUE(ScoreFile().save("a", 950, 2).stored);
    struct stat st {};
    ASSERT_EQ(stat("data.dat", &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}
