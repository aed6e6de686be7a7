// Inside the platform layer only: the warning box in a window of its own.
#pragma once

#include <string>

namespace msgbox {

// Shows the box (platform/MessageBoxPicture.h) in a small window of its own
// and waits until Return, Space, Escape, a click on OK or the window's close
// button ends it. Works with or without the game's window; opens the video
// subsystem for the time of the box when nothing has yet. False, having
// shown nothing, when no face, no video or no window can be had.
bool showWindow(const std::string& textCp932, const std::string& captionCp932);

}  // namespace msgbox
