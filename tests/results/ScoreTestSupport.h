#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "results/FileLayer.h"
#include "results/ScoreFile.h"
#include "support/ScratchFolder.h"

using Bytes = std::vector<uint8_t>;

// Each test in a fresh directory of its own, which is the current directory while it runs.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override { scratch_.enter(); }

    ScratchFolder scratch_{"lovec-results"};
};

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An entry as the tests write and read it (names in plain ASCII unless a test is about names).
struct Entry {
    std::string name;
    int32_t prestige = 0;
    int32_t level = 1;
    bool operator==(const Entry&) const = default;
};

inline void PrintTo(const Entry& e, std::ostream* os) { *os << "{" << e.name << ", " << e.prestige << ", " << e.level << "}"; }

// The record bytes of an entry, built here by hand, independent of ScoreRecord's serialising.
inline Bytes recordBytes(const Entry& e)
{
    Bytes b(ScoreRecord::Size, 0);
    b[0] = static_cast<uint8_t>(e.name.size());
    for (size_t i = 0; i < e.name.size() && i < 25; ++i)
        b[1 + i] = static_cast<uint8_t>(e.name[i]);
    for (int i = 0; i < 4; ++i) {
        b[26 + i] = static_cast<uint8_t>(static_cast<uint32_t>(e.prestige) >> (8 * i));
        b[30 + i] = static_cast<uint8_t>(static_cast<uint32_t>(e.level) >> (8 * i));
    }
    return b;
}

