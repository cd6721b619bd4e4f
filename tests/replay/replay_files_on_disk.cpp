// Replay files on disk: the last game's folder is private and this user's, files are replaced whole
// and never through a link, and a file that cannot be a replay is refused before it is read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "replay/ReplayStore.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Has no items, only a few header and outcome fields. That is enough here, since these tests are
// about where and how the file is stored, not about replaying a game.
replay::Recording small()
{
    replay::Recording r;
    r.gameVersion = "1.0";
    r.startDays = 46027.5;
    r.outcome.name = "lovec";
    r.outcome.level = 3;
    return r;
}

std::string textOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives "" when f throws nothing, so a check for a part of the message also fails if the expected
// refusal never came. Exceptions other than ReplayError pass through and fail the test.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const replay::ReplayError& e) {
        return e.what();
    }
    return "";
}

// The environment belongs to the whole process, so the constructor saves both variables before
// pointing the store at the scratch folder, and the destructor puts them back for the tests that
// follow.
class ReplayFilesOnDisk : public ::testing::Test {
protected:
    ReplayFilesOnDisk()
    {
        for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // nullopt means the variable was not set at all, which differs from set but empty: the
            // destructor then unsets it instead of giving it an empty value.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        ::setenv("XDG_STATE_HOME", state().c_str(), 1);
    }
    ~ReplayFilesOnDisk() override
    {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    // Only a path: the fixture does not create it, so a test that needs the folder to exist
    // beforehand makes it itself.
    fs::path state() const { return scratch.path() / "state"; }
    fs::path folder() const { return state() / "lovec"; }

    ScratchFolder scratch{"lovec-replay-disk"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ReplayFilesOnDisk, LastGameGoesIntoAPrivateFolderMadeForIt)
{
    const std::string path = replay::writeLastReplay(small());
    EXPECT_EQ(path, (folder() / "last.replay").string());
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(replay::readReplay(path), small());

    replay::Recording second = small();
    second.outcome.level = 9;
    replay::writeLastReplay(second);
    EXPECT_EQ(replay::readReplay(path), second);
    // A default-constructed directory_iterator is the end, so this counts the entries: after two
    // writes only last.replay may be there.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), {}), 1) << "no temporary file is left";
}

TEST_F(ReplayFilesOnDisk, WithoutStateHomeTheHomeFolderIsUsed)
{
    ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", scratch.path().c_str(), 1);
    EXPECT_EQ(replay::writeLastReplay(small()), (scratch.path() / ".local/state/lovec/last.replay").string());
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", "", 1);
    // An empty HOME counts as no HOME, so with XDG_STATE_HOME unset there is no place left to
    // write to.
    EXPECT_NE(errorOf([] { replay::writeLastReplay(small()); }).find("neither XDG_STATE_HOME nor HOME"), std::string::npos);
}

TEST_F(ReplayFilesOnDisk, LinksAreNeverFollowed)
{
    // The game's folder as a link to another folder: refused, nothing written there.
    fs::create_directories(state());
    fs::create_directory(scratch.path() / "elsewhere");
    fs::create_directory_symlink(scratch.path() / "elsewhere", folder());
    EXPECT_NE(errorOf([] { replay::writeLastReplay(small()); }).find("is not a folder (a link is not followed)"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(scratch.path() / "elsewhere"));
    // Removes the link itself, not the folder it points to, which frees the name for the real
    // folder below.
    fs::remove(folder());

    // last.replay as a link to another file: the link is replaced, its target untouched.
    fs::create_directory(folder(), state());
    // The two-argument create_directory copies the attributes of state(), so the mode is narrowed
    // to the owner separately.
    fs::permissions(folder(), fs::perms::owner_all);
    std::ofstream(scratch.path() / "precious") << "keep";
    fs::create_symlink(scratch.path() / "precious", folder() / "last.replay");
    replay::writeLastReplay(small());
    EXPECT_FALSE(fs::is_symlink(folder() / "last.replay"));
    EXPECT_EQ(textOf(scratch.path() / "precious"), "keep");
    EXPECT_EQ(replay::readReplay((folder() / "last.replay").string()), small());
}

TEST_F(ReplayFilesOnDisk, AFolderOpenToOthersIsMadePrivateAndAnotherUsersIsRefused)
{
    fs::create_directories(folder());
    // Set explicitly, because the umask would have narrowed the mode given at creation.
    fs::permissions(folder(), fs::perms::all);
    replay::writeLastReplay(small());
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    // Stands after the first half, so that every user runs the checks on the mode; only the change
    // of owner is left out.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the folder to another user needs root";
    ASSERT_EQ(::chown(folder().c_str(), 65534, 65534), 0);
    EXPECT_NE(errorOf([] { replay::writeLastReplay(small()); }).find("belongs to another user"), std::string::npos);
}

TEST_F(ReplayFilesOnDisk, WhatCannotBeAReplayIsRefusedBeforeItIsRead)
{
    const fs::path big = scratch.path() / "big.replay";
    { std::ofstream(big) << ""; }
    // Grows the empty file to one byte over the limit without the test writing that many bytes.
    fs::resize_file(big, replay::kMaxFileBytes + 1);
    struct Case {
        fs::path path;
        const char* message;
    };
    // /dev/zero opens without trouble but never reaches an end, so it has to be refused by its
    // type and not by reading it.
    const Case cases[] = {
        {scratch.path() / "missing.replay", "cannot open: No such file or directory"},
        {scratch.path(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {big, "is too large to be a replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string message = errorOf([&] { replay::readReplay(c.path.string()); });
        // Compares the whole message, so it must begin with the path exactly as it was given.
        EXPECT_EQ(message, c.path.string() + ": " + c.message);
    }
}

TEST_F(ReplayFilesOnDisk, RecordFileIsReplacedWhole)
{
    const fs::path file = scratch.path() / "game.replay";
    std::ofstream(file) << "an older file";
    replay::writeReplay(file.string(), small());
    EXPECT_EQ(replay::readReplay(file.string()), small());
    // Unlike the last game's folder, the folder of a file named by the caller is not created when
    // it is missing.
    EXPECT_NE(errorOf([&] { replay::writeReplay((scratch.path() / "no/such/folder/x.replay").string(), small()); }).find("cannot open the folder"),
              std::string::npos);
}

}
