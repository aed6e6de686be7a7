// Scene 1001: the intro crawl over the title town, then the title menu.
#include <algorithm>
#include <cstring>

#include "engine/Camera.h"
#include "engine/GraphicsResources.h"
#include "engine/Input.h"
#include "engine/KeyframeTrack.h"
#include "engine/Scene.h"
#include "engine/Screens.h"
#include "engine/Sound.h"
#include "engine/TextFont.h"
#include "engine/TextLayers.h"
#include "events/EventEngine.h"
#include "events/EventPrimitives.h"
#include "field/EventState.h"
#include "field/FieldMap.h"
#include "field/FieldScreen.h"
#include "field/FieldState.h"
#include "field/Transitions.h"
#include "gamedata/NewGame.h"
#include "menus/Title.h"
#include "platform/App.h"

namespace {

void quitTheGame() { app::postQuit(0); }

constexpr int kMenuEntryCount = 4;
// The strip texture holds four plain strips of 56 rows, with the highlighted four below them.
constexpr int kStripWidth = 277;
constexpr int kStripHeight = 56;
// Four strips of 56 come to 224, so entry i is read from row 56·i, or from row 56·i + 224 when
// highlighted.
constexpr int kHighlightOffset = 224;
// An alpha byte of E5 (229 of 255) over white: the plate and strips are drawn slightly translucent
// and untinted.
constexpr gfx::Colour kPlateColour = 0xE5FFFFFFu;
const char* const kCrawlFontFace = "HGS行書体";
constexpr int kCrawlFontHeight = 27;

// One screen of the crawl: start is the millisecond into the crawl at which it replaces the page
// before, and firstRow is the pixel row of its first line.
struct CrawlPage {
    std::uint32_t start;
    int firstRow;
    int groups[4];  // lines in each group; 0 ends the list
};

// The pages begin 0, 7, 15 and 23 seconds in. Their groups add up to 6, 8, 6 and 7 lines, taken in
// order from kCrawlText, so the sums must follow that table.
const CrawlPage kCrawlPages[4] = {
    {0, 40, {1, 2, 3, 0}},
    {7000, 40, {1, 2, 3, 2}},
    {15000, 70, {3, 3, 0, 0}},
    {23000, 70, {2, 5, 0, 0}},
};

// The blank lines only separate the pages for reading; the 27 lines are numbered straight through,
// from 0 to 26.
const char* const kCrawlText[kIntroCrawlLineCount] = {
    "魔法の力を宿す石がある。",
    "人はそれを、魔硝石と呼ぶ。",
    "世界に、ただ九つ。",
    "七十年前、魔法と魔硝石は",
    "法によって秘密とされ、",
    "いつしか人々の記憶から消えていった。",

    "そして今――。",
    "西のスキンエンパイアでは、",
    "クロスケーションが実権を握り、",
    "東のマルクセングでは、",
    "巨大企業ＭＺＢが、",
    "金と軍の力で国を動かしている。",
    "二つの国のあいだには、",
    "戦の気配が漂いはじめていた。",

    "ある日、スキンの議事堂で",
    "国の宝とされた伝説の石が",
    "何者かの手で破壊された。",
    "罪を着せられたのは、一人の少女。",
    "コールルピックから来た、",
    "シェリル＝コンスタンティウス。",

    "彼女の手には、祖母から贈られた",
    "一つの魔硝石があった。",
    "少女はまだ知らない。",
    "自分が何者なのかを。",
    "その石が、世界をどこへ導くのかを。",
    "――九つの魔硝石をめぐる物語が、",
    "いま始まる。",
};

// The camera keyed on the player where a new game or the prologue begins.
void keyCameraOnPlayer(GraphicsResources& resources) {
    // Without a camera track nothing is keyed, and the camera keeps the track it had.
    if (!resources.cameraTrack) return;
    KeyframeTrack& track = *resources.cameraTrack;
    // Two identical keys at times 0 and 1 pin the camera to the player's position as it stands
    // now, so the player must be placed before this runs.
    track.setKeyCount(2);
    track.setKey(0, 0.0f, 0.0f, gPlayerPos[0], gPlayerPos[1], gPlayerPos[2], 10.0f, 0.0f, 1.0f);
    track.setKey(1, 1.0f, 0.0f, gPlayerPos[0], gPlayerPos[1], gPlayerPos[2], 10.0f, 0.0f, 1.0f);
    track.setTrackDuration(0);
    track.setTrackLooping(0);
    track.setTrackStart(gMillisecondClock());
}

void clearLayer(gfx::Device* device, gfx::Texture* layer, GraphicsResources& resources) {
    // With no device or no layer, the clear is skipped and the render target is left as it was.
    if (device == nullptr || layer == nullptr) return;
    device->setRenderTarget(layer);
    // Cleared to transparent black, with depth 1 and stencil 0, and the target is then set back to
    // the back buffer, so callers need not restore it.
    device->clear(gfx::kClearTarget | gfx::kClearDepth | gfx::kClearStencil, 0x00000000u, 1.0f, 0);
    device->setRenderTarget(resources.backBuffer);
}

// Enters a map from the title: the map loaded, the running event cleared,
// its arrival set-up run, the player on the cell, the camera on the player,
// and the fade-in (from black: the snapshot layer was cleared) from its
// first frame.
void enterFromTitle(GraphicsResources& resources, int map, int row, int col, int facing) {
    loadMap(map);
    // The running event and its step are zeroed, so the map starts with no event in progress.
    gFieldEvent = 0;
    gEventStep = 0;
    setUpCurrentMap(1);
    placePlayerOnArrival(row, col);
    gPlayerFacing = static_cast<std::uint8_t>(facing);
    keyCameraOnPlayer(resources);
    // Any pending map change is dropped, since loadMap above has already entered the map.
    gPendingMapChange.pending = 0;
    gRedrawRequest[0] = 2;
    gRedrawRequest[1] = 2;
    gTransitionFrame = 0;
    gScene = 1;
}

void drawCrawl(gfx::Device* device, std::uint32_t elapsed) {
    if (device == nullptr) return;
    // The font is begun and ended on every frame; endTextFont runs even when no font object was
    // made.
    beginTextFont(device, kCrawlFontHeight, kCrawlFontFace);
    if (gTextFont) {
        gTextFont->begin();
        for (int i = 0; i < kIntroCrawlLineCount; ++i) {
            CrawlLine line{};
            // Lines not on the current page, or not yet faded in, are skipped.
            if (!introCrawlLine(elapsed, i, line) || line.alpha == 0) continue;
            gfx::Rect rect{40, line.top, gfx::kBackBufferWidth, gfx::kBackBufferHeight};
            // The line's alpha becomes the top byte over white: alpha 128 gives 0x80FFFFFF.
            const gfx::Colour colour = (static_cast<gfx::Colour>(line.alpha) << 24) | 0x00FFFFFFu;
            gTextFont->drawText(line.text, -1, &rect, gfx::kDtLeft | gfx::kDtNoClip, colour);
        }
        gTextFont->end();
    }
    endTextFont();
}

void drawTitleMenu(GraphicsResources& resources) {
    // Without a sprite batch, nothing of the menu is drawn.
    if (!resources.sprite) return;
    resources.sprite->begin();
    if (resources.titleNamePlate) {
        const gfx::Rect plate{0, 0, gfx::kBackBufferWidth, gfx::kBackBufferHeight};
        const gfx::Vec2 origin{0.0f, 0.0f};
        resources.sprite->draw(resources.titleNamePlate.get(), &plate, nullptr, nullptr, 0.0f, &origin, kPlateColour);
    }
    if (resources.menuStrips) {
        for (int i = 0; i < kMenuEntryCount; ++i) {
            // With the cursor on 2, entry 2 is read from rows 336–392 (112 + 224), and the others
            // from their plain rows 0–56, 56–112 and 168–224.
            const int top = kStripHeight * i + (i == gTitleMenuCursor ? kHighlightOffset : 0);
            const gfx::Rect strip{0, top, kStripWidth, top + kStripHeight};
            // The entries stack down from (360, 250), 56 pixels apart, whichever one is
            // highlighted.
            const gfx::Vec2 at{360.0f, static_cast<float>(250 + kStripHeight * i)};
            resources.sprite->draw(resources.menuStrips.get(), &strip, nullptr, nullptr, 0.0f, &at, kPlateColour);
        }
    }
    resources.sprite->end();
}

void actOnTitleMenu(GraphicsResources& resources, gfx::Device* device) {
    // Adding count − 1 instead of subtracting 1 keeps the sum non-negative, so from 0 the cursor
    // wraps to (0 + 3) % 4 = 3.
    if (gInputCode == 8) gTitleMenuCursor = (gTitleMenuCursor + kMenuEntryCount - 1) % kMenuEntryCount;
    if (gInputCode == 2) gTitleMenuCursor = (gTitleMenuCursor + 1) % kMenuEntryCount;
    // Only code 10 acts on the entry, and other codes are left in gInputCode.
    if (gInputCode != 10) return;
    playSoundEffect("Kettei.wav");
    switch (gTitleMenuCursor) {
    case 0: startNewGameFromTitle(resources, device); break;
    case 1:
        // The snapshot the load screen shows behind its slots.
        if (device != nullptr && resources.layer1Target) {
            // The field is drawn into layer 1, and the target is set back before the scene changes
            // to 1002.
            device->setRenderTarget(resources.layer1Target.get());
            runField(resources, device);
            device->setRenderTarget(resources.backBuffer);
        }
        gScene = 1002;
        gRedrawRequest[0] = 1;
        break;
    case 2: startPrologueFromTitle(resources, device); break;
    default: gTitleQuitRequest(); break;
    }
    // The code is consumed, so the next pass does not see the same code 10.
    gInputCode = 0;
}

}  // namespace

