// The title logo, the intro crawl, the title menu and the load screen,
// driven frame by frame with scripted input and a test clock.
#include <cstring>
#include <set>

#include "engine/Music.h"
#include "events/EventMusic.h"
#include "events/MessageWindow.h"
#include "field/FieldServices.h"
#include "field/Transitions.h"
#include "gamedata/NewGame.h"
#include "menus/CampState.h"
#include "menus/MenuState.h"
#include "menus/Title.h"
#include "saveFixture.h"
#include "story/MapScripts.h"
#include "tests/drawnCharacters.h"
#include "tests/transitionFixture.h"

namespace {

using transitiontest::ScreenResources;

// Counts calls made through gTitleQuitRequest, which SetUp points at countQuit, so a test can see
// whether the title screen asked to quit and how many times.
int gQuitRequests = 0;
void countQuit() { ++gQuitRequests; }

// Holds the prologue story flag as it stood when the prologue map's set-up ran on entry. A test
// can then tell whether the flag was already set at that moment, not only afterwards.
std::uint8_t gPrologueFlagAtSetUp = 0;
int gPrologueSetUps = 0;
// Put into gMapSetups[kPrologueMap] by one test. Only a call with entering == 1 is counted and has
// the flag copied; any other value is ignored. It returns 0 in every case.
int watchPrologueSetUp(int entering) {
    if (entering == 1) {
        ++gPrologueSetUps;
        gPrologueFlagAtSetUp = gStoryFlags[kPrologueFlag];
    }
    return 0;
}

// Pairs a save folder with the recorded screen resources and device. SetUp swaps in the global
// hooks so each test starts on scene 1000 with a clock it controls, and TearDown swaps them back
// out.
class Title : public SaveFolderTest, public ScreenResources {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        resetInput();
        resetTextLayers();
        resetConfig();
        transitiontest::gClockMs = 1500;  // an uptime clock: the program started 1.5 s ago
        // Routes the game's millisecond reads to the test clock, so a test moves time by assigning
        // transitiontest::gClockMs. TearDown restores timeGetTimeMs so later tests read the real
        // clock again.
        gMillisecondClock = transitiontest::testClock;
        gTitleQuitRequest = countQuit;
        gQuitRequests = 0;
        gTitleCounter = 0;
        // Cursor 1 is where a fresh menu starts; ContinueOpensTheLoadScreenAndEndQuits depends on
        // a decide from there opening the load screen.
        gTitleMenuCursor = 1;
        gScene = 1000;
        // Kept so a test may replace the prologue set-up. Without TearDown's restore, later tests
        // would still call watchPrologueSetUp.
        savedPrologueSetUp_ = gMapSetups[kPrologueMap];
    }
    void TearDown() override {
        gMapSetups[kPrologueMap] = savedPrologueSetUp_;
        gMillisecondClock = timeGetTimeMs;
        gTitleQuitRequest = nullptr;
        gTitleCounter = 0;
        gScene = 0;
        gInputCode = 0;
        resetTextLayers();
        SaveFolderTest::TearDown();
    }

    // Runs the scene's screen once with `input` as this frame's code.
    void frame(int input = 0) {
        gInputCode = input;
        // Only the logo, crawl/menu, load screen and field fade-in scenes run anything. Scene 0
        // and any other scene do nothing, so framesUntilScene(0, ...) returns on the frame the
        // fade-in hands over.
        switch (gScene) {
        case 1000: runTitleScreen(resources, &device); break;
        case 1001: runIntroAndTitleMenu(resources, &device); break;
        case 1002: runLoadScreen(resources, &device); break;
        case 1: runFieldFadeIn(resources, &device); break;
        default: break;
        }
    }
    // Frames with no input until the scene is `scene`; the frames run, -1 past the budget.
    int framesUntilScene(int scene, int budget) {
        // Counting starts at 1, so the result is the number of the frame that changed the scene; a
        // full logo run returns 350.
        for (int n = 1; n <= budget; ++n) {
            frame();
            if (gScene == scene) return n;
        }
        return -1;
    }
    // From the logo's end straight to the menu, the crawl skipped.
    void reachTitleMenu() {
        // With the counter already at kTitleLogoFrames, the next logo frame is its last, so a
        // single frame hands over to scene 1001.
        gTitleCounter = kTitleLogoFrames;
        frame();
        ASSERT_EQ(gScene, 1001);
        frame(10);  // skips the crawl
        ASSERT_EQ(gIntroCrawlSkipped, 1);
    }
    bool menuShown() const {
        // Looks for any recorded sprite drawn from the "plate" target. Its presence marks the menu
        // rather than the crawl; forget() empties the list between checks.
        for (const auto& d : device.spriteDraws)
            if (device.targetName(d.texture) == "plate") return true;
        return false;
    }

