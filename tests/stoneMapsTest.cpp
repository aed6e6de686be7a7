// The stone maps of the interludes against the stones the party holds. The
// story's stone scenes and chapter ends are played in story order on their
// real maps, on both routes, with the stones carried from scene to scene as
// the scenes themselves leave them; every stone map shown is then looked up
// as the field picks its painting, and the painting's pixels must light
// exactly the stones held (each where it was won), grey exactly the spots
// content/pictures/worldmap.txt gives that painting, and keep every marker,
// way and name clear of the message window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "events/MessageWindow.h"
#include "field/FieldScreen.h"
#include "minigames/BoatRaceState.h"
#include "minigames/CardDuelSetup.h"
#include "minigames/CardDuelState.h"
#include "story/StoryFlags.h"
#include "tests/shopFixture.h"
#include "tests/sourceText.h"
#include "tests/story1Fixture.h"

using story1test::Played;

namespace {

constexpr int kStones = 8;
constexpr int kCampMenuScene = 200;
constexpr int kBankScene = 301;
const std::string kWorldMapSource = std::string(CORVADINE_SOURCE_DIR) + "/content/pictures/worldmap.txt";

// The colours the paintings use for their markers, ways and names.
constexpr std::uint32_t kGreyMarker = 0x808080;
constexpr std::uint32_t kWayColour = 0xDC2828;
constexpr std::uint32_t kInk = 0x281E14;

struct Point {
    int x = 0, y = 0;
};

// What worldmap.txt says of the stones and the stone maps.
struct WorldMapSource {
    Point stones[kStones];  // where each stone is won: lit there
    std::uint32_t colours[kStones] = {};
    std::map<std::string, Point> spots;
    struct Painting {
        int picture = 0;
        std::string states;
        std::vector<std::string> greys;
        bool shown = false;
    };
    std::vector<Painting> paintings;

    Painting* find(int picture, const std::string& states) {
        for (Painting& p : paintings)
            if (p.picture == picture && p.states == states) return &p;
        return nullptr;
    }
};

WorldMapSource readWorldMapSource() {
    WorldMapSource w;
    for (const std::vector<std::string>& f : sourcetext::wordsOfLines(kWorldMapSource)) {
        if (f[0] == "stone" && f.size() == 6) {
            const int k = std::atoi(f[1].c_str()) - 1;
            if (k < 0 || k >= kStones) continue;
            w.colours[k] = static_cast<std::uint32_t>(std::strtoul(f[3].c_str(), nullptr, 16));
            w.stones[k] = {std::atoi(f[4].c_str()), std::atoi(f[5].c_str())};
        } else if (f[0] == "spot" && f.size() == 4) {
            w.spots[f[1]] = {std::atoi(f[2].c_str()), std::atoi(f[3].c_str())};
        } else if (f[0] == "stonemap" && f.size() == 4) {
            w.paintings.push_back({std::atoi(f[1].c_str()), f[2], {}, false});
        } else if (f[0] == "grey" && f.size() == 2 && !w.paintings.empty()) {
            w.paintings.back().greys.push_back(f[1]);
        }
    }
    return w;
}

// A 24-bit bottom-up BMP as 0xRRGGBB pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

bool readPicture(const std::string& path, Picture& p) {
    const std::string d = sourcetext::readFile(path);
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(d[i])); };
    const auto le32 = [&](std::size_t i) { return byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24; };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || (byte(28) | byte(29) << 8) != 24) return false;
    const std::size_t offset = le32(10);
    p.width = static_cast<int>(le32(18));
    p.height = static_cast<int>(le32(22));
    if (p.width <= 0 || p.height <= 0) return false;
    const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) & ~std::size_t{3};
    if (d.size() < offset + stride * p.height) return false;
    p.pixels.assign(static_cast<std::size_t>(p.width) * p.height, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = offset + stride * (p.height - 1 - y) + static_cast<std::size_t>(x) * 3;
            p.pixels[static_cast<std::size_t>(y) * p.width + x] = byte(i + 2) << 16 | byte(i + 1) << 8 | byte(i);
        }
    return true;
}

// The lower half of a marker's diamond is all its fill: lit stone or grey.
std::uint32_t markerFill(const Picture& p, Point at) { return p.at(at.x, at.y + 4); }

std::string hex(std::uint32_t c) {
    char s[8];
    std::snprintf(s, sizeof s, "%06X", c);
    return s;
}

