/*
 * Parses the arguments, answers --help and --version itself and leaves the rest to runSession,
 * ending with 2 for a wrong command line and 1 for an exception from the session.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "CommandLine.h"
#include "Session.h"

int main(int argc, char** argv)
{
    CommandLine options;
    try {
        // With argc 0 the range must be empty, not begin past its end.
        options = parseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    } catch (const UsageError& e) {
        std::fprintf(stderr, "lovec: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("lovec " LOVEC_VERSION);
        return 0;
    }
    try {
        return runSession(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lovec: %s\n", e.what());
        return 1;
    }
}
