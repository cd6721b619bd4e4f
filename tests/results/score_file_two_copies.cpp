// Two copies of the game saving into one directory at the same time: each save merges into the
// table the other one left, so no record and no stored entry is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "ScoreTestSupport.h"

namespace {

constexpr int SavesEach = 60;

Entry entryOf(char copy, int k) { return {std::string(1, copy) + std::to_string(k), (k * 7919 + copy * 31) % 1500 - 200, k % 10 + 1}; }

// One copy: waits for the start, then saves its entries, loading the rows after each save as the
// results window does; writes the number of each stored entry to `out`. Exits 0 when all went well.
[[noreturn]] void saveAll(char copy, int start, int out)
{
    char go;
    if (read(start, &go, 1) != 1)
        _exit(2);
    ScoreFile file;
    file.setWait({}, std::chrono::seconds(60));  // a loaded machine may take its time; this is no timing test
    try {
        for (int k = 0; k < SavesEach; ++k) {
            Entry e = entryOf(copy, k);
            if (file.save(e.name, e.prestige, e.level).stored && write(out, &k, sizeof k) != sizeof k)
                _exit(3);
            ScoreRecord rec;
            int32_t last = INT32_MAX;
            file.loadFirstRows(false, rec, [&](int) {
                if (rec.prestige() > last)
                    _exit(4);  // rows out of order: a half-written table
                last = rec.prestige();
            });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "copy %c: %s\n", copy, e.what());
        _exit(5);
    }
    _exit(0);
}

using TwoCopies = InTempDir;

TEST_F(TwoCopies, SavingAtOnceKeepEveryRecordAndEveryStoredEntry)
{
    const std::vector<Entry> start = falling(20, 1000, 50);
    writeFile("data.dat", tableBytes(start));

    int startPipe[2];
    ASSERT_EQ(pipe(startPipe), 0);
    std::vector<pid_t> children;
    std::vector<int> outputs;
    for (char copy : {'a', 'b'}) {
        int outPipe[2];
        ASSERT_EQ(pipe(outPipe), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(outPipe[0]);
            close(startPipe[1]);
            saveAll(copy, startPipe[0], outPipe[1]);
        }
        close(outPipe[1]);
        children.push_back(child);
        outputs.push_back(outPipe[0]);
    }
    close(startPipe[0]);
    ASSERT_EQ(write(startPipe[1], "go", 2), 2);  // both start at once
    close(startPipe[1]);

    std::vector<Entry> expected = start;
    const char copies[] = {'a', 'b'};
    for (size_t i = 0; i < children.size(); ++i) {
        for (int k; read(outputs[i], &k, sizeof k) == sizeof k;)
            expected.push_back(entryOf(copies[i], k));
        close(outputs[i]);
        int status = 0;
        ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy " << copies[i] << ": status " << status;
    }

    const Bytes now = readFile("data.dat");
    ASSERT_EQ(now.size() % ScoreRecord::Size, 0u);
    std::vector<Entry> table = entriesOf(now);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const Entry& a, const Entry& b) { return a.prestige > b.prestige; }));
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(table.begin(), table.end(), byName);
    std::sort(expected.begin(), expected.end(), byName);
    EXPECT_EQ(table, expected);
    EXPECT_GT(expected.size(), start.size() + 20);  // most entries went in: the copies really raced
    EXPECT_FALSE(exists("novd.dat"));
}

}