// The top of the message window as it is drawn, with a portrait and a
// speaker's name and without a portrait.
int messageWindowTop() {
    int top = 480;
    for (const int layout : {1, 0}) {
        shoptest::Drawn drawn;
        setMessage("シェリル", "line", "", "");
        setMessagePortrait(layout, 0, 0);
        drawMessageWindow(drawn.resources, &drawn.device, 0);
        for (const testing_gfx::SpriteDraw& d : drawn.device.spriteDraws)
            top = std::min(top, static_cast<int>(d.translation.y));
    }
    resetMessageWindow();
    return top;
}

// A stone map as the story showed it: the picture, the stones then (one
// digit per stone) and the painting the field picked, with where it was.
struct Shown {
    int picture;
    std::string states;
    std::string painting;
    std::string where;
};

std::string stoneStates() {
    std::string s;
    for (int k = 0; k < kStones; ++k) s += static_cast<char>('0' + std::min<int>(gStoneFlags[k], 9));
    return s;
}

struct StoneMaps : story1test::StoryField {
    std::vector<Shown> shown;
    bool raced = false;

    void SetUp() override {
        StoryField::SetUp();
        otherScreen = [this] {
            switch (gScene) {
                case kCampMenuScene:  // the den's lesson: シェリル puts on her stone
                    gPartyMembers[1].stones[1] = 1;
                    break;
                case kRaceScene: raced = true; break;  // the hovercraft's ride lands at once
                case kBankScene: break;
                case kDuelScene:
                    gDuelResult = kDuelWon;
                    finishCardDuel();
                    return true;
                default: return false;
            }
            gScene = 0;
            return true;
        };
    }

    // The next scene starts from a fresh world with the stones the story has
    // left the party so far.
    void nextScene() {
        std::uint8_t kept[kStones];
        std::memcpy(kept, gStoneFlags, sizeof kept);
        resetWorld();
        std::memcpy(gStoneFlags, kept, sizeof kept);
        raced = false;
        choices.clear();
    }
    void setParty(int a, int b, int c) {
        gParty[0] = a;
        gParty[1] = b;
        gParty[2] = c;
    }

    // Plays until `done`: the stone banner is dismissed as a player does,
    // the music player takes up every song, and each stone map is noted.
    template <typename Done>
    void playScene(const std::string& where, int budget, Done done) {
        const Played played = play(budget, [&] {
            std::strcpy(gCurrentSong, gRequestedSong);
            if (gStoneBannerShown == 1 && gScene == 0) {
                gInputCode = kInputDecide;
                story1test::gClock += 16;
                runField(resources, device.get());
            }
            if (gEventPicture == 1 && gEventPictureNumber >= 2 && gEventPictureNumber <= 15) {
                const std::string states = stoneStates();
                const int picture = gEventPictureNumber;
                const auto same = [&](const Shown& s) { return s.picture == picture && s.states == states; };
                if (std::none_of(shown.begin(), shown.end(), same))
                    shown.push_back({gEventPictureNumber, states, stoneMapPainting(gEventPictureNumber),
                                     where + " step " + std::to_string(gEventStep)});
            }
            return done();
        });
        ASSERT_TRUE(played.finished) << where << " stalled on map " << gCurrentMap << " event " << gFieldEvent
                                     << " step " << gEventStep;
    }

    // ---- The scenes that move the stones, in story order ----

