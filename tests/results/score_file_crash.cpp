// A save killed at any moment leaves "data.dat" a complete table: the one before that save or
// the one after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "ScoreTestSupport.h"

namespace {

// The entry the k-th save of a run stores: varied so that saves insert at the top, in the middle,
// at the end of a short table, or drop the entry.
Entry nthEntry(int k) { return {"k" + std::to_string(k), (k * 7919) % 1500 - 200, k % 10 + 1}; }

// The table after a save, worked out independently of the code under test.
std::vector<Entry> merged(std::vector<Entry> t, const Entry& e)
{
    for (size_t i = 0; i < t.size(); ++i)
        if (e.prestige > t[i].prestige) {
            t.insert(t.begin() + static_cast<long>(i), e);
            return t;
        }
    if (t.size() < 10)
        t.push_back(e);
    return t;
}

[[noreturn]] void saveForever(int done)
{
    ScoreFile file;
    for (int k = 0;; ++k) {
        Entry e = nthEntry(k);
        try {
            file.save(e.name, e.prestige, e.level);
        } catch (...) {
            _exit(3);
        }
        char c = 1;
        if (write(done, &c, 1) != 1)
            _exit(4);
    }
}

using ScoreFileCrash = InTempDir;

TEST_F(ScoreFileCrash, KilledSaveLeavesTheOldOrTheNewCompleteTable)
{
    const std::vector<Entry> start = falling(8, 1000, 150);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int runs = 0, killedMidway = 0;

    for (; runs < 300 && std::chrono::steady_clock::now() < deadline; ++runs) {
        writeFile("data.dat", tableBytes(start));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            saveForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;

        int completed = 0;
        char buf[256];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
            completed += static_cast<int>(n);
        close(pipeFds[0]);

        std::vector<Entry> beforeSave = start;
        for (int k = 0; k < completed; ++k)
            beforeSave = merged(beforeSave, nthEntry(k));
        std::vector<Entry> afterSave = merged(beforeSave, nthEntry(completed));

        Bytes now = readFile("data.dat");
        ASSERT_EQ(now.size() % ScoreRecord::Size, 0u) << "run " << runs << ": a torn table of " << now.size() << " bytes";
        std::vector<Entry> table = entriesOf(now);
        ASSERT_TRUE(table == beforeSave || table == afterSave)
            << "run " << runs << " after " << completed << " saves: " << table.size() << " records, expected "
            << beforeSave.size() << " or " << afterSave.size();
        if (table == afterSave && table != beforeSave)
            ++killedMidway;
    }
    EXPECT_GE(runs, 50);
    RecordProperty("runs", runs);
    RecordProperty("killed_after_rename", killedMidway);
}

}
