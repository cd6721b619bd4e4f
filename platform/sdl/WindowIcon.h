#pragma once

namespace plat {

class Application;
class Picture;

// Gives every window of the application this icon (its key colour transparent). The headless
// backend has no windows to give it to.
void setWindowIcon(Application& app, const Picture& picture);

}
