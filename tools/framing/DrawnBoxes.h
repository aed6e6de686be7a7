// Where a figure is drawn inside its billboard: the smallest box that holds
// the painted (not colour-keyed) pixels of its sprite cell, read once from
// the sprite sheets of the game folder. A figure is 1 wide and 1.25 high as
// a billboard, but a person fills only the middle of that, and a fallen one
// only its bottom: what a player sees of a figure is this box.
#pragma once

#include <array>
#include <string>

#include "engine/ResourcePaths.h"
#include "platform/Bitmap.h"

namespace framing {

// The billboard's extent above and beside its feet (field/FieldSprites.cpp).
constexpr float kBillboardHalfWidth = 0.5f;
constexpr float kBillboardHeight = 1.25f;

// A box in billboard units: x from -0.5 (the picture's left edge, facing +x)
// to 0.5, y from 0 (the feet) to 1.25.
struct DrawnBox {
    float left = -kBillboardHalfWidth, right = kBillboardHalfWidth;
    float bottom = 0.0f, top = kBillboardHeight;
    bool empty = false;  // a cell with nothing painted in it
};

class DrawnBoxes {
public:
    static constexpr int kSheets = 6, kRowsPerSheet = 10, kPoses = 10;
    static constexpr int kCellWidth = 32, kCellHeight = 40;

    // The painted box of a character's pose, mirrored for facing 1; the whole
    // billboard when the sheets could not be read.
    DrawnBox at(int character, int pose, int facing) const {
        DrawnBox box;
        if (character < 0 || character >= kSheets * kRowsPerSheet || pose < 0 || pose >= kPoses || !loaded_)
            return box;
        box = boxes_[static_cast<std::size_t>(character * kPoses + pose)];
        if (facing == 1) {
            const float left = box.left;
            box.left = -box.right;
            box.right = -left;
        }
        return box;
    }
    bool loaded() const { return loaded_; }

    // The sheets of the game folder (the working directory), read once they
    // can be (a test may look before it has entered the folder).
    static const DrawnBoxes& fromGameFolder() {
        static DrawnBoxes boxes;
        if (!boxes.loaded_) boxes = read("");
        return boxes;
    }
    static DrawnBoxes read(const std::string& folder) {
        static const int kSheetResources[kSheets] = {141, 143, 144, 145, 147, 148};
        DrawnBoxes out;
        for (int sheet = 0; sheet < kSheets; ++sheet) {
            bitmap::Image image;
            if (bitmap::readBmpFile(folder + resources::bitmapPath(kSheetResources[sheet]), image) != bitmap::kOk ||
                image.width < kCellWidth * kPoses || image.height < kCellHeight * kRowsPerSheet)
                return DrawnBoxes{};
            bitmap::applyColourKey(image);
            for (int row = 0; row < kRowsPerSheet; ++row)
                for (int pose = 0; pose < kPoses; ++pose)
                    out.boxes_[static_cast<std::size_t>((sheet * kRowsPerSheet + row) * kPoses + pose)] =
                        cellBox(image, pose * kCellWidth, row * kCellHeight);
        }
        out.loaded_ = true;
        return out;
    }

private:
    static DrawnBox cellBox(const bitmap::Image& image, int x0, int y0) {
        int minX = kCellWidth, maxX = -1, minY = kCellHeight, maxY = -1;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                if ((image.argb[static_cast<std::size_t>((y0 + y) * image.width + x0 + x)] >> 24) == 0) continue;
                if (x < minX) minX = x;
                if (x > maxX) maxX = x;
                if (y < minY) minY = y;
                if (y > maxY) maxY = y;
            }
        DrawnBox box;
        if (maxX < 0) {
            box.empty = true;
            return box;
        }
        const float w = static_cast<float>(kCellWidth), h = static_cast<float>(kCellHeight);
        box.left = -kBillboardHalfWidth + static_cast<float>(minX) / w;
        box.right = -kBillboardHalfWidth + static_cast<float>(maxX + 1) / w;
        box.top = kBillboardHeight * (1.0f - static_cast<float>(minY) / h);
        box.bottom = kBillboardHeight * (1.0f - static_cast<float>(maxY + 1) / h);
        return box;
    }

    std::array<DrawnBox, kSheets * kRowsPerSheet * kPoses> boxes_{};
    bool loaded_ = false;
};

}  // namespace framing
