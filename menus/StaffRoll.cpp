/*
 * Plays the staff roll as a chain of timed steps. Each frame, runStaffRoll starts at most one
 * step, the first whose start second has passed. beginStep copies that step's credits, loads its
 * map and rekeys the camera track. The frame then clears layer 2, writes the credits there once
 * the step is five seconds old, runs the field into layer 1, puts layer 2 on the back buffer with
 * its shadow and lays layer 1 over it as a shrinking inset. gStaffRoll carries the step, the
 * clocks and the map shown between frames, and the end step hands control back to the title scene.
 */
#include "menus/StaffRoll.h"

#include <algorithm>
#include <cstring>

#include "engine/Camera.h"
#include "engine/GraphicsResources.h"
#include "engine/Input.h"
#include "engine/KeyframeTrack.h"
#include "engine/Music.h"
#include "engine/Scene.h"
#include "engine/Screens.h"
#include "engine/TextFont.h"
#include "engine/TextLayers.h"
#include "events/EventEngine.h"
#include "events/EventMusic.h"
#include "events/EventPrimitives.h"
#include "field/EventState.h"
#include "field/FieldMap.h"
#include "field/FieldState.h"
#include "menus/Title.h"

// Zeroed by resetStaffRoll; running 0 makes the next runStaffRoll start the roll again from step
// 0.
StaffRollState gStaffRoll;

// Start seconds rise from step to step, and each flight's milliseconds match the gap to the next
// start (15 to 28 is 13000). A map of -1 keeps the map already shown, so step 0 flies over
// wherever play stood. The last entry is the end step, whose camera and credit fields are unused.
const StaffRollStep kStaffRollTimeline[kStaffRollSteps] = {
    {0, -1, 0, 3, 15000, {"", "", "", "", ""}},
    {15, 3, 1, 3, 13000, {"コルヴァディン　～閉ざされた星晶～", "この物語に登場する人物・団体・国家は", "すべて架空のものです。", "", ""}},
    {28, 1, 2, 4, 15000, {"プログラム", "メインプログラム", "フィールド・イベント", "バトルシステム", ""}},
    {43, 8, 3, 3, 14000, {"協力", "制作進行", "資料整理", "", ""}},
    {57, 122, 0, 3, 14000, {"キャラクターデザイン", "人物原案", "ドット絵", "", ""}},
    {71, 20, 1, 3, 14000, {"シナリオ", "本編シナリオ", "会話テキスト", "", ""}},
    {85, 23, 2, 3, 22000, {"背景グラフィック", "イベント画", "タイトル画面", "", ""}},
    {107, 40, 3, 2, 14000, {"マップグラフィック", "地形チップ", "壁チップ", "", ""}},
    {121, 43, 0, 3, 14000, {"武器グラフィック", "武器デザイン", "技エフェクト", "", ""}},
    {135, 51, 1, 2, 15000, {"音楽", "テーマ曲", "フィールド曲", "", ""}},
    {150, 58, 2, 3, 14000, {"音楽", "バトル曲", "イベント曲", "", ""}},
    {164, 124, 3, 3, 8000, {"効果音", "効果音制作", "", "", ""}},
    {172, 62, 1, 3, 13000, {"テストプレイ", "デバッグ班", "バランス調整", "", ""}},
    {185, 67, 0, 3, 14000, {"ツール", "マップエディタ", "データ変換", "", ""}},
    {199, 97, 1, 3, 14000, {"ツール", "コース生成", "素材生成", "", ""}},
    {213, 76, 2, 3, 15000, {"参考資料", "各種技術資料", "", "", ""}},
    {228, 100, 3, 2, 13000, {"スペシャルサンクス", "遊んでくださった皆様", "", "", ""}},
    {241, 106, 0, 3, 12000, {"制作", "コルヴァディン制作チーム", "", "", ""}},
    {254, kStaffRollEndMap, 0, 0, 0, {"", "", "", "", ""}},
};

