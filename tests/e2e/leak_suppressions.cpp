// The real-window tests that run the game in this process load SDL's X11 video, whose message-bus
// library keeps a buffer to the end of the process. Only that library's leaks are let pass: the
// game's and the toolkit's own are still found (and the headless tests look for them too).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
