// What a player sees of a scene: at each message, the speaker (whoever the
// name box names, when they have a figure on the map), the person spoken
// to, the player when shown, and the rest of the scene's cast (the figures
// the running event moved, turned or placed; in a scene the map starts by
// itself, every figure of it in the picture) must stand whole in the
// picture, above the message window and its name box, through the same
// camera the field draws with, and no more than their part allows behind
// terrain and behind the figures nearer the eye (the Limits below). The
// story tests watch every scene they play with it, and the whole-game player
// (tools/playthrough) every scene of the two routes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Camera.h"
#include "engine/GraphicsResources.h"
#include "engine/KeyframeTrack.h"
#include "engine/Scene.h"
#include "events/MessageWindow.h"
#include "field/EventState.h"
#include "field/FieldMap.h"
#include "field/FieldRenderer.h"
#include "field/FieldState.h"
#include "field/MapObject.h"
#include "field/WorldToCell.h"
#include "platform/GfxMath.h"
#include "platform/Text.h"
#include "tools/framing/DrawnBoxes.h"
#include "tools/framing/Speakers.h"

namespace framing {

// The message window's text box starts here; a figure drawn below it is
// covered while the line is read.
constexpr float kWindowTop = 375.0f;

struct Camera {
    gfx::Vec3 eye;
    gfx::Matrix viewProjection;
    FieldCameraPoint point;  // as the renderer's culling sees it
};

inline Camera currentCamera(const GraphicsResources& resources) {
    float channel0 = 0.0f;
    int finished = 0;
    float channels[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    resources.cameraTrack->evaluateTrack(gMillisecondClock(), &channel0, &finished, channels);
    const CameraView view = cameraViewFor(channels[0], channels[1], channels[2], channels[3], channels[4], channels[5]);
    Camera camera;
    camera.eye = view.eye;
    camera.viewProjection = gfx::matrixMultiply(gfx::matrixLookAtLH(view.eye, view.target, view.up),
                                                gfx::matrixPerspectiveFovLH(0.785398163397448f, 640.0f / 480.0f, 1.0f, 1000.0f));
    camera.point = evaluateFieldCamera(resources);
    return camera;
}

// The cell a world point lies over, as the grid shears it.
inline void cellUnder(float x, float z, int& row, int& col) {
    const double c = z / kGridShear;
    col = static_cast<int>(std::floor(c));
    row = static_cast<int>(std::floor(x - z));
}

// Whether the wall on a cell's front edge (toward column c - 1) or right
// edge (toward row r + 1) is drawn: not toward a void, not a negative drop.
inline bool wallShown(int r, int c, bool front) {
    if (front ? c == 0 : r == kMapRows - 1) return true;
    const MapCell& cell = gMapCells[r][c];
    const MapCell& next = front ? gMapCells[r][c - 1] : gMapCells[r + 1][c];
    if (next.height == 0.0f && next.floorColumn == 0 && next.floorRow == 0) return false;
    return !(cell.height - next.height < 0.0f);
}

// The first drawn cell the straight line from the eye to the point runs into
// (through its top or a wall the renderer draws), or false when the line is
// clear. A line may pass under the top of a cell whose front is not drawn.
inline bool terrainBetween(const Camera& camera, const gfx::Vec3& to, int& hitRow, int& hitCol) {
    int eyeCell[3];
    worldToCell(camera.point.eye, eyeCell);
    int ownRow = 0, ownCol = 0;
    cellUnder(to.x, to.z, ownRow, ownCol);
    const float dx = to.x - camera.eye.x, dy = to.y - camera.eye.y, dz = to.z - camera.eye.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const int samples = static_cast<int>(length / 0.05f);
    int lastRow = -100, lastCol = -100;
    float lastY = camera.eye.y;
    for (int i = 1; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const float x = camera.eye.x + dx * t, y = camera.eye.y + dy * t, z = camera.eye.z + dz * t;
        int row = 0, col = 0;
        cellUnder(x, z, row, col);
        const int fromRow = lastRow, fromCol = lastCol;
        const float fromY = lastY;
        lastRow = row;
        lastCol = col;
        lastY = y;
        if (!cellInsideGrid(row, col) || (row == ownRow && col == ownCol)) continue;
        const MapCell& cell = gMapCells[row][col];
        if (cell.wallColumn == 0 && cell.wallRow == 0) continue;       // never drawn
        if (col < eyeCell[2] && camera.point.mode != 3.0f) continue;  // culled behind the eye
        if (!(y < cell.height - 0.05f)) continue;
        const bool throughTop = fromY >= cell.height - 0.05f;
        // A wall spans from the neighbour's floor up to this cell's.
        const bool throughFront =
            fromCol < col && wallShown(row, col, true) && (col == 0 || y >= gMapCells[row][col - 1].height);
        const bool throughRight = fromRow > row && wallShown(row, col, false) &&
                                  (row == kMapRows - 1 || y >= gMapCells[row + 1][col].height);
        if (throughTop || throughFront || throughRight) {
            hitRow = row;
            hitCol = col;
            return true;
        }
    }
    return false;
}

// Where a figure's middle and head stand above its feet.
constexpr float kMiddleLift = 0.625f;
constexpr float kHeadLift = 1.1f;

// Where a world point lands in the 640 x 480 picture; false when it lies
// behind the eye.
inline bool onScreen(const Camera& camera, const gfx::Vec3& at, float& sx, float& sy) {
    const gfx::Matrix& m = camera.viewProjection;
    const float w = at.x * m.m[0][3] + at.y * m.m[1][3] + at.z * m.m[2][3] + m.m[3][3];
    if (w <= 1.0f) return false;
    const gfx::Vec3 clip = gfx::vec3TransformCoord(at, m);
    sx = (clip.x + 1.0f) * 320.0f;
    sy = (1.0f - clip.y) * 240.0f;
    return true;
}

// Why a figure standing at (x, y, z) is not seen whole, or "" when it is:
// its middle and its head must both be inside the 640 x 480 picture above
// the message window and clear of terrain, so a figure the picture's edge
// cuts in half or a wall hides to the waist is not seen.
inline std::string unseen(const Camera& camera, float x, float y, float z) {
    char text[160];
    const FieldCameraPoint& p = camera.point;
    if (p.mode == 1.0f) {
        // The renderer's own billboard culling.
        if (z < p.eye[2]) return "behind the eye";
        if (p.look[1] <= 5.0f) {
            const float t = (z - p.eye[2]) / 3.0f;
            if (x < p.eye[0] - 8.0f - t || x > p.eye[0] + 5.0f + t) return "culled beside the view";
        }
    }
    const struct {
        const char* name;
        float lift;
    } points[] = {{"middle", kMiddleLift}, {"head", kHeadLift}};
    for (const auto& point : points) {
        float sx = 0.0f, sy = 0.0f;
        if (!onScreen(camera, gfx::Vec3{x, y + point.lift, z}, sx, sy)) return "behind the eye";
        if (sx < 0.0f || sx > 640.0f || sy < 0.0f || sy > kWindowTop) {
            std::snprintf(text, sizeof text, "%s off the picture at screen (%.0f, %.0f)", point.name, sx, sy);
            return text;
        }
    }
    for (const auto& point : points) {
        int row = 0, col = 0;
        if (terrainBetween(camera, gfx::Vec3{x, y + point.lift, z}, row, col)) {
            std::snprintf(text, sizeof text, "%s behind the terrain of cell (%d, %d)", point.name, row, col);
            return text;
        }
    }
    return "";
}

// ---------------------------------------------------------------------------
// The whole figure, as a player sees it.

// The prison's cell bars (content/pictures/characters.txt).
constexpr int kCellBarsCharacter = 49, kCellBarsPose = 9;
// The sprite cells that show things, not people: the levers (rows 41-43,
// poses 7 and 9), the race obstacle and the cell bars (row 49, poses 8 and
// 9), the card the boy drops in the street (row 52, pose 7) and the gate in
// ルサナ's house (row 59, pose 9).
inline bool isProp(int character, int pose) {
    if (character >= 41 && character <= 43) return pose == 7 || pose == 9;
    if (character == 49) return pose == 8 || pose == 9;
    if (character == 52) return pose == 7;
    return character == 59 && pose == 9;
}

// The townspeople's cells (content/pictures/townspeople.txt): poses 7 to 9
// of the rows that lend them, but the emperor's (44, 7) and the casting
// pose of アラフォース and もろこし (47 and 48, pose 7); row 46 also pose 6;
// the townswoman in pose 7 of the hall guard's row 54.
inline bool isTownsperson(int character, int pose) {
    switch (character) {
        case 35: return pose == 9;
        case 37: case 54: return pose == 7;
        case 40: case 45: return pose >= 7;
        case 46: return pose >= 6;
        case 44: case 47: case 48: return pose >= 8;
        default: return false;
    }
}

// A figure drawn on the field: the player (slot -1) or a map object.
struct Drawn {
    int slot;
    int character, pose, facing;
    float x, y, z;
};

// The renderer's own billboard culling: behind the eye, or far beside the
// view of the ordinary camera.
inline bool culledByTheRenderer(const Camera& camera, float x, float z) {
    const FieldCameraPoint& p = camera.point;
    if (p.mode != 1.0f) return false;
    if (z < p.eye[2]) return true;
    if (p.look[1] > 5.0f) return false;
    const float t = (z - p.eye[2]) / 3.0f;
    return x < p.eye[0] - 8.0f - t || x > p.eye[0] + 5.0f + t;
}

// Every figure the field draws now (chests are not figures); the renderer's
// own billboard culling leaves some out.
inline std::vector<Drawn> drawnFigures(const Camera& camera) {
    std::vector<Drawn> out;
    if (gPlayerVisible == 1 && gPlayerSpriteColumn >= 0 && gPlayerSpriteColumn < 60)
        out.push_back({-1, gPlayerSpriteColumn, gPlayerPose, gPlayerFacing, gPlayerPos[0], gPlayerPos[1], gPlayerPos[2]});
    for (int s = 0; s < kMapObjectCount; ++s) {
        const MapObject& o = gMapObjects[s];
        if (o.present == 0 || o.visible == 0 || o.kind == kObjectChest || o.character < 0 || o.character >= 60)
            continue;
        out.push_back({s, o.character, o.pose, o.facing, o.x, o.y, o.z});
    }
    std::vector<Drawn> kept;
    for (const Drawn& d : out)
        if (!culledByTheRenderer(camera, d.x, d.z)) kept.push_back(d);
    return kept;
}

// Whether a point of the picture lies under the message window: its text
// box (the bottom of the screen from y 375), its name box and its portrait.
inline bool underMessageWindow(float sx, float sy) {
    if (sy > kWindowTop) return true;
    const bool named = gSpeakerName[0] != '\0';
    auto inside = [&](float x, float y, float w, float h) { return sx >= x && sx < x + w && sy >= y && sy < y + h; };
    if (gMessageStyle == 0 && named) return inside(50.0f, 340.0f, 200.0f, 30.0f);
    if (gMessageStyle == 1) return inside(165.0f, 340.0f, 200.0f, 30.0f) || inside(20.0f, 350.0f, 120.0f, 120.0f);
    return false;
}

// What a player sees of one figure, over a grid of points spread over the
// box its sprite paints.
struct Sight {
    bool culledOrBehind = false;  // not drawn at all
    int points = 0;
    float inPicture = 0.0f;  // shares of the points
    float pastLeft = 0.0f, pastRight = 0.0f, pastTop = 0.0f, underWindow = 0.0f;
    float behindTerrain = 0.0f;       // of all points
    float upperBehindTerrain = 0.0f;  // of the upper half's points (head and body)
    int terrainRow = -1, terrainCol = -1;
    float covered = 0.0f;  // hidden by figures nearer the eye
    int coveredBy = -2;    // the slot covering the most (-1 the player)
    int coveredBySprite = -1;
};

// Where a drawn figure's box lands on the screen: its four corners (the
// billboard stands upright across x, so the box is a flat quad).
struct ScreenQuad {
    float x[4], y[4];
    bool valid = false;
};
inline ScreenQuad screenQuad(const Camera& camera, const Drawn& d) {
    const DrawnBox box = DrawnBoxes::fromGameFolder().at(d.character, d.pose, d.facing);
    ScreenQuad q;
    const float cx[4] = {box.left, box.right, box.right, box.left};
    const float cy[4] = {box.bottom, box.bottom, box.top, box.top};
    for (int i = 0; i < 4; ++i)
        if (!onScreen(camera, gfx::Vec3{d.x + cx[i], d.y + cy[i], d.z}, q.x[i], q.y[i])) return q;
    q.valid = !box.empty;
    return q;
}
inline bool insideQuad(const ScreenQuad& q, float sx, float sy) {
    if (!q.valid) return false;
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const float cross = (q.x[j] - q.x[i]) * (sy - q.y[i]) - (q.y[j] - q.y[i]) * (sx - q.x[i]);
        if (cross > 0.0f) positive = true;
        if (cross < 0.0f) negative = true;
    }
    return !(positive && negative);
}
// How far a figure's feet lie from the eye along the view.
inline float depthOf(const Camera& camera, const Drawn& d) {
    const gfx::Matrix& m = camera.viewProjection;
    return d.x * m.m[0][3] + d.y * m.m[1][3] + d.z * m.m[2][3] + m.m[3][3];
}

// Whether a figure stands over the line from the eye to a point beyond it:
// the line crosses its billboard (upright across x at the figure's z)
// inside the box its sprite paints. A figure seen behind another reads as
// one clump, the gaps between a nearer figure's arms and legs
// notwithstanding, so the box counts, not its pixels. The cell bars are a
// lattice the eye looks through into the cell.
inline bool standsInFront(const Camera& camera, const Drawn& d, const gfx::Vec3& at) {
    if (d.character == kCellBarsCharacter && d.pose == kCellBarsPose) return false;
    const float dz = at.z - camera.eye.z;
    if (dz == 0.0f) return false;
    const float t = (d.z - camera.eye.z) / dz;
    if (!(t > 0.0f && t < 1.0f)) return false;
    const float x = camera.eye.x + (at.x - camera.eye.x) * t - d.x, y = camera.eye.y + (at.y - camera.eye.y) * t - d.y;
    const DrawnBox box = DrawnBoxes::fromGameFolder().at(d.character, d.pose, d.facing);
    return !box.empty && x >= box.left && x <= box.right && y >= box.bottom && y <= box.top;
}

// What to measure: where the figure lands in the picture always; the
// terrain and the figures in front only when asked (they cost a line of
// sight a point).
enum SightParts { kPictureOnly = 0, kTerrain = 1, kCover = 2, kAll = 3 };

inline Sight sightOf(const Camera& camera, const Drawn& figure, const std::vector<Drawn>& drawn,
                     int parts = kAll) {
    constexpr int kAcross = 10, kUp = 12;
    Sight sight;
    bool isDrawn = false;
    for (const Drawn& d : drawn) isDrawn = isDrawn || (d.slot == figure.slot && d.x == figure.x && d.z == figure.z);
    const DrawnBoxes& sheets = DrawnBoxes::fromGameFolder();
    const DrawnBox box = sheets.at(figure.character, figure.pose, figure.facing);
    if (!isDrawn || depthOf(camera, figure) <= 1.0f || box.empty) {
        sight.culledOrBehind = true;
        return sight;
    }
    std::vector<int> coverCount(drawn.size(), 0);
    const float middle = (box.bottom + box.top) * 0.5f;
    int in = 0, left = 0, right = 0, top = 0, window = 0, terrain = 0, upper = 0, upperTerrain = 0, covered = 0;
    int boxPoints = 0;
    // Points spread evenly over the box the sprite paints: the whole figure,
    // as a player takes it in.
    for (int i = 0; i < kAcross; ++i) {
        for (int j = 0; j < kUp; ++j) {
            const float bx = box.left + (box.right - box.left) * (static_cast<float>(i) + 0.5f) / kAcross;
            const float by = box.bottom + (box.top - box.bottom) * (static_cast<float>(j) + 0.5f) / kUp;
            const gfx::Vec3 at{figure.x + bx, figure.y + by, figure.z};
            ++sight.points;
            float sx = 0.0f, sy = 0.0f;
            if (!onScreen(camera, at, sx, sy)) continue;
            if (sx < 0.0f) ++left;
            else if (sx > 640.0f) ++right;
            else if (sy < 0.0f) ++top;
            else if (underMessageWindow(sx, sy)) ++window;
            else ++in;
            ++boxPoints;
            const bool isUpper = by > middle;
            if (isUpper) ++upper;
            int row = 0, col = 0;
            if ((parts & kTerrain) != 0 && terrainBetween(camera, at, row, col)) {
                ++terrain;
                if (isUpper) ++upperTerrain;
                if (sight.terrainRow < 0) {
                    sight.terrainRow = row;
                    sight.terrainCol = col;
                }
            }
            bool hidden = false;
            for (std::size_t k = 0; k < drawn.size() && (parts & kCover) != 0; ++k) {
                const Drawn& other = drawn[k];
                if (other.slot == figure.slot || !standsInFront(camera, other, at)) continue;
                ++coverCount[k];
                hidden = true;
            }
            if (hidden) ++covered;
        }
    }
    const float n = static_cast<float>(sight.points);
    sight.inPicture = static_cast<float>(in) / n;
    sight.pastLeft = static_cast<float>(left) / n;
    sight.pastRight = static_cast<float>(right) / n;
    sight.pastTop = static_cast<float>(top) / n;
    sight.underWindow = static_cast<float>(window) / n;
    sight.behindTerrain = boxPoints > 0 ? static_cast<float>(terrain) / static_cast<float>(boxPoints) : 0.0f;
    sight.upperBehindTerrain = upper > 0 ? static_cast<float>(upperTerrain) / static_cast<float>(upper) : 0.0f;
    sight.covered = boxPoints > 0 ? static_cast<float>(covered) / static_cast<float>(boxPoints) : 0.0f;
    int most = 0;
    for (std::size_t k = 0; k < drawn.size(); ++k)
        if (coverCount[k] > most) {
            most = coverCount[k];
            sight.coveredBy = drawn[k].slot;
            sight.coveredBySprite = drawn[k].character;
        }
    return sight;
}

// How much of a figure a player must see: all of it in the picture, above
// the window, but a sliver (a strand of hair past the edge, the feet under
// the name box).
constexpr float kMinInPicture = 0.95f;

// How much of a figure may stand behind terrain and behind the figures
// nearer the eye, by the part it plays in the scene.
struct Limits {
    float covered;        // share of its box behind nearer figures
    float behindTerrain;  // share of its box behind terrain
    const char* who;      // the part, as a report names it
};
// The speaker and the person spoken to carry the line: a player looks for
// the one who speaks and the one answered, so both stand clear but for a
// sliver (an arm behind a neighbour, the feet behind a step).
constexpr Limits kSpeakerLimits{0.10f, 0.10f, "the speaker and the one spoken to"};
// The player: the figure the road walks, behind a neighbour to a fifth at
// most, and clear of terrain but for a sliver.
constexpr Limits kPlayerLimits{0.20f, 0.10f, "the player"};
// Every other figure of the scene's cast: a bystander of the scene may
// stand half a step behind another or with its feet behind a ledge, but a
// player must still tell it apart: two thirds of it seen.
constexpr Limits kCastLimits{1.0f / 3.0f, 1.0f / 3.0f, "the cast"};

inline std::string percent(float share) { return std::to_string(static_cast<int>(share * 100.0f + 0.5f)) + "%"; }

// Why a figure is not seen whole, or "" when it is: in the picture, and
// behind terrain and nearer figures no more than its part allows. `covered`
// is set when it stands in the picture clear of terrain and only nearer
// figures hide it: it has not left the scene, it stands behind someone.
inline std::string verdict(const Sight& s, const Limits& limits, bool* covered = nullptr) {
    if (covered != nullptr) *covered = false;
    if (s.culledOrBehind) return "not drawn (behind the eye or culled beside the view)";
    if (s.inPicture < kMinInPicture) {
        std::string why = "only " + percent(s.inPicture) + " in the picture:";
        if (s.pastLeft > 0.0f) why += " " + percent(s.pastLeft) + " past the left edge";
        if (s.pastRight > 0.0f) why += " " + percent(s.pastRight) + " past the right edge";
        if (s.pastTop > 0.0f) why += " " + percent(s.pastTop) + " above the top";
        if (s.underWindow > 0.0f) why += " " + percent(s.underWindow) + " under the message window";
        return why;
    }
    if (s.behindTerrain > limits.behindTerrain) {
        return percent(s.behindTerrain) + " behind the terrain of cell (" + std::to_string(s.terrainRow) + ", " +
               std::to_string(s.terrainCol) + ")" + " (" + percent(s.upperBehindTerrain) + " of the head and body; " +
               limits.who + " " + percent(limits.behindTerrain) + " at most)";
    }
    if (s.covered > limits.covered) {
        if (covered != nullptr) *covered = true;
        const std::string by = s.coveredBy < 0 ? std::string("the player") : "slot " + std::to_string(s.coveredBy);
        return percent(s.covered) + " hidden behind nearer figures (most by " + by + ", sprite " +
               std::to_string(s.coveredBySprite) + "; " + limits.who + " " + percent(limits.covered) + " at most)";
    }
    return "";
}
inline std::string unseenFigure(const Camera& camera, const Drawn& figure, const std::vector<Drawn>& drawn,
                                const Limits& limits, bool* covered = nullptr) {
    return verdict(sightOf(camera, figure, drawn, kAll), limits, covered);
}

// ---------------------------------------------------------------------------
// The exceptions.

// A scene whose figure stands out of view on purpose: the map, the event
// (kAnyEvent for all of the map's) and the figure's slot (kThePlayer for the
// player, kAnyFigure for every figure of the event) or the speaker's name
// (a voice meant to come from outside the picture), the routes that meet it
// (a bit each: 1 route 1, 2 route 2; 0 the story tests), what the picture
// shows, and for one of the story tests' own the test that meets it
// ("Suite.Name"): every exception is met where it is listed, or it fails.
constexpr int kThePlayer = -1;
constexpr int kAnyFigure = -2;
constexpr int kAnyEvent = -1;  // every event of the map
constexpr int kRoute1 = 1, kRoute2 = 2, kBothRoutes = 3;
struct KnownException {
    int map, event, slot;
    const char* why;
    const char* speaker = nullptr;  // with slot kAnyFigure: this speaker alone
    int routes = 0;
    const char* storyTest = nullptr;  // one of the story tests' own: the test that meets it
};
// Kept as small as is true: every line is met on the routes it names.
inline const std::vector<KnownException>& knownExceptions() {
    static const std::vector<KnownException> table = {
    };
    return table;
}

// ---------------------------------------------------------------------------
// The check over a run.

// A map object as far as a player can tell it changed.
struct FigureLook {
    std::uint8_t present, visible, facing;
    int character, pose;
    float x, y, z;
    bool operator!=(const FigureLook& o) const {
        return present != o.present || visible != o.visible || facing != o.facing || character != o.character ||
               pose != o.pose || x != o.x || y != o.y || z != o.z;
    }
};
inline FigureLook lookOf(const MapObject& o) {
    return {o.present, o.visible, o.facing, o.character, o.pose, o.x, o.y, o.z};
}
// A figure whose height alone changed rode the floor under it (a guard on a
// moving platform of the stealth base): it has not acted in the scene.
inline bool onlyRode(const FigureLook& now, const FigureLook& before) {
    FigureLook level = now;
    level.y = before.y;
    return !(level != before);
}

// Follows one run of the field: the figures as they stood when the current
// event began, and the failures found so far (each figure of each event
// named once).
//
// Who is judged, at every message, and for what (the limits above):
// - the speaker, from the first line: some figure of theirs whole in the
//   picture, and within kSpeakerLimits of terrain and nearer figures;
// - the person spoken to (or the keeper behind a counter spoken to): the
//   same, kSpeakerLimits;
// - the player when shown: kPlayerLimits;
// - the rest of the cast: every figure the event moved, turned or placed,
//   and, in a scene the map starts by itself, every figure of its cast that
//   shows in the picture at all: whole in the picture, kCastLimits.
//
// The leniencies, each because a player watching reads the scene so:
// - A figure the event moved, seen at one message, that walks out of the
//   picture (or behind a wall, through a door) before the next has left the
//   scene, as a player watches it go; it counts again once it moves or turns
//   anew. A figure first followed once it has walked counts as seen before
//   if the spot it started from is in the picture: it stood there in view
//   and walked away. One that walks behind another figure and stands there
//   has not left: it is still in the picture, hidden, and is named.
// - A figure seen at one message that the scene's camera turns away from
//   before the next has been left by the camera, as a player watches the
//   view move on.
// - The speaker is owed neither: a player looks for whoever speaks.
// - A figure whose height alone changed rode the floor under it (onlyRode).
// - Two figures in line are judged by their painted boxes, not their
//   pixels: through the gaps of a nearer figure's arms a player sees no one.
//   The cell bars are the exception, a lattice seen through (standsInFront).
// - No figure is asked for while the camera looks far up into the sky, or
//   in a scene read over a darkened field: those hide their figures on
//   purpose (check).
struct Checker {
    FigureLook before[kMapObjectCount] = {};
    FigureLook lastChecked[kMapObjectCount + 1] = {};  // the player last
    bool seenLast[kMapObjectCount + 1] = {};
    bool departed[kMapObjectCount + 1] = {};
    bool followed[kMapObjectCount + 1] = {};
    bool haveBefore = false;
    bool wasShowing = false;
    float lastLook[3] = {};  // where the camera looked at the last check
    bool cameraMoved = false;
    std::set<std::tuple<int, int, int>> named;  // map, event, slot (speakers: -100 - their row in people())
    std::vector<std::string> failures;
    // Put before each failure: where in a run it was met ("route 1 frame
    // 1234: "), for a check that follows a whole game.
    std::string where;
    const std::vector<KnownException>* exceptions = &knownExceptions();
    std::set<const KnownException*> exceptionsMet;
    // Messages judged so far.
    long messagesJudged = 0;
    // When set, each message judged is told here: the speaker and every
    // figure drawn, with how much of it is seen (for staging a scene).
    std::function<void(const std::string&)> trace;

