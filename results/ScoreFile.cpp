#include "results/ScoreFile.h"

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "platform/Text.h"
#include "results/CodePage1250.h"

namespace {

constexpr int ReadBeyondEnd = 100;
constexpr int DiskFull = 101;

int32_t getLE(const uint8_t b[4])
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

void putLE(uint8_t b[4], int32_t v)
{
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(u >> (8 * i));
}

int64_t check(int64_t r)
{
    if (r < 0)
        throw plat::EInOutError::fromErrno(static_cast<int>(-r));
    return r;
}

std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An open file of the layer; closed on the way out of an error, closed with a check otherwise.
class OpenFile {
public:
    OpenFile(FileLayer& files, int fd) : files_(files), fd_(fd) {}
    OpenFile(FileLayer& files, const std::string& path, FileLayer::Mode mode)
        : OpenFile(files, static_cast<int>(check(files.open(path, mode))))
    {
    }
    ~OpenFile()
    {
        if (fd_ >= 0)
            files_.close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int64_t records() { return check(files_.size(fd_)) / ScoreRecord::Size; }

    void read(ScoreRecord& rec)
    {
        uint8_t buf[ScoreRecord::Size];
        size_t got = 0;
        while (got < sizeof buf) {
            int64_t r = check(files_.read(fd_, buf + got, sizeof buf - got));
            if (r == 0)
                throw plat::EInOutError(ReadBeyondEnd);
            got += static_cast<size_t>(r);
        }
        rec = ScoreRecord::fromBytes(buf);
    }

    void write(const ScoreRecord& rec)
    {
        uint8_t buf[ScoreRecord::Size];
        rec.toBytes(buf);
        size_t put = 0;
        while (put < sizeof buf) {
            int64_t r = check(files_.write(fd_, buf + put, sizeof buf - put));
            if (r == 0)
                throw plat::EInOutError(DiskFull);
            put += static_cast<size_t>(r);
        }
    }

    void sync() { check(files_.fsync(fd_)); }

    void close()
    {
        int fd = fd_;
        fd_ = -1;
        check(files_.close(fd));
    }

private:
    FileLayer& files_;
    int fd_;
};

// Opens the table for reading and writing; when asked, creates it where none exists.
int openTable(FileLayer& files, const std::string& path, bool createMissing)
{
    int fd = files.open(path, FileLayer::Mode::Existing);
    // Only a file that does not exist is created: one that exists but cannot be opened is reported
    // and left as it is, never emptied.
    if (fd == -ENOENT && createMissing) {
        fd = files.open(path, FileLayer::Mode::CreateNew);
        if (fd == -EEXIST)
            fd = files.open(path, FileLayer::Mode::Existing);
    }
    return static_cast<int>(check(fd));
}

}

int32_t ScoreRecord::prestige() const { return getLE(prestigeBytes); }
int32_t ScoreRecord::level() const { return getLE(levelBytes); }
void ScoreRecord::setPrestige(int32_t v) { putLE(prestigeBytes, v); }
void ScoreRecord::setLevel(int32_t v) { putLE(levelBytes, v); }

std::string ScoreRecord::name() const
{
    int n = nameLength <= NameCapacity ? nameLength : NameCapacity;
    std::u32string text;
    for (int i = 0; i < n; ++i)
        text += cp1250::toUnicode(nameChars[i]);
    return plat::utf8Encode(text);
}

void ScoreRecord::setName(const std::string& utf8)
{
    std::u32string text = plat::utf8Decode(utf8);
    if (text.size() > NameCapacity)
        text.resize(NameCapacity);
    std::memset(nameChars, 0, sizeof nameChars);
    for (size_t i = 0; i < text.size(); ++i)
        nameChars[i] = cp1250::fromUnicode(text[i]);
    nameLength = static_cast<uint8_t>(text.size());
}

void ScoreRecord::toBytes(uint8_t out[Size]) const
{
    out[0] = nameLength;
    for (int i = 0; i < NameCapacity; ++i)
        out[1 + i] = nameChars[i];
    for (int i = 0; i < 4; ++i) {
        out[26 + i] = prestigeBytes[i];
        out[30 + i] = levelBytes[i];
    }
}

ScoreRecord ScoreRecord::fromBytes(const uint8_t in[Size])
{
    ScoreRecord r;
    r.nameLength = in[0];
    for (int i = 0; i < NameCapacity; ++i)
        r.nameChars[i] = in[1 + i];
    for (int i = 0; i < 4; ++i) {
        r.prestigeBytes[i] = in[26 + i];
        r.levelBytes[i] = in[30 + i];
    }
    return r;
}

void ScoreFile::loadFirstRows(bool createMissing, ScoreRecord& rec, const std::function<void(int row)>& onRow)
{
    OpenFile table(*files, openTable(*files, path, createMissing));
    int64_t count = table.records();
    for (int row = 1; row <= count && row <= ShownRows; ++row) {
        table.read(rec);
        onRow(row);
    }
    table.close();
}

bool ScoreFile::save(const std::string& nameUtf8, int32_t& prestige, int32_t& level)
{
    ScoreRecord entry;
    entry.setName(nameUtf8);
    entry.setPrestige(prestige);
    entry.setLevel(level);

    OpenFile table(*files, path, FileLayer::Mode::Existing);
    OpenFile fresh(*files, tempPath, FileLayer::Mode::Replace);

    bool inserted = false;
    int64_t count = 0;
    const int64_t records = table.records();
    ScoreRecord rec;
    while (count < records) {
        ++count;
        table.read(rec);
        if (!inserted && prestige > rec.prestige()) {
            fresh.write(entry);
            inserted = true;
        }
        fresh.write(rec);
    }
    if (!inserted && count < ShownRows) {
        fresh.write(entry);
        inserted = true;
    }

    fresh.sync();
    fresh.close();
    table.close();
    // One atomic rename instead of deleting the old table first: "data.dat" holds the old or the
    // new complete table at every moment, and a failed rename leaves the old one in place.
    check(files->rename(tempPath, path));
    // The score is reset only now that it is in the table, so a save that failed can be retried.
    if (inserted) {
        prestige = 0;
        level = 1;
    }
    OpenFile dir(*files, directoryOf(path), FileLayer::Mode::Directory);
    dir.sync();
    dir.close();
    return inserted;
}
