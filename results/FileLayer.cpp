#include "results/FileLayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

int64_t result(int64_t r) { return r < 0 ? -errno : r; }

// Runs a system call again when a signal interrupted it.
template <class F>
int64_t retried(F call)
{
    int64_t r;
    do
        r = call();
    while (r < 0 && errno == EINTR);
    return result(r);
}

}

int PosixFiles::open(const std::string& path, Mode mode)
{
    // O_NOFOLLOW on every file: a link planted in a shared directory is refused, never read or
    // written through.
    const int file = O_CLOEXEC | O_NOFOLLOW | O_RDWR;
    int flags = 0;
    mode_t perms = 0;
    switch (mode) {
    // O_NONBLOCK: a pipe of that name opens at once and then fails to seek instead of waiting.
    case Mode::Existing: flags = file | O_NONBLOCK; break;
    case Mode::CreateNew: flags = file | O_CREAT | O_EXCL; perms = 0644; break;
    case Mode::CreateTemporary: flags = file | O_CREAT | O_EXCL; perms = 0600; break;
    case Mode::Directory: flags = O_CLOEXEC | O_RDONLY | O_DIRECTORY; break;
    }
    return static_cast<int>(retried([&] { return ::open(path.c_str(), flags, perms); }));
}

int PosixFiles::tryLock(int fd) { return static_cast<int>(retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); })); }

namespace {

int statusOf(int r, const struct stat& st, FileLayer::Status& out)
{
    if (r != 0)
        return -errno;
    out.size = st.st_size;
    out.mode = st.st_mode & 0777;
    out.uid = st.st_uid;
    out.gid = st.st_gid;
    out.device = st.st_dev;
    out.inode = st.st_ino;
    out.regular = S_ISREG(st.st_mode);
    return 0;
}

}

int PosixFiles::status(int fd, Status& out)
{
    struct stat st;
    return statusOf(::fstat(fd, &st), st, out);
}

int PosixFiles::pathStatus(const std::string& path, Status& out)
{
    struct stat st;
    return statusOf(::lstat(path.c_str(), &st), st, out);
}

int64_t PosixFiles::seek(int fd, int64_t offset) { return result(::lseek(fd, offset, SEEK_SET)); }

int64_t PosixFiles::read(int fd, void* buf, size_t n)
{
    return retried([&] { return ::read(fd, buf, n); });
}

int64_t PosixFiles::write(int fd, const void* buf, size_t n)
{
    return retried([&] { return ::write(fd, buf, n); });
}

int PosixFiles::chmod(int fd, uint32_t mode) { return static_cast<int>(result(::fchmod(fd, mode))); }

int PosixFiles::chown(int fd, uint32_t uid, uint32_t gid)
{
    return static_cast<int>(result(::fchown(fd, static_cast<uid_t>(uid), static_cast<gid_t>(gid))));
}

int PosixFiles::fsync(int fd) { return static_cast<int>(result(::fsync(fd))); }

// A failed close is reported, but the descriptor is gone either way (never closed twice).
int PosixFiles::close(int fd) { return static_cast<int>(result(::close(fd))); }

int PosixFiles::unlink(const std::string& path) { return static_cast<int>(result(::unlink(path.c_str()))); }

int PosixFiles::rename(const std::string& from, const std::string& to)
{
    return static_cast<int>(result(::rename(from.c_str(), to.c_str())));
}

FileLayer& posixFiles()
{
    static PosixFiles files;
    return files;
}
