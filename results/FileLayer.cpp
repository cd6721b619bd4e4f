#include "results/FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

int64_t result(int64_t r) { return r < 0 ? -errno : r; }

}

int PosixFiles::open(const std::string& path, Mode mode)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Existing: flags |= O_RDWR; break;
    case Mode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case Mode::Replace: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case Mode::Directory: flags |= O_RDONLY | O_DIRECTORY; break;
    }
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    return static_cast<int>(result(fd));
}

int64_t PosixFiles::size(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -errno;
    return st.st_size;
}

int64_t PosixFiles::read(int fd, void* buf, size_t n)
{
    ssize_t r;
    do
        r = ::read(fd, buf, n);
    while (r < 0 && errno == EINTR);
    return result(r);
}

int64_t PosixFiles::write(int fd, const void* buf, size_t n)
{
    ssize_t r;
    do
        r = ::write(fd, buf, n);
    while (r < 0 && errno == EINTR);
    return result(r);
}

int PosixFiles::fsync(int fd) { return static_cast<int>(result(::fsync(fd))); }

// A failed close is reported, but the descriptor is gone either way (never closed twice).
int PosixFiles::close(int fd) { return static_cast<int>(result(::close(fd))); }

int PosixFiles::rename(const std::string& from, const std::string& to)
{
    return static_cast<int>(result(::rename(from.c_str(), to.c_str())));
}

FileLayer& posixFiles()
{
    static PosixFiles files;
    return files;
}
