#pragma once
#include <sys/types.h>

#include <string>

// An Xvfb of its own for one test or benchmark, with no window manager, so that no other client
// shares it and its CPU can be read from /proc. Started at construction, ended at destruction.
class PrivateXServer {
public:
    explicit PrivateXServer(int screenWidth = 1280, int screenHeight = 1024);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;

    bool ok() const { return !name_.empty(); }
    const std::string& display() const { return name_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};
