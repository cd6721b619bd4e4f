// Arbitrary bytes as the results file, then a load and a save on it. Neither may crash or raise,
// the load hands over the first min(n, 10) of n whole records, and the save writes n or n + 1
// records: the old ones in their order, byte for byte, the entry among them where it belongs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "results/ScoreFile.h"

namespace {

// The real files, without waiting for the disk: durability is not what is fuzzed here.
class QuickFiles : public PosixFiles {
public:
    int fsync(int) override { return 0; }
};

std::vector<uint8_t> readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "score file fuzz: %s\n", what);
        std::abort();
    }
}

// memcmp that allows empty ranges (whose pointers may be null).
bool same(const uint8_t* a, const uint8_t* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

int32_t prestigeAt(const uint8_t* r)
{
    return static_cast<int32_t>(r[26] | r[27] << 8 | r[28] << 16 | static_cast<uint32_t>(r[29]) << 24);
}

}

// A directory of its own for the files (not the current one: the fuzzer reads its corpus from there).
std::string table, temporary;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string dir = (std::filesystem::temp_directory_path() / "lovec-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        std::abort();
    table = dir + "/data.dat";
    temporary = dir + "/novd.dat";
    return 0;
}

// Input: a byte b, (b mod 64) bytes of typed name (any bytes), 8 bytes of prestige and level, then
// the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuickFiles files;
    size_t at = 0;
    size_t nameLen = size > 0 ? data[0] % 64 : 0;
    at = std::min(size, size_t(1));
    std::string name(reinterpret_cast<const char*>(data + at), std::min(nameLen, size - at));
    at += name.size();
    uint8_t numbers[8] = {};
    if (size > at)
        std::memcpy(numbers, data + at, std::min<size_t>(8, size - at));
    at += std::min<size_t>(8, size - at);
    const std::vector<uint8_t> old(data + at, data + size);  // empty when at == size
    const size_t n = old.size() / ScoreRecord::Size;

    {
        std::ofstream out(table, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    }

    ScoreFile file;
    file.files = &files;
    file.path = table;
    file.tempPath = temporary;
    ScoreRecord rec;
    size_t rows = 0;
    try {
        file.loadFirstRows(true, rec, [&](int row) {
            require(row == static_cast<int>(rows) + 1, "rows out of order");
            uint8_t bytes[ScoreRecord::Size];
            rec.toBytes(bytes);
            require(same(bytes, &old[rows * ScoreRecord::Size], ScoreRecord::Size), "row differs from file");
            (void)rec.name();
            ++rows;
        });
    } catch (...) {
        require(false, "load raised");
    }
    require(rows == std::min<size_t>(n, 10), "wrong number of rows");

    int32_t prestige = static_cast<int32_t>(numbers[0] | numbers[1] << 8 | numbers[2] << 16 |
                                            static_cast<uint32_t>(numbers[3]) << 24);
    int32_t level = static_cast<int32_t>(numbers[4] | numbers[5] << 8 | numbers[6] << 16 |
                                         static_cast<uint32_t>(numbers[7]) << 24);
    const int32_t entryPrestige = prestige, entryLevel = level;
    bool stored = false;
    try {
        stored = file.save(name, prestige, level).stored;
        if (stored) {
            prestige = 0;
            level = 1;
        }
    } catch (...) {
        require(false, "save raised");
    }

    const std::vector<uint8_t> now = readAll(table.c_str());
    const size_t R = ScoreRecord::Size;
    require(now.size() == (n + (stored ? 1 : 0)) * R, "saved table has the wrong length");
    require(stored ? prestige == 0 && level == 1 : prestige == entryPrestige && level == entryLevel,
            "score reset does not match the store");
    if (!stored) {
        require(n >= 10, "entry dropped from a short table");
        require(same(now.data(), old.data(), n * R), "table changed without an entry");
        return 0;
    }
    // The entry lies before the first old record of strictly lower prestige, or at the end.
    size_t pos = 0;
    while (pos < n && !(entryPrestige > prestigeAt(&old[pos * R])))
        ++pos;
    require(pos < n || n < 10, "entry appended to a full table");
    require(same(now.data(), old.data(), pos * R), "records before the entry changed");
    require(same(now.data() + (pos + 1) * R, old.data() + pos * R, (n - pos) * R),
            "records after the entry changed");
    ScoreRecord entry = ScoreRecord::fromBytes(&now[pos * R]);
    require(entry.prestige() == entryPrestige && entry.level() == entryLevel, "entry numbers differ");
    require(entry.nameLength <= 25, "entry name too long");
    for (int i = entry.nameLength; i < 25; ++i)
        require(entry.nameChars[i] == 0, "bytes after the entry's name are not zero");
    return 0;
}
