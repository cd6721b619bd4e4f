// File errors of the load and the save: what is reported, and that neither the table nor the
// finished game's score is lost by a failure at any step.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "ScoreTestSupport.h"
#include "platform/Errors.h"

namespace {

using Op = FaultyFiles::Op;

// Runs fn and returns the file error code it raised, or -1 when it raised none.
template <class F>
int errorCodeOf(F fn)
{
    try {
        fn();
    } catch (const plat::EInOutError& e) {
        return e.ErrorCode;
    }
    return -1;
}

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
    int32_t prestige = entry.prestige, level = entry.level;

    int save() { return errorCodeOf([&] { file.save(entry.name, prestige, level); }); }
    int load(bool createMissing)
    {
        ScoreRecord rec;
        return errorCodeOf([&] { file.loadFirstRows(createMissing, rec, [](int) {}); });
    }
};

TEST_F(ScoreFileFailure, SaveOfAMissingTableFailsAtOnceAndCreatesNothing)
{
    std::filesystem::remove("data.dat");
    EXPECT_EQ(save(), 2);
    EXPECT_FALSE(exists("data.dat"));
    EXPECT_FALSE(exists("novd.dat"));
    EXPECT_EQ(faulty.log, (std::vector<std::string>{"open data.dat Existing"}));
    EXPECT_EQ(prestige, entry.prestige);
    EXPECT_EQ(level, entry.level);
}

struct SaveFault {
    const char* what;
    Op op;
    const char* path;
    int nth;
    int64_t result;
    int code;
};

void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.what; }

class SaveFaults : public ScoreFileFailure, public ::testing::WithParamInterface<SaveFault> {};

// Writes to "novd.dat": 1 record one, 2 the entry, 3 record two, 4 record three.
const SaveFault saveFaults[] = {
    {"the table cannot be opened", Op::Open, "data.dat", 1, -EACCES, 5},
    {"the temporary file cannot be created", Op::Open, "novd.dat", 1, -EACCES, 5},
    {"too many open files", Op::Open, "novd.dat", 1, -EMFILE, 4},
    {"the table's length cannot be read", Op::Size, "data.dat", 1, -EOVERFLOW, EOVERFLOW},
    {"a record ends early", Op::Read, "data.dat", 2, 0, 100},
    {"disk full before the entry", Op::Write, "novd.dat", 1, -ENOSPC, 101},
    {"disk full right after the entry", Op::Write, "novd.dat", 3, -ENOSPC, 101},
    {"short write after the entry", Op::Write, "novd.dat", 4, 0, 101},
    {"the new table cannot be flushed to disk", Op::Fsync, "novd.dat", 1, -ENOSPC, 101},
    {"closing the new table fails", Op::Close, "novd.dat", 1, -EDQUOT, 101},
    {"the rename is refused", Op::Rename, "novd.dat", 1, -EACCES, 5},
    {"the rename crosses devices", Op::Rename, "novd.dat", 1, -EXDEV, EXDEV},
};

TEST_P(SaveFaults, OldTableStaysAndTheScoreIsKeptForARetry)
{
    const SaveFault& f = GetParam();
    SCOPED_TRACE(f.what);
    faulty.failAt(f.op, f.path, f.nth, f.result);

    EXPECT_EQ(save(), f.code);
    EXPECT_EQ(readFile("data.dat"), before);
    EXPECT_EQ(prestige, entry.prestige);
    EXPECT_EQ(level, entry.level);
    EXPECT_EQ(faulty.openFiles(), 0);

    faulty.heal();
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(readFile("data.dat"), after);
    EXPECT_FALSE(exists("novd.dat"));
    EXPECT_EQ(prestige, 0);
    EXPECT_EQ(level, 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFaults, ::testing::ValuesIn(saveFaults));

TEST_F(ScoreFileFailure, DirectorySyncFailingAfterTheRenameIsReportedWithTheEntryStored)
{
    faulty.failAt(Op::Fsync, ".", 1, -ENOSPC);
    EXPECT_EQ(save(), 101);
    EXPECT_EQ(readFile("data.dat"), after);
    EXPECT_EQ(prestige, 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(faulty.openFiles(), 0);
}

TEST_F(ScoreFileFailure, NewTableIsOnDiskBeforeItReplacesTheOldOneInOneStep)
{
    ASSERT_EQ(save(), -1);
    const auto& log = faulty.log;
    size_t sync = indexOf(log, "fsync novd.dat"), close = indexOf(log, "close novd.dat");
    size_t rename = indexOf(log, "rename novd.dat data.dat"), dirSync = indexOf(log, "fsync .");
    ASSERT_LT(dirSync, log.size());
    EXPECT_LT(sync, close);
    EXPECT_LT(close, rename);
    EXPECT_LT(rename, dirSync);
    EXPECT_EQ(std::count(log.begin(), log.end(), "rename novd.dat data.dat"), 1);
    for (const std::string& call : log)
        EXPECT_NE(call, "write data.dat");
}

struct LoadFault {
    const char* what;
    int err;
    int code;
};

void PrintTo(const LoadFault& f, std::ostream* os) { *os << f.what; }

class LoadOpenFaults : public ScoreFileFailure, public ::testing::WithParamInterface<LoadFault> {};

const LoadFault loadFaults[] = {
    {"access denied", EACCES, 5},
    {"read-only file system", EROFS, 5},
    {"too many open files", EMFILE, 4},
    {"too many open files in the system", ENFILE, 4},
};

TEST_P(LoadOpenFaults, AnExistingTableThatCannotBeOpenedIsReportedAndNeverEmptied)
{
    const LoadFault& f = GetParam();
    SCOPED_TRACE(f.what);
    faulty.failAt(Op::Open, "data.dat", 1, -f.err);

    EXPECT_EQ(load(true), f.code);
    EXPECT_EQ(readFile("data.dat"), before);
    for (const std::string& call : faulty.log) {
        EXPECT_NE(call, "open data.dat CreateNew");
        EXPECT_NE(call, "open data.dat Replace");
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, LoadOpenFaults, ::testing::ValuesIn(loadFaults));

TEST_F(ScoreFileFailure, MissingTableThatCannotBeCreatedIsReported)
{
    std::filesystem::remove("data.dat");
    faulty.failAt(Op::Open, "data.dat", 2, -EACCES);
    EXPECT_EQ(load(true), 5);
    EXPECT_FALSE(exists("data.dat"));
}

TEST_F(ScoreFileFailure, ShortReadDuringTheLoadStopsItAfterTheRowsReadSoFar)
{
    faulty.failAt(Op::Read, "data.dat", 3, 0);
    std::vector<int> rows;
    ScoreRecord rec;
    int code = errorCodeOf([&] { file.loadFirstRows(true, rec, [&](int row) { rows.push_back(row); }); });
    EXPECT_EQ(code, 100);
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(faulty.openFiles(), 0);
}

TEST_F(ScoreFileFailure, RealReadOnlyTableIsAccessDeniedAndUnchanged)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not stop writes by root";
    file.files = &posixFiles();
    ASSERT_EQ(chmod("data.dat", 0444), 0);
    EXPECT_EQ(load(true), 5);
    EXPECT_EQ(save(), 5);
    EXPECT_EQ(readFile("data.dat"), before);
    EXPECT_EQ(prestige, entry.prestige);
    EXPECT_FALSE(exists("novd.dat"));
}

}
