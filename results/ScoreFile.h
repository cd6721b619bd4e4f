#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "results/FileLayer.h"
#include "results/ScoreRecord.h"

// The results file "data.dat", with "novd.dat" beside it while a save builds the new table. File
// errors are raised as plat::EInOutError.
//
// A save holds "data.lock" from before it reads the table until the new one is in place, so that
// two copies of the game never build on a table the other is replacing. Only those the table lets
// write may open that file at all, so nobody else can hold a save up; the file goes again when the
// save ends. A load takes no lock: the table is replaced in one rename, so it reads a whole table.
class ScoreFile {
public:
    static constexpr int ShownRows = 10;
    static constexpr std::chrono::milliseconds DefaultWait{3000};
    // Lets about the given time pass; the results window keeps its loop running meanwhile.
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // The table in the current directory, through the real files.
    ScoreFile();
    // The table in `folder` ("" the current directory), through `files`.
    explicit ScoreFile(FileLayer& files, const std::string& folder = "");

    // How long a save waits for another copy of the game that is saving, and how it waits (by
    // default asleep).
    void setWait(Pause pause, std::chrono::milliseconds limit = DefaultWait);

    // Reads the first records, up to ten, one by one into rec, calling onRow(1..10) after each.
    // With createMissing, a file that does not exist is created empty.
    void loadFirstRows(bool createMissing, ScoreRecord& rec, const std::function<void(int row)>& onRow);

    struct Saved {
        bool stored = false;           // the entry is in the new table
        std::exception_ptr lateError;  // a failure after the new table had replaced the old one
    };
    // Puts the entry (name, prestige, level) before the first record of strictly lower prestige,
    // or at the end of a table of fewer than ten; a table of ten or more keeps a lower one out.
    // A failure before the new table replaces the old one is raised and leaves the table as it
    // was, with no "novd.dat" of this save left; once it is replaced, save returns, with any later
    // failure in lateError.
    Saved save(const std::string& nameUtf8, int32_t prestige, int32_t level);

private:
    FileLayer* files_;
    std::string folder_, table_, temporary_, lock_;
    Pause pause_;
    std::chrono::milliseconds limit_ = DefaultWait;
};
