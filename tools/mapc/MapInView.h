// The player in view on every walked cell: the field's camera, cut to the
// player set down on a cell as an arrival sets them down, must show their
// middle and head inside the picture and clear of terrain
// (tools/framing/SceneFraming.h). The map walk (MapWalk.h, MapWalkStates.h)
// gives the cells, in each story state it walks and each state of a map's
// gates or water; a cell is judged with the map's cells in that state.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/GraphicsResources.h"
#include "engine/KeyframeTrack.h"
#include "field/FieldMap.h"
#include "field/FieldScreen.h"
#include "field/FieldState.h"
#include "field/Transitions.h"
#include "tools/framing/SceneFraming.h"

namespace mapwalk {

using Cell = std::pair<int, int>;

// Walked cells where the player is still not seen whole, each with the
// reason the map keeps what hides them (tools/mapwalk/still-hidden.txt).
// Kept as small as is true: a map mended takes its cells out, and a listed
// cell seen again fails the walk until it is taken out.
struct StillHidden {
    int map;
    std::string why;
    std::vector<Cell> cells;
};

// Lines "MAP ROW,COL ROW,COL ... # reason" ('#' also starts a comment line).
// A line that does not read goes into `errors` with its number.
inline std::vector<StillHidden> readStillHidden(const std::string& text, std::vector<std::string>& errors) {
    std::vector<StillHidden> out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::size_t hash = line.find('#');
        const std::string why = hash == std::string::npos ? "" : line.substr(hash + 1);
        std::istringstream fields(line.substr(0, hash));
        StillHidden entry;
        if (!(fields >> entry.map)) continue;  // blank or a comment
        std::string cell;
        bool good = entry.map >= 0 && entry.map < kMapCount;
        while (good && fields >> cell) {
            int row = -1, col = -1;
            char comma = 0;
            std::istringstream pair(cell);
            good = (pair >> row >> comma >> col) && comma == ',' && cellInsideGrid(row, col);
            entry.cells.push_back({row, col});
        }
        entry.why = why.substr(why.find_first_not_of(' ') == std::string::npos ? why.size() : why.find_first_not_of(' '));
        if (!good || entry.cells.empty() || entry.why.empty()) {
            errors.push_back("line " + std::to_string(number) + ": wants MAP ROW,COL ... # reason");
            continue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// The player set down on the cell as an arrival does, the camera cut to them.
inline framing::Camera cameraOnPlayerAt(GraphicsResources& resources, int row, int col) {
    placePlayerOnArrival(row, col);
    cutCameraToTarget(resources);
    return framing::currentCamera(resources);
}

// Judges the cells of one map, in whatever state its arrays stand.
class InViewJudge {
public:
    explicit InViewJudge(int map, const std::vector<StillHidden>* allowed = nullptr) : map_(map) {
        resources_.cameraTrack = std::make_unique<KeyframeTrack>();
        if (allowed != nullptr)
            for (const StillHidden& h : *allowed)
                if (h.map == map)
                    for (const Cell& c : h.cells) allowed_[c] = h.why;
    }

    // Why the player set down on (row, col) is not seen whole; "" when seen.
    std::string judge(int row, int col) {
        const framing::Camera camera = cameraOnPlayerAt(resources_, row, col);
        return framing::unseen(camera, gPlayerPos[0], gPlayerPos[1], gPlayerPos[2]);
    }

    // Judges every cell; `state` names the map's state in the faults ("" for
    // the new game's).
    void judgeCells(const std::set<Cell>& cells, const std::string& state) {
        const float kept[3] = {gPlayerPos[0], gPlayerPos[1], gPlayerPos[2]};
        const float target[3] = {gCameraTarget[0], gCameraTarget[1], gCameraTarget[2]};
        for (const Cell& c : cells) {
            const std::string why = judge(c.first, c.second);
            if (why.empty()) {
                seenCells_.insert(c);
                continue;
            }
            if (allowed_.count(c) != 0) {
                hiddenAllowed_.insert(c);
                continue;
            }
            if (hidden_.count(c) == 0) hidden_[c] = why + (state.empty() ? "" : " (" + state + ")");
        }
        for (int i = 0; i < 3; ++i) gPlayerPos[i] = kept[i], gCameraTarget[i] = target[i];
    }
    void judgeWalk(const std::vector<std::vector<bool>>& reached, const std::string& state) {
        std::set<Cell> cells;
        for (int r = 0; r < static_cast<int>(reached.size()); ++r)
            for (int c = 0; c < static_cast<int>(reached[r].size()); ++c)
                if (reached[r][c]) cells.insert({r, c});
        judgeCells(cells, state);
    }

    // One line per cell the player is not seen whole on, and per listed
    // cell that is seen in every state walked now, or never walked.
    std::vector<std::string> faults() const {
        std::vector<std::string> lines;
        const std::string prefix = "map " + std::to_string(map_) + ": ";
        for (const auto& [cell, why] : hidden_)
            lines.push_back(prefix + "the player on (" + std::to_string(cell.first) + ", " + std::to_string(cell.second) +
                            ") is not seen whole: " + why);
        for (const auto& [cell, why] : allowed_) {
            if (hiddenAllowed_.count(cell) != 0) continue;
            lines.push_back(prefix + "(" + std::to_string(cell.first) + ", " + std::to_string(cell.second) + "), listed as hidden (" +
                            why + "), is " + (seenCells_.count(cell) != 0 ? "seen now" : "not walked") +
                            ": take it off the list");
        }
        return lines;
    }
    std::size_t hiddenCount() const { return hidden_.size(); }

private:
    int map_;
    GraphicsResources resources_;
    std::map<Cell, std::string> allowed_;
    std::map<Cell, std::string> hidden_;
    std::set<Cell> hiddenAllowed_;
    std::set<Cell> seenCells_;
};

}  // namespace mapwalk