    // Called before each frame's field pass: the frame shows what the last
    // pass left, so this is what the player reads.
    void beforeFrame(const GraphicsResources& resources, bool messageWhole) {
        if (gFieldEvent == 0 || !haveBefore) {
            for (int s = 0; s < kMapObjectCount; ++s) before[s] = lookOf(gMapObjects[s]);
            for (int s = 0; s <= kMapObjectCount; ++s) {
                lastChecked[s] = s < kMapObjectCount ? before[s] : FigureLook{};
                seenLast[s] = departed[s] = followed[s] = false;
            }
            for (int i = 0; i < 3; ++i) lastLook[i] = 0.0f;
            haveBefore = true;
        }
        const bool showing = gFieldEvent != 0 && messageWhole;
        if (showing && !wasShowing) check(resources);
        wasShowing = showing;
    }
    // A new arrival or a directly started event: what stands now is the
    // scene's starting picture.
    void restart() { haveBefore = false; wasShowing = false; }

    void check(const GraphicsResources& resources) {
        if (!resources.cameraTrack || gScene != 0 || gEventPicture != 0 || gStillPicture != 0) return;
        // A scene read over a dark field hides its figures on purpose.
        if (gFieldTintActive == 1 && gFieldTint[0] + gFieldTint[1] + gFieldTint[2] < 0.6f) return;
        if (gFieldBrightness < 0.2f) return;
        const Camera camera = currentCamera(resources);
        // A scene that raises the camera's aim far above the floor, to the
        // sky, shows no one on purpose while it looks there.
        {
            int row = 0, col = 0;
            cellUnder(camera.point.look[0], camera.point.look[2], row, col);
            const float floor = cellInsideGrid(row, col) ? gMapCells[row][col].height : 0.0f;
            if (camera.point.look[1] > floor + 10.0f) return;
        }
        ++messagesJudged;
        cameraMoved = false;
        for (int i = 0; i < 3; ++i) {
            if (camera.point.look[i] != lastLook[i]) cameraMoved = true;
            lastLook[i] = camera.point.look[i];
        }
        const std::vector<Drawn> drawn = drawnFigures(camera);
        if (trace) traceMessage(camera, drawn);
        judgeSpeaker(camera, drawn);
        if (gPlayerVisible == 1) {
            const FigureLook player{1, 1, gPlayerFacing, gPlayerSpriteColumn, gPlayerPose, gPlayerPos[0], gPlayerPos[1],
                                    gPlayerPos[2]};
            follow(camera, drawn, kMapObjectCount, player, kPlayerLimits);
        }
        // The person spoken to (whose event runs) is one of the scene, as
        // are the figures the event moved, turned or placed.
        const int spokenTo = gFieldEvent - 1;
        for (int s = 0; s < kMapObjectCount; ++s) {
            const MapObject& o = gMapObjects[s];
            if (o.present == 0 || o.visible == 0 || o.kind == kObjectChest || o.character < 0) continue;
            const bool person = s == spokenTo ? o.kind == kObjectPerson || o.kind == kObjectPersonAlt
                                              : standsAtCounter(s, spokenTo);
            if (!person && (!(lookOf(o) != before[s]) || onlyRode(lookOf(o), before[s]))) continue;
            follow(camera, drawn, s, lookOf(o), person ? kSpeakerLimits : kCastLimits);
        }
        if (spokenTo >= 0 && spokenTo < kMapObjectCount && gMapObjects[spokenTo].kind == kObjectAutomatic)
            judgeSceneCast(camera, drawn);
    }

