/*
 * Tests the news ticker band: which headline set the story flags select, that each line is
 * rendered into the band's target on its first frame, how a line slides across, the gap after the
 * closing line, low-spec mode, and the restart from an out-of-range slot. The ticker's slot and
 * position and the story flags are globals, so the fixture resets the config, the ticker and the
 * flags before each test and clears the flags again afterwards. frame() runs one drawNewsTicker
 * call and checks the single band draw. rendered() reports the text that went into the band this
 * frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Config.h"
#include "field/EventState.h"
#include "field/NewsTicker.h"
#include "tests/drawnCharacters.h"
#include "tests/shopFixture.h"

namespace {

class NewsTicker : public ::testing::Test {
protected:
    void SetUp() override {
        resetConfig();
        resetNewsTicker();
        // With every flag at zero, the case table below shows headline set 1 is chosen, so each
        // test starts on that set unless it sets flags itself.
        std::memset(gStoryFlags, 0, sizeof gStoryFlags);
    }
    // Clearing again after the test keeps flags set here from reaching the next test.
    void TearDown() override { std::memset(gStoryFlags, 0, sizeof gStoryFlags); }

    // One frame; the band's x when it was drawn this frame.
    bool frame(float* x = nullptr) {
        // Forgetting the previous frame's draws means drawsOf and textDraws below hold only what
        // this call drew.
        drawn_.forget();
        drawNewsTicker(drawn_.resources, &drawn_.device);
        const auto bands = drawn_.drawsOf(drawn_.resources.newsTarget.get());
        // No draw to the band target means the band is hidden this frame, as on a rendering frame
        // or during a gap. In that case x is left untouched.
        if (bands.empty()) return false;
        // Every frame that shows the band must draw it exactly once, at y 420, in opaque white.
        EXPECT_EQ(bands.size(), 1u);
        EXPECT_FLOAT_EQ(bands[0].translation.y, 420.0f);
        EXPECT_EQ(bands[0].colour, 0xFFFFFFFFu);
        if (x) *x = bands[0].translation.x;
        return true;
    }
    // The text rendered into the band this frame, "" when none.
    std::string rendered() const {
        // The first text draw aimed at the band's target is taken as the line for this frame.
        for (const auto& t : drawn_.device.textDraws) {
            if (t.renderTarget == drawn_.resources.newsTarget.get()) return t.text;
        }
        return "";
    }

    shoptest::Drawn drawn_;
};

TEST_F(NewsTicker, StoryFlagsChooseTheHeadlineSet) {
    struct Case {
        int flag9, flag100, flag66, flag77, flag73;
        int set;
        const char* fourth;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, "為替と融資についてはＭＺＢへ！　場所は中央街北西部。"},
        {1, 0, 1, 1, 1, 2, "電子街にてギャラクシーズカード大会シーズンⅠ開催。"},
        {1, 2, 0, 0, 1, 3, "シーフマスター三世、破刀疾風迅を持ち逃亡中。"},
        {1, 2, 1, 0, 0, 4, "スキンの敗戦処理でコイン大暴落。"},
        {1, 1, 0, 1, 0, 4, "スキンエンパイア皇帝、議事堂より逃走。"},
        {1, 2, 0, 1, 1, 5, "クロスケーション幹部、セントラルトルムへ進入。"},
        {1, 1, 1, 1, 1, 5, "クロスケーション幹部、海上基地フィンダクションで軍備増強。"},
    };
    for (const Case& c : cases) {
        gStoryFlags[9] = c.flag9;
        gStoryFlags[100] = c.flag100;
        gStoryFlags[66] = c.flag66;
        gStoryFlags[77] = c.flag77;
        gStoryFlags[73] = c.flag73;
        EXPECT_EQ(newsHeadlineSet(), c.set) << c.set;
        EXPECT_STREQ(newsTickerLine(4), c.fourth) << c.set;
    }
    // The fixed opening, sponsor and closing lines are checked only with the flags left by the
    // last row. Slots 7 and -1 lie outside the lines and give "".
    EXPECT_STREQ(newsTickerLine(0), "【マルクセングニュース速報】");
    EXPECT_STREQ(newsTickerLine(5), "提供：マルクセングセントラルバンク");
    EXPECT_STREQ(newsTickerLine(6), "【マルクセングニュース速報　終】");
    EXPECT_STREQ(newsTickerLine(7), "");
    EXPECT_STREQ(newsTickerLine(-1), "");
}

TEST_F(NewsTicker, EveryCharacterOfEveryHeadlineIsDrawn) {
    // The flags of the five headline sets, as the case table above gives them.
    const int setFlags[5][5] = {{0, 0, 0, 0, 0}, {1, 0, 1, 1, 1}, {1, 2, 0, 0, 1}, {1, 1, 0, 1, 0}, {1, 2, 0, 1, 1}};
    std::vector<testing_gfx::TextDraw> shown;
    for (const auto& flags : setFlags) {
        gStoryFlags[9] = flags[0];
        gStoryFlags[100] = flags[1];
        gStoryFlags[66] = flags[2];
        gStoryFlags[77] = flags[3];
        gStoryFlags[73] = flags[4];
        for (int slot = 0; slot < kTickerSlotCount; ++slot) {
            // Resetting before each slot puts the position back to 0, so the next frame is the one
            // that renders the line.
            resetNewsTicker();
            gTickerSlot = slot;
            frame();  // a line's first frame renders it into the band
            ASSERT_EQ(rendered(), newsTickerLine(slot)) << slot;
            // Every text draw of the frame is kept, not only the one in the band, so the character
            // check covers all of them.
            shown.insert(shown.end(), drawn_.device.textDraws.begin(), drawn_.device.textDraws.end());
        }
    }
    // Five sets times kTickerSlotCount slots should give at least 20 text draws.
    ASSERT_GE(shown.size(), 20u);
    EXPECT_EQ(drawncheck::undrawnCharacters(drawncheck::shownTexts(shown)), std::vector<std::string>{});
}

TEST_F(NewsTicker, ALineSlidesInRestsSlidesOutAndTakes358Frames) {
    // A line's first frame renders it and moves the position to 5 without showing the band.
    ASSERT_FALSE(frame());  // the rendering frame shows nothing
    EXPECT_EQ(rendered(), "【マルクセングニュース速報】");
    EXPECT_EQ(gTickerPos, 5);
    bool grey = false;
    // The band's clear must carry the grey colour 0x80404040, which appears in the call record as
    // decimal text.
    for (const std::string& call : drawn_.device.calls) grey = grey || (call.rfind("clear news", 0) == 0 && call.find(std::to_string(0x80404040u)) != std::string::npos);
    EXPECT_TRUE(grey);

    int frames = 1, shown = 0, resting = 0;
    float x = 0.0f, first = -1.0f, last = 0.0f;
    // frames already counts the rendering frame as 1. The loop stops when the slot moves on, or at
    // the 1000-frame cap.
    while (gTickerSlot == 0 && frames < 1000) {
        ++frames;
        if (frame(&x)) {
            if (first < 0.0f) first = x;
            // x of exactly 0 marks a resting frame.
            if (x == 0.0f) ++resting;
            last = x;
            ++shown;
        }
    }
    EXPECT_EQ(gTickerPos, 0);
    EXPECT_EQ(frames, 358);  // the next line renders 358 frames after this one
    // The band enters at 635 and leaves at -730.
    EXPECT_FLOAT_EQ(first, 635.0f);
    EXPECT_FLOAT_EQ(last, -730.0f);
    EXPECT_EQ(shown, 336);   // 128 in, 62 at rest (plus the one at 640), 146 out
    EXPECT_EQ(resting, 63);
    frame();
    EXPECT_STREQ(rendered().c_str(), newsTickerLine(1));
}

TEST_F(NewsTicker, AfterTheClosingLineTheBandStaysEmptyUntil2500) {
    // Slot 6 is the closing line.
    gTickerSlot = 6;
    int frames = 0, shown = 0;
    do {
        shown += frame() ? 1 : 0;
        ++frames;
    } while (!(gTickerSlot == 0 && gTickerPos == 0) && frames < 2000);
    EXPECT_EQ(frames, 1 + 499 + 1);
    // The closing line is shown for 336 frames, the same as the line traced in the test above. For
    // every other frame the band stays empty.
    EXPECT_EQ(shown, 336);
    frame();
    EXPECT_EQ(rendered(), "【マルクセングニュース速報】");
}

TEST_F(NewsTicker, LowSpecModeNeitherDrawsNorAdvances) {
    // Config entry 1 set to 1 is the mode under test.
    gConfig[1] = 1;
    // A nonzero position makes it visible whether any frame moves it.
    gTickerPos = 700;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(frame());
    EXPECT_EQ(gTickerPos, 700);
    // Not even a clear reaches the device.
    EXPECT_TRUE(drawn_.device.calls.empty());
}

TEST_F(NewsTicker, HeadlinesFollowFlagsChangedWhileRunning) {
    gTickerSlot = 1;
    frame();
    // All flags are zero, so this is slot 1 of set 1.
    EXPECT_EQ(rendered(), "シーフマスター三世がスラム街を逃亡中。");
    gStoryFlags[9] = 1;
    while (gTickerSlot == 1) frame();
    frame();
    EXPECT_EQ(rendered(), "ＭＺＢ社長、スキンの行為はマルクセングへの宣戦布告だと発言。");
}

TEST_F(NewsTicker, ASlotOutsideTheLinesStartsOverAtTheOpening) {
    // 42 is outside the lines, and the position is left mid-way.
    gTickerSlot = 42;
    gTickerPos = 1785;
    frame();
    // One frame puts both slot and position back to 0.
    EXPECT_EQ(gTickerSlot, 0);
    EXPECT_EQ(gTickerPos, 0);
}

}  // namespace
