// File errors of the load and the save: what is reported, and that neither the table nor the
// finished game's score is lost by a failure at any step.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "ScoreTestSupport.h"

namespace {

using Op = FaultyFiles::Op;

size_t indexOf(const std::vector<std::string>& log, const std::string& call)
{
    return static_cast<size_t>(std::find(log.begin(), log.end(), call) - log.begin());
}

class ScoreFileFailure : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        writeFile("data.dat", before);
    }

    // A table of three (1000, 900, 800) and an entry that goes second.
    const Bytes before = tableBytes(falling(3));
    const Entry entry{"Čeněk", 950, 5};
    const Bytes after = [] {
        auto t = falling(3);
        t.insert(t.begin() + 1, {"\xC8" "en\xECk", 950, 5});
        return tableBytes(t);
    }();

    FaultyFiles faulty;
    ScoreFile file{faulty};
    ScoreFile::Saved saved;

    std::string save() { return errorTextOf([&] { saved = file.save(entry.name, entry.prestige, entry.level); }); }
    std::string load(bool createMissing)
    {
        ScoreRecord rec;
        return errorTextOf([&] { file.loadFirstRows(createMissing, rec, [](int) {}); });
    }
};

TEST_F(ScoreFileFailure, SaveOfAMissingTableFailsAtOnceAndCreatesNothing)
{
    std::filesystem::remove("data.dat");
    EXPECT_EQ(save(), "File not found");
    EXPECT_FALSE(exists("data.dat"));
    EXPECT_FALSE(exists("novd.dat"));
    EXPECT_FALSE(exists("data.lock"));
    EXPECT_EQ(faulty.log, (std::vector<std::string>{"open data.dat Existing"}));
}

struct SaveFault {
    const char* what;
    Op op;
    const char* path;
    int64_t result;
    const char* text;
};

void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.what; }

class SaveFaults : public ScoreFileFailure, public ::testing::WithParamInterface<SaveFault> {};

// Every step before the new table replaces the old one, each failing the first time it runs.
const SaveFault saveFaults[] = {
    {"the table cannot be opened", Op::Open, "data.dat", -EACCES, "File access denied"},
    {"the lock file cannot be opened", Op::Open, "data.lock", -EMFILE, "Too many open files"},
    {"the lock is not supported", Op::Lock, "data.lock", -ENOLCK, "I/O error 37"},
    {"the lock file's name cannot be checked", Op::PathStatus, "data.lock", -EIO, "I/O error 5"},
    {"the table's length cannot be read", Op::Status, "data.dat", -EOVERFLOW, "I/O error 75"},
    {"the table cannot be positioned", Op::Seek, "data.dat", -ESPIPE, "I/O error 29"},
    {"a stale temporary file of another user", Op::Unlink, "novd.dat", -EPERM, "File access denied"},
    {"the temporary file cannot be created", Op::Open, "novd.dat", -EACCES, "File access denied"},
    {"too many open files", Op::Open, "novd.dat", -EMFILE, "Too many open files"},
    {"the table ends early", Op::Read, "data.dat", 0, "Read beyond end of file"},
    {"the disk fails while reading", Op::Read, "data.dat", -EIO, "I/O error 5"},
    {"disk full", Op::Write, "novd.dat", -ENOSPC, "Disk full"},
    {"short write", Op::Write, "novd.dat", 0, "Disk full"},
    {"the old mode cannot be given", Op::Chmod, "novd.dat", -EIO, "I/O error 5"},
    {"the new table cannot be flushed to disk", Op::Fsync, "novd.dat", -EIO, "I/O error 5"},
    {"closing the new table fails", Op::Close, "novd.dat", -EDQUOT, "Disk full"},
    {"the rename is refused", Op::Rename, "novd.dat", -EACCES, "File access denied"},
    {"the rename crosses devices", Op::Rename, "novd.dat", -EXDEV, "I/O error 18"},
};

TEST_P(SaveFaults, OldTableStaysAndTheScoreIsKeptForARetry)
{
    const SaveFault& f = GetParam();
    faulty.failAt(f.op, f.path, 1, f.result);

    EXPECT_EQ(save(), f.text);
    EXPECT_EQ(readFile("data.dat"), before);
    EXPECT_FALSE(exists("novd.dat"));
    EXPECT_EQ(faulty.openFiles(), 0);

    faulty.heal();
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(saved.stored);
    EXPECT_FALSE(saved.lateError);
    EXPECT_EQ(readFile("data.dat"), after);
    EXPECT_FALSE(exists("novd.dat"));
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFaults, ::testing::ValuesIn(saveFaults));

// The folder is synced after the rename. A folder that may not be opened for it (no read bit) or
// a file system that cannot sync folders is no failure; any other is told after the fact.
TEST_F(ScoreFileFailure, FailureAfterTheRenameIsHandedBackWithTheEntryStored)
{
    const struct {
        Op op;
        int64_t result;
        const char* late;  // "" for none
    } cases[] = {
        {Op::Open, -EACCES, ""},
        {Op::Fsync, -EINVAL, ""},
        {Op::Open, -EMFILE, "Too many open files"},
        {Op::Fsync, -EIO, "I/O error 5"},
        {Op::Close, -EIO, "I/O error 5"},
    };
    for (const auto& c : cases) {
        writeFile("data.dat", before);
        faulty.failAt(c.op, ".", 1, c.result);
        EXPECT_EQ(save(), "");
        EXPECT_TRUE(saved.stored);
        EXPECT_EQ(saved.lateError ? errorTextOf([&] { std::rethrow_exception(saved.lateError); }) : "", c.late)
            << static_cast<int>(c.op) << " " << c.result;
        EXPECT_EQ(readFile("data.dat"), after);
        EXPECT_FALSE(exists("data.lock"));
        EXPECT_EQ(faulty.openFiles(), 0);
        faulty.heal();
    }
}

