// Near walls cut low. The field's camera looks along +z from 8 units behind
// the player and 6 above, so a tall wall or a shelf on the camera's side of
// a floor hides whoever walks there. cutNearWalls finds, for each walked
// cell, the first blocked cell between the eye and the player's middle or
// head and lowers it (only the drawn height: the player never enters a
// blocked cell) to the highest of a few steps above the player's floor that
// clears the line, until every cell it can mend is seen. `mapwalk
// --cut-walls` prints the result as `height` lines for the map sources.
//
// Left standing: floors the player walks on, cells a figure stands on, cells
// whose height a mechanism moves (water, floats, switch plates, lifts, gates,
// the stealth base's platforms), and a wall whose cut would bare a taller
// face of the floor behind it to a cell where the player was seen.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/GraphicsResources.h"
#include "engine/KeyframeTrack.h"
#include "events/FieldMechanisms.h"
#include "field/FieldMap.h"
#include "field/FieldState.h"
#include "tools/framing/SceneFraming.h"
#include "tools/mapc/MapInView.h"

namespace mapwalk {

struct WallCut {
    int row, col;
    float height;
};

// A cell whose drawn height may be lowered: a blocked cell no figure stands
// on and no mechanism moves.
inline bool wallMayBeCut(int row, int col, const std::set<std::pair<int, int>>& figureCells) {
    const MapCell& cell = gMapCells[row][col];
    if (cell.blocked == 0 || figureCells.count({row, col}) != 0) return false;
    static const MechanismTile kMoved[] = {kWaterTile, kDrainedTile,  kFloatTile,    kSwitchPlateTile,
                                           kLiftTile,  kGateTiles[0], kGateTiles[1], kGateTiles[2]};
    for (const MechanismTile& tile : kMoved)
        if (cell.floorColumn == tile.column && cell.floorRow == tile.row) return false;
    return true;
}

// The first drawn cell between the eye and the middle or the head of the
// player set down on `cell` (the camera cut to them); false when both are
// clear.
inline bool firstCellInTheWay(GraphicsResources& resources, const std::pair<int, int>& cell, int& row, int& col) {
    const framing::Camera camera = cameraOnPlayerAt(resources, cell.first, cell.second);
    for (const float lift : {framing::kMiddleLift, framing::kHeadLift})
        if (framing::terrainBetween(camera, gfx::Vec3{gPlayerPos[0], gPlayerPos[1] + lift, gPlayerPos[2]}, row, col))
            return true;
    return false;
}

// Lowers the cells in the way of `walked` in the current map's arrays and
// returns every cell changed with its new height, in row-major order.
inline std::vector<WallCut> cutNearWalls(const std::set<std::pair<int, int>>& walked,
                                         const std::set<std::pair<int, int>>& figureCells) {
    GraphicsResources resources;
    resources.cameraTrack = std::make_unique<KeyframeTrack>();
    const float keptPlayer[3] = {gPlayerPos[0], gPlayerPos[1], gPlayerPos[2]};
    const float keptTarget[3] = {gCameraTarget[0], gCameraTarget[1], gCameraTarget[2]};
    std::map<std::pair<int, int>, float> original;
    // A cut must not bare a taller face of the cell behind it to a cell
    // that was seen (the face of a step runs down to its neighbour's top),
    // unless that cell may be cut in its turn.
    std::set<std::pair<int, int>> seen;
    for (const auto& cell : walked) {
        int row = 0, col = 0;
        if (!firstCellInTheWay(resources, cell, row, col)) seen.insert(cell);
    }
    const auto keepsTheSeen = [&](int wallRow, int wallCol) {
        for (auto it = seen.lower_bound({wallRow - 16, 0}); it != seen.end() && it->first <= wallRow + 3; ++it) {
            if (it->second < wallCol - 3 || it->second > wallCol + 16) continue;
            int row = 0, col = 0;
            if (firstCellInTheWay(resources, *it, row, col) && !wallMayBeCut(row, col, figureCells)) return false;
        }
        return true;
    };
    bool changed = true;
    for (int pass = 0; changed && pass < 8; ++pass) {
        changed = false;
        for (const auto& cell : walked) {
            // Each round lowers the nearest cell in the way; the next one
            // behind it may then stand in the way in its turn.
            for (int round = 0; round < 16; ++round) {
                int row = 0, col = 0;
                if (!firstCellInTheWay(resources, cell, row, col) || !wallMayBeCut(row, col, figureCells)) break;
                const float floor = gPlayerPos[1];
                MapCell& wall = gMapCells[row][col];
                const float was = wall.height;
                bool cleared = false;
                for (const float lift : {2.0f, 1.5f, 1.0f, 0.5f, 0.25f}) {
                    if (!(floor + lift < wall.height)) continue;
                    wall.height = floor + lift;
                    if (!keepsTheSeen(row, col)) break;
                    int nextRow = 0, nextCol = 0;
                    if (!firstCellInTheWay(resources, cell, nextRow, nextCol) || nextRow != row || nextCol != col) {
                        cleared = true;
                        break;
                    }
                }
                if (!cleared) {
                    wall.height = was;
                    break;
                }
                original.emplace(std::make_pair(row, col), was);
                changed = true;
            }
        }
    }
    for (int i = 0; i < 3; ++i) gPlayerPos[i] = keptPlayer[i], gCameraTarget[i] = keptTarget[i];
    std::vector<WallCut> cuts;
    for (const auto& [cell, was] : original)
        if (gMapCells[cell.first][cell.second].height != was)
            cuts.push_back({cell.first, cell.second, gMapCells[cell.first][cell.second].height});
    return cuts;
}

// The cuts as `height <h> rows <a>-<b> cols <c>-<d>` lines of the map
// source: runs along a row joined with the same runs of the rows after it.
inline std::vector<std::string> heightLines(const std::vector<WallCut>& cuts) {
    std::map<std::pair<int, int>, float> at;
    for (const WallCut& c : cuts) at[{c.row, c.col}] = c.height;
    std::set<std::pair<int, int>> done;
    std::vector<std::string> lines;
    for (const auto& [cell, height] : at) {
        if (done.count(cell) != 0) continue;
        const auto same = [&, h = height](int r, int c) {
            const auto found = at.find({r, c});
            return found != at.end() && found->second == h && done.count({r, c}) == 0;
        };
        int lastCol = cell.second;
        while (same(cell.first, lastCol + 1)) ++lastCol;
        int lastRow = cell.first;
        for (bool whole = true; whole;) {
            for (int c = cell.second; c <= lastCol && whole; ++c) whole = same(lastRow + 1, c);
            if (whole) ++lastRow;
        }
        for (int r = cell.first; r <= lastRow; ++r)
            for (int c = cell.second; c <= lastCol; ++c) done.insert({r, c});
        char text[96];
        std::snprintf(text, sizeof text, "height %g rows %d-%d cols %d-%d", static_cast<double>(height), cell.first,
                      lastRow, cell.second, lastCol);
        lines.push_back(text);
    }
    return lines;
}

}  // namespace mapwalk
