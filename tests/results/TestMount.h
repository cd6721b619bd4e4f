#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A file system made for a test and mounted on a fresh folder; unmounted when the object goes.
class TestMount {
public:
    enum class Kind {
        Tmpfs,
        Ext4Image,      // an ext4 image file on a loop device
        NoModeChanges,  // a FUSE view of a folder that refuses chmod and chown, as vfat or CIFS do
    };

    // The mount in a new folder `name` inside parent, of about `bytes` where the kind has a size;
    // null, with the reason in whyNot, where this machine cannot make it.
    static std::unique_ptr<TestMount> make(Kind kind, const std::filesystem::path& parent, const std::string& name,
                                           size_t bytes, std::string& whyNot)
    {
        namespace fs = std::filesystem;
        if (geteuid() != 0) {
            whyNot = "mounting a file system needs root";
            return nullptr;
        }
        const fs::path at = parent / name;
        fs::create_directory(at);
        std::unique_ptr<TestMount> m(new TestMount(at));
        switch (kind) {
        case Kind::Tmpfs: {
            const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
            if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
                whyNot = "tmpfs cannot be mounted here";
                return nullptr;
            }
            break;
        }
        case Kind::Ext4Image: {
            const fs::path image = parent / (name + ".img");
            const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            const bool sized = fd >= 0 && ftruncate(fd, static_cast<off_t>(bytes)) == 0;
            if (fd >= 0)
                ::close(fd);
            // No blocks kept back for root: the disk is full for the test as it is for a player.
            if (!sized || run({"mkfs.ext4", "-q", "-F", "-m", "0", image.string()}) != 0) {
                whyNot = "mkfs.ext4 cannot make an image";
                return nullptr;
            }
            if (access("/dev/loop-control", F_OK) != 0 || run({"mount", "-o", "loop", image.string(), at.string()}) != 0) {
                whyNot = "no loop device to mount an ext4 image on";
                return nullptr;
            }
            break;
        }
        case Kind::NoModeChanges: {
            const fs::path source = parent / (name + "-source");
            fs::create_directory(source);
            if (access("/dev/fuse", F_OK) != 0) {
                whyNot = "no FUSE device";
                return nullptr;
            }
            if (run({"bindfs", "--chmod-deny", "--chown-deny", source.string(), at.string()}) != 0) {
                whyNot = "bindfs cannot mount (is it installed?)";
                return nullptr;
            }
            break;
        }
        }
        m->mounted_ = true;
        return m;
    }

    ~TestMount()
    {
        if (mounted_ && ::umount2(path_.c_str(), 0) != 0)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs a program with its output discarded; its exit status, or -1.
    static int run(const std::vector<std::string>& argv)
    {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const pid_t child = fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            execvp(args[0], args.data());
            _exit(127);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    explicit TestMount(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
    bool mounted_ = false;
};
