#pragma once
#include <utility>

namespace plat {

// Runs a function when the scope ends, however it ends (a return, an exception).
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F onExit) : onExit_(std::move(onExit)) {}
    ~ScopeExit() { onExit_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F onExit_;
};

}
