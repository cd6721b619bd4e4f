// The table on the file systems players keep it on, each made by the test: a save stores the entry
// where the file system refuses mode changes, and a save that fails on a full disk gives back the
// room it took.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "ScoreTestSupport.h"
#include "TestMount.h"

namespace {

namespace fs = std::filesystem;
using Kind = TestMount::Kind;

struct FileSystem {
    const char* what;
    Kind kind;
    bool keepsModes;
};

void PrintTo(const FileSystem& f, std::ostream* os) { *os << f.what; }

class OnFileSystem : public ::testing::TestWithParam<FileSystem> {
protected:
    void mount(size_t bytes)
    {
        std::string whyNot;
        mount_ = TestMount::make(GetParam().kind, scratch_.path(), "disk", bytes, whyNot);
        if (!mount_)
            GTEST_SKIP() << GetParam().what << ": " << whyNot;
        folder_ = mount_->path().string();
    }
    std::string at(const char* name) const { return folder_ + "/" + name; }

    ScratchFolder scratch_{"lovec-mounts"};
    std::unique_ptr<TestMount> mount_;
    std::string folder_;
};

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

using SavesOn = OnFileSystem;

TEST_P(SavesOn, TheEntryIsStoredAndTheModeKeptWhereTheFileSystemKeepsModes)
{
    mount(8 << 20);
    if (HasFatalFailure() || IsSkipped())
        return;
    writeFile(at("data.dat"), tableBytes(falling(3)));
    chmod(at("data.dat").c_str(), 0640);  // refused where modes cannot be changed
    const mode_t mode = modeOf(at("data.dat"));

    ScoreFile file(posixFiles(), folder_);
    ScoreFile::Saved saved;
    EXPECT_EQ(errorTextOf([&] { saved = file.save("lovec", 950, 5); }), "");
    EXPECT_TRUE(saved.stored);
    EXPECT_FALSE(saved.lateError);
    auto t = falling(3);
    t.insert(t.begin() + 1, {"lovec", 950, 5});
    EXPECT_EQ(entriesOf(readFile(at("data.dat"))), t);
    if (GetParam().keepsModes)
        EXPECT_EQ(modeOf(at("data.dat")), 0640u);
    else
        EXPECT_EQ(modeOf(at("data.dat")) & 0600, 0600u) << std::oct << mode;  // the player still owns it
    EXPECT_FALSE(fs::exists(at("novd.dat")));
    EXPECT_FALSE(fs::exists(at("data.lock")));
}

INSTANTIATE_TEST_SUITE_P(Mounted, SavesOn,
                         ::testing::Values(FileSystem{"tmpfs", Kind::Tmpfs, true},
                                           FileSystem{"ext4", Kind::Ext4Image, true},
                                           FileSystem{"no mode changes", Kind::NoModeChanges, false}));

using FullDisk = OnFileSystem;

uint64_t freeBytes(const std::string& folder)
{
    struct statvfs st {};
    statvfs(folder.c_str(), &st);
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

// Fills the disk until only about `room` bytes are left, with one file.
void fillUpTo(const std::string& path, const std::string& folder, uint64_t room)
{
    const std::vector<char> block(64 << 10, 'x');
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    while (freeBytes(folder) > room + block.size() && std::fwrite(block.data(), 1, block.size(), f) == block.size())
        std::fflush(f);
    std::fclose(f);
    sync();
}

TEST_P(FullDisk, AFailedSaveGivesBackTheRoomAndTheNextSaveOnAFreedDiskStores)
{
    mount(8 << 20);
    if (HasFatalFailure() || IsSkipped())
        return;
    const auto table = falling(30000, 2000000000, 50);  // about 1 MB: more than the room left
    writeFile(at("data.dat"), tableBytes(table));
    fillUpTo(at("filler"), folder_, 256 << 10);
    const uint64_t room = freeBytes(folder_);
    ASSERT_LT(room, readFile(at("data.dat")).size());

    ScoreFile file(posixFiles(), folder_);
    EXPECT_EQ(errorTextOf([&] { file.save("lovec", 2100000000, 5); }), "Disk full");
    EXPECT_EQ(readFile(at("data.dat")), tableBytes(table));
    EXPECT_FALSE(fs::exists(at("novd.dat")));
    sync();
    EXPECT_GE(freeBytes(folder_) + (16 << 10), room);  // a few blocks of the file system's own at most

    fs::remove(at("filler"));
    EXPECT_EQ(errorTextOf([&] { file.save("lovec", 2100000000, 5); }), "");
    EXPECT_EQ(entriesOf(readFile(at("data.dat"))).size(), table.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Mounted, FullDisk,
                         ::testing::Values(FileSystem{"tmpfs", Kind::Tmpfs, true},
                                           FileSystem{"ext4", Kind::Ext4Image, true}));

}
