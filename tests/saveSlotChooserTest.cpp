// The slot chooser: cursor moves, the panels, the summaries refreshed from
// the headers when layer 2 is redrawn, "No Data" for a missing or short file.
#include <algorithm>

#include "engine/GraphicsResources.h"
#include "engine/Input.h"
#include "engine/TextLayers.h"
#include "menus/SlotChooser.h"
#include "saveFixture.h"
#include "story/MapTable.h"
#include "tests/drawnCharacters.h"
#include "tests/drawingRecordingDevice.h"

namespace {

using testing_gfx::RecordedTexture;
using testing_gfx::RecordingDevice;

// Fixture that gives the chooser a recording device and named textures, so each draw can be picked
// out later by the name of the texture or target it used.
class SlotChooser : public SaveFolderTest {
protected:
    // Slots 0, 2 and 3 keep no file unless a test writes one. Text layers and gInputCode are
    // cleared so no key or text is left over from an earlier test.
    void SetUp() override {
        SaveFolderTest::SetUp();
        resources.sprite = device.createSprite(nullptr);
        auto texture = [](const std::string& name, int w, int h, bool target = false) {
            return std::make_unique<RecordedTexture>(name, w, h, target, false, gfx::TextureFormat::A8R8G8B8);
        };
        resources.saveSlotPanel = texture("panel", 512, 256);
        resources.iconStrip = texture("icons", 512, 32);
        resources.layer1Target = texture("layer1", 640, 480, true);
        resources.layer2Target = texture("layer2", 640, 480, true);
        resetTextLayers();
        gInputCode = 0;
    }
    void TearDown() override {
        resetTextLayers();
        gInputCode = 0;
        SaveFolderTest::TearDown();
    }

    // Keeps the recording order of the draws, so panels[slot] below is the panel drawn for that
    // slot.
    std::vector<testing_gfx::SpriteDraw> drawsOf(const char* name) const {
        std::vector<testing_gfx::SpriteDraw> out;
        for (const auto& d : device.spriteDraws)
            if (device.targetName(d.texture) == name) out.push_back(d);
        return out;
    }
    // Returns the first text draw that matches exactly, or nullptr. The pointer goes stale if
    // device.textDraws grows afterwards.
    const testing_gfx::TextDraw* textDrawn(const std::string& s) const {
        for (const auto& t : device.textDraws)
            if (t.text == s) return &t;
        return nullptr;
    }

    GraphicsResources resources;
    RecordingDevice device;
};

}  // namespace

TEST(SlotChooserCursor, MovesByTheKeypadAndWrapsOverTheFourSlots) {
    struct Case {
        int from;
        int input;
        int to;
    };
    // The slots sit two by two. Keys 4 and 6 step the cursor by one, wrapping over four (0 by 4
    // gives 3, 3 by 6 gives 0). Keys 8 and 2 step it by two (1 by 2 gives 3). Key 10 and key 0
    // leave the cursor where it is.
    const Case cases[] = {
        {0, 4, 3}, {0, 8, 2}, {3, 2, 1}, {3, 6, 0}, {1, 2, 3}, {2, 8, 0}, {1, 6, 2}, {2, 4, 1}, {1, 10, 1}, {2, 0, 2},
    };
    for (const Case& c : cases) {
        gSaveSlotCursor = c.from;
        gRedrawRequest[0] = 0;
        EXPECT_EQ(moveSaveSlotCursor(c.input), c.to) << c.from << " by " << c.input;
        EXPECT_EQ(gRedrawRequest[0], c.input == 10 || c.input == 0 ? 0 : 1) << "a move redraws the panels' texts";
    }
    // A plain TEST has no TearDown, so the globals it changed are put back here.
    gSaveSlotCursor = 0;
    resetTextLayers();
}

