#pragma once
#include <string>

// Keys and clicks sent through the X server (XTest) on a connection of its own, as a player's
// arrive. Each goes after the given delay, which the server holds, without holding up the caller.
class XTestHands {
public:
    explicit XTestHands(const std::string& display);
    ~XTestHands();
    XTestHands(const XTestHands&) = delete;
    bool ok() const { return display_ != nullptr; }

    // A press and release of the key that types this letter.
    void key(char letter, unsigned long delayMs = 0);
    // The left button pressed and released at this place of the screen.
    void click(int rootX, int rootY, unsigned long delayMs);

private:
    void* display_;
};
