#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The file operations the score file is made of. Each returns what the system call returns, a
// failure as -errno, so that a test can put a failing layer in place and break any one step.
class FileLayer {
public:
    virtual ~FileLayer() = default;

    enum class Mode {
        Existing,   // read and write a file that must exist; never through a link, never waiting on a pipe
        CreateNew,  // create a file that must not exist yet, never through a link, readable by all
        CreateTemporary,  // the same, readable by its owner only until it is given its mode
        Directory,  // a directory, to sync it
    };
    struct Status {
        int64_t size = 0;
        uint32_t mode = 0;  // the permission bits
        uint32_t uid = 0, gid = 0;
        uint64_t device = 0, inode = 0;
        bool regular = false;  // a plain file
    };
    static constexpr uint32_t KeepId = UINT32_MAX;  // chown: leave this id as it is

    virtual int open(const std::string& path, Mode mode) = 0;  // a descriptor
    // Takes an exclusive advisory lock on the descriptor's file without waiting; -EWOULDBLOCK while
    // another open file holds it.
    virtual int tryLock(int fd) = 0;
    virtual int status(int fd, Status& out) = 0;
    // The status of the entry itself, a link not followed.
    virtual int pathStatus(const std::string& path, Status& out) = 0;
    virtual int64_t seek(int fd, int64_t offset) = 0;
    virtual int64_t read(int fd, void* buf, size_t n) = 0;
    virtual int64_t write(int fd, const void* buf, size_t n) = 0;
    virtual int chmod(int fd, uint32_t mode) = 0;
    virtual int chown(int fd, uint32_t uid, uint32_t gid) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int unlink(const std::string& path) = 0;  // the entry itself, never a link's target
    virtual int rename(const std::string& from, const std::string& to) = 0;
};

// The real files, through POSIX calls.
class PosixFiles : public FileLayer {
public:
    int open(const std::string& path, Mode mode) override;
    int tryLock(int fd) override;
    int status(int fd, Status& out) override;
    int pathStatus(const std::string& path, Status& out) override;
    int64_t seek(int fd, int64_t offset) override;
    int64_t read(int fd, void* buf, size_t n) override;
    int64_t write(int fd, const void* buf, size_t n) override;
    int chmod(int fd, uint32_t mode) override;
    int chown(int fd, uint32_t uid, uint32_t gid) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int unlink(const std::string& path) override;
    int rename(const std::string& from, const std::string& to) override;
};

FileLayer& posixFiles();