// vfat, exFAT, CIFS and FUSE mounts that deny mode changes refuse them: the entry is stored all
// the same.
TEST_F(ScoreFileFailure, ModeThatTheFileSystemRefusesDoesNotStopTheSave)
{
    for (int64_t refusal : {-EPERM, -ENOTSUP, -EOPNOTSUPP}) {
        writeFile("data.dat", before);
        faulty.failAt(Op::Chmod, "novd.dat", 1, refusal);
        EXPECT_EQ(save(), "") << refusal;
        EXPECT_TRUE(saved.stored);
        EXPECT_FALSE(saved.lateError);
        EXPECT_EQ(readFile("data.dat"), after);
        faulty.heal();
    }
}

TEST_F(ScoreFileFailure, TableIsReadUnderTheLockAndReplacedInOneStepBeforeItIsReleased)
{
    ASSERT_EQ(save(), "");
    const auto& log = faulty.log;
    auto at = [&](const char* call) {
        size_t i = indexOf(log, call);
        EXPECT_LT(i, log.size()) << call;
        return i;
    };
    // The table is read from the file opened after the lock is taken, not the one opened before.
    const size_t locked = at("lock data.lock");
    const size_t reopened = static_cast<size_t>(
        std::find(log.begin() + static_cast<long>(locked), log.end(), "open data.dat Existing") - log.begin());
    EXPECT_LT(at("open data.dat Existing"), locked);
    EXPECT_LT(at("status of data.lock"), reopened);
    EXPECT_LT(reopened, at("read data.dat"));
    EXPECT_LT(at("unlink novd.dat"), at("open novd.dat CreateTemporary"));
    EXPECT_LT(at("chmod novd.dat"), at("fsync novd.dat"));
    EXPECT_LT(at("fsync novd.dat"), at("close novd.dat"));
    EXPECT_LT(at("close novd.dat"), at("rename novd.dat data.dat"));
    EXPECT_LT(at("rename novd.dat data.dat"), at("fsync ."));
    EXPECT_LT(at("fsync ."), at("close ."));
    EXPECT_LT(at("close ."), at("unlink data.lock"));
    EXPECT_LT(at("unlink data.lock"), at("close data.lock"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "rename novd.dat data.dat"), 1);
    EXPECT_FALSE(exists("data.lock"));
    for (const std::string& call : log)
        EXPECT_NE(call, "write data.dat");
}

struct LoadFault {
    const char* what;
    int err;
    const char* text;
};

void PrintTo(const LoadFault& f, std::ostream* os) { *os << f.what; }

class LoadOpenFaults : public ScoreFileFailure, public ::testing::WithParamInterface<LoadFault> {};

const LoadFault loadFaults[] = {
    {"access denied", EACCES, "File access denied"},
    {"read-only file system", EROFS, "File access denied"},
    {"too many open files", EMFILE, "Too many open files"},
    {"too many open files in the system", ENFILE, "Too many open files"},
    {"a link", ELOOP, "I/O error 40"},
};

TEST_P(LoadOpenFaults, AnExistingTableThatCannotBeOpenedIsReportedAndNeverEmptied)
{
    const LoadFault& f = GetParam();
    faulty.failAt(Op::Open, "data.dat", 1, -f.err);

    EXPECT_EQ(load(true), f.text);
    EXPECT_EQ(readFile("data.dat"), before);
    for (const std::string& call : faulty.log) {
        EXPECT_NE(call, "open data.dat CreateNew");
        EXPECT_NE(call, "unlink data.dat");
    }
    EXPECT_EQ(faulty.openFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Errors, LoadOpenFaults, ::testing::ValuesIn(loadFaults));

TEST_F(ScoreFileFailure, MissingTableThatCannotBeCreatedIsReported)
{
    std::filesystem::remove("data.dat");
    faulty.failAt(Op::Open, "data.dat", 2, -EACCES);
    EXPECT_EQ(load(true), "File access denied");
    EXPECT_FALSE(exists("data.dat"));
}

TEST_F(ScoreFileFailure, ShortReadDuringTheLoadStopsItAfterTheRowsReadSoFar)
{
    faulty.failAt(Op::Read, "data.dat", 3, 0);
    std::vector<int> rows;
    ScoreRecord rec;
    std::string text = errorTextOf([&] { file.loadFirstRows(true, rec, [&](int row) { rows.push_back(row); }); });
    EXPECT_EQ(text, "Read beyond end of file");
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(faulty.openFiles(), 0);
}

// Another copy of the game in the middle of a save holds the lock file (from a second open file
// here, which conflicts with this process's own as another process's does): loads go on, saves
// wait and then give up with the table as it was.
TEST_F(ScoreFileFailure, TableAnotherCopyIsSavingIsInUseAndLeftAsItWas)
{
    ScoreFile real;
    real.setWait({}, std::chrono::milliseconds(60));
    const int other = ::open("data.lock", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);

    ScoreRecord rec;
    int rows = 0;
    EXPECT_EQ(errorTextOf([&] { real.loadFirstRows(false, rec, [&](int) { ++rows; }); }), "");
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(errorTextOf([&] { real.save(entry.name, entry.prestige, entry.level); }), "File is in use");
    EXPECT_EQ(readFile("data.dat"), before);
    EXPECT_FALSE(exists("novd.dat"));

    ::close(other);  // that copy is killed: its lock file stays, and the next save takes it over
    EXPECT_EQ(errorTextOf([&] { real.save(entry.name, entry.prestige, entry.level); }), "");
    EXPECT_EQ(readFile("data.dat"), after);
    EXPECT_FALSE(exists("data.lock"));
}

}
