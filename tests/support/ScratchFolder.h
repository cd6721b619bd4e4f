#pragma once
#include <filesystem>
#include <string>

// A fresh folder of its own (made exclusively, under the system's temporary folder unless another
// is named), removed with everything in it when the object goes. With enter(), it is the current
// directory until then.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "lovec",
                           const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes the folder the current directory until the object goes.
    ScratchFolder& enter();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
