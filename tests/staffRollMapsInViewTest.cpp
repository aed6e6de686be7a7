// Every step of the staff roll that flies over a map shows that map at every
// moment of its flight, full screen and then as the inset: through the roll's
// own camera, sampled every 100 ms, most of the picture looks onto the map's
// drawn floors and walls rather than into the empty dark or the sky around
// them. A camera keyed over a corner of the grid the map leaves empty, or
// keyed high above the floors so that they sink to the picture's bottom edge,
// shows the player a blank picture for seconds; this fails here and names
// the step and the moments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GraphicsResources.h"
#include "engine/KeyframeTrack.h"
#include "engine/Music.h"
#include "engine/Scene.h"
#include "events/EventEngine.h"
#include "field/EventState.h"
#include "field/FieldMap.h"
#include "field/FieldState.h"
#include "gamedata/GameData.h"
#include "menus/StaffRoll.h"
#include "story/StoryState.h"
#include "tools/framing/SceneFraming.h"

namespace {

std::uint32_t gRollClock = 0;
std::uint32_t rollClock() { return gRollClock; }

// What the terrain renderer draws: every face of a cell with a wall tile; a
// floor at the cell's height; a wall on the front edge (toward column - 1)
// and the right edge (toward row + 1) where the cell stands higher than its
// neighbour, or at the grid's edge, but never toward a void cell.
bool cellDrawn(int row, int col) {
    if (!cellInsideGrid(row, col)) return false;
    const MapCell& cell = gMapCells[row][col];
    return !(cell.wallColumn == 0 && cell.wallRow == 0);
}

bool wallMet(int row, int col, bool front, double y) {
    if (!cellDrawn(row, col) || !framing::wallShown(row, col, front)) return false;
    const bool edge = front ? col == 0 : row == kMapRows - 1;
    const float below = edge ? 0.0f : (front ? gMapCells[row][col - 1] : gMapCells[row + 1][col]).height;
    const float top = gMapCells[row][col].height;
    return top > below && y <= top && y >= below;
}

// Whether the ray from `eye` along the unit vector `d` meets a drawn floor or
// wall within `reach` units. The grid is sheared: in the coordinates
// u = x - z (the row) and v = z / k (the column) its cells are unit squares,
// so the ray walks them cell by cell, meeting a floor where it crosses a
// drawn cell's height (faces are drawn from both sides) and a wall where it
// crosses a cell edge inside a drawn wall.
bool rayMeetsMap(const double eye[3], const double d[3], double reach) {
    const double u0 = eye[0] - eye[2], v0 = eye[2] / kGridShear;
    const double du = d[0] - d[2], dv = d[2] / kGridShear;
    int row = static_cast<int>(std::floor(u0)), col = static_cast<int>(std::floor(v0));
    const int stepRow = du > 0.0 ? 1 : -1, stepCol = dv > 0.0 ? 1 : -1;
    const double never = 1e30;
    const double spanRow = du != 0.0 ? std::fabs(1.0 / du) : never, spanCol = dv != 0.0 ? std::fabs(1.0 / dv) : never;
    double nextRow = du != 0.0 ? ((du > 0.0 ? row + 1 : row) - u0) / du : never;
    double nextCol = dv != 0.0 ? ((dv > 0.0 ? col + 1 : col) - v0) / dv : never;
    double t = 0.0;
    for (;;) {
        const double leave = std::min(std::min(nextRow, nextCol), reach);
        if (cellDrawn(row, col)) {
            const double h = gMapCells[row][col].height;
            if ((eye[1] + d[1] * t - h) * (eye[1] + d[1] * leave - h) <= 0.0) return true;
        }
        if (leave >= reach) return false;
        const bool leavingGrid = (row < 0 && stepRow < 0) || (row >= kMapRows && stepRow > 0) || (col < 0 && stepCol < 0) ||
                                 (col >= kMapColumns && stepCol > 0);
        if (leavingGrid) return false;
        if (nextRow < nextCol) {
            t = nextRow;
            if (wallMet(std::min(row, row + stepRow), col, false, eye[1] + d[1] * t)) return true;
            row += stepRow;
            nextRow += spanRow;
        } else {
            t = nextCol;
            if (wallMet(row, std::max(col, col + stepCol), true, eye[1] + d[1] * t)) return true;
            col += stepCol;
            nextCol += spanCol;
        }
    }
}

// The share of the picture (rays through a 32 x 24 grid of its pixels, the
// field's 45-degree view at 640 x 480) that looks onto the map within 100
// units of the eye: the farthest corner of a grid is about that far.
float shareOnTheMap(const GraphicsResources& resources) {
    float channel0 = 0.0f;
    int finished = 0;
    float channels[6] = {};
    resources.cameraTrack->evaluateTrack(gMillisecondClock(), &channel0, &finished, channels);
    const CameraView view = cameraViewFor(channels[0], channels[1], channels[2], channels[3], channels[4], channels[5]);
    const double eye[3] = {view.eye.x, view.eye.y, view.eye.z};
    double forward[3] = {view.target.x - eye[0], view.target.y - eye[1], view.target.z - eye[2]};
    const double length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
    for (double& f : forward) f /= length;
    // Left-handed: right = up x forward, then the true up = forward x right.
    double right[3] = {view.up.y * forward[2] - view.up.z * forward[1], view.up.z * forward[0] - view.up.x * forward[2],
                       view.up.x * forward[1] - view.up.y * forward[0]};
    const double rightLength = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
    for (double& r : right) r /= rightLength;
    const double up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
                          forward[0] * right[1] - forward[1] * right[0]};
    const double halfHeight = std::tan(0.785398163397448 / 2.0), halfWidth = halfHeight * 640.0 / 480.0;
    constexpr int kAcross = 32, kDown = 24;
    constexpr double kReach = 100.0;
    int hits = 0;
    for (int py = 0; py < kDown; ++py) {
        for (int px = 0; px < kAcross; ++px) {
            const double sx = ((px + 0.5) / kAcross * 2.0 - 1.0) * halfWidth;
            const double sy = (1.0 - (py + 0.5) / kDown * 2.0) * halfHeight;
            double d[3];
            for (int i = 0; i < 3; ++i) d[i] = forward[i] + sx * right[i] + sy * up[i];
            const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (double& x : d) x /= dl;
            if (rayMeetsMap(eye, d, kReach)) ++hits;
        }
    }
    return static_cast<float>(hits) / static_cast<float>(kAcross * kDown);
}

