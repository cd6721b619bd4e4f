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
// 100 "Read beyond end of file", 101 "Disk full", any other "I/O error %d".
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode;

    static std::string textFor(int code);
    // Maps an errno value to the classic code (ENOENT 2, EACCES/EPERM/EROFS 5, EMFILE/ENFILE 4,
    // ENOSPC/EDQUOT 101, ENAMETOOLONG/EINVAL 3, otherwise the errno itself).
    static int codeFromErrno(int err);
    static EInOutError fromErrno(int err) { return EInOutError(codeFromErrno(err)); }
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
