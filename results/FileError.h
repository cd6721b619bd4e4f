#pragma once
#include <string>

#include "platform/Errors.h"

// A file error of the results table, with the text the player is shown. The system's errno is
// mapped here, value by value, so that no errno is mistaken for a classic code (EIO is 5, and
// shown as "I/O error 5", never as "File access denied").
class FileError : public plat::EInOutError {
public:
    static constexpr int NotFound = 2, InvalidName = 3, TooManyOpen = 4, AccessDenied = 5;
    static constexpr int ReadBeyondEnd = 100, DiskFull = 101;
    static constexpr int InUse = 32;  // the classic code of a file that another program holds

    // The error of a failed system call: the classic code where errno has one, else "I/O error N".
    static FileError fromErrno(int err);
    // An error of the classic code list (ReadBeyondEnd, DiskFull, InUse).
    static FileError ofCode(int code);

    const char* what() const noexcept override { return text_.c_str(); }

private:
    FileError(int code, std::string text);
    std::string text_;
};
