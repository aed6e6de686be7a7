// Inside the platform layer only: the legacy X11 window name.
#pragma once

#include <string>

struct SDL_Window;

namespace window {

// Sets the window's WM_NAME property to the Shift-JIS title as compound
// text. SDL writes it as the UTF-8 bytes typed as Latin-1, which a window
// manager that reads only that property shows as mojibake (the UTF-8
// _NET_WM_NAME that SDL also sets is right). Nothing happens off X11.
void setLegacyWindowName(SDL_Window* window, const std::string& titleCp932);

}  // namespace window
