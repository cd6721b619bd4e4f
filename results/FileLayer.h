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
        Existing,    // read and write a file that must exist
        CreateNew,   // create a file that must not exist yet
        Replace,     // create, or empty a file of that name
        Directory,   // a directory, only to sync it
    };
    virtual int open(const std::string& path, Mode mode) = 0;  // a descriptor
    virtual int64_t size(int fd) = 0;
    virtual int64_t read(int fd, void* buf, size_t n) = 0;
    virtual int64_t write(int fd, const void* buf, size_t n) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
};

// The real files, through POSIX calls.
class PosixFiles : public FileLayer {
public:
    int open(const std::string& path, Mode mode) override;
    int64_t size(int fd) override;
    int64_t read(int fd, void* buf, size_t n) override;
    int64_t write(int fd, const void* buf, size_t n) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
};

FileLayer& posixFiles();