    void thievesDen() {  // the 磁界石 back; end of episode 1
        nextScene();
        setParty(1, 4, 0);
        gPartyMembers[1].stones[0] = gPartyMembers[1].stones[1] = 0;
        arrive(10, 10, 10, 0, 1);
        touch(1);
        choices = {0};
        playScene("the den [10.4]", 40000,
                  [] { return gStoryFlags[flag::kThievesDen] == 3 && gFieldEvent == 0 && gScene == 0; });
    }
    void slanPlain() {  // the 火炎石; end of episode 2
        nextScene();
        setParty(1, 2, 0);
        gPartyMembers[1].level = 9;
        gPartyMembers[2].level = 12;
        gPartyMembers[4].level = 8;
        gStoryFlags[flag::kMainPlot] = 5;
        arrive(18, 30, 40, 1, 1);
        touch(1);
        choices = {0};
        playScene("the Slan plain [19.5]", 60000, [] { return gCurrentMap == 20 && gScene == 0; });
    }
    void eighthFloor() {  // the 疾風石
        nextScene();
        setParty(1, 2, 3);
        arrive(38, 6, 2, 0, 0);
        playScene("the eighth floor [38.9]", 20000,
                  [] { return gStoryFlags[19] == 1 && gScene == 0 && gFieldEvent == 0; });
    }
    void hallRoof() {  // end of episode 3
        nextScene();
        setParty(1, 2, 3);
        gPartyMembers[1].level = 20;
        gPartyMembers[2].level = 16;
        gPartyMembers[4].level = 10;
        gPartyMembers[3].stones[0] = 2;
        arrive(40, 33, 6, 1, 0);
        choices = {0};
        playScene("the hall's roof [42.3]", 60000, [] { return gCurrentMap == 44 && gScene == 0; });
    }
    void lastDeck() {  // the 氷河石; end of episode 4
        nextScene();
        gStoryFlags[22] = 1;
        gFieldTint[0] = gFieldTint[1] = gFieldTint[2] = 1.0f;
        arrive(49, 32, 35, 1, 0);
        choices = {1};
        playScene("the last deck [49.4]", 20000, [this] { return raced; });
    }
    void mountainTop() {  // the 黄金石; end of episode 5
        nextScene();
        setParty(1, 4, 5);
        gStoryFlags[26] = 3;
        arrive(57, 21, 28, 1, 1);
        touch(0);
        playScene("the cliff's way up", 200, [] { return gCurrentMap == 58; });
        arrive(58, 30, 17, 0, 0);
        choices = {0};
        playScene("the mountain top [58.3]", 40000, [] { return gCurrentMap == 52; });
    }
    void laboratory(int route) {  // the route's choice; end of episode 6
        nextScene();
        setParty(1, 2, 3);
        gStoryFlags[flag::kColerupicSealed] = 0;
        gStoryFlags[30] = 0;
        arrive(70, 23, 15, 0, 0);
        choices = route == 1 ? std::vector<int>{1, 1, 0, 0} : std::vector<int>{1, 1, 1, 1};
        playScene("the laboratory [70.4]", 120000, [] { return gCurrentMap == 62 && gScene == 0; });
    }
    void towerSixthFloor() {  // the 雷鳴石; end of episode 7 on the tower route
        nextScene();
        gStoryFlags[flag::kRoute] = 1;
        gStoryFlags[flag::kBankHallBroken] = 1;
        arrive(77, 25, 15, 1, 1);
        choices = {0};
        playScene("the tower's sixth floor [77.13]", 12000, [] { return gCurrentMap == 1; });
    }
    void castleTop() {  // end of episode 7 on the Ruleno route
        nextScene();
        arrive(99, 27, 20, 0, 0);
        choices = {0};
        playScene("the castle top [99.7]", 30000, [] { return gCurrentMap == 40 && gScene == 0; });
    }
    void colerupicGate() {  // the 月光石 on the Ruleno route
        nextScene();
        setParty(1, 0, 0);
        gStoryFlags[flag::kColerupicBarMet] = 1;
        gStoryFlags[49] = 2;
        gStoryFlags[50] = 2;
        gStoryFlags[flag::kColerupicSealed] = 2;
        gStoryFlags[flag::kColerupicEmptied] = 2;
        gStoryFlags[flag::kColerupicDeserted] = 1;
        gStoryFlags[flag::kRoute] = 2;
        arrive(63, 24, 25, 1, 1);
        touch(13);  // アラフォース
        playScene("the gate's greeting", 10, [] { return gFieldEvent == 0; });
        playScene("the gate's explanation [63.11]", 40000,
                  [] { return gScene == 0 && gFieldEvent == 0 && gPendingMapChange.pending == 0; });
        touch(9);  // the gate
        playScene("the gate", 10, [] { return gFieldEvent == 0; });
        playScene("the departure [63.11]", 60000, [] { return gCurrentMap == 100; });
    }
    void realmDepths(int route) {  // the 暗黒石; end of episode 8
        nextScene();
        gStoryFlags[flag::kRoute] = static_cast<std::uint8_t>(route);
        arrive(104, 41, 19, 0, 0);
        playScene("the realm's depths", 12000, [] { return gCurrentMap == 62; });
        arrive(104, 41, 19, 0, 0);
        choices = {0};
        playScene("the realm's depths [104.6]", 12000, [] { return gCurrentMap == 62; });
    }
};

}  // namespace

