#include "results/ScoreFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/ScopeExit.h"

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

// A file system without modes or owners (vfat, exFAT, CIFS, a FUSE mount that denies them)
// refuses to change them; the file keeps what that file system gives it.
bool refused(int64_t r) { return r == -EPERM || r == -ENOTSUP || r == -EOPNOTSUPP; }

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

    // Gives the file the mode of the table it replaces and, where the process may, its owner;
    // where the file system keeps neither, the file goes on with what it has.
    void takeModeAndOwner(const FileLayer::Status& old)
    {
        const FileLayer::Status now = status();
        if (now.uid != old.uid || now.gid != old.gid) {
            int r = files_.chown(fd_, old.uid, old.gid);
            if (refused(r))  // only root gives a file away; the group may still be one of ours
                r = files_.chown(fd_, FileLayer::KeepId, old.gid);
            if (!refused(r))
                check(r);
        }
        giveMode(old.mode);
    }

    void giveMode(uint32_t mode)
    {
        if (int r = files_.chmod(fd_, mode); !refused(r))
            check(r);
    }

    int fd() const { return fd_; }
    // Hands the descriptor over; the caller closes it.
    int release() { return std::exchange(fd_, -1); }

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

// The lock file may be opened by every class of user the table lets write, and by nobody else: a
// lock that a reader of the table could hold would let him hold every save up.
uint32_t lockModeFor(uint32_t tableMode)
{
    uint32_t mode = 0600;
    for (int shift : {6, 3, 0})
        if (tableMode >> shift & 02)
            mode |= 06u << shift;
    return mode;
}

// "data.lock", held while the object lives: unlinked while still held, then closed, so that the
// next save makes it anew. A copy of the game that waited on the old file finds it gone and
// starts again on the new one.
class SaveLock {
public:
    SaveLock(FileLayer& files, const std::string& path, uint32_t tableMode, std::chrono::milliseconds limit,
             const ScoreFile::Pause& pause)
        : files_(files), path_(path)
    {
        const uint32_t mode = lockModeFor(tableMode);
        const int64_t tries = std::max<int64_t>(1, limit / LockPoll);
        for (int64_t attempt = 1;; ++attempt) {
            const Outcome outcome = tryTake(mode);
            if (outcome == Taken)
                return;
            if (attempt >= tries)
                throw plat::EInOutError(plat::EInOutError::InUse);
            if (outcome == Busy && pause)
                pause(LockPoll);
            else if (outcome == Busy)
                std::this_thread::sleep_for(LockPoll);
        }
    }
    ~SaveLock()
    {
        files_.unlink(path_);  // a lock file left behind is taken over by the next save
        files_.close(fd_);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    enum Outcome { Taken, Busy, Again };

    Outcome tryTake(uint32_t mode)
    {
        int fd = files_.open(path_, FileLayer::Mode::Existing);
        if (fd == -EACCES)  // one the process may not open: another copy is giving it its mode
            return Busy;
        const bool made = fd == -ENOENT;
        if (made)
            fd = files_.open(path_, FileLayer::Mode::CreateTemporary);
        if (fd == -EEXIST)  // another copy made it just now
            return Again;
        if (fd == -ELOOP)  // a link planted in its place: the entry goes, never what it points at
            return removed();
        OpenFile file(files_, static_cast<int>(check(fd)));
        const FileLayer::Status st = file.status();
        if (made) {
            file.giveMode(mode);
        } else if (!st.regular || (st.uid != ::geteuid() && (st.mode & ~mode) != 0)) {
            // Not one the game makes: a reader of the table may hold it open.
            file.close();
            return removed();
        }
        if (int r = files_.tryLock(file.fd()); r == -EWOULDBLOCK)
            return Busy;
        else
            check(r);
        // The copy that held it before may have removed it meanwhile: the lock is only good on
        // the file that still has the name.
        FileLayer::Status named;
        const int r = files_.pathStatus(path_, named);
        if (r == -ENOENT || (r == 0 && (named.device != st.device || named.inode != st.inode)))
            return Again;
        check(r);
        fd_ = file.release();
        return Taken;
    }

    Outcome removed()
    {
        check(files_.unlink(path_));
        return Again;
    }

    FileLayer& files_;
    std::string path_;
    int fd_ = -1;
};

// Makes the rename last: the folder's entries go to the disk. A folder the player may write and
// search but not read (mode 0300) cannot be opened for it, and some file systems cannot sync a
// folder: the new table is in place all the same, only a power cut could still take it back.
void syncFolder(FileLayer& files, const std::string& folder)
{
    const int fd = files.open(folder, FileLayer::Mode::Directory);
    if (fd == -EACCES)
        return;
    OpenFile dir(files, static_cast<int>(check(fd)));
    if (int r = files.fsync(dir.fd()); r != -EINVAL)
        check(r);
    dir.close();
}

std::string inFolder(const std::string& folder, const char* name)
{
    return folder.empty() ? name : folder + "/" + name;
}

}

ScoreFile::ScoreFile() : ScoreFile(posixFiles(), "") {}

ScoreFile::ScoreFile(FileLayer& files, const std::string& folder)
    : files_(&files),
      folder_(folder.empty() ? "." : folder),
      table_(inFolder(folder, "data.dat")),
      temporary_(inFolder(folder, "novd.dat")),
      lock_(inFolder(folder, "data.lock"))
{
}

void ScoreFile::setWait(Pause pause, std::chrono::milliseconds limit)
{
    pause_ = std::move(pause);
    limit_ = limit;
}

void ScoreFile::loadFirstRows(bool createMissing, ScoreRecord& rec, const std::function<void(int row)>& onRow)
{
    OpenFile table(*files_, openTable(*files_, table_, createMissing));
    const int64_t count = table.status().size / R;
    table.rewind();
    for (int row = 1; row <= count && row <= ShownRows; ++row) {
        table.read(rec);
        onRow(row);
    }
    table.close();
}

ScoreFile::Saved ScoreFile::save(const std::string& nameUtf8, int32_t prestige, int32_t level)
{
    ScoreRecord entry;
    entry.setName(nameUtf8);
    entry.setPrestige(prestige);
    entry.setLevel(level);
    uint8_t entryBytes[R];
    entry.toBytes(entryBytes);

    // A missing table fails here, before anything is made; its mode tells who may take the lock.
    uint32_t tableMode = 0;
    {
        OpenFile first(*files_, table_, FileLayer::Mode::Existing);
        tableMode = first.status().mode;
        first.close();
    }
    SaveLock lock(*files_, lock_, tableMode, limit_, pause_);
    // Opened again under the lock: the table the copy before may have put in place meanwhile.
    OpenFile table(*files_, table_, FileLayer::Mode::Existing);
    const FileLayer::Status old = table.status();
    table.rewind();
    // A "novd.dat" left by a killed save, or planted: the entry goes, never what a link points at.
    if (int r = files_->unlink(temporary_); r != -ENOENT)
        check(r);
    // A save that fails before the rename takes its "novd.dat" away again, so that a failure on a
    // full disk leaves the room it found.
    bool made = false, placed = false;
    plat::ScopeExit removeTemporary([&] {
        if (made && !placed)
            files_->unlink(temporary_);
    });
    OpenFile fresh(*files_, temporary_, FileLayer::Mode::CreateTemporary);
    made = true;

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
    check(files_->rename(temporary_, table_));
    placed = true;

    Saved saved{inserted, nullptr};
    try {
        syncFolder(*files_, folder_);
    } catch (const plat::EInOutError&) {
        saved.lateError = std::current_exception();
    }
    return saved;
}