namespace {

// Camera keys of steps 1 to 17: a grid point (row, height, col), the phase
// along the track and the yaw in degrees. Step 1's are the roll's own. The
// orbit looks down from 6 above and 8 behind its target, so a target a few
// units above a map's floor keeps floors and walls in the whole picture,
// its top edge some 25 units ahead; from higher up the floors sink to the
// picture's lower edge and the sky or the dark fills the rest. So every
// flight of steps 2 to 17 glides low over its map, along floors that reach
// far enough ahead in the direction its yaw turns the view.
struct GridKey {
    // Listed phase first, so each row of kGridKeys reads phase, row, height, col, yaw.
    float phase, row, height, col, yaw;
};
constexpr int kMaxKeys = 4;
// Rows 0 and 18 stay empty: step 0 keys off gCameraTarget and the end step sets no keys. Each
// other row holds as many keys as its timeline step's key count.
const GridKey kGridKeys[kStaffRollSteps][kMaxKeys] = {
    {},
    {{0.0f, 0, 0, 0, 0}, {0.4f, 30, 20, 20, 20}, {1.0f, 20, 10, 10, 30}},
    {{0.0f, 15, 2, 13, 0}, {0.3f, 25, 2, 15, 30}, {0.7f, 35, 3, 22, 45}, {1.0f, 46, 7, 23, 60}},
    {{0.0f, 24, 2, 9, 0}, {0.6f, 28, 2, 24, 55}, {1.0f, 36, 2, 29, 50}},
    {{0.0f, 31, 3, 10, 0}, {0.7f, 31, 2, 32, 25}, {1.0f, 41, 3, 31, 35}},
    {{0.0f, 31, 4, 7, 0}, {0.3f, 27, 5, 23, 30}, {1.0f, 46, 2, 38, 30}},
    {{0.0f, 31, 2, 8, 0}, {0.6f, 33, 3, 25, 20}, {1.0f, 32, 2, 38, 25}},
    {{0.0f, 20, 2, 5, 0}, {1.0f, 29, 2, 25, 45}},
    {{0.0f, 19, 2, 24, 0}, {0.4f, 30, 3, 26, 40}, {1.0f, 47, 3, 27, 45}},
    {{0.0f, 38, 2, 5, 0}, {1.0f, 44, 2, 31, 45}},
    {{0.0f, 32, 2, 7, 0}, {0.4f, 39, 3, 11, 25}, {1.0f, 37, 2, 28, 50}},
    {{0.0f, 33, 2, 41, 0}, {0.3f, 33, 3, 35, 25}, {1.0f, 24, 2, 29, 30}},
    {{0.0f, 22, 2, 12, 0}, {0.5f, 22, 2, 27, 55}, {1.0f, 40, 3, 22, 45}},
    {{0.0f, 12, 9, 30, 0}, {0.6f, 28, 10, 34, 40}, {1.0f, 40, 9, 35, 55}},
    {{0.0f, 31, 3, 21, 0}, {0.6f, 23, 2, 44, 45}, {1.0f, 29, 2, 51, 50}},
    {{0.0f, 8, 2, 9, 0}, {0.5f, 23, 4, 8, 25}, {1.0f, 25, 2, 22, 45}},
    {{0.0f, 24, 2, 5, 0}, {1.0f, 50, 2, 7, 55}},
    {{0.0f, 30, 3, 10, 0}, {0.5f, 41, 6, 15, 40}, {1.0f, 41, 4, 30, 50}},
    {},
};

// Passed as the last channel of every key in both branches of rekeyCamera.
constexpr float kCameraMode = 3.0f;  // the orbit turned by the yaw channel
constexpr int kCreditDelay = 5000;   // the credits and the inset settle 5 s into a step
const char* const kCreditFace = "HGS行書体";
// The shadow copy is drawn one pixel down and right at alpha 0xCC, under the opaque copy.
constexpr gfx::Colour kShadowColour = 0xCC333333u;

std::uint32_t clockNow() { return gMillisecondClock(); }

// The milliseconds since the last reading (unsigned, so a clock that wraps
// still counts forward), summed without overflowing.
void addClockDelta(std::uint32_t now) {
    // Unsigned subtraction: lastClock 0xFFFFFF00 and now 0x100 give a delta of 512.
    const std::uint32_t delta = now - gStaffRoll.lastClock;
    gStaffRoll.lastClock = now;
    const long long sum = static_cast<long long>(gStaffRoll.stepMilliseconds) + delta;
    // Saturates at INT_MAX rather than wrapping negative, which would stop the credits and the
    // inset from ever settling.
    gStaffRoll.stepMilliseconds = sum > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(sum);
}

void rekeyCamera(GraphicsResources& resources, int step, std::uint32_t now) {
    if (!resources.cameraTrack) return;
    KeyframeTrack& track = *resources.cameraTrack;
    const StaffRollStep& s = kStaffRollTimeline[step];
    // setKeyCount takes the timeline's count as it stands, while the loop below stops at kMaxKeys.
    track.setKeyCount(s.keyCount);
    if (step == 0) {
        const float* t = gCameraTarget;
        // The opening flight starts at the current camera target, then climbs 10 up and 5 along z
        // by phase 0.2, and ends 15 up and 10 back.
        track.setKey(0, 0.0f, 0.0f, t[0], t[1], t[2], 10.0f, 0.0f, kCameraMode);
        track.setKey(1, 0.2f, 0.0f, t[0], t[1] + 10.0f, t[2] + 5.0f, 20.0f, 0.0f, kCameraMode);
        track.setKey(2, 1.0f, 0.0f, t[0], t[1] + 15.0f, t[2] - 10.0f, 20.0f, 0.0f, kCameraMode);
    } else {
        for (int k = 0; k < s.keyCount && k < kMaxKeys; ++k) {
            const GridKey& key = kGridKeys[step][k];
            float p[3];
            gridToWorld(p, key.row, key.height, key.col);
            track.setKey(k, key.phase, 0.0f, p[0], p[1], p[2], 20.0f, key.yaw, kCameraMode);
        }
    }
    // A one-shot track that runs over the step's duration, starting from this frame.
    track.setTrackLooping(0);
    track.setTrackDuration(s.duration);
    track.setTrackStart(now);
}

void beginStep(GraphicsResources& resources, std::uint32_t now) {
    const int step = gStaffRoll.step;
    const StaffRollStep& s = kStaffRollTimeline[step];
    // The end step loads no map. It lifts the music lock so the stop request is honoured, and the
    // music fades out slowly.
    if (s.map == kStaffRollEndMap) {
        gStaffRoll.mapShown = kStaffRollEndMap;
        gMusicLock = 0;
        gSlowMusicFade = 1;
        requestMusicStop();
        gStaffRoll.stepMilliseconds = 0;
        // Counted past, so the end is entered once and its five seconds run.
        gStaffRoll.step = step + 1;
        return;
    }
    for (int line = 0; line < 5; ++line) {
        // A line longer than the buffer is cut and still terminated.
        std::strncpy(gStaffRoll.creditLines[line], s.lines[line], kCreditLineLength - 1);
        gStaffRoll.creditLines[line][kCreditLineLength - 1] = '\0';
    }
    if (s.map >= 0) gStaffRoll.mapShown = s.map;
    gStaffRoll.layout = s.layout;
    rekeyCamera(resources, step, now);

    // Set before loadMap, so the map shown becomes the current map.
    gCurrentMap = gStaffRoll.mapShown;
    if (step == 0) {
        gPlayerVisible = 0;
    } else {
        loadMap(gStaffRoll.mapShown);
        // The arrival set-up dresses the map; nothing it asks for may leave
        // the roll or start an event.
        setUpCurrentMap(1);
        // These undo whatever the set-up just set: the scene stays the roll's, no event runs, no
        // map change is pending and the player is hidden.
        gScene = 900;
        gFieldEvent = 0;
        gEventStep = 0;
        gPendingMapChange.pending = 0;
        gPlayerVisible = 0;
    }
    gStaffRoll.stepMilliseconds = 0;
    // Each call advances one step, so a frame never skips over a step.
    gStaffRoll.step = step + 1;
}

void drawLayerWithShadow(GraphicsResources& resources) {
    if (!resources.sprite || !resources.layer2Target) return;
    const gfx::Vec2 shadowAt{1.0f, 1.0f};
    const gfx::Vec2 at{0.0f, 0.0f};
    resources.sprite->begin();
    resources.sprite->draw(resources.layer2Target.get(), nullptr, nullptr, nullptr, 0.0f, &shadowAt, kShadowColour);
    resources.sprite->draw(resources.layer2Target.get(), nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFFu);
    resources.sprite->end();
}

void writeText(const char* text, gfx::Rect rect, std::uint32_t align, gfx::Colour colour) {
    if (!gTextFont || text[0] == '\0') return;
    gTextFont->begin();
    gTextFont->drawText(text, -1, &rect, gfx::kDtNoClip | align, colour);
    gTextFont->end();
}

void writeCredits(GraphicsResources& resources, gfx::Device* device) {
    if (!resources.layer2Target) return;
    // Fades in over 1.275 s from the 5 s mark. At 5000 ms alpha is 0, at 5640 ms it is 128, and
    // from 6275 ms on it is 255. The caller only calls this from 5000 ms, so the value is never
    // negative.
    const int alpha = std::min((gStaffRoll.stepMilliseconds - kCreditDelay) / 5, 255);
    const gfx::Colour a = static_cast<gfx::Colour>(alpha) << 24;
    // Layouts 2 and 3 keep the inset in the lower half, so the credits sit at the top. Layouts 0
    // and 1 put them lower, from 260.
    const int headingTop = gStaffRoll.layout >= 2 ? 20 : 260;
    device->setRenderTarget(resources.layer2Target.get());
    beginTextFont(device, 27, kCreditFace);
    writeText(gStaffRoll.creditLines[0], {40, headingTop, 600, 480}, gfx::kDtCentre, a | 0x00FFFF00u);
    endTextFont();
    beginTextFont(device, 23, kCreditFace);
    for (int line = 1; line < 5; ++line) {
        // The four names sit 50, 80, 110 and 140 below the heading.
        const int top = headingTop + 50 + 30 * (line - 1);
        writeText(gStaffRoll.creditLines[line], {40, top, 640, 480}, gfx::kDtLeft, a | 0x0000FF00u);
    }
    endTextFont();
    // Restores the back buffer so the caller's later target changes start from it.
    device->setRenderTarget(resources.backBuffer);
}

void drawInset(GraphicsResources& resources) {
    if (!resources.sprite || !resources.layer1Target) return;
    float corner[2];
    staffRollInsetCorner(gStaffRoll.layout, corner);
    const int ms = gStaffRoll.stepMilliseconds;
    gfx::Vec2 scale{0.5f, 0.5f};
    gfx::Vec2 at{corner[0], corner[1]};
    // During the first 5 s the inset grows from full size at the origin to half size at its
    // corner. At ms 0 the scale is 1.0 at (0, 0). At 2500 it is 0.75, halfway to the corner. At
    // 5000 it is 0.5 at the corner.
    if (ms <= kCreditDelay) {
        const float s = 0.5f + static_cast<float>(kCreditDelay - ms) * 0.0001f;
        scale = {s, s};
        at = {corner[0] * static_cast<float>(ms) * 0.0002f, corner[1] * static_cast<float>(ms) * 0.0002f};
    }
    resources.sprite->begin();
    resources.sprite->draw(resources.layer1Target.get(), nullptr, &scale, nullptr, 0.0f, &at, 0xFFFFFFFFu);
    resources.sprite->end();
}

void runEnd(GraphicsResources& resources, gfx::Device* device, std::uint32_t now) {
    if (device != nullptr && resources.layer2Target) {
        device->setRenderTarget(resources.layer2Target.get());
        device->clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000u, 1.0f, 0);
        beginTextFont(device, 40, kCreditFace);
        writeText("Fin", {40, 230, 600, 480}, gfx::kDtCentre, 0xFFFFFFFFu);
        endTextFont();
        device->setRenderTarget(resources.backBuffer);
        drawLayerWithShadow(resources);
    }
    // Input is taken only after the end's five seconds; until then the time keeps counting.
    if (gStaffRoll.stepMilliseconds > kCreditDelay && gInputCode == kInputDecide) {
        gInputCode = 0;
        requestBothTextLayers();
        // The title resumes at counter 350 in scene 1000, and running 0 lets a later call start a
        // fresh roll.
        gTitleCounter = 350;  // the logo is skipped
        gScene = 1000;
        gStaffRoll.running = 0;
        return;
    }
    addClockDelta(now);
}

}  // namespace