TEST_F(StoneMaps, EveryInterludeLightsTheStonesHeldThenAndGreysOnlyWhatTheStoryPlaced) {
    // The road to the route's choice, then each route from the stones it leaves.
    thievesDen();
    slanPlain();
    eighthFloor();
    hallRoof();
    lastDeck();
    mountainTop();
    std::uint8_t atTheChoice[kStones];
    std::memcpy(atTheChoice, gStoneFlags, sizeof atTheChoice);
    const std::size_t commonMaps = shown.size();
    laboratory(1);
    towerSixthFloor();
    realmDepths(1);
    const std::size_t towerMaps = shown.size() - commonMaps;
    std::memcpy(gStoneFlags, atTheChoice, sizeof atTheChoice);
    laboratory(2);
    castleTop();
    colerupicGate();
    realmDepths(2);
    const std::size_t rulenoMaps = shown.size() - commonMaps - towerMaps;
    ASSERT_FALSE(HasFailure()) << "a scene stalled";
    // Each interlude showed its maps: two of episode 1, and each later one
    // at least one (episode 6 on the tower route keeps one picture).
    EXPECT_GE(commonMaps, 10u);
    EXPECT_GE(towerMaps, 4u);
    EXPECT_GE(rulenoMaps, 4u);

    WorldMapSource source = readWorldMapSource();
    ASSERT_FALSE(source.paintings.empty()) << kWorldMapSource;
    const int windowTop = messageWindowTop();
    ASSERT_GT(windowTop, 200);
    ASSERT_LT(windowTop, 480);
    for (const Shown& s : shown) {
        SCOPED_TRACE(testing::Message() << "picture " << s.picture << " with the stones at " << s.states << ", "
                                        << s.where);
        WorldMapSource::Painting* painting = source.find(s.picture, s.states);
        if (painting == nullptr) {
            ADD_FAILURE() << "worldmap.txt paints no stone map for this moment: the field would show the picture's own "
                             "bitmap, painted for another";
            continue;
        }
        painting->shown = true;
        Picture p;
        if (!readPicture(std::string(CORVADINE_GAME_DIR) + "/" + s.painting, p) || p.width < 640 || p.height < 480) {
            ADD_FAILURE() << "the field's painting " << s.painting << " cannot be read";
            continue;
        }
        // Grey exactly where the painting's lines put a stone the party lacks.
        std::set<std::pair<int, int>> greyAt;
        for (const std::string& name : painting->greys) {
            ASSERT_TRUE(source.spots.count(name)) << name;
            const Point at = source.spots[name];
            greyAt.insert({at.x, at.y});
            EXPECT_EQ(hex(markerFill(p, at)), hex(kGreyMarker)) << "no grey marker at " << name;
        }
        for (int k = 0; k < kStones; ++k) {
            const Point at = source.stones[k];
            const std::uint32_t fill = markerFill(p, at);
            if (s.states[k] == '1') {
                EXPECT_EQ(hex(fill), hex(source.colours[k])) << "stone " << k + 1 << " is held and not lit";
            } else {
                EXPECT_NE(hex(fill), hex(source.colours[k])) << "stone " << k + 1 << " is lit and not held";
                if (!greyAt.count({at.x, at.y})) {
                    EXPECT_NE(hex(fill), hex(kGreyMarker)) << "a grey marker where stone " << k + 1 << " was won";
                }
            }
        }
    }
    for (const WorldMapSource::Painting& p : source.paintings)
        EXPECT_TRUE(p.shown) << "the painting of picture " << p.picture << " for " << p.states
                             << " is never shown: the story's stones never stand so";
}

TEST(StoneMapPictures, MarkersWaysAndNamesStayAboveTheMessageWindow) {
    const int windowTop = messageWindowTop();
    ASSERT_GT(windowTop, 200);
    const WorldMapSource source = readWorldMapSource();
    std::vector<std::string> files;
    for (int id = 180; id <= 196; ++id)
        if (id != 195) files.push_back("Res/Bitmap_" + std::to_string(id) + ".bmp");
    for (const WorldMapSource::Painting& p : source.paintings)
        files.push_back("Res/StoneMap_" + std::to_string(p.picture) + "_" + p.states + ".bmp");
    std::set<std::uint32_t> marks = {kGreyMarker, kWayColour, kInk};
    for (std::uint32_t c : source.colours) marks.insert(c);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Picture p;
        ASSERT_TRUE(readPicture(std::string(CORVADINE_GAME_DIR) + "/" + file, p));
        int found = 0;
        std::string first;
        // Inside the paper's frame, from the window's top down.
        for (int y = windowTop; y < 470; ++y)
            for (int x = 10; x < 630; ++x)
                if (marks.count(p.at(x, y)) && found++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + hex(p.at(x, y));
        EXPECT_EQ(found, 0) << "a marker, way or name under the message window, first at " << first;
    }
}

TEST(StoneMapPictures, StoneIconsWearTheirStonesColours) {
    const WorldMapSource source = readWorldMapSource();
    Picture icons;
    ASSERT_TRUE(readPicture(std::string(CORVADINE_GAME_DIR) + "/Res/Bitmap_156.bmp", icons));
    for (int k = 1; k <= kStones; ++k)
        EXPECT_EQ(hex(icons.at(32 * k + 8, 18)), hex(source.colours[k - 1])) << "icon of stone " << k;
}
