#pragma once
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

// Every wait of the real-window tests is on a condition, with this one timeout: generous, so that
// a loaded machine passes too, and overridable by LOVEC_E2E_TIMEOUT_S (seconds).
inline std::chrono::milliseconds e2eTimeout()
{
    const char* given = std::getenv("LOVEC_E2E_TIMEOUT_S");
    const int seconds = given && std::atoi(given) > 0 ? std::atoi(given) : 60;
    return std::chrono::seconds(seconds);
}

// Polls cond until it holds or the timeout has passed; returns whether it held. A wait on
// something that takes its own time (a replay played at its pace) gives that time as `beyond`.
inline bool waitFor(const std::function<bool()>& cond, std::chrono::milliseconds beyond = {})
{
    const auto until = std::chrono::steady_clock::now() + e2eTimeout() + beyond;
    for (;;) {
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
