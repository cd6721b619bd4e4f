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

#include "results/FileLayer.h"
#include "results/ScoreFile.h"

using Bytes = std::vector<uint8_t>;

// Each test in a fresh directory of its own, which is the current directory while it runs.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "lovec-results-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path previous_, dir_;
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
    enum class Op { Open, Size, Read, Write, Fsync, Close, Rename };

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
        static const char* modes[] = {"Existing", "CreateNew", "Replace", "Directory"};
        log.push_back("open " + path + " " + modes[static_cast<int>(mode)]);
        int64_t r;
        if (fault(Op::Open, path, r))
            return static_cast<int>(r);
        int fd = PosixFiles::open(path, mode);
        if (fd >= 0)
            paths_[fd] = path;
        return fd;
    }
    int64_t size(int fd) override { return run(Op::Size, "size", fd, [&] { return PosixFiles::size(fd); }); }
    int64_t read(int fd, void* buf, size_t n) override
    {
        return run(Op::Read, "read", fd, [&] { return PosixFiles::read(fd, buf, n); });
    }
    int64_t write(int fd, const void* buf, size_t n) override
    {
        return run(Op::Write, "write", fd, [&] { return PosixFiles::write(fd, buf, n); });
    }
    int fsync(int fd) override
    {
        return static_cast<int>(run(Op::Fsync, "fsync", fd, [&] { return int64_t(PosixFiles::fsync(fd)); }));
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
