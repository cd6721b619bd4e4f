#include "results/DataHome.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>

#include "platform/Application.h"
#include "platform/Errors.h"

namespace {

[[noreturn]] void refuse(const std::string& folder, const std::string& why)
{
    throw plat::Exception("The folder for the results, " + folder + ", " + why);
}

[[noreturn]] void failed(const std::string& folder, int err)
{
    refuse(folder, std::string("cannot be used: ") + std::strerror(err));
}

// Descriptors closed on every way out.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}

std::string dataHomeFolder(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/lovec";
    if (!home || home[0] != '/')
        throw plat::Exception("The folder for the results cannot be found: HOME is not an absolute path");
    return std::string(home) + "/.local/share/lovec";
}

void enterDataHome(const std::string& folder)
{
    // Every missing folder from the root down; those that exist are taken as they are.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (::mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            failed(folder.substr(0, slash), errno);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        failed(folder, errno);

    // Checked and entered through one descriptor, so that what is checked is what is entered.
    const Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (dir.fd < 0) {
        const int err = errno;
        struct stat st {};
        // A link to something that is no folder fails as not a folder, but is a link all the same.
        if (err == ELOOP || (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
            refuse(folder, "is a link; the game plays only in a folder of the player's own");
        if (err == ENOTDIR)
            refuse(folder, "is not a folder");
        failed(folder, err);
    }
    struct stat st {};
    if (::fstat(dir.fd, &st) != 0)
        failed(folder, errno);
    if (st.st_uid != ::geteuid())
        refuse(folder, "belongs to another user; the game plays only in a folder of the player's own");
    // Nobody else may put files into the player's folder (a link where the table goes).
    if ((st.st_mode & 022) != 0 && ::fchmod(dir.fd, st.st_mode & 07755) != 0)
        failed(folder, errno);
    if (::fchdir(dir.fd) != 0)
        failed(folder, errno);
}

bool startInDataHome(plat::Application& app, const char* xdgDataHome, const char* home)
{
    try {
        enterDataHome(dataHomeFolder(xdgDataHome, home));
        return true;
    } catch (const plat::Exception& e) {
        std::fprintf(stderr, "lovec: %s\n", e.what());
        app.ShowException(e);
        return false;
    }
}
