// Where a start from the desktop menu plays: the folder the environment names, made where it is
// missing and entered only when it is a folder of the player's own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScoreTestSupport.h"
#include "platform/Errors.h"
#include "platform/headless/Headless.h"
#include "results/DataHome.h"

namespace {

namespace fs = std::filesystem;

// Covers the choice of folder as a pure function of two strings: nothing here touches the disk, so
// the made-up absolute paths need not exist.
TEST(DataHomeFolder, FollowsTheXdgRules)
{
    // An unset, empty or relative value falls back to .local/share under the home argument. Only
    // an absolute one is used, with "lovec" appended: "/data home/x" gives "/data home/x/lovec",
    // the space kept as it is.
    const struct {
        const char* xdg;  // null: unset
        const char* folder;
    } cases[] = {
        {nullptr, "/home/p/.local/share/lovec"},
        {"", "/home/p/.local/share/lovec"},
        {"rel/data", "/home/p/.local/share/lovec"},  // relative, which is invalid
        {"/data home/x", "/data home/x/lovec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataHomeFolder(c.xdg, "/home/p"), c.folder) << (c.xdg ? c.xdg : "unset");
    // With no usable environment value the home folder is the last resort, so an empty or relative
    // home must throw rather than yield a path that depends on the current directory.
    EXPECT_THROW(dataHomeFolder(nullptr, ""), plat::Exception);
    EXPECT_THROW(dataHomeFolder(nullptr, "rel"), plat::Exception);
}

// Uses lstat, so a planted link is described by its own mode and not by its target's. A missing
// path leaves the zeroed struct untouched and gives 0.
mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// The id serves as both user and group in the chown calls below; 65534 is the fallback where the
// system has no such account.
uid_t otherUser()
{
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

// One state of the folder before the start and what must come of it. The plant functions are plain
// pointers, so their lambdas can capture nothing and work only from the path they are given.
struct HomeCase {
    const char* what;
    bool needsRoot;  // to give a folder to another user
    void (*plant)(const fs::path& folder);  // folder: the data home, "lovec" inside "share"
    const char* refusal;  // part of the error's text, "" when the folder is entered
    mode_t mode;          // the folder's mode afterwards, when entered
};

// GoogleTest finds this by the argument's type and names the case in a failure instead of dumping
// its bytes.
void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.what; }

// Modes are set with chmod after creation because the umask would trim a mode given at creation. A
// folder at 0750 keeps its mode, while 0777 must lose the write bits of group and others: 0777
// without 0022 is 0755.
const HomeCase homeCases[] = {
    {"missing, with its parents", false, [](const fs::path&) {}, "", 0700},
    {"the player's own", false, [](const fs::path& f) { fs::create_directories(f); chmod(f.c_str(), 0750); }, "", 0750},
    {"the player's own left at 777", false, [](const fs::path& f) { fs::create_directories(f); chmod(f.c_str(), 0777); },
     "", 0755},
    {"a link planted to a folder elsewhere", false,
     [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         fs::create_directory(f.parent_path().parent_path() / "elsewhere");
         // A relative target is resolved from the folder holding the link, so from home/share this
         // leads to home/elsewhere, the directory made just above.
         fs::create_directory_symlink("../elsewhere", f);
     },
     "is a link", 0},
    {"a dangling link", false,
     [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         fs::create_directory_symlink("../nowhere", f);
     },
     "is a link", 0},
    {"a file", false,
     [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         writeFile(f, {});
     },
     "is not a folder", 0},
    {"another user's", true,
     [](const fs::path& f) {
         fs::create_directories(f);
         chmod(f.c_str(), 0700);
         chown(f.c_str(), otherUser(), otherUser());
     },
     "belongs to another user", 0},
    {"another user's at 777", true,
     [](const fs::path& f) {
         fs::create_directories(f);
         chmod(f.c_str(), 0777);
         chown(f.c_str(), otherUser(), otherUser());
     },
     "belongs to another user", 0},
};

// The temporary directory already brings in the test base class, so only the parameter interface
// is added; a second test base would make the class ambiguous.
class DataHome : public InTempDir, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(DataHome, IsEnteredOnlyWhenItIsTheirOwnFolder)
{
    const HomeCase& c = GetParam();
    if (c.needsRoot && geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const fs::path start = fs::current_path();
    // None of these three levels exists yet, which gives the first case missing parents to create
    // and the link cases a place above "share" for their targets.
    const fs::path folder = start / "home" / "share" / "lovec";
    c.plant(folder);
    // Taken after planting, so a refusal can be shown to leave the entry's mode alone.
    const mode_t modeBefore = modeOf(folder);

    std::string error;
    try {
        enterDataHome(folder.string());
    } catch (const plat::Exception& e) {
        error = e.what();
    }
    // A refused folder must be named in the error, and the process must still be in the directory
    // it started from.
    if (*c.refusal) {
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
        EXPECT_EQ(fs::current_path(), start);
        EXPECT_EQ(modeOf(folder), modeBefore);
        return;
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(fs::current_path(), folder);
    EXPECT_EQ(modeOf(folder), c.mode);
    // Only the case that starts with nothing there expects 0700, so the parent checked here was
    // made by the call itself.
    if (c.mode == 0700) {  // every folder it made
        EXPECT_EQ(modeOf(folder.parent_path()), 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, DataHome, ::testing::ValuesIn(homeCases));

// The game started by a relative path with the menu's option runs in the folder it made (on SDL's
// dummy video driver, which needs no display).
using GameStart = InTempDir;

// Both starts run in this one process: the first is blocked by a file where the folder belongs,
// the second succeeds once that file is gone.
TEST_F(GameStart, FromTheMenuTellsInTheErrorBoxWhyItCannotPlay)
{
    const fs::path data = fs::current_path() / "data";
    fs::create_directories(data);
    writeFile(data / "lovec", {});
    plat::Headless drive;
    EXPECT_FALSE(startInDataHome(drive.app(), data.c_str(), "/nonexistent"));
    ASSERT_EQ(drive.errorTexts().size(), 1u);
    EXPECT_EQ(drive.errorTexts()[0], "The folder for the results, " + (data / "lovec").string() + ", is not a folder.");
    EXPECT_EQ(fs::current_path(), data.parent_path());

    fs::remove(data / "lovec");
    EXPECT_TRUE(startInDataHome(drive.app(), data.c_str(), "/nonexistent"));
    EXPECT_EQ(fs::current_path(), data / "lovec");
    // The count is still one, left from the first start, so the successful one reported nothing.
    EXPECT_EQ(drive.errorTexts().size(), 1u);
}

TEST_F(GameStart, ByARelativePathWithTheMenusOptionRunsInTheFolderItMade)
{
    // Goes up two levels from the running test program and down into "app": a test at
    // build/tests/x looks for build/app/lovec.
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "lovec";
    if (!fs::exists(game))
        GTEST_SKIP() << "the game is not built beside the tests";
    fs::copy_file(game, "lovec");
    const fs::path data = fs::current_path() / "data";
    const std::string xdg = "XDG_DATA_HOME=" + data.string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char* argv[] = {const_cast<char*>("./lovec"), const_cast<char*>("--data-home"), nullptr};
        // This replaces the whole environment of the child, and the home folder in it does not
        // exist, so the game can only get its folder from XDG_DATA_HOME.
        char* env[] = {const_cast<char*>(xdg.c_str()), const_cast<char*>("SDL_VIDEODRIVER=dummy"),
                       const_cast<char*>("HOME=/nonexistent"), nullptr};
        execve("./lovec", argv, env);
        // Reached only if execve fails. Leaving with _exit keeps the child from running the test
        // program's own exit handlers.
        _exit(127);
    }
    const fs::path cwd = "/proc/" + std::to_string(child) + "/cwd";
    // With an error code, read_symlink returns an empty path instead of throwing, so a link that
    // cannot be read just counts as not there yet.
    std::error_code ec;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // a loaded machine
    // Polls every 10 ms until the child's working directory is the new folder; entering it is the
    // visible sign that the option took effect.
    while (fs::read_symlink(cwd, ec) != data / "lovec" && std::chrono::steady_clock::now() < deadline)
        usleep(10000);
    EXPECT_EQ(fs::read_symlink(cwd, ec), data / "lovec");
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by signal proves the game was still running when it was killed; a game that had quit
    // earlier would show a normal exit status instead.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended by itself: " << status;
    EXPECT_EQ(modeOf(data / "lovec"), 0700u);
}

}
