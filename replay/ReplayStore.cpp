/*
 * Reads replay files from disk and puts new ones in place. A new file is written under a temporary
 * name in its target folder and then renamed, so the real name holds either the old contents or
 * the complete new ones. Checks are made on opened descriptors rather than on paths, so they
 * concern the very file or folder used afterwards. writeReplay() takes a folder that exists
 * already, while writeLastReplay() makes a private one under the user's state folder. System
 * errors come out as a ReplayError that starts with the path.
 */
#include "ReplayStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/ScopeExit.h"

namespace replay {

namespace {

// With error 0 the text ends after what, for refusals that come from no system call.
[[noreturn]] void fail(const std::string& path, const std::string& what, int error = 0)
{
    throw ReplayError(path + ": " + what + (error ? std::string(": ") + std::strerror(error) : std::string()));
}

// Owns one descriptor and closes it at the end of its life; a negative number means it holds none.
// It cannot be copied, as two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// A write may take only part of the bytes, so it goes on from where the last one stopped, and one
// interrupted by a signal is repeated.
bool writeAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Writes bytes as name in the folder dir: a temporary file beside it first, renamed over name.
void writeInFolder(int dir, const std::string& shownPath, const std::string& name, const std::vector<uint8_t>& bytes, mode_t mode)
{
    std::random_device entropy;
    std::string temp;
    Fd out;
    // A name already taken (EEXIST) leads to another try, up to 16; any other error ends at once.
    for (int attempt = 0; attempt < 16 && out.get() < 0; ++attempt) {
        temp = "." + name + "." + std::to_string(entropy() % 1000000000u);
        // O_EXCL makes the call fail on an existing name, a link included, so nothing already
        // there is ever opened and overwritten.
        out.reset(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (out.get() < 0 && errno != EEXIST)
            fail(shownPath, "cannot create the new file", errno);
    }
    if (out.get() < 0)
        fail(shownPath, "cannot create the new file", EEXIST);
    // Captured by reference, so the clean-up sees its final value: after a failure the temporary
    // file is removed, after the rename there is none left to remove.
    bool renamed = false;
    plat::ScopeExit cleanUp([&] {
        if (!renamed)
            ::unlinkat(dir, temp.c_str(), 0);
    });
    // A write that returns 0 reports no error of its own; if errno is 0 as well, a full disk is
    // given as the reason.
    if (!writeAll(out.get(), bytes.data(), bytes.size()))
        fail(shownPath, "cannot write", errno ? errno : ENOSPC);
    // Comes before the rename: otherwise a crash could leave the real name on a file whose data
    // never reached the disk.
    if (::fsync(out.get()) != 0)
        fail(shownPath, "cannot write", errno);
    // Closed by hand because close can still report a failed write. release() comes first, so that
    // the destructor does not close the number again.
    if (::close(out.release()) != 0)
        fail(shownPath, "cannot write", errno);
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0)
        fail(shownPath, "cannot put the new file in place", errno);
    renamed = true;
    ::fsync(dir);  // the rename lasts; a folder that cannot be synced still holds the file
}

// Makes every missing folder of an absolute path, each with mode 700.
void makeFolders(const std::string& path)
{
    // For "/a/b" it makes "/a" and then "/a/b": starting at 1 skips the leading slash, and the
    // turn at path.size() handles the last part.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        // EEXIST also covers a plain file of that name; opening with O_DIRECTORY in
        // openOwnFolder() is what refuses that.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            fail(part, "cannot make the folder", errno);
    }
}

// A relative or empty XDG_STATE_HOME counts as not set, and HOME is used instead.
std::string stateHome()
{
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        throw ReplayError("no folder for the last game: neither XDG_STATE_HOME nor HOME is an absolute path");
    return std::string(home) + "/.local/state";
}

// Opens the game's own folder in base, making it with mode 700 when it is missing. It must be a
// folder (a link is refused), and this user's; others' access to it is taken away.
int openOwnFolder(const std::string& base, const std::string& name)
{
    makeFolders(base);
    const std::string path = base + "/" + name;
    Fd parent(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() < 0)
        fail(base, "cannot open the folder", errno);
    if (::mkdirat(parent.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
        fail(path, "cannot make the folder", errno);
    // O_NOFOLLOW applies to the last name only: base itself may be reached through links.
    Fd dir(::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0)
        fail(path, errno == ELOOP || errno == ENOTDIR ? "is not a folder (a link is not followed)" : "cannot open the folder",
             errno == ELOOP || errno == ENOTDIR ? 0 : errno);
    struct stat st {};
    if (::fstat(dir.get(), &st) != 0)
        fail(path, "cannot read the folder", errno);
    // Asked before the mode is changed and before anything is written into the folder.
    if (st.st_uid != ::geteuid())
        fail(path, "belongs to another user");
    if ((st.st_mode & 077) != 0 && ::fchmod(dir.get(), 0700) != 0)
        fail(path, "cannot make the folder private", errno);
    // The caller now owns the descriptor and has to close it.
    return dir.release();
}

// "a.replay" gives ".", "/a.replay" gives "/", and "x/y/a.replay" gives "x/y".
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}

Recording readReplay(const std::string& path)
{
    // Without O_NONBLOCK, opening a named pipe that nobody writes to would hang here, before the
    // check for a regular file is reached.
    Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.get() < 0)
        fail(path, "cannot open", errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        fail(path, "cannot read", errno);
    if (!S_ISREG(st.st_mode))
        fail(path, "is not a regular file");
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes)
        fail(path, "is too large to be a replay");
    // The file may still grow while it is read: no more than the limit and one byte is taken. The
    // buffer starts at the size the file has, not at the limit, which would be a megabyte to clear.
    std::vector<uint8_t> bytes(std::min<size_t>(static_cast<size_t>(st.st_size) + 1, kMaxFileBytes + 1));
    size_t got = 0;
    for (;;) {
        // With one byte more than the file's size, a file that does not grow meets its end without
        // a larger buffer: 3000 bytes fill 3000 of 3001, and the next read returns 0. Only a
        // growing file gets here.
        if (got == bytes.size()) {
            // One byte over the limit is enough: decode() refuses it by its size.
            if (bytes.size() == kMaxFileBytes + 1)
                break;
            bytes.resize(std::min(bytes.size() * 2, kMaxFileBytes + 1));
        }
        const ssize_t r = ::read(in.get(), bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            fail(path, "cannot read", errno);
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    bytes.resize(got);
    // decode() knows no path, so its message is raised again with the path in front.
    try {
        return decode(bytes);
    } catch (const ReplayError& e) {
        fail(path, e.what());
    }
}

void writeReplay(const std::string& path, const Recording& recording)
{
    // Encoded before any file is touched, so a recording that cannot be stored leaves the old file
    // as it was.
    const std::vector<uint8_t> bytes = encode(recording);
    const std::string folder = folderOf(path);
    const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // A path that ends in a slash leaves an empty name.
    if (name.empty() || name == "." || name == "..")
        fail(path, "is not a file name");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        fail(folder, "cannot open the folder", errno);
    // 0666 is narrowed by the user's umask, as for ordinary files; the last replay gets 0600
    // instead.
    writeInFolder(dir.get(), path, name, bytes, 0666);
}

// Must name the same folder as writeLastReplay(), which spells it out for itself.
std::string lastReplayFolder() { return stateHome() + "/lovec"; }

std::string writeLastReplay(const Recording& recording)
{
    const std::vector<uint8_t> bytes = encode(recording);
    const std::string base = stateHome();
    Fd dir(openOwnFolder(base, "lovec"));
    const std::string path = base + "/lovec/last.replay";
    writeInFolder(dir.get(), path, "last.replay", bytes, 0600);
    return path;
}

}
