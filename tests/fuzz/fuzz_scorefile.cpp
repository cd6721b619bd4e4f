// Arbitrary bytes as the results file, then a load and a save on it. Neither may crash or raise,
// the load hands over the first min(n, 10) of n whole records, and the save writes n or n + 1
// records: the old ones in their order, byte for byte, the entry among them where it belongs.
// With a fault chosen by the input, one call of the save's file layer fails (or does only half
// its work): a failed save leaves the old table byte for byte and the score unspent, and the next
// save, with nothing failing, stores the entry as if the failed one had never run.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "results/ScoreFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

// What the chosen call does instead of its work.
enum class Fault { Eio, Enospc, Eacces, Short, Half, Count };

// The real files, without waiting for the disk (durability is not what is fuzzed here); the nth
// call counted from arm() runs the fault.
class FuzzFiles : public PosixFiles {
public:
    void arm(int nth, Fault fault)
    {
        calls_ = 0;
        nth_ = nth;
        fault_ = fault;
        fired_ = renamed_ = firedAfterRename_ = didPart_ = false;
    }
    bool fired() const { return fired_; }
    bool firedAfterRename() const { return firedAfterRename_; }
    // The fault did a read or write in part: the save must go on and succeed.
    bool harmless() const { return didPart_; }

    int open(const std::string& path, Mode mode) override
    {
        if (!fail())
            return PosixFiles::open(path, mode);
        // A lock file the process may not open is another copy's, being made: the save waits
        // and takes it on the next try.
        didPart_ = fault_ == Fault::Eacces && path.ends_with("data.lock") && mode == Mode::Existing;
        return error();
    }
    int tryLock(int fd) override { return fail() ? error() : PosixFiles::tryLock(fd); }
    int status(int fd, Status& out) override { return fail() ? error() : PosixFiles::status(fd, out); }
    int pathStatus(const std::string& path, Status& out) override
    {
        return fail() ? error() : PosixFiles::pathStatus(path, out);
    }
    int64_t seek(int fd, int64_t offset) override { return fail() ? error() : PosixFiles::seek(fd, offset); }
    int64_t read(int fd, void* buf, size_t n) override
    {
        if (!fail())
            return PosixFiles::read(fd, buf, n);
        return partial() ? PosixFiles::read(fd, buf, (n + 1) / 2) : fault_ == Fault::Short ? 0 : error();
    }
    int64_t write(int fd, const void* buf, size_t n) override
    {
        if (!fail())
            return PosixFiles::write(fd, buf, n);
        return partial() ? PosixFiles::write(fd, buf, (n + 1) / 2) : fault_ == Fault::Short ? 0 : error();
    }
    int chmod(int fd, uint32_t mode) override { return fail() ? error() : PosixFiles::chmod(fd, mode); }
    int chown(int fd, uint32_t uid, uint32_t gid) override { return fail() ? error() : PosixFiles::chown(fd, uid, gid); }
    int fsync(int) override { return fail() ? error() : 0; }
    int close(int fd) override
    {
        int r = PosixFiles::close(fd);  // gone either way, as close(2) does
        return fail() ? error() : r;
    }
    int unlink(const std::string& path) override { return fail() ? error() : PosixFiles::unlink(path); }
    int rename(const std::string& from, const std::string& to) override
    {
        if (fail())
            return error();
        int r = PosixFiles::rename(from, to);
        renamed_ = renamed_ || r == 0;
        return r;
    }

private:
    bool fail()
    {
        if (++calls_ != nth_)
            return false;
        fired_ = true;
        firedAfterRename_ = renamed_;
        return true;
    }
    bool partial()
    {
        didPart_ = fault_ == Fault::Half;
        return didPart_;
    }
    // The failure of a call that has no short form: a short or half one fails as a broken disk.
    int error() const
    {
        switch (fault_) {
        case Fault::Enospc: return -ENOSPC;
        case Fault::Eacces: return -EACCES;
        default: return -EIO;
        }
    }

    int calls_ = 0, nth_ = 0;
    Fault fault_ = Fault::Eio;
    bool fired_ = false, renamed_ = false, firedAfterRename_ = false, didPart_ = false;
};

std::vector<uint8_t> readAll(const std::string& path)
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

