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
        file.files = &faulty;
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
    ScoreFile file;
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
    EXPECT_EQ(faulty.log, (std::vector<std::string>{"open . Directory", "lock .", "open data.dat Existing", "close ."}));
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
    {"the directory cannot be opened", Op::Open, ".", -EACCES, "File access denied"},
    {"the lock is not supported", Op::Lock, ".", -ENOLCK, "I/O error 37"},
    {"the table cannot be opened", Op::Open, "data.dat", -EACCES, "File access denied"},
    {"the table's length cannot be read", Op::Status, "data.dat", -EOVERFLOW, "I/O error 75"},
    {"the table cannot be positioned", Op::Seek, "data.dat", -ESPIPE, "I/O error 29"},
    {"a stale temporary file of another user", Op::Unlink, "novd.dat", -EPERM, "File access denied"},
    {"the temporary file cannot be created", Op::Open, "novd.dat", -EACCES, "File access denied"},
    {"too many open files", Op::Open, "novd.dat", -EMFILE, "Too many open files"},
    {"the table ends early", Op::Read, "data.dat", 0, "Read beyond end of file"},
    {"the disk fails while reading", Op::Read, "data.dat", -EIO, "I/O error 5"},
    {"disk full", Op::Write, "novd.dat", -ENOSPC, "Disk full"},
    {"short write", Op::Write, "novd.dat", 0, "Disk full"},
    {"the old mode cannot be given", Op::Chmod, "novd.dat", -EPERM, "File access denied"},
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
    EXPECT_EQ(faulty.openFiles(), 0);

    faulty.heal();
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(saved.stored);
    EXPECT_FALSE(saved.lateError);
    EXPECT_EQ(readFile("data.dat"), after);
    EXPECT_FALSE(exists("novd.dat"));
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFaults, ::testing::ValuesIn(saveFaults));

TEST_F(ScoreFileFailure, FailureAfterTheRenameIsHandedBackWithTheEntryStored)
{
    for (Op op : {Op::Fsync, Op::Close}) {
        writeFile("data.dat", before);
        faulty.failAt(op, ".", 1, -EIO);
        EXPECT_EQ(save(), "");
        EXPECT_TRUE(saved.stored);
        ASSERT_TRUE(saved.lateError);
        EXPECT_EQ(errorTextOf([&] { std::rethrow_exception(saved.lateError); }), "I/O error 5");
        EXPECT_EQ(readFile("data.dat"), after);
        EXPECT_EQ(faulty.openFiles(), 0);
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
    EXPECT_LT(at("lock ."), at("open data.dat Existing"));
    EXPECT_LT(at("unlink novd.dat"), at("open novd.dat CreateTemporary"));
    EXPECT_LT(at("chmod novd.dat"), at("fsync novd.dat"));
    EXPECT_LT(at("fsync novd.dat"), at("close novd.dat"));
    EXPECT_LT(at("close novd.dat"), at("rename novd.dat data.dat"));
    EXPECT_LT(at("rename novd.dat data.dat"), at("fsync ."));
    EXPECT_LT(at("fsync ."), at("close ."));
    EXPECT_EQ(std::count(log.begin(), log.end(), "rename novd.dat data.dat"), 1);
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
    EXPECT_LT(indexOf(faulty.log, "lock shared ."), indexOf(faulty.log, "open data.dat Existing"));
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

// Another copy of the game in the middle of a save or a load: the lock is held by a second open
// description of the directory, which conflicts with this process's own as another process's does.
TEST_F(ScoreFileFailure, TableAnotherCopyHoldsIsInUseAndLeftAsItWas)
{
    file.files = &posixFiles();
    file.lockWait = std::chrono::milliseconds(60);
    const int other = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);

    ASSERT_EQ(flock(other, LOCK_SH), 0);  // another copy loading: loads go on, saves wait
    EXPECT_EQ(load(true), "");
    EXPECT_EQ(save(), "File is in use");

    ASSERT_EQ(flock(other, LOCK_EX), 0);  // another copy saving: both wait
    EXPECT_EQ(load(true), "File is in use");
    EXPECT_EQ(save(), "File is in use");
    EXPECT_EQ(readFile("data.dat"), before);
    EXPECT_FALSE(exists("novd.dat"));

    ::close(other);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(readFile("data.dat"), after);
}

}
