#include "results/FileError.h"

#include <cerrno>

FileError::FileError(int code, std::string text) : plat::EInOutError(code), text_(std::move(text)) {}

FileError FileError::fromErrno(int err)
{
    switch (err) {
    case ENOENT: return ofCode(NotFound);
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR: return ofCode(InvalidName);
    case EMFILE:
    case ENFILE: return ofCode(TooManyOpen);
    case EACCES:
    case EPERM:
    case EROFS: return ofCode(AccessDenied);
    case ENOSPC:
    case EDQUOT: return ofCode(DiskFull);
    // Any other keeps its errno as the code, and its text says so whatever classic code it equals.
    default: return FileError(err, "I/O error " + std::to_string(err));
    }
}

FileError FileError::ofCode(int code)
{
    if (code == InUse)
        return FileError(code, "File is in use");
    return FileError(code, textFor(code));
}