    // A scene the map starts by itself stands its cast where the set-up put
    // them: every figure of it (a guard lying beaten, the soldiers of a
    // memory; not the townspeople of a street, an enemy symbol or a prop)
    // that shows in the picture at all shows whole, not cut by its edge or
    // the message window, and within kCastLimits of terrain and of the
    // figures nearer the eye. A figure wholly out of the picture, or wholly
    // behind terrain (in the next room), is not of the picture; one the
    // event moved is followed with the leniencies of a figure that walks
    // (follow).
    void judgeSceneCast(const Camera& camera, const std::vector<Drawn>& drawn) {
        for (const Drawn& d : drawn) {
            if (d.slot < 0 || followed[d.slot]) continue;  // the event moved it: follow judges it
            const MapObject& o = gMapObjects[d.slot];
            if (o.kind == kObjectEnemy || isProp(d.character, d.pose) || isTownsperson(d.character, d.pose)) continue;
            if (named.count({gCurrentMap, gFieldEvent, d.slot}) != 0) continue;
            const Sight s = sightOf(camera, d, drawn, kPictureOnly);
            if (s.culledOrBehind || s.inPicture == 0.0f) continue;
            const Sight full = sightOf(camera, d, drawn, kAll);
            if (full.behindTerrain >= 1.0f) continue;
            const std::string why = verdict(full, kCastLimits);
            if (why.empty() || excepted(gCurrentMap, gFieldEvent, d.slot)) continue;
            named.insert({gCurrentMap, gFieldEvent, d.slot});
            report(camera, "slot " + std::to_string(d.slot) + " (sprite " + std::to_string(d.character) + ")", d.x, d.z,
                   why);
        }
    }

