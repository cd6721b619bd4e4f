#pragma once
#include <cstdint>

// Where the game meets the window that shows a finished game's results. The game knows that window
// only as a ResultsDisplay, and the window knows the game only as a FinishedGame; the program's
// start hands the one to the other.

// The game that has just ended, as its results window sees it while it is shown.
class FinishedGame {
public:
    struct Score {
        int32_t prestige, level;
    };
    // What a save stores, read when the player saves.
    virtual Score score() const = 0;
    // A save has stored the score: the game spends it, so that the same game is not stored twice.
    virtual void scoreStored() = 0;
    // The results window's close button ends the program: it asks the game window to close.
    virtual void closeGameWindow() = 0;

protected:
    ~FinishedGame() = default;
};

// The window that shows a finished game's results.
class ResultsDisplay {
public:
    // Shows the results of the game modally and returns once the window has been closed.
    virtual void showResults(FinishedGame& game) = 0;
    // Whether the results window's close button asked the game window to close; the results have
    // been shown then.
    virtual bool closedTheGame() const = 0;

protected:
    ~ResultsDisplay() = default;
};