TEST(SlotChooserTime, HoursUnpaddedMinutesAndSecondsTwoDigits) {
    struct Case {
        int seconds;
        const char* shown;
    };
    // Negative seconds show as zero. For 2147483647 seconds: 596523 hours make 2147482800 seconds,
    // and the remaining 847 are 14 minutes and 7 seconds.
    const Case cases[] = {{3725, "1:02:05"}, {0, "0:00:00"}, {59, "0:00:59"}, {600, "0:10:00"},
                          {360000, "100:00:00"}, {-5, "0:00:00"}, {2147483647, "596523:14:07"}};
    for (const Case& c : cases) {
        char out[32];
        formatPlayTime(c.seconds, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.seconds;
    }
}

TEST_F(SlotChooser, ShowsEachSlotsHeaderAndNoDataForMissingOrShortFiles) {
    fillDistinctPlayState(0);
    gPlaySeconds = 3725;
    // The session start equals the test clock's now, so the saved time stays the 3725 seconds
    // shown as 1:02:05.
    gSessionStart = static_cast<int>(kSaveTestNow);
    ASSERT_EQ(writeSaveFile(1), 0);
    // This header is one byte short of the 120 bytes, so slot 2 reads as "No Data".
    std::vector<std::uint8_t> shortHeader(119, 0);
    writeBytes("Save_2.dat", shortHeader);
    // The cursor sits on the only slot written, so the highlight colour lands on its texts.
    gSaveSlotCursor = 1;
    gRedrawRequest[0] = 1;

    // The chooser returns the cursor's slot; here there is no input, so it stays at 1.
    EXPECT_EQ(runSaveSlotChooser(resources, &device), 1);

    // A status of 0 means the header was read, and 1 means "No Data".
    EXPECT_EQ(gSaveSlots[0].status, 1);
    EXPECT_EQ(gSaveSlots[1].status, 0);
    EXPECT_EQ(gSaveSlots[2].status, 1) << "a header shorter than 120 bytes";
    EXPECT_EQ(gSaveSlots[3].status, 1);
    const auto* level = textDrawn("レベル　40");
    ASSERT_NE(level, nullptr);
    // Texts sit 25 to the right of the panel at 325, 120. Each line is 25 lower than the one
    // before: 12, 37, 62.
    EXPECT_EQ(level->rect.left, 325 + 25);
    EXPECT_EQ(level->rect.top, 120 + 12);
    EXPECT_EQ(level->colour, gfx::colourFromFloats(0.5f, 0.8f, 1.0f, 0.9f)) << "the slot under the cursor";
    EXPECT_EQ(device.targetName(level->renderTarget), "layer2");
    EXPECT_EQ(level->font.height, 17);
    const auto* time = textDrawn("プレイタイム　1:02:05");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->rect.top, 120 + 37);
    const auto* place = textDrawn("宿屋の二階 0");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->rect.top, 120 + 62);
    int noData = 0;
    for (const auto& t : device.textDraws) {
        if (t.text != "No Data") continue;
        ++noData;
        EXPECT_EQ(t.font.height, 30);
        EXPECT_EQ(t.colour, gfx::colourFromFloats(0.0f, 0.3f, 0.5f, 0.9f)) << "a slot away from the cursor";
    }
    EXPECT_EQ(noData, 3);

    // Panels: the one under the cursor bright, the others at half.
    const auto panels = drawsOf("panel");
    ASSERT_EQ(panels.size(), 4u);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(panels[slot].translation.x, kSlotPanelPositions[slot][0]);
        EXPECT_EQ(panels[slot].translation.y, kSlotPanelPositions[slot][1]);
        // Both colours keep alpha 0xE5. The slot away from the cursor has its colour channels
        // halved, from 0xFF to 0x80.
        EXPECT_EQ(panels[slot].colour, slot == 1 ? 0xE5FFFFFFu : 0xE5808080u) << slot;
        EXPECT_EQ(panels[slot].src.right, 300);
        EXPECT_EQ(panels[slot].src.bottom, 150);
    }
    // Stones: flag 1 shows column k + 1, flag 2 column 11, flag 0 nothing.
    // fillDistinctPlayState(0) gives flags 0 1 2 0 1 2 0 1.
    const auto icons = drawsOf("icons");
    // Flags 1, 2, 0, 1, 2, 0, 1 at k = 1 to 7 give five stones. k=1 gives column 2, placed one
    // 32-pixel step right of the first. k=2 gives column 11. k=7 gives column 8.
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons[0].src.left, 2 * 32);
    EXPECT_EQ(icons[0].translation.x, 325 + 22 + 32);
    EXPECT_EQ(icons[0].translation.y, 120 + 102);
    EXPECT_EQ(icons[1].src.left, 11 * 32);
    EXPECT_EQ(icons[4].src.left, 8 * 32);
    // Running the chooser consumed the redraw request.
    EXPECT_EQ(gRedrawRequest[0], 0);
}