    // Null until SetUp copies the real prologue set-up into it.
    MapSetup savedPrologueSetUp_ = nullptr;
};

}  // namespace

TEST_F(Title, LogoFadesInStandsFadesOutAndOpensTheMenuOnFrame350) {
    // The handover happens on frame 350 and not later, and each of those frames draws the logo
    // exactly once.
    EXPECT_EQ(framesUntilScene(1001, 400), 350);
    const auto logo = drawsOf("logo");
    ASSERT_EQ(logo.size(), 350u);
    struct Case {
        int frame;  // 1-based: the counter's value on that frame
        float opacity;
    };
    // Opacity rises 0.01 a frame to 1.0 at frame 100, holds through frame 250, then falls 0.01 a
    // frame to 0 at frame 350. For example, frame 300 gives (350 - 300) / 100 = 0.5.
    const Case cases[] = {{1, 0.01f}, {50, 0.5f}, {99, 0.99f}, {100, 1.0f}, {249, 1.0f},
                          {250, 1.0f}, {300, 0.5f}, {349, 0.01f}, {350, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(logo[c.frame - 1].colour, gfx::colourFromFloats(1, 1, 1, c.opacity)) << c.frame;
    }
    // A 200 by 40 source drawn at x scale 2 spans 400 pixels, starting at x 120.
    EXPECT_EQ(logo[0].src.right, 200);
    EXPECT_EQ(logo[0].src.bottom, 40);
    EXPECT_EQ(logo[0].scale.x, 2.0f);
    EXPECT_EQ(logo[0].translation.x, 120.0f);
    EXPECT_EQ(logo[0].translation.y, 180.0f);

    // After handover the counter is back to 0 and the cursor on entry 1, ready for the next return
    // to the title.
    EXPECT_EQ(gTitleCounter, 0);
    EXPECT_EQ(gTitleMenuCursor, 1);
    EXPECT_EQ(gCurrentMap, kTitleMap);
    EXPECT_EQ(gClearColour[0], 24);
    EXPECT_EQ(gClearColour[1], 56);
    EXPECT_EQ(gClearColour[2], 216);
    EXPECT_STREQ(gCurrentSong, kMainTheme);
    // The crawl's start time is the clock reading at handover, 1500 as SetUp set it.
    EXPECT_EQ(gTitleClock, 1500u);
    const KeyframeTrack& track = *resources.cameraTrack;
    EXPECT_EQ(track.keyCount(), 2);
    EXPECT_EQ(track.duration(), 30000u);
    float c0 = 0.0f;
    int finished = 0;
    float channels[6] = {};
    // The track is read at the handover time and again one full duration (30000) later; channel 1
    // moves from 20 down to 1 between the two.
    track.evaluateTrack(1500, &c0, &finished, channels);
    EXPECT_EQ(channels[1], 20.0f);
    EXPECT_EQ(channels[5], 2.0f) << "the high view";
    track.evaluateTrack(1500 + 30000, &c0, &finished, channels);
    EXPECT_EQ(channels[1], 1.0f);
}

TEST_F(Title, ReturningWithTheCounterAt350SkipsTheLogoAndStartsTheCrawlAgain) {
    gTitleCounter = kTitleLogoFrames;  // F12, the reset entry, the staff roll
    gIntroCrawlSkipped = 1;
    gTitleMenuCursor = 3;
    // The counter already sits at the logo's end, so one frame reaches scene 1001.
    EXPECT_EQ(framesUntilScene(1001, 2), 1);
    // Returning resets the cursor to entry 1 and clears the skip flag, which is why the crawl
    // plays again.
    EXPECT_EQ(gTitleMenuCursor, 1);
    EXPECT_EQ(gIntroCrawlSkipped, 0);
    // 600 ms into the crawl its text is being drawn while the menu plate is not.
    transitiontest::gClockMs += 600;
    frame();
    EXPECT_FALSE(menuShown()) << "the crawl runs first";
    EXPECT_FALSE(device.textDraws.empty());
}

TEST_F(Title, EveryLogoFrameClearsWhatAGameLeftBehind) {
    gEventPicture = gPictureLoaded = 1;
    gStillPicture = 3;
    gInBattle = 1;
    gMenuPage = 2;
    gPauseCounter = 9;
    gFieldEvent = 14;
    gEventStep = 6;
    gPlayerVisible = 1;
    gTickerPos = 300;
    gTickerSlot = 2;
    gNewsTickerOn = 1;
    gResetConfirmOpen = gResetConfirmChoice = 1;
    gCampMenuAllowed = 1;
    gMusicLock = gSlowMusicFade = 1;
    gMessageTyped = 40;
    gMessageMode = 2;
    gMessagePausing = 1;
    gMoneyWindow = 1;
    gFloorPanelShown = 1;
    gStoneBannerShown = 1;
    gFieldBrightness = 0.25f;
    gFieldMarkers[4].present = 1;
    gFieldMarkers[4].frame = 77;
    gMoveQueues[12].length = 40;
    gMoveIndex = 20;

    // A single logo frame zeroes every one of these. Brightness is the exception: it goes back to
    // 1.0, and only one marker and one move queue are sampled.
    frame();

    EXPECT_EQ(gEventPicture, 0);
    EXPECT_EQ(gPictureLoaded, 0);
    EXPECT_EQ(gStillPicture, 0);
    EXPECT_EQ(gInBattle, 0);
    EXPECT_EQ(gMenuPage, 0);
    EXPECT_EQ(gPauseCounter, 0);
    EXPECT_EQ(gFieldEvent, 0);
    EXPECT_EQ(gEventStep, 0);
    EXPECT_EQ(gPlayerVisible, 0);
    EXPECT_EQ(gTickerPos, 0);
    EXPECT_EQ(gTickerSlot, 0);
    EXPECT_EQ(gNewsTickerOn, 0);
    EXPECT_EQ(gResetConfirmOpen, 0);
    EXPECT_EQ(gResetConfirmChoice, 0);
    EXPECT_EQ(gCampMenuAllowed, 0);
    EXPECT_EQ(gMusicLock, 0);
    EXPECT_EQ(gSlowMusicFade, 0);
    EXPECT_EQ(gMessageTyped, 0);
    EXPECT_EQ(gMessageMode, 0);
    EXPECT_EQ(gMessagePausing, 0);
    EXPECT_EQ(gMoneyWindow, 0);
    EXPECT_EQ(gFloorPanelShown, 0);
    EXPECT_EQ(gStoneBannerShown, 0);
    EXPECT_EQ(gFieldBrightness, 1.0f);
    EXPECT_EQ(gFieldMarkers[4].present, 0);
    EXPECT_EQ(gFieldMarkers[4].frame, 0);
    EXPECT_EQ(gMoveQueues[12].length, 0);
    EXPECT_EQ(gMoveIndex, 0);
}

TEST(IntroCrawl, LinesFadeInOneAfterAnotherInTheirPagesRows) {
    struct Case {
        std::uint32_t t;
        int line;
        bool shown;
        int top;
        int alpha;
    };
    const Case cases[] = {
        {0, 0, true, 40, 0},          {510, 0, true, 40, 255},     {1020, 0, true, 40, 255},
        {900, 1, true, 100, 0},       {1410, 1, true, 100, 255},   {1155, 1, true, 100, 127},
        {6999, 3, true, 190, 255},    {6999, 5, true, 250, 255},   {6999, 6, false, 0, 0},
        {7000, 0, false, 0, 0},       {7000, 6, true, 40, 0},      {14999, 13, true, 340, 255},
        {15000, 14, true, 70, 0},     {22999, 19, true, 250, 255}, {23000, 20, true, 70, 0},
        {30499, 26, true, 280, 255},  {30500, 26, false, 0, 0},    {100000, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        CrawlLine line{};
        // ASSERT stops the case when visibility is wrong, so a hidden line's fields are never
        // read.
        ASSERT_EQ(introCrawlLine(c.t, c.line, line), c.shown) << c.t << " line " << c.line;
        if (!c.shown) continue;
        EXPECT_EQ(line.top, c.top) << c.t << " line " << c.line;
        EXPECT_EQ(line.alpha, c.alpha) << c.t << " line " << c.line;
        EXPECT_NE(line.text, nullptr);
    }
    // Every one of the 27 lines shows on its page.
    int lines = 0;
    // Each page is sampled at its last millisecond. The total reaches 27 only if every line shows
    // on some page and none shows on two.
    for (std::uint32_t t : {6999u, 14999u, 22999u, 30499u})
        for (int i = 0; i < kIntroCrawlLineCount; ++i) {
            CrawlLine line{};
            if (introCrawlLine(t, i, line)) ++lines;
        }
    EXPECT_EQ(lines, kIntroCrawlLineCount);
}

TEST_F(Title, DecideSkipsTheCrawlEvenOnAClockThatStartedWithTheProgram) {
    gTitleCounter = kTitleLogoFrames;
    frame();
    // 2500 ms after the crawl began, still well inside it.
    transitiontest::gClockMs = 4000;
    frame();
    EXPECT_FALSE(menuShown());
    frame(10);
    // The skip zeroes both the track's duration and gTitleClock. The menu then shows on the next
    // frame without waiting for 30.5 s of this clock.
    EXPECT_EQ(resources.cameraTrack->duration(), 0u) << "the camera jumps to its last key";
    EXPECT_EQ(gTitleClock, 0u);
    EXPECT_EQ(gTitleMenuCursor, 1) << "the decide only skips";
    // now - 0 is still below 30.5 s on this clock, yet the menu shows.
    frame();
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(gScene, 1001);
}

TEST_F(Title, TheCrawlEndsByItselfAfter30AndAHalfSeconds) {
    gTitleCounter = kTitleLogoFrames;
    frame();
    // Offsets are added to 1500 because gTitleClock took that value at handover; 30499 is the
    // crawl's last visible millisecond.
    transitiontest::gClockMs = 1500 + 30499;
    frame();
    EXPECT_FALSE(menuShown());
    transitiontest::gClockMs = 1500 + 30500;
    frame();
    EXPECT_TRUE(menuShown());
}

// The crawl's brush face claims characters it draws nothing for (its "＝"
// among them): the heroine's full name must still come out whole.
TEST_F(Title, EveryCharacterOfTheCrawlIsDrawn) {
    gTitleCounter = kTitleLogoFrames;
    frame();
    ASSERT_EQ(gScene, 1001);
    // The last moment of each page, when all its lines stand.
    for (const std::uint32_t t : {6999u, 14999u, 22999u, 30499u}) {
        transitiontest::gClockMs = 1500 + t;
        // Each sampled frame adds that page's lines to the device's text draws.
        frame();
    }
    std::set<std::string> lines;
    // The set collapses lines repeated across the four frames. 27 distinct strings means each line
    // was drawn at least once.
    for (const testing_gfx::TextDraw& d : device.textDraws) lines.insert(d.text);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kIntroCrawlLineCount));
    EXPECT_EQ(lines.count("シェリル＝コンスタンティウス。"), 1u);
    // An empty result means no character of any shown line came out without ink.
    EXPECT_EQ(drawncheck::undrawnCharacters(drawncheck::shownTexts(device.textDraws)), std::vector<std::string>{});
}

