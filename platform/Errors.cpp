/*
 * Builds file errors from two kinds of number: a classic code, which also picks the text, or an
 * errno, which is translated first and keeps its own number when no classic code fits.
 */
#include "Errors.h"

#include <cerrno>
#include <optional>

namespace plat {

namespace {

// The classic code of an errno value that has one.
std::optional<int> classicCode(int err)
{
    switch (err) {
    case ENOENT: return EInOutError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return EInOutError::AccessDenied;
    case EMFILE:
    case ENFILE: return EInOutError::TooManyOpen;
    case ENOSPC:
    case EDQUOT: return EInOutError::DiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR: return EInOutError::InvalidName;
    default: return std::nullopt;
    }
}

}

EInOutError::EInOutError(int code) : Exception(textFor(code)), ErrorCode(code) {}

EInOutError::EInOutError(int code, const std::string& text) : Exception(text), ErrorCode(code) {}

std::string EInOutError::textFor(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 32: return "File is in use";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(code);
    }
}

// An errno without a classic code comes back unchanged, so the result alone is ambiguous;
// fromErrno asks classicCode itself for that reason.
int EInOutError::codeFromErrno(int err) { return classicCode(err).value_or(err); }

EInOutError EInOutError::fromErrno(int err)
{
    if (const std::optional<int> code = classicCode(err))
        return EInOutError(*code);
    // Bypasses textFor, which on Linux would turn errno 32 (EPIPE) into "File is in use".
    return EInOutError(err, "I/O error " + std::to_string(err));
}

}