    // A counter, a window or a desk spoken to has no figure of its own: the
    // figure that stands on its cell (the keeper behind it) is the person
    // spoken to.
    static bool standsAtCounter(int slot, int spokenTo) {
        if (spokenTo < 0 || spokenTo >= kMapObjectCount) return false;
        const MapObject& counter = gMapObjects[spokenTo];
        if (counter.present == 0 || (counter.visible != 0 && counter.character >= 0)) return false;
        if (counter.kind != kObjectPerson && counter.kind != kObjectPersonAlt && counter.kind != kObjectBeside)
            return false;
        const MapObject& o = gMapObjects[slot];
        return std::fabs(o.x - counter.x) < 0.5f && std::fabs(o.z - counter.z) < 0.5f;
    }

    // The speaker, when the name box (or the portrait beside it) names
    // someone with a figure on the map: one of their figures is seen whole
    // and uncovered. A party member walking with the player has no figure of
    // their own, and may speak unseen.
    void judgeSpeaker(const Camera& camera, const std::vector<Drawn>& drawn) {
        const Person* person = speakerOf(gSpeakerName, gMessageStyle, gPortraitCell[0], gPortraitCell[1]);
        if (person == nullptr) {
            judgeNamelessSpeaker(camera, drawn);
            return;
        }
        std::vector<Drawn> theirs;
        if (gPlayerVisible == 1 && drawnAs(*person, gPlayerSpriteColumn, gPlayerPose))
            theirs.push_back({-1, gPlayerSpriteColumn, gPlayerPose, gPlayerFacing, gPlayerPos[0], gPlayerPos[1],
                              gPlayerPos[2]});
        for (int s = 0; s < kMapObjectCount; ++s) {
            const MapObject& o = gMapObjects[s];
            if (o.present == 0 || o.visible == 0 || o.kind == kObjectChest) continue;
            if (drawnAs(*person, o.character, o.pose)) theirs.push_back({s, o.character, o.pose, o.facing, o.x, o.y, o.z});
        }
        if (theirs.empty()) return;
        std::string why;
        const Drawn* first = nullptr;
        for (const Drawn& d : theirs) {
            const std::string w = unseenFigure(camera, d, drawn, kSpeakerLimits);
            if (w.empty()) return;
            if (first == nullptr) {
                first = &d;
                why = w;
            }
        }
        const int key = -100 - static_cast<int>(person - people().data());
        if (exceptedSpeaker(gCurrentMap, gFieldEvent, *person, first->slot)) return;
        if (!named.insert({gCurrentMap, gFieldEvent, key}).second) return;
        const std::string who = std::string("the speaker ") + text::cp932ToUtf8(gSpeakerName) + ", " +
                                (first->slot < 0 ? std::string("the player") : "slot " + std::to_string(first->slot)) +
                                " (sprite " + std::to_string(first->character) + ")";
        report(camera, who, first->x, first->z, why);
    }