// The quit entry calls whatever this variable holds; by default it posts a quit with exit code 0.
QuitRequest gTitleQuitRequest = quitTheGame;

// Returns false for an index outside the table, once the crawl is over, and for a line not on the
// current page. At elapsed 8000 the page is 1 and its first line is 6; index 9 gives i = 3, which
// falls in the third group after rows 0, 1–2 and a blank, so top = 40 + 30 × 5 = 190, and shown =
// 1000 − 2700 is negative, so alpha is 0.
bool introCrawlLine(std::uint32_t elapsed, int index, CrawlLine& line) {
    if (index < 0 || index >= kIntroCrawlLineCount || elapsed >= kIntroCrawlMs) return false;
    int page = 0;
    while (page < 3 && elapsed >= kCrawlPages[page + 1].start) ++page;
    int first = 0;  // the page's first line
    // Counts the lines of the earlier pages, where the closing zeros add nothing.
    for (int p = 0; p < page; ++p)
        for (int g : kCrawlPages[p].groups) first += g;
    const int i = index - first;
    int row = 0;
    int counted = 0;
    for (int g : kCrawlPages[page].groups) {
        if (g == 0) break;
        if (i < counted + g) {
            const std::uint32_t sincePage = elapsed - kCrawlPages[page].start;
            // Each line of a page begins 900 ms after the one before it, counted from the page
            // start. Clamping to 0–510 and halving gives an alpha of 0–255, reached 510 ms later.
            const long shown = static_cast<long>(sincePage) - 900L * i;
            line.text = kCrawlText[index];
            line.top = kCrawlPages[page].firstRow + 30 * (row + (i - counted));
            line.alpha = static_cast<int>(std::clamp(shown, 0L, 510L) / 2);
            // A negative i means the index is on an earlier page: the first group catches it, and
            // the answer is false.
            return i >= 0;
        }
        counted += g;
        row += g + 1;  // an empty row after each group
    }
    // Reached when i lies past the page's lines, that is, when the index is on a later page.
    return false;
}

