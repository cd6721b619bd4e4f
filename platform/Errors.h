#pragma once
#include <stdexcept>
#include <string>

namespace plat {

// Every error the toolkit raises; the event loop shows its text in the error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Text that is not a decimal integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file error, carrying the classic file error code:
// 2 "File not found", 3 "Invalid filename", 4 "Too many open files", 5 "File access denied",
// 32 "File is in use", 100 "Read beyond end of file", 101 "Disk full", any other "I/O error %d".
class EInOutError : public Exception {
public:
    static constexpr int NotFound = 2, InvalidName = 3, TooManyOpen = 4, AccessDenied = 5;
    static constexpr int InUse = 32;  // the classic code of a file that another program holds
    static constexpr int ReadBeyondEnd = 100, DiskFull = 101;

    explicit EInOutError(int code);
    int ErrorCode;

    static std::string textFor(int code);
    // Maps an errno value to the classic code (ENOENT 2, EACCES/EPERM/EROFS 5, EMFILE/ENFILE 4,
    // ENOSPC/EDQUOT 101, ENAMETOOLONG/EINVAL/ENOTDIR 3, otherwise the errno itself).
    static int codeFromErrno(int err);
    // The error of a failed system call: the classic text where errno maps to a classic code, else
    // "I/O error N" with the errno, even where N equals a classic code (EIO is 5, and never shown
    // as "File access denied").
    static EInOutError fromErrno(int err);

private:
    EInOutError(int code, const std::string& text);
};

// A picture that is missing or cannot be decoded; the text names the picture.
class EPictureError : public Exception {
public:
    using Exception::Exception;
};

// A font that fontconfig cannot find; the text names the font.
class EFontError : public Exception {
public:
    using Exception::Exception;
};

}
