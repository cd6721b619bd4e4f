/*
 * Carries out one of three runs: checking a recording, showing one in the window, or playing a new
 * game that is recorded. Both replay paths load their file through readRecording, which reports a
 * refusal itself, and then judge the Verdict they get back. A new game wraps the window's backend
 * in a recorder before the application is built on it. Messages go to standard error through say,
 * the outcome of a verification to standard output, and each run's return value is the exit
 * status.
 */
#include "Session.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "Program.h"
#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "replay/GameReplay.h"
#include "replay/ReplayStore.h"
#include "results/DataHome.h"

namespace {

// A real machine wakes a little late; a tick up to this late counts as on time, so the game sees
// its ticks as it would headless and the recording stays small.
constexpr int64_t kSnapMs = 4;

void say(const std::string& line) { std::fprintf(stderr, "lovec: %s\n", line.c_str()); }

std::unique_ptr<plat::Backend> window(const CommandLine& options)
{
    // Set before the backend is created, replacing a value already in the environment. Without
    // --scale an inherited LOVEC_SCALE stays as it is.
    if (options.scale)
        ::setenv("LOVEC_SCALE", std::to_string(*options.scale).c_str(), 1);
    return std::make_unique<plat::SdlBackend>();
}

void startFullscreen(TForm1& game)
{
    game.Show();
    // With another kind of window, or none, the cast gives nullptr and nothing is switched.
    if (auto* w = dynamic_cast<plat::SdlWindow*>(game.window()))
        w->toggleFullscreen();
}

// The recording read and fit for this game, or a message.
bool readRecording(const std::string& path, replay::Recording& recording)
{
    try {
        recording = replay::readReplay(path);
    } catch (const replay::ReplayError& e) {
        say(e.what());
        return false;
    }
    // A file can be readable and still not fit: readReplay throws for the first problem, refusal
    // returns a reason for the second, and an empty reason means accepted.
    if (const std::string refused = replay::refusal(recording); !refused.empty()) {
        say(path + ": " + refused);
        return false;
    }
    return true;
}

int verify(const std::string& path)
{
    replay::Recording recording;
    if (!readRecording(path, recording))
        return 1;
    const replay::Verdict v = replay::verify(std::move(recording));
    std::fputs(replay::describe(v.replayed).c_str(), stdout);
    if (!v.matches) {
        say(path + ": the replay differs from the recording: " + v.difference);
        return 1;
    }
    std::puts("the replay matches the recording");
    return 0;
}

int play(const std::string& path, const CommandLine& options)
{
    replay::Recording recording;
    if (!readRecording(path, recording))
        return 1;
    const replay::Verdict v = replay::play(recording, window(options));
    // A stopped replay does not match either, but is no failure. It is told apart by this exact
    // text, which has to stay equal to the one replay::play reports.
    if (!v.matches && v.difference != "the replay was stopped") {
        say(path + ": the replay differs from the recording: " + v.difference);
        return 1;
    }
    return 0;
}

int playRecorded(const CommandLine& options)
{
    auto recorder = std::make_unique<replay::RecordingBackend>(window(options), kSnapMs);
    // Taken before the move below, which leaves recorder null. The object itself does not move, so
    // the reference holds as long as the application keeps its backend.
    replay::RecordingBackend& backend = *recorder;
    plat::Application app(std::move(recorder));
    app.Initialize();
    if (options.dataHome && !startInDataHome(app, std::getenv("XDG_DATA_HOME"), std::getenv("HOME")))
        return 1;
    const Windows w = createWindows(app);
    // A replay that cannot be written is said on the terminal; the game goes on.
    replay::recordGame(app, backend, w, [&options](const replay::Recording& recording) {
        // The two writes have separate try blocks, so a failure here does not keep the file asked
        // for with --record from being written.
        try {
            replay::writeLastReplay(recording);
        } catch (const replay::ReplayError& e) {
            say(e.what());
        }
        if (options.record) {
            try {
                replay::writeReplay(*options.record, recording);
            } catch (const replay::ReplayError& e) {
                say(e.what());
            }
        }
    });
    if (options.fullscreen)
        startFullscreen(*w.Form1);
    app.Run();
    return 0;
}

}

int runSession(const CommandLine& options)
{
    // parseCommandLine lets at most one of the three modes through, so the order of these tests
    // decides nothing.
    if (options.verify)
        return verify(*options.verify);
    if (options.play)
        return play(*options.play, options);
    return playRecorded(options);
}