inline Bytes tableBytes(const std::vector<Entry>& entries)
{
    Bytes all;
    for (const Entry& e : entries) {
        Bytes r = recordBytes(e);
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

inline std::vector<Entry> entriesOf(const Bytes& bytes)
{
    std::vector<Entry> out;
    for (size_t at = 0; at + ScoreRecord::Size <= bytes.size(); at += ScoreRecord::Size) {
        const uint8_t* r = &bytes[at];
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(r + 1), r[0] <= 25 ? r[0] : 25);
        uint32_t p = 0, l = 0;
        for (int i = 0; i < 4; ++i) {
            p |= static_cast<uint32_t>(r[26 + i]) << (8 * i);
            l |= static_cast<uint32_t>(r[30 + i]) << (8 * i);
        }
        e.prestige = static_cast<int32_t>(p);
        e.level = static_cast<int32_t>(l);
        out.push_back(e);
    }
    return out;
}

// A table of n entries, prestige falling from top by step: "p1" top, "p2" ...
inline std::vector<Entry> falling(int n, int32_t top = 1000, int32_t step = 100)
{
    std::vector<Entry> t;
    for (int i = 0; i < n; ++i)
        t.push_back({"p" + std::to_string(i + 1), top - step * i, i % 10 + 1});
    return t;
}

// The real files, except that chosen calls fail. A call is picked by its operation, the file it
// works on ("" for any) and its number among the calls of that operation on that file (1-based);
// counted from the moment the fault is set; it then returns the given result (a -errno, or 0 for a
// short read or write) without running.
class FaultyFiles : public PosixFiles {
public:
    enum class Op { Open, Lock, Status, PathStatus, Seek, Read, Write, Chmod, Chown, Fsync, Close, Unlink, Rename };

    struct Fault {
        Op op;
        std::string path;
        int nth;  // among all calls of op on path
        int64_t result;
    };

    void failAt(Op op, const std::string& path, int nth, int64_t result)
    {
        faults_.push_back({op, path, calls_[{static_cast<int>(op), path}] + nth, result});
    }
    void heal() { faults_.clear(); }
    // Every call so far, "open data.dat Existing", "write novd.dat", ...
    std::vector<std::string> log;

    int open(const std::string& path, Mode mode) override
    {
        static const char* modes[] = {"Existing", "CreateNew", "CreateTemporary", "Directory"};
        log.push_back("open " + path + " " + modes[static_cast<int>(mode)]);
        int64_t r;
        if (fault(Op::Open, path, r))
            return static_cast<int>(r);
        int fd = PosixFiles::open(path, mode);
        if (fd >= 0)
            paths_[fd] = path;
        return fd;
    }
    int tryLock(int fd) override
    {
        return int(run(Op::Lock, "lock", fd, [&] { return int64_t(PosixFiles::tryLock(fd)); }));
    }
    int status(int fd, Status& out) override
    {
        return int(run(Op::Status, "status", fd, [&] { return int64_t(PosixFiles::status(fd, out)); }));
    }
    int pathStatus(const std::string& path, Status& out) override
    {
        log.push_back("status of " + path);
        int64_t r;
        if (fault(Op::PathStatus, path, r))
            return static_cast<int>(r);
        return PosixFiles::pathStatus(path, out);
    }
    int64_t seek(int fd, int64_t offset) override
    {
        return run(Op::Seek, "seek", fd, [&] { return PosixFiles::seek(fd, offset); });
    }
    int64_t read(int fd, void* buf, size_t n) override
    {
        return run(Op::Read, "read", fd, [&] { return PosixFiles::read(fd, buf, n); });
    }
    int64_t write(int fd, const void* buf, size_t n) override
    {
        return run(Op::Write, "write", fd, [&] { return PosixFiles::write(fd, buf, n); });
    }
    int chmod(int fd, uint32_t mode) override
    {
        return int(run(Op::Chmod, "chmod", fd, [&] { return int64_t(PosixFiles::chmod(fd, mode)); }));
    }
    int chown(int fd, uint32_t uid, uint32_t gid) override
    {
        return int(run(Op::Chown, "chown", fd, [&] { return int64_t(PosixFiles::chown(fd, uid, gid)); }));
    }
    int fsync(int fd) override
    {
        return int(run(Op::Fsync, "fsync", fd, [&] { return int64_t(PosixFiles::fsync(fd)); }));
    }
    int close(int fd) override
    {
        // The descriptor is closed even when the call is made to fail, as close(2) does.
        int64_t r = run(Op::Close, "close", fd, [&] { return int64_t(PosixFiles::close(fd)); });
        if (r < 0)
            PosixFiles::close(fd);
        paths_.erase(fd);
        return static_cast<int>(r);
    }
    int unlink(const std::string& path) override
    {
        log.push_back("unlink " + path);
        int64_t r;
        if (fault(Op::Unlink, path, r))
            return static_cast<int>(r);
        return PosixFiles::unlink(path);
    }
    int rename(const std::string& from, const std::string& to) override
    {
        log.push_back("rename " + from + " " + to);
        int64_t r;
        if (fault(Op::Rename, from, r))
            return static_cast<int>(r);
        return PosixFiles::rename(from, to);
    }

    int openFiles() const { return static_cast<int>(paths_.size()); }

private:
    template <class F>
    int64_t run(Op op, const char* what, int fd, F call)
    {
        std::string path = paths_.count(fd) ? paths_[fd] : "?";
        log.push_back(std::string(what) + " " + path);
        int64_t r;
        if (fault(op, path, r))
            return r;
        return call();
    }

    bool fault(Op op, const std::string& path, int64_t& result)
    {
        int n = ++calls_[{static_cast<int>(op), path}];
        int any = ++calls_[{static_cast<int>(op), ""}];
        for (const Fault& f : faults_)
            if (f.op == op && (f.path.empty() ? any : n) == f.nth && (f.path.empty() || f.path == path)) {
                result = f.result;
                return true;
            }
        return false;
    }

    std::vector<Fault> faults_;
    std::map<std::pair<int, std::string>, int> calls_;
    std::map<int, std::string> paths_;
};

// Runs fn and returns the text of the file error it raised ("" when it raised none).
template <class F>
std::string errorTextOf(F fn)
{
    try {
        fn();
    } catch (const plat::EInOutError& e) {
        return e.what();
    }
    return "";
}
