// The command line in the GNU form: what each accepted form sets, and the one line for each wrong
// one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// One command line and the options it should parse to. The expected value also pins the options
// the line does not mention, since they must keep their defaults.
struct Accepted {
    std::vector<std::string> args;
    CommandLine expected;
};

// Builds a row's expected value from a default CommandLine, so the row names only what differs.
// The plain function pointer accepts lambdas without captures only.
CommandLine with(void (*set)(CommandLine&))
{
    CommandLine c;
    set(c);
    return c;
}

// Compares field by field: an option missing from this list could be parsed wrongly and the
// accepted cases would still pass.
bool same(const CommandLine& a, const CommandLine& b)
{
    return a.help == b.help && a.version == b.version && a.fullscreen == b.fullscreen && a.scale == b.scale &&
           a.record == b.record && a.play == b.play && a.verify == b.verify && a.dataHome == b.dataHome;
}

// A long name may be cut short while it fits one option: "--vers" can only be version, but "--ver"
// also begins verify and is refused below. Only the first "=" splits name from value, and a value
// in its own argument keeps any "=" it holds.
TEST(CommandLineOptions, AcceptedFormsSetTheirOption)
{
    const Accepted cases[] = {
        {{}, CommandLine{}},
        {{"--help"}, with([](CommandLine& c) { c.help = true; })},
        {{"--version"}, with([](CommandLine& c) { c.version = true; })},
        {{"--vers"}, with([](CommandLine& c) { c.version = true; })},
        {{"--fullscreen", "--scale", "3"}, with([](CommandLine& c) { c.fullscreen = true; c.scale = 3; })},
        {{"--scale=16"}, with([](CommandLine& c) { c.scale = 16; })},
        {{"--record", "my game.replay"}, with([](CommandLine& c) { c.record = "my game.replay"; })},
        {{"--record=--odd"}, with([](CommandLine& c) { c.record = "--odd"; })},
        {{"--play=a.replay"}, with([](CommandLine& c) { c.play = "a.replay"; })},
        {{"--verify", "a=b.replay"}, with([](CommandLine& c) { c.verify = "a=b.replay"; })},
        {{"--data-home", "--"}, with([](CommandLine& c) { c.dataHome = true; })},
        {{"--data"}, with([](CommandLine& c) { c.dataHome = true; })},
    };
    for (const Accepted& a : cases) {
        std::string shown;
        for (const std::string& s : a.args)
            shown += s + ' ';
        SCOPED_TRACE(shown);
        EXPECT_TRUE(same(parseCommandLine(a.args), a.expected));
    }
}

// A command line and the exact text of its UsageError. An empty message marks a line that must
// pass, as a lone "--" does.
struct Refused {
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLineOptions, WrongFormsAreOneClearLine)
{
    const Refused cases[] = {
        {{"--bogus"}, "unknown option '--bogus' (see 'lovec --help')"},
        {{"-x"}, "unknown option '-x' (see 'lovec --help')"},
        {{"--"}, ""},
        {{"game.replay"}, "unexpected argument 'game.replay' (see 'lovec --help')"},
        {{"--", "x"}, "unexpected argument 'x' (see 'lovec --help')"},
        {{"--ver"}, "option '--ver' is ambiguous (see 'lovec --help')"},
        {{"--scale"}, "option '--scale' needs a number"},
        {{"--scale=0"}, "--scale: '0' is not a whole number from 1 to 16"},
        {{"--scale", "17"}, "--scale: '17' is not a whole number from 1 to 16"},
        {{"--scale=2x"}, "--scale: '2x' is not a whole number from 1 to 16"},
        {{"--scale=-1"}, "--scale: '-1' is not a whole number from 1 to 16"},
        {{"--record"}, "option '--record' needs a file"},
        {{"--data-home=d"}, "option '--data-home' takes no value"},
        {{"--data-home", "d"}, "unexpected argument 'd' (see 'lovec --help')"},
        {{"--play="}, "option '--play' needs a file"},
        {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
        {{"--play", "a", "--verify", "b"}, "only one of '--record', '--play' and '--verify' can be given"},
    };
    for (const Refused& r : cases) {
        // Names the row by its first argument, so each row needs at least one.
        SCOPED_TRACE(r.args.front());
        // Stays empty when nothing is thrown, so a wrong form that gets accepted fails the
        // comparison with its expected text.
        std::string message;
        try {
            parseCommandLine(r.args);
        } catch (const UsageError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, r.message);
    }
}

}