TEST_F(Title, MenuCursorWrapsAndShowsTheHighlightedStrip) {
    reachTitleMenu();
    struct Case {
        int input;
        int cursor;
    };
    // Starting from cursor 1, input 8 steps back one entry and input 2 forward one, both wrapping
    // over 0..3. So 8 takes 1 to 0 and then wraps to 3, while 2 takes 3 back to 0.
    const Case moves[] = {{8, 0}, {8, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 0}};
    for (const Case& m : moves) {
        // Clears the recorded draws so drawsOf sees only this frame's four strips.
        forget();
        frame(m.input);
        EXPECT_EQ(gTitleMenuCursor, m.cursor);
        const auto strips = drawsOf("strips");
        ASSERT_EQ(strips.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // Plain strips sit 56 apart in the sheet; the highlighted one is read 224 further
            // down. With cursor 2, entry 2 reads from 112 + 224 = 336.
            const int top = 56 * i + (i == m.cursor ? 224 : 0);
            EXPECT_EQ(strips[i].src.top, top) << "entry " << i;
            EXPECT_EQ(strips[i].translation.x, 360.0f);
            EXPECT_EQ(strips[i].translation.y, 250.0f + 56 * i);
            EXPECT_EQ(strips[i].colour, 0xE5FFFFFFu);
        }
    }
}

