#pragma once
#include <dirent.h>
#include <sys/types.h>

#include <cstdio>
#include <string>

// CPU seconds a process's threads have run so far, from the nanosecond counters of
// /proc/PID/task/*/schedstat (/proc/PID/stat counts in 10 ms ticks, too coarse for a tenth of a
// per cent over some seconds); -1 when it cannot be read. A thread that ended is no longer counted.
inline double processCpuSeconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    double seconds = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        FILE* f = std::fopen((tasks + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (!f)
            continue;
        unsigned long long ns = 0;
        if (std::fscanf(f, "%llu", &ns) == 1)
            seconds += double(ns) / 1e9;
        std::fclose(f);
    }
    closedir(dir);
    return seconds;
}
