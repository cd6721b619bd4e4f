#include "results/ScoreFile.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/Errors.h"

namespace {

constexpr int R = ScoreRecord::Size;
constexpr int64_t BlockRecords = 4096;  // 139 KB a system call: a big table is copied in few calls
constexpr auto LockPoll = std::chrono::milliseconds(20);  // short beside a save, rare enough to cost nothing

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

    // Waits up to `wait` for the lock while another process holds it.
    void lock(bool shared, std::chrono::milliseconds wait)
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            int r = files_.tryLock(fd_, shared);
            if (r != -EWOULDBLOCK)
                return (void)check(r);
            if (std::chrono::steady_clock::now() >= until)
                throw plat::EInOutError(plat::EInOutError::InUse);
            std::this_thread::sleep_for(LockPoll);
        }
    }

    FileLayer::Status status()
    {
        FileLayer::Status st;
        check(files_.status(fd_, st));
        return st;
    }

    // To the first record; a pipe cannot be positioned and fails here, before anything is read.
    void rewind() { check(files_.seek(fd_, 0)); }

    void read(uint8_t* buf, size_t n)
    {
        for (size_t got = 0; got < n;) {
            int64_t r = check(files_.read(fd_, buf + got, n - got));
            if (r == 0)
                throw plat::EInOutError(plat::EInOutError::ReadBeyondEnd);
            got += static_cast<size_t>(r);
        }
    }

    void read(ScoreRecord& rec)
    {
        uint8_t buf[R];
        read(buf, sizeof buf);
        rec = ScoreRecord::fromBytes(buf);
    }

    void write(const uint8_t* buf, size_t n)
    {
        for (size_t put = 0; put < n;) {
            int64_t r = check(files_.write(fd_, buf + put, n - put));
            if (r == 0)
                throw plat::EInOutError(plat::EInOutError::DiskFull);
            put += static_cast<size_t>(r);
        }
    }

    // Gives the file the mode of the table it replaces and, where the process may, its owner.
    void takeModeAndOwner(const FileLayer::Status& old)
    {
        const FileLayer::Status now = status();
        if (now.uid != old.uid || now.gid != old.gid) {
            int r = files_.chown(fd_, old.uid, old.gid);
            if (r == -EPERM)  // only root gives a file away; the group may still be one of ours
                r = files_.chown(fd_, FileLayer::KeepId, old.gid);
            if (r != -EPERM)
                check(r);
        }
        check(files_.chmod(fd_, old.mode));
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

// The new table as it is built: records gathered into blocks, each block one write.
class BlockWriter {
public:
    explicit BlockWriter(OpenFile& file) : file_(file) { buf_.reserve((BlockRecords + 1) * R); }

    void add(const uint8_t* record)
    {
        buf_.insert(buf_.end(), record, record + R);
        if (buf_.size() >= BlockRecords * R)
            flush();
    }
    void flush()
    {
        file_.write(buf_.data(), buf_.size());
        buf_.clear();
    }

private:
    OpenFile& file_;
    std::vector<uint8_t> buf_;
};

}

void ScoreFile::loadFirstRows(bool createMissing, ScoreRecord& rec, const std::function<void(int row)>& onRow)
{
    OpenFile dir(*files, directoryOf(path), FileLayer::Mode::Directory);
    dir.lock(true, lockWait);
    OpenFile table(*files, openTable(*files, path, createMissing));
    const int64_t count = table.status().size / R;
    table.rewind();
    for (int row = 1; row <= count && row <= ShownRows; ++row) {
        table.read(rec);
        onRow(row);
    }
    table.close();
    dir.close();
}

ScoreFile::Saved ScoreFile::save(const std::string& nameUtf8, int32_t prestige, int32_t level)
{
    ScoreRecord entry;
    entry.setName(nameUtf8);
    entry.setPrestige(prestige);
    entry.setLevel(level);
    uint8_t entryBytes[R];
    entry.toBytes(entryBytes);

    OpenFile dir(*files, directoryOf(path), FileLayer::Mode::Directory);
    dir.lock(false, lockWait);
    OpenFile table(*files, path, FileLayer::Mode::Existing);
    const FileLayer::Status old = table.status();
    table.rewind();
    // A "novd.dat" left by a killed save, or planted: the entry goes, never what a link points at.
    if (int r = files->unlink(tempPath); r != -ENOENT)
        check(r);
    OpenFile fresh(*files, tempPath, FileLayer::Mode::CreateTemporary);

    const int64_t records = old.size / R;
    std::vector<uint8_t> block(static_cast<size_t>(std::min(BlockRecords, records)) * R);
    BlockWriter out(fresh);
    bool inserted = false;
    int64_t count = 0;
    while (count < records) {
        const int64_t n = std::min(BlockRecords, records - count);
        table.read(block.data(), static_cast<size_t>(n) * R);
        for (int64_t i = 0; i < n; ++i) {
            const uint8_t* rec = &block[static_cast<size_t>(i) * R];
            ++count;
            if (!inserted && prestige > ScoreRecord::prestigeOf(rec)) {
                out.add(entryBytes);
                inserted = true;
            }
            out.add(rec);
        }
    }
    if (!inserted && count < ShownRows) {
        out.add(entryBytes);
        inserted = true;
    }
    out.flush();

    fresh.takeModeAndOwner(old);
    fresh.sync();
    fresh.close();
    table.close();
    // One atomic rename instead of deleting the old table first: "data.dat" holds the old or the
    // new complete table at every moment, and a failed rename leaves the old one in place.
    check(files->rename(tempPath, path));

    Saved saved{inserted, nullptr};
    try {
        dir.sync();
        dir.close();
    } catch (const plat::EInOutError&) {
        saved.lateError = std::current_exception();
    }
    return saved;
}