TEST_F(Title, GameStartEntersMap22ThroughThirtyOneBlackFrames) {
    reachTitleMenu();
    frame(8);  // Game Start
    frame(10);
    EXPECT_EQ(gScene, 1);
    EXPECT_EQ(gCurrentMap, kNewGameMap);
    EXPECT_EQ(gParty[0], 4);
    EXPECT_EQ(gPendingMapChange.pending, 0);
    EXPECT_EQ(gTransitionFrame, 0);
    EXPECT_EQ(gRedrawRequest[0], 2);
    EXPECT_EQ(gPlayerFacing, 1);
    // 26 + 53 * 0.7071 + 0.5 gives about 63.977 for x; the z line adds half of 0.7071 to 53 *
    // 0.7071, about 37.830.
    EXPECT_FLOAT_EQ(gPlayerPos[0], 26.0f + 53 * 0.707106781f + 0.5f);
    EXPECT_FLOAT_EQ(gPlayerPos[2], 53 * 0.707106781f + 0.3535533905f);
    EXPECT_EQ(gCameraTarget[0], gPlayerPos[0]);
    bool layer1Cleared = false;
    // The target call and the clear must be adjacent in the call log, so the clear is known to hit
    // layer1 itself.
    for (std::size_t i = 0; i + 1 < device.calls.size(); ++i)
        if (device.calls[i] == "target layer1" && device.calls[i + 1].rfind("clear layer1 7 0 ", 0) == 0)
            layer1Cleared = true;
    EXPECT_TRUE(layer1Cleared) << "the fade-in's snapshot is black";

    forget();
    // After forget(), the fade-in runs exactly 31 frames of scene 1 before the field takes over.
    EXPECT_EQ(framesUntilScene(0, 100), 31);
}

