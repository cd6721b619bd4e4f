#include "Errors.h"

#include <cerrno>

namespace plat {

EInOutError::EInOutError(int code) : Exception(textFor(code)), ErrorCode(code) {}

std::string EInOutError::textFor(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(code);
    }
}

int EInOutError::codeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    case EMFILE:
    case ENFILE: return 4;
    case ENOSPC:
    case EDQUOT: return 101;
    case ENAMETOOLONG:
    case EINVAL: return 3;
    default: return err;
    }
}

}