TEST_F(SlotChooser, ReadsTheHeadersOnlyWhenLayerTwoIsRedrawn) {
    fillDistinctPlayState(0);
    gRedrawRequest[0] = 0;
    ASSERT_EQ(writeSaveFile(0), 0);
    // Status is set to the stale "No Data" on purpose, to show the file just written is not read
    // without a redraw.
    gSaveSlots[0].status = 1;
    runSaveSlotChooser(resources, &device);
    EXPECT_EQ(gSaveSlots[0].status, 1) << "a file written meanwhile shows after the next redraw";
    EXPECT_TRUE(device.textDraws.empty());

    // Key 6 moves the cursor from 0 to 1. The move requests a redraw, and the next run re-reads
    // every header.
    gInputCode = 6;
    EXPECT_EQ(runSaveSlotChooser(resources, &device), 1);
    EXPECT_EQ(gRedrawRequest[0], 1) << "the move asks for the redraw";
    gInputCode = 0;
    runSaveSlotChooser(resources, &device);
    EXPECT_EQ(gSaveSlots[0].status, 0);
    EXPECT_NE(textDrawn("レベル　40"), nullptr);
}

TEST_F(SlotChooser, AMissingFileClearsTheStonesItShowed) {
    fillDistinctPlayState(0);
    ASSERT_EQ(writeSaveFile(3), 0);
    gRedrawRequest[0] = 1;
    runSaveSlotChooser(resources, &device);
    EXPECT_FALSE(drawsOf("icons").empty());
    // Slot 3's file is deleted so the next redraw must drop the stones it drew before.
    std::remove("Save_3.dat");
    device.spriteDraws.clear();
    gRedrawRequest[0] = 1;
    runSaveSlotChooser(resources, &device);
    EXPECT_TRUE(drawsOf("icons").empty());
}

// The panels' rounded face draws every text they can show: the headers'
// words and figures, "No Data", and each place a save can be made at (every
// map's name, from the camp menu, and the chapter ends' labels).
TEST_F(SlotChooser, EveryCharacterOfThePanelsIsDrawn) {
    std::vector<std::string> places;
    for (const MapTableRow& row : kMapTable) places.emplace_back(row.placeName);
    const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８"};
    // Adds the nine chapter-end labels, with full-width digits 0 to 8, to the map names.
    for (const char* d : digits) places.push_back(std::string("エピソード") + d + "　完");
    fillDistinctPlayState(0);
    gPartyMembers[1].level = 99;
    // Level 99 and 359999 seconds, shown as 99:59:59, make the figures draw their widest.
    gPlaySeconds = 359999;
    for (const std::string& place : places) {
        std::snprintf(gSavePlaceName, kSaveTextSize, "%s", place.c_str());
        // Each place overwrites slot 1 and is drawn on a fresh redraw. Slots 0, 2 and 3 keep
        // giving "No Data".
        ASSERT_EQ(writeSaveFile(1), 0);
        gRedrawRequest[0] = 1;
        runSaveSlotChooser(resources, &device);
        ASSERT_NE(textDrawn(place), nullptr) << place;
    }
    EXPECT_NE(textDrawn("No Data"), nullptr);
    // Every character of every text shown must exist on the rounded face. The expected result is
    // an empty list.
    EXPECT_EQ(drawncheck::undrawnCharacters(drawncheck::shownTexts(device.textDraws)), std::vector<std::string>{});
}