void gridToWorld(float out[3], float row, float height, float col) {
    const float shear = columnShear(col);
    // x and z both carry the same column shear; x adds the row to it.
    out[0] = row + shear;
    out[1] = height;
    out[2] = shear;
}

void staffRollInsetCorner(int layout, float out[2]) {
    // Layout 0 gives (10, 10), 1 gives (310, 10), 2 gives (10, 230) and 3 gives (310, 230).
    out[0] = (layout == 1 || layout == 3) ? 310.0f : 10.0f;
    out[1] = layout >= 2 ? 230.0f : 10.0f;
}

void resetStaffRoll() { std::memset(&gStaffRoll, 0, sizeof gStaffRoll); }

void startStaffRoll(int variant) {
    resetStaffRoll();
    gStaffRoll.running = 1;
    gStaffRoll.variant = variant;
    gStaffRoll.startClock = clockNow();
    gStaffRoll.lastClock = gStaffRoll.startClock;
    // Step 0's map of -1 leaves this value, so the roll opens on the map in play.
    gStaffRoll.mapShown = gCurrentMap;
}

void runStaffRoll(GraphicsResources& resources, gfx::Device* device) {
    if (gStaffRoll.running == 0) startStaffRoll(0);
    const std::uint32_t now = clockNow();
    // Counts whole seconds from the roll's start, wrap-safe through the unsigned subtraction.
    gStaffRoll.elapsedSeconds = static_cast<int>((now - gStaffRoll.startClock) / 1000u);

    bool started = false;
    if (gStaffRoll.step < kStaffRollSteps &&
        gStaffRoll.elapsedSeconds >= kStaffRollTimeline[gStaffRoll.step].startSecond) {
        beginStep(resources, now);
        started = true;
    }
    if (gStaffRoll.mapShown == kStaffRollEndMap) {
        // The end's five seconds count from the frame it began.
        if (started) gStaffRoll.lastClock = now;
        runEnd(resources, device, now);
        return;
    }
    if (started) gStaffRoll.lastClock = now;

    if (device != nullptr) {
        device->clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000u, 1.0f, 0);
        if (resources.layer2Target) {
            device->setRenderTarget(resources.layer2Target.get());
            device->clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000u, 1.0f, 0);
            device->setRenderTarget(resources.backBuffer);
        }
        // writeCredits is called only from 5000 ms, where its alpha begins at 0.
        if (gStaffRoll.stepMilliseconds >= kCreditDelay) writeCredits(resources, device);
        // The field below is run with layer 1 as the target, which drawInset later lays over the
        // back buffer.
        if (resources.layer1Target) device->setRenderTarget(resources.layer1Target.get());
    }
    runField(resources, device);
    if (device != nullptr) {
        device->setRenderTarget(resources.backBuffer);
        drawLayerWithShadow(resources);
    }
    // The clock is added after the credits and before the inset, so both this frame's credit fade
    // and its inset use the same time.
    addClockDelta(now);
    if (device != nullptr) drawInset(resources);
}