// A picture shows its map when three fifths of it or more look onto the map:
// below that the sky or the dark fills the picture's top half and more, and
// the map is a strip along its lower edge.
constexpr float kShownShare = 0.6f;

// One sampled moment of a step's flight: the camera's channels (target x,
// y, z, distance, yaw, mode) then and at the end of the step's track.
struct Moment {
    int step;
    int ms;  // into the step
    float share;
    float camera[6];
    float last[6];
};

// Every 100 ms of the flights of steps 1 to 17, through the roll as it runs.
std::vector<Moment> rollMoments() {
    GraphicsResources resources;
    resources.cameraTrack = std::make_unique<KeyframeTrack>();
    resetFieldState();
    resetGameDataState();
    resetFieldMap();
    resetEventEngine();
    resetStoryState();
    resetStaffRoll();
    gRollClock = 100000;
    gMillisecondClock = rollClock;
    gCurrentMap = 117;
    gScene = 900;
    std::vector<Moment> moments;
    startStaffRoll(0);
    const int end = kStaffRollTimeline[kStaffRollSteps - 1].startSecond * 1000;
    for (int ms = 0; ms < end; ms += 100) {
        runStaffRoll(resources, nullptr);
        const int step = gStaffRoll.step - 1;  // the step showing
        if (step >= 1 && step < kStaffRollSteps - 1) {
            Moment m{step, ms - kStaffRollTimeline[step].startSecond * 1000, shareOnTheMap(resources), {}, {}};
            const KeyframeTrack& track = *resources.cameraTrack;
            float channel0 = 0.0f;
            int finished = 0;
            track.evaluateTrack(gRollClock, &channel0, &finished, m.camera);
            track.evaluateTrack(track.start() + track.duration(), &channel0, &finished, m.last);
            moments.push_back(m);
        }
        gRollClock += 100;
    }
    gMillisecondClock = timeGetTimeMs;
    gScene = 0;
    return moments;
}

// Runs in `folder` and comes back.
struct InFolder {
    char old[4096] = {};
    explicit InFolder(const std::string& folder) {
        EXPECT_NE(getcwd(old, sizeof old), nullptr);
        EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
    }
    ~InFolder() { EXPECT_EQ(chdir(old), 0); }
};

// Moments whose camera keys are all fixed by the roll's design and cannot
// show their map: they may fall short, and the first and the last moment of
// each must (so an excuse that is no longer needed, or wider than the
// moments that need it, fails).
struct Excuse {
    int step, fromMs, toMs;
    const char* why;
};
const Excuse kExcuses[] = {
    {1, 0, 12900,
     "the opening notice's three keys are the roll's own: from the grid's empty corner (0, 0, 0) up to 20 and "
     "down to 10 above the grid, looking past the prison's corridor, which passes under the eye: map 3 fills a "
     "third of the picture at most (at 2.2 s), and less than a fiftieth of it from 3.8 s to 7.8 s"},
};

const Excuse* excuseFor(int step, int ms) {
    for (const Excuse& e : kExcuses)
        if (e.step == step && ms >= e.fromMs && ms <= e.toMs) return &e;
    return nullptr;
}

}  // namespace

