/*
 * Makes a uniquely named folder with mkdtemp and, at destruction, goes back to the directory that
 * enter() left before deleting it.
 */
#include "support/ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

ScratchFolder::ScratchFolder(const std::string& prefix, const std::filesystem::path& parent)
{
    std::string tmpl = (parent / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = tmpl;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!previous_.empty())
        std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

ScratchFolder& ScratchFolder::enter()
{
    // Only the first call records the directory, so entering twice still leads back to the
    // original one.
    if (previous_.empty())
        previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    return *this;
}
