// Where the resources of the game live: the design keeps pictures, songs,
// meshes and the icon inside the executable by resource number; we keep them
// as files in the game folder's "Res" directory, one per number.
#pragma once

#include <cstdint>
#include <string>

namespace resources {

// "Res/Bitmap_<id>.bmp", a 24-bit BMP.
std::string bitmapPath(int id);
// "Res/StoneMap_<picture>_<states>.bmp": stone map `picture` (an event
// picture) as painted for a moment the story shows it, with the magical
// stones as `states` holds them, one digit per stone (a state above 9 is
// written 'x', which no painting has).
std::string stoneMapPath(int picture, const std::uint8_t* states, int count);
// "Res/Midi_<id>.mid", a standard MIDI file.
std::string midiPath(int id);
// "Res/Xfile_<id>.x", a text .x mesh.
std::string meshPath(int id);
// "Res/Icon_389.bmp".
std::string iconPath();

constexpr int kIconResource = 389;

}  // namespace resources