    // A speaker named by their trade (a clerk, a soldier) in a scene that a
    // trigger, a counter or the map itself started: the figure of the scene
    // standing nearest the trigger (within three cells; not the player, not
    // a townsperson of the street) is the one who speaks. The person spoken to speaks for themselves and
    // is judged as such; a voice, an announcement or a caption is heard.
    void judgeNamelessSpeaker(const Camera& camera, const std::vector<Drawn>& drawn) {
        const int event = gFieldEvent - 1;
        if (gSpeakerName[0] == '\0' || isVoice(gSpeakerName) || isAnnouncement(gSpeakerName)) return;
        if (event < 0 || event >= kMapObjectCount) return;
        const MapObject& trigger = gMapObjects[event];
        if (trigger.visible != 0 && trigger.character >= 0) return;  // a person, who speaks for themselves
        int nearest = -1;
        float best = 9.0f;  // three cells, squared
        for (int s = 0; s < kMapObjectCount; ++s) {
            const MapObject& o = gMapObjects[s];
            if (s == event || o.present == 0 || o.visible == 0 || o.kind == kObjectChest || o.kind == kObjectEnemy ||
                o.character < 0 || isProp(o.character, o.pose) || isTownsperson(o.character, o.pose))
                continue;
            const float dx = o.x - trigger.x, dz = o.z - trigger.z, d = dx * dx + dz * dz;
            if (d < best) {
                best = d;
                nearest = s;
            }
        }
        if (nearest < 0) return;
        const MapObject& o = gMapObjects[nearest];
        const Drawn figure{nearest, o.character, o.pose, o.facing, o.x, o.y, o.z};
        const std::string why = unseenFigure(camera, figure, drawn, kSpeakerLimits);
        if (why.empty() || excepted(gCurrentMap, gFieldEvent, nearest)) return;
        if (!named.insert({gCurrentMap, gFieldEvent, nearest}).second) return;
        report(camera,
               std::string("the speaker ") + text::cp932ToUtf8(gSpeakerName) + ", slot " + std::to_string(nearest) +
                   " (sprite " + std::to_string(o.character) + "), the nearest figure to the scene's trigger",
               o.x, o.z, why);
    }