TEST_F(Title, PrologueSetsItsFlagBeforeTheArrivalSetUp) {
    // Installed before the menu is reached so the set-up triggered by the prologue entry goes
    // through the watcher.
    gMapSetups[kPrologueMap] = watchPrologueSetUp;
    gPrologueSetUps = 0;
    gPrologueFlagAtSetUp = 0;
    reachTitleMenu();
    frame(2);  // Prologue
    EXPECT_EQ(gTitleMenuCursor, 2);
    frame(10);
    EXPECT_EQ(gPrologueSetUps, 1);
    // The flag was already 1 when set-up ran, not just set afterwards.
    EXPECT_EQ(gPrologueFlagAtSetUp, 1);
    EXPECT_EQ(gStoryFlags[kPrologueFlag], 1);
    EXPECT_EQ(gCurrentMap, kPrologueMap);
    EXPECT_EQ(gPendingMapChange.map, kPrologueMap);
    EXPECT_EQ(gPendingMapChange.pending, 0);
    EXPECT_EQ(gFieldEvent, 0);
    EXPECT_EQ(gScene, 1);
    EXPECT_EQ(framesUntilScene(0, 100), 31);
}

TEST_F(Title, ContinueOpensTheLoadScreenAndEndQuits) {
    reachTitleMenu();
    frame(10);  // the cursor starts on Continue
    EXPECT_EQ(gScene, 1002);
    EXPECT_EQ(gRedrawRequest[0], 1);
    // The snapshot of the town behind the slots.
    bool snapshot = false;
    // Any call that targets layer1 counts as the snapshot being drawn.
    for (const auto& call : device.calls) snapshot = snapshot || call == "target layer1";
    EXPECT_TRUE(snapshot);

    frame(5);  // cancel
    EXPECT_EQ(gScene, 1001);
    // Only the next frame's draws decide whether the menu came back directly.
    forget();
    frame();
    EXPECT_TRUE(menuShown()) << "cancel returns to the menu without the crawl";

    // Two steps of input 2 move the cursor from 1 to 3, the End entry. Only the decide afterwards
    // requests the quit.
    frame(2);
    frame(2);  // End
    EXPECT_EQ(gQuitRequests, 0);
    frame(10);
    EXPECT_EQ(gQuitRequests, 1);
}

