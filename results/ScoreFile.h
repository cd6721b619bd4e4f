#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "results/FileLayer.h"
#include "results/ScoreRecord.h"

// The results file "data.dat" in the current directory, with "novd.dat" beside it while a save
// builds the new table. File errors are raised as plat::EInOutError. A save holds the directory's lock
// from before it reads the table until the new one is in place, and a load holds it shared, so
// that two copies of the game never build on a table the other is replacing.
class ScoreFile {
public:
    static constexpr int ShownRows = 10;

    FileLayer* files = &posixFiles();
    std::string path = "data.dat";
    std::string tempPath = "novd.dat";
    // How long a load or a save waits for another copy of the game to finish with the table.
    std::chrono::milliseconds lockWait{3000};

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
    // was; once it is replaced, save returns, with any later failure in lateError.
    Saved save(const std::string& nameUtf8, int32_t prestige, int32_t level);
};