    void follow(const Camera& camera, const std::vector<Drawn>& drawn, int index, const FigureLook& now,
                const Limits& limits) {
        const int slot = index == kMapObjectCount ? -1 : index;
        const FigureLook& last = lastChecked[index];
        const bool moved = now.x != last.x || now.z != last.z;
        if (!followed[index] && index < kMapObjectCount && moved && last.present != 0 && last.visible != 0) {
            // Where it stood, judged against the figures as they stand now.
            const Drawn there{slot, last.character, last.pose, last.facing, last.x, last.y, last.z};
            std::vector<Drawn> then;
            for (const Drawn& d : drawn)
                if (d.slot != slot) then.push_back(d);
            if (!culledByTheRenderer(camera, last.x, last.z)) then.push_back(there);
            // Seen there: in the picture and clear of terrain; one that stood
            // behind another figure still stood in view.
            bool coveredThere = false;
            seenLast[index] = unseenFigure(camera, there, then, limits, &coveredThere).empty() || coveredThere;
        }
        followed[index] = true;
        const bool sameFigure = now.facing == last.facing && now.character == last.character;
        bool covered = false;
        const std::string why =
            unseenFigure(camera, Drawn{slot, now.character, now.pose, now.facing, now.x, now.y, now.z}, drawn, limits,
                         &covered);
        if (why.empty() || covered) departed[index] = false;  // in the picture: behind someone is not gone
        else if (seenLast[index] && (moved || cameraMoved)) departed[index] = true;  // walked out, or the view moved on
        else if (!(departed[index] && sameFigure)) departed[index] = false;
        lastChecked[index] = now;
        seenLast[index] = why.empty() || covered;
        if (why.empty() || departed[index]) return;
        if (excepted(gCurrentMap, gFieldEvent, slot)) return;
        if (!named.insert({gCurrentMap, gFieldEvent, slot}).second) return;
        const std::string who = slot < 0 ? std::string("the player")
                                         : "slot " + std::to_string(slot) + " (sprite " +
                                               std::to_string(gMapObjects[slot].character) + ")";
        report(camera, who, now.x, now.z, why);
    }
    void traceMessage(const Camera& camera, const std::vector<Drawn>& drawn) const {
        int lookRow = 0, lookCol = 0;
        cellUnder(camera.point.look[0], camera.point.look[2], lookRow, lookCol);
        char line[300];
        std::snprintf(line, sizeof line, "%smap %d event %d step %d: %s (camera on (%d, %d), eye %.1f %.1f %.1f)",
                      where.c_str(), gCurrentMap, gFieldEvent, gEventStep, text::cp932ToUtf8(gSpeakerName).c_str(),
                      lookRow, lookCol, camera.eye.x, camera.eye.y, camera.eye.z);
        trace(line);
        for (const Drawn& d : drawn) {
            const Sight s = sightOf(camera, d, drawn);
            const ScreenQuad q = screenQuad(camera, d);
            int row = 0, col = 0;
            cellUnder(d.x, d.z, row, col);
            std::snprintf(line, sizeof line,
                          "  %s%d sprite %d pose %d at (%d, %d): in %s left %s right %s top %s window %s terrain %s "
                          "(upper %s) covered %s screen x %.0f-%.0f y %.0f-%.0f",
                          d.slot < 0 ? "player" : "slot ", d.slot < 0 ? 0 : d.slot, d.character, d.pose, row, col,
                          percent(s.inPicture).c_str(), percent(s.pastLeft).c_str(), percent(s.pastRight).c_str(),
                          percent(s.pastTop).c_str(), percent(s.underWindow).c_str(), percent(s.behindTerrain).c_str(),
                          percent(s.upperBehindTerrain).c_str(), percent(s.covered).c_str(), std::min(q.x[0], q.x[3]),
                          std::max(q.x[1], q.x[2]), std::min(q.y[2], q.y[3]), std::max(q.y[0], q.y[1]));
            trace(line);
        }
    }
    // Whether the table of known exceptions passes over a figure (slot -1:
    // the player) of the event running on map `map`; notes the exception met.
    bool excepted(int map, int event, int slot) {
        if (exceptions == nullptr) return false;
        for (const KnownException& e : *exceptions) {
            if (e.map != map || (e.event != kAnyEvent && e.event != event) || e.speaker != nullptr) continue;
            if (e.slot != kAnyFigure && e.slot != (slot < 0 ? kThePlayer : slot)) continue;
            exceptionsMet.insert(&e);
            return true;
        }
        return false;
    }
    bool exceptedSpeaker(int map, int event, const Person& person, int slot) {
        if (exceptions == nullptr) return false;
        for (const KnownException& e : *exceptions) {
            if (e.map != map || (e.event != kAnyEvent && e.event != event)) continue;
            if (e.speaker != nullptr ? std::strcmp(e.speaker, person.name) != 0
                                     : (e.slot != kAnyFigure && e.slot != (slot < 0 ? kThePlayer : slot)))
                continue;
            exceptionsMet.insert(&e);
            return true;
        }
        return false;
    }
    // The exceptions of the table for these routes that the run never met.
    std::vector<const KnownException*> unmetExceptions(int routeBit) const {
        std::vector<const KnownException*> out;
        if (exceptions == nullptr) return out;
        for (const KnownException& e : *exceptions)
            if ((e.routes & routeBit) != 0 && exceptionsMet.count(&e) == 0) out.push_back(&e);
        return out;
    }
    void report(const Camera& camera, const std::string& who, float x, float z, const std::string& why) {
        int row = 0, col = 0, lookRow = 0, lookCol = 0;
        cellUnder(x, z, row, col);
        cellUnder(camera.point.look[0], camera.point.look[2], lookRow, lookCol);
        char text[700];
        std::snprintf(text, sizeof text, "map %d event %d step %d: %s at cell (%d, %d) %s (the camera on (%d, %d))",
                      gCurrentMap, gFieldEvent, gEventStep, who.c_str(), row, col, why.c_str(), lookRow, lookCol);
        failures.push_back(where + text);
    }
};

}  // namespace framing
