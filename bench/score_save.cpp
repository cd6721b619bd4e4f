// The cost of saving an entry into a big results table: the whole save (lock, copy of the table
// with the entry merged in, flush to disk, rename) of 10,000 and 1,000,000 records, against a
// plain sequential write of the same bytes with fsync into the same folder.
//
//   score_save [folder, default the current one]
//
// Works in a fresh folder made inside the given one (so on its disk) and removes it. Prints the
// median of a few runs and the ratio save / plain write; asserts nothing.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Measure.h"
#include "results/ScoreFile.h"
#include "support/ScratchFolder.h"

namespace {

std::vector<uint8_t> tableOf(int records)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(records) * ScoreRecord::Size);
    for (int i = 0; i < records; ++i) {
        ScoreRecord r;
        r.setName("lovec " + std::to_string(i));
        r.setPrestige(2 * (records - i));  // falling, even: an odd entry has one place
        r.setLevel(i % 10 + 1);
        r.toBytes(&bytes[static_cast<size_t>(i) * ScoreRecord::Size]);
    }
    return bytes;
}

bool writeAll(const char* path, const std::vector<uint8_t>& bytes)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    constexpr size_t Chunk = 1 << 20;  // the plain write goes in 1 MiB calls
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += Chunk)
        ok = ::write(fd, bytes.data() + at, std::min(Chunk, bytes.size() - at)) > 0;
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    ScratchFolder dir("score-save", argc > 1 ? argv[1] : ".");  // on the disk the table would be on
    dir.enter();

    std::printf("%-12s %12s %12s %8s\n", "records", "save ms", "plain ms", "ratio");
    for (int records : {10000, 1000000}) {
        const int runs = records > 100000 ? 5 : 15;
        const std::vector<uint8_t> old = tableOf(records);
        std::vector<uint8_t> after = old;  // the same length as the saved table: one more record
        after.resize(old.size() + ScoreRecord::Size);
        std::vector<double> save, plain;
        for (int run = 0; run < runs; ++run) {
            if (!writeAll("data.dat", old)) {
                std::perror("score_save: writing the table");
                return 1;
            }
            ScoreFile file;
            double t0 = wallSeconds();
            bool stored = file.save("lovec", records + 1, 5).stored;  // into the middle
            save.push_back(wallSeconds() - t0);
            if (!stored) {
                std::fprintf(stderr, "score_save: the entry was not stored\n");
                return 1;
            }
            t0 = wallSeconds();
            if (!writeAll("plain.dat", after)) {
                std::perror("score_save: plain write");
                return 1;
            }
            plain.push_back(wallSeconds() - t0);
        }
        const double s = median(save), p = median(plain);
        std::printf("%-12d %12.2f %12.2f %7.2fx\n", records, s * 1e3, p * 1e3, s / p);
    }

    return 0;
}