int32_t le32(const uint8_t* b)
{
    return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// The table after a save that stored or dropped the entry, checked against the old one.
void requireMerged(const std::vector<uint8_t>& old, const std::vector<uint8_t>& now, bool stored,
                   int32_t entryPrestige, int32_t entryLevel)
{
    const size_t R = ScoreRecord::Size, n = old.size() / R;
    require(now.size() == (n + (stored ? 1 : 0)) * R, "saved table has the wrong length");
    if (!stored) {
        require(n >= 10, "entry dropped from a short table");
        require(same(now.data(), old.data(), n * R), "table changed without an entry");
        return;
    }
    // The entry lies before the first old record of strictly lower prestige, or at the end.
    size_t pos = 0;
    while (pos < n && !(entryPrestige > le32(&old[pos * R + ScoreRecord::PrestigeAt])))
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
}

// The files' directory: not the current one, from which the fuzzer reads its corpus.
std::unique_ptr<ScratchFolder> folder;
std::string table, temporary;

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = std::make_unique<ScratchFolder>("lovec-fuzz");
    table = (*folder / "data.dat").string();
    temporary = (*folder / "novd.dat").string();
    return 0;
}

// Input: a byte b, (b mod 64) bytes of typed name (any bytes), 8 bytes of prestige and level;
// when b's top bit is set, a byte n and a byte f: the save's nth file call runs fault f; then the
// file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFiles files;
    auto take = [&, at = size_t(0)](size_t n) mutable {
        std::vector<uint8_t> out(data + std::min(at, size), data + std::min(at + n, size));
        at = std::min(at + n, size);
        return out;
    };
    const std::vector<uint8_t> head = take(1);
    const uint8_t b = head.empty() ? 0 : head[0];
    const std::vector<uint8_t> nameBytes = take(b % 64);
    const std::string name(nameBytes.begin(), nameBytes.end());
    std::vector<uint8_t> numbers = take(8);
    numbers.resize(8, 0);
    int faultAt = 0;
    Fault fault = Fault::Eio;
    if (b & 0x80) {
        std::vector<uint8_t> f = take(2);
        f.resize(2, 0);
        faultAt = f[0];
        fault = static_cast<Fault>(f[1] % static_cast<int>(Fault::Count));
    }
    const std::vector<uint8_t> old = take(size);
    const size_t n = old.size() / ScoreRecord::Size;

    {
        std::ofstream out(table, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    }
    std::remove(temporary.c_str());

    ScoreFile file(files, folder->path().string());
    file.setWait([](std::chrono::milliseconds) {});  // no other copy of the game: a refused lock is only the fault
    files.arm(0, fault);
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

    // The game's score, spent as the results window spends it: only when the save stored it.
    const int32_t entryPrestige = le32(&numbers[0]), entryLevel = le32(&numbers[4]);
    int32_t prestige = entryPrestige, level = entryLevel;
    auto saveAsTheWindowDoes = [&] {
        const ScoreFile::Saved saved = file.save(name, prestige, level);
        if (saved.stored) {
            prestige = 0;
            level = 1;
        }
        return saved;
    };

    files.arm(faultAt, fault);
    bool failed = false;
    ScoreFile::Saved saved;
    try {
        saved = saveAsTheWindowDoes();
    } catch (const plat::EInOutError&) {
        failed = true;
    }
    if (failed) {
        require(files.fired() && !files.firedAfterRename() && !files.harmless(), "save failed with nothing failing");
        require(readAll(table) == old, "a failed save changed the table");
        require(access(temporary.c_str(), F_OK) != 0, "a failed save left its temporary file");
        require(prestige == entryPrestige && level == entryLevel, "a failed save spent the score");
        files.arm(0, fault);
        try {
            saved = saveAsTheWindowDoes();
        } catch (...) {
            require(false, "the save after a failed one raised");
        }
    } else {
        require(!files.fired() || files.harmless() || files.firedAfterRename(), "a failure went unreported");
    }
    require(!saved.lateError || (files.fired() && files.firedAfterRename()), "a late error with nothing failing");
    require(saved.stored ? prestige == 0 && level == 1 : prestige == entryPrestige && level == entryLevel,
            "score spent without a stored entry");
    requireMerged(old, readAll(table), saved.stored, entryPrestige, entryLevel);
    return 0;
}