TEST(StaffRollMaps, EveryMomentOfEveryFlightLooksOntoItsMap) {
    const InFolder game(CORVADINE_GAME_DIR);
    const std::vector<Moment> moments = rollMoments();
    ASSERT_FALSE(moments.empty());
    // One line per step that falls short: its first and last failing moment
    // and the least share.
    for (int step = 1; step < kStaffRollSteps - 1; ++step) {
        int count = 0, first = -1, last = -1, samples = 0;
        float least = 1.0f;
        for (const Moment& m : moments) {
            if (m.step != step) continue;
            ++samples;
            if (m.share >= kShownShare || excuseFor(m.step, m.ms) != nullptr) continue;
            if (first < 0) first = m.ms;
            last = m.ms;
            ++count;
            least = std::min(least, m.share);
        }
        // Until the next step starts (the last key holds past the track's end).
        const int expected = (kStaffRollTimeline[step + 1].startSecond - kStaffRollTimeline[step].startSecond) * 10;
        EXPECT_EQ(samples, expected) << "step " << step << " was sampled " << samples << " times";
        EXPECT_EQ(count, 0) << "step " << step << " over map " << kStaffRollTimeline[step].map << " looks past its map at "
                            << count << " of " << samples << " moments, from " << first << " ms to " << last
                            << " ms into the step, down to " << std::lround(least * 100.0f) << "% of the picture on the map";
    }
}

TEST(StaffRollMaps, TheExcusedMomentsAreTheOnesTheFixedKeysCannotShow) {
    const InFolder game(CORVADINE_GAME_DIR);
    const std::vector<Moment> moments = rollMoments();
    for (const Excuse& e : kExcuses) {
        int shown = 0, inside = 0;
        bool firstShort = false, lastShort = false;
        for (const Moment& m : moments) {
            if (m.step != e.step || m.ms < e.fromMs || m.ms > e.toMs) continue;
            ++inside;
            if (m.share >= kShownShare) ++shown;
            if (m.ms == e.fromMs) firstShort = m.share < kShownShare;
            if (m.ms == e.toMs) lastShort = m.share < kShownShare;
        }
        EXPECT_GT(inside, 0) << "step " << e.step << ": no moment in " << e.fromMs << "-" << e.toMs << " ms";
        EXPECT_TRUE(firstShort && lastShort) << "step " << e.step << " is excused from " << e.fromMs << " to " << e.toMs
                                             << " ms, but the picture shows the map at an edge of that span: narrow it ("
                                             << e.why << ")";
        EXPECT_LT(shown, inside) << "step " << e.step << " shows its map all through the excuse: drop it (" << e.why << ")";
    }
}

// The opening notice flies the roll's own three keys; every other step starts
// looking straight ahead (yaw 0) and turns by 20 to 60 degrees, its target
// 2 to 50 above the grid, in the orbit that the yaw turns.
TEST(StaffRollMaps, TheFlightsKeepTheRollsForm) {
    const InFolder game(CORVADINE_GAME_DIR);
    const std::vector<Moment> moments = rollMoments();
    auto expectAt = [](const float* camera, float row, float height, float col, float yaw, const std::string& what) {
        float p[3];
        gridToWorld(p, row, height, col);
        EXPECT_FLOAT_EQ(camera[0], p[0]) << what;
        EXPECT_FLOAT_EQ(camera[1], p[1]) << what;
        EXPECT_FLOAT_EQ(camera[2], p[2]) << what;
        EXPECT_FLOAT_EQ(camera[4], yaw) << what;
    };
    for (const Moment& m : moments) {
        const std::string at = "step " + std::to_string(m.step) + " at " + std::to_string(m.ms) + " ms";
        EXPECT_EQ(m.camera[5], 3.0f) << at;
        EXPECT_EQ(m.camera[3], 20.0f) << at;
        if (m.step == 1) {
            if (m.ms == 0) {
                expectAt(m.camera, 0.0f, 0.0f, 0.0f, 0.0f, at);
                expectAt(m.last, 20.0f, 10.0f, 10.0f, 30.0f, "step 1's last key");
            }
            if (m.ms == 5200) expectAt(m.camera, 30.0f, 20.0f, 20.0f, 20.0f, at);
            continue;
        }
        if (m.ms == 0) {
            EXPECT_EQ(m.camera[4], 0.0f) << at;
        }
        EXPECT_GE(m.camera[4], 0.0f) << at;
        EXPECT_LE(m.camera[4], 60.0f) << at;
        EXPECT_GE(m.last[4], 20.0f) << at;
        EXPECT_LE(m.last[4], 60.0f) << at;
        EXPECT_GE(m.camera[1], 2.0f) << at;
        EXPECT_LE(m.camera[1], 50.0f) << at;
    }
}

// Without map files every map loads empty: every moment looks into the dark.
TEST(StaffRollMaps, AnEmptyMapIsSeenAsNothing) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("corvadine_rollmaps_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Data");
    {
        const InFolder empty(dir.string());
        const std::vector<Moment> moments = rollMoments();
        ASSERT_FALSE(moments.empty());
        for (const Moment& m : moments) {
            ASSERT_EQ(m.share, 0.0f) << "step " << m.step << " at " << m.ms << " ms";
        }
    }
    std::filesystem::remove_all(dir);
}