TEST_F(Title, LoadScreenRefusesMissingAndDamagedSavesAndStaysPut) {
    // Slot 1 is written from a distinct state. One byte of its item stock is then bumped so the
    // file no longer matches its check sum.
    fillDistinctPlayState(1);
    ASSERT_EQ(writeSaveFile(1), 0);
    std::vector<std::uint8_t> bytes = readBytes("Save_1.dat");
    bytes[saveoffset::kItemStock] += 1;
    writeBytes("Save_1.dat", bytes);
    // Play state is reset so that any load would show up as a change against the snapshot taken
    // below.
    resetPlayStateForSaveTests();

    reachTitleMenu();
    frame(10);
    ASSERT_EQ(gScene, 1002);
    // Snapshot taken before the attempts; each refused load must leave every byte of it unchanged.
    const std::vector<std::uint8_t> before = currentStateBytes();
    frame(10);  // slot 0: no file
    EXPECT_EQ(gScene, 1002);
    // On the load screen input 6 moves the slot cursor from 0 to 1, input 4 moves it back, and
    // input 2 goes from 0 to 2.
    frame(6);
    EXPECT_EQ(gSaveSlotCursor, 1);
    frame(10);  // slot 1: the check sum fails
    EXPECT_EQ(gScene, 1002);
    EXPECT_EQ(currentStateBytes(), before);
    EXPECT_EQ(gCurrentMap, kTitleMap);
}

TEST_F(Title, LoadScreenRefusesAZeroFilledSaveAndStillLoadsTheSlotBeside) {
    fillDistinctPlayState(4);
    gCurrentMap = 40;
    ASSERT_EQ(writeSaveFile(0), 0);
    // A full-size file of zeros is written over slot 1, next to the valid slot 0 save made at map
    // 40.
    writeBytes("Save_1.dat", std::vector<std::uint8_t>(kSaveFileSize, 0));
    resetPlayStateForSaveTests();

    reachTitleMenu();
    frame(10);
    ASSERT_EQ(gScene, 1002);
    frame(6);
    ASSERT_EQ(gSaveSlotCursor, 1);
    const std::vector<std::uint8_t> before = currentStateBytes();
    frame(10);  // the zeros: nobody in the party
    EXPECT_EQ(gScene, 1002);
    EXPECT_EQ(currentStateBytes(), before);
    EXPECT_EQ(gCurrentMap, kTitleMap);
    frame(4);
    // Back on slot 0, whose valid save must still load after the refusal beside it.
    ASSERT_EQ(gSaveSlotCursor, 0);
    frame(10);
    EXPECT_EQ(gScene, 1);
    EXPECT_EQ(gCurrentMap, 40);
    EXPECT_EQ(gParty[0], 4);
}

TEST_F(Title, LoadScreenPutsTheSaveIntoPlayAndFadesIn) {
    fillDistinctPlayState(2);
    gCurrentMap = 40;
    ASSERT_EQ(writeSaveFile(2), 0);
    const std::vector<std::uint8_t> saved = readBytes("Save_2.dat");
    resetPlayStateForSaveTests();

    reachTitleMenu();
    frame(10);
    frame(2);
    EXPECT_EQ(gSaveSlotCursor, 2);
    // Set beforehand so the test can see that loading clears it.
    gPauseCounter = 5;
    frame(10);
    EXPECT_EQ(gScene, 1);
    EXPECT_EQ(gTransitionFrame, 0);
    EXPECT_EQ(gCurrentMap, 40);
    EXPECT_EQ(gParty[1], 1);
    EXPECT_EQ(gPauseCounter, 0);
    EXPECT_EQ(gCameraSnap, 2);
    EXPECT_EQ(gPendingMapChange.pending, 0);
    EXPECT_STREQ(gRequestedSong, "港町の歌 2") << "the music player starts the saved song";
    EXPECT_STREQ(gCurrentSong, "");
    EXPECT_EQ(gRedrawRequest[0], 2);
    EXPECT_EQ(gRedrawRequest[1], 2);
    EXPECT_EQ(framesUntilScene(0, 100), 31);
    EXPECT_EQ(gPlayerVSpeed, 0.0f) << "the fade-in lands the player";
    // What is in play is what was saved (the song now requested, not
    // current; the vertical speed landed by the fade-in).
    gPlayerVSpeed = -0.125f;
    std::memcpy(gCurrentSong, gRequestedSong, sizeof gCurrentSong);
    std::snprintf(gSavePlaceName, kSaveTextSize, "宿屋の二階 2");
    const std::vector<std::uint8_t> now = currentStateBytes();
    ASSERT_EQ(now.size(), saved.size());
    // ASSERT stops at the first differing byte and reports its offset.
    for (std::size_t i = 0; i < now.size(); ++i) ASSERT_EQ(now[i], saved[i]) << "first difference at " << i;
}
