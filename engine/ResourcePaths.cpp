/*
 * Turns resource numbers into relative paths under "Res"; each function only formats a string and
 * does not look at the disk.
 */
#include "engine/ResourcePaths.h"

namespace resources {

std::string bitmapPath(int id) { return "Res/Bitmap_" + std::to_string(id) + ".bmp"; }
std::string stoneMapPath(int picture, const std::uint8_t* states, int count) {
    std::string digits;
    // States {0, 3, 12} give the digits "03x"; a count of 0 leaves nothing after the last
    // underscore.
    for (int k = 0; k < count; ++k) digits += states[k] <= 9 ? static_cast<char>('0' + states[k]) : 'x';
    return "Res/StoneMap_" + std::to_string(picture) + "_" + digits + ".bmp";
}
std::string midiPath(int id) { return "Res/Midi_" + std::to_string(id) + ".mid"; }
std::string meshPath(int id) { return "Res/Xfile_" + std::to_string(id) + ".x"; }
std::string iconPath() { return "Res/Icon_" + std::to_string(kIconResource) + ".bmp"; }

}  // namespace resources