void startNewGameFromTitle(GraphicsResources& resources, gfx::Device* device) {
    clearLayer(device, resources.layer1Target.get(), resources);
    // The scene is 0 while the new game is built; enterFromTitle sets scene 1 at the end.
    gScene = 0;
    resetNewGame();
    setUpInitialParty();
    // The start of the story: row 26, column 53 of map 22, facing -x.
    changeMap(kNewGameMap, 26, 53, 1);
    enterFromTitle(resources, kNewGameMap, 26, 53, 1);
}

void startPrologueFromTitle(GraphicsResources& resources, gfx::Device* device) {
    clearLayer(device, resources.layer1Target.get(), resources);
    gScene = 0;
    resetNewGame();
    setUpInitialParty();
    // The prologue's marker is set before the arrival set-up, which reads it.
    gStoryFlags[kPrologueFlag] = 1;
    changeMap(kPrologueMap, 20, 23, 1);
    enterFromTitle(resources, kPrologueMap, 20, 23, 1);
}

void runIntroAndTitleMenu(GraphicsResources& resources, gfx::Device* device) {
    if (device != nullptr) {
        // For this frame's draws, alpha testing keeps only the pixels whose alpha is above 127.
        device->setRenderState(gfx::kRsAlphaTestEnable, 1);
        device->setRenderState(gfx::kRsAlphaRef, 127);
        device->setRenderState(gfx::kRsAlphaFunc, gfx::kCmpGreater);
    }
    // Layer 2 is emptied on every frame before the field is drawn to the back buffer, under the
    // crawl or the menu.
    clearLayer(device, resources.layer2Target.get(), resources);
    if (device != nullptr) device->setRenderTarget(resources.backBuffer);
    runField(resources, device);

    const std::uint32_t elapsed = gMillisecondClock() - gTitleClock;
    // The crawl runs until it is skipped or kIntroCrawlMs has passed, and the menu takes over from
    // then on.
    if (gIntroCrawlSkipped == 0 && elapsed < kIntroCrawlMs) {
        if (gInputCode == 10) {
            // The camera jumps to its last key; the menu shows from the next frame.
            if (resources.cameraTrack) resources.cameraTrack->setTrackDuration(0);
            gTitleClock = 0;
            gIntroCrawlSkipped = 1;
            gInputCode = 0;
            // Returning before actOnTitleMenu keeps the skipping press from also choosing a menu
            // entry.
            return;
        }
        drawCrawl(device, elapsed);
        return;
    }
    actOnTitleMenu(resources, device);
    drawTitleMenu(resources);
}
