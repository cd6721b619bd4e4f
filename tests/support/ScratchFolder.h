#pragma once
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh folder of its own (made exclusively, under the system's temporary folder unless another
// is named), removed with everything in it when the object goes. With enter(), it is the current
// directory until then.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "lovec",
                           const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string tmpl = (parent / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = tmpl;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!previous_.empty())
            std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes the folder the current directory until the object goes.
    ScratchFolder& enter()
    {
        if (previous_.empty())
            previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        return *this;
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
