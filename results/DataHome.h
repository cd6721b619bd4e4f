#pragma once
#include <string>

namespace plat {
class Application;
}

// The player's own folder for the results table, where a start from the desktop menu plays:
// $XDG_DATA_HOME/lovec, or $HOME/.local/share/lovec where XDG_DATA_HOME is unset, empty or not an
// absolute path (which the XDG rules call invalid).
std::string dataHomeFolder(const char* xdgDataHome, const char* home);

// Makes the folder where it is missing (each missing folder on the way with mode 700, as the XDG
// rules ask) and makes it the current directory. A folder that is a link or not a folder, or that
// belongs to another user, is refused; the player's own one loses group and other write. A
// failure is raised as a plat::Exception that names the folder.
void enterDataHome(const std::string& folder);

// The start from the menu: enters the data home the environment names, or tells why not in the
// application's error box and on stderr (a menu start has no terminal). Whether the game goes on.
bool startInDataHome(plat::Application& app, const char* xdgDataHome, const char* home);
