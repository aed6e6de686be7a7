// Every step of the staff roll that flies over a map shows that map: through
// the roll's own camera, all through the step, a good part of the picture
// looks onto the map's floors and walls rather than into the empty dark
// around them, for a third of the flight at least. A camera keyed over a
// corner of the grid the map leaves empty shows a flat picture for the
// whole step, full screen and then as the inset; this fails here.
#include <gtest/gtest.h>
#include <unistd.h>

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

// The share of the picture (rays through a 16 x 12 grid of its pixels) that
// meets a drawn cell's floor or wall within 200 units of the eye.
float shareOnTheMap(const GraphicsResources& resources) {
    float channel0 = 0.0f;
    int finished = 0;
    float channels[6] = {};
    resources.cameraTrack->evaluateTrack(gMillisecondClock(), &channel0, &finished, channels);
    const CameraView view = cameraViewFor(channels[0], channels[1], channels[2], channels[3], channels[4], channels[5]);
    float forward[3] = {view.target.x - view.eye.x, view.target.y - view.eye.y, view.target.z - view.eye.z};
    const float length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
    for (float& f : forward) f /= length;
    // Left-handed: right = up x forward, then the true up = forward x right.
    float right[3] = {view.up.y * forward[2] - view.up.z * forward[1], view.up.z * forward[0] - view.up.x * forward[2],
                      view.up.x * forward[1] - view.up.y * forward[0]};
    const float rightLength = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
    for (float& r : right) r /= rightLength;
    const float up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
                         forward[0] * right[1] - forward[1] * right[0]};
    const float halfHeight = std::tan(0.785398163397448f / 2.0f), halfWidth = halfHeight * 640.0f / 480.0f;
    int hits = 0, rays = 0;
    for (int py = 0; py < 12; ++py) {
        for (int px = 0; px < 16; ++px) {
            ++rays;
            const float sx = ((static_cast<float>(px) + 0.5f) / 16.0f * 2.0f - 1.0f) * halfWidth;
            const float sy = (1.0f - (static_cast<float>(py) + 0.5f) / 12.0f * 2.0f) * halfHeight;
            float d[3];
            for (int i = 0; i < 3; ++i) d[i] = forward[i] + sx * right[i] + sy * up[i];
            const float dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (float t = 0.0f; t < 200.0f; t += 0.2f) {
                const float x = view.eye.x + d[0] / dl * t, y = view.eye.y + d[1] / dl * t, z = view.eye.z + d[2] / dl * t;
                int row = 0, col = 0;
                framing::cellUnder(x, z, row, col);
                if (!cellInsideGrid(row, col)) continue;
                const MapCell& cell = gMapCells[row][col];
                if (cell.wallColumn == 0 && cell.wallRow == 0) continue;
                if (cell.height > 0.05f && y <= cell.height) {
                    ++hits;
                    break;
                }
            }
        }
    }
    return static_cast<float>(hits) / static_cast<float>(rays);
}

// A picture shows the map when a tenth of it or more looks onto the map.
constexpr float kShownShare = 0.1f;

// The share of each step's flight (1 to 17), sampled every half second,
// whose picture shows the map.
std::vector<float> shownShareByStep() {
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
    std::vector<int> samples(kStaffRollSteps, 0), shown(kStaffRollSteps, 0);
    startStaffRoll(0);
    const int end = kStaffRollTimeline[kStaffRollSteps - 1].startSecond * 1000;
    for (int ms = 0; ms < end; ms += 500) {
        runStaffRoll(resources, nullptr);
        const int step = gStaffRoll.step - 1;  // the step showing
        if (step >= 1 && step < kStaffRollSteps - 1) {
            ++samples[step];
            if (shareOnTheMap(resources) >= kShownShare) ++shown[step];
        }
        gRollClock += 500;
    }
    gMillisecondClock = timeGetTimeMs;
    gScene = 0;
    std::vector<float> share(kStaffRollSteps, 0.0f);
    for (int step = 1; step < kStaffRollSteps - 1; ++step)
        if (samples[step] > 0) share[step] = static_cast<float>(shown[step]) / static_cast<float>(samples[step]);
    return share;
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

// A flight may pass over the map's edge for a while, but not for most of it.
constexpr float kLeastFlight = 1.0f / 3.0f;

}  // namespace

TEST(StaffRollMaps, EveryStepShowsItsMapAllThroughTheFlight) {
    const InFolder game(CORVADINE_GAME_DIR);
    const std::vector<float> flight = shownShareByStep();
    for (int step = 1; step < kStaffRollSteps - 1; ++step)
        EXPECT_GE(flight[step], kLeastFlight) << "step " << step << " over map " << kStaffRollTimeline[step].map
                                              << " shows its map for only " << flight[step] * 100.0f << "% of its flight";
}

// Without map files every map loads empty: the check sees nothing anywhere.
TEST(StaffRollMaps, AnEmptyMapIsNamed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("corvadine_rollmaps_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Data");
    {
        const InFolder empty(dir.string());
        const std::vector<float> flight = shownShareByStep();
        for (int step = 1; step < kStaffRollSteps - 1; ++step) EXPECT_LT(flight[step], kLeastFlight) << "step " << step;
    }
    std::filesystem::remove_all(dir);
}
