// Episode 4 aboard the navy battleship: the upper deck (43), the quarters
// with the shops and the bank branch (44), the conference room (45), the
// three lever decks (46-48) and the last deck with ジェクター (49), where the
// episode ends and the hovercraft carries the pair away.
#include "engine/Music.h"
#include "events/EventMusic.h"
#include "events/FieldMechanisms.h"
#include "field/WorldToCell.h"
#include "gamedata/GameData.h"
#include "minigames/BoatRace.h"
#include "story/EventPatterns.h"
#include "story/MapScripts.h"
#include "story/MapTable.h"
#include "story/StoryFlags.h"
#include "story/StoryState.h"
#include "story/StoryScriptSupport.h"

using namespace story;

namespace {

// Story flag index read by setupMap43, setupMap45 and runMapEvents43. runConference writes 1 to it
// at step 61, the step after it starts battle 87, so the `!= 0` test on map 43 and the `== 1` test
// on map 45 see the same states.
constexpr int kShipHostile = 22;  // 1 after the conference and battle 87
// Indices into gExchangeRates, used only by setBankHalts and haltTheCoin.
constexpr int kFog = 0, kCoin = 1, kSen = 2;

// The conference plays this at step 47, after step 43 has asked for the current music to stop.
constexpr const char* kShipSong2 = "【チャプター４】戦艦フィルノア２.mid";

// The ship's marines and deck robots: group 31 + (slot mod 3).
void marineSymbol(int slot, int entering) { enemySymbol(slot, 31 + slot % 3, entering); }

}  // namespace

// ---- Map 43: the upper deck ----

int setupMap43(int entering) {
    // Arrival handling runs only when entering is 1. Other values still dress the map and pass
    // entering on to each dressing call.
    if (entering == 1) applyMapArrival(43);
    const bool hostile = gStoryFlags[kShipHostile] != 0;
    // Slots 0-8 go to hiddenTriggers, so the figures on this map start at slot 9.
    hiddenTriggers(0, 8);
    // The flag swaps two groups of slots. Before the conference, slots 9-10 are dressed and 11-18
    // cleared. After it, 9-10 are removed and 11-18 become marine symbols: slot 11 gets group
    // 31+2=33, slot 12 gets 31, and slot 13 gets 32.
    for (int slot : {9, 10}) {
        if (!hostile) dressFigure(slot, 3, 1, 27, 0, 0, entering);
        else removeFigure(slot);
    }
    for (int slot = 11; slot <= 18; ++slot) {
        if (!hostile) removeFigure(slot);
        else marineSymbol(slot, entering);
    }
    return 0;
}

void runMapEvents43() {
    const bool hostile = gStoryFlags[kShipHostile] != 0;
    const int event = gFieldEvent;
    // Events 1-3 lead down to the first lever deck only once the ship is hostile. Before that,
    // they only run a talk.
    if (event >= 1 && event <= 3) {
        if (hostile) changeMap(46, 35, 32, 0);
        else runTalk(43, 1);  // クレイバー: the conference room lies the other way
    } else if (event >= 4 && event <= 9) {
        // Events 4-9 split on the flag. While hostile, all of them run the same talk. Before that,
        // 4-6 lead to the quarters and 7-9 to the conference room.
        if (hostile) runTalk(43, 4);  // シェリル: there is no going back
        else if (event <= 6) changeMap(44, 12, 27, 1);
        else {
            // The player is hidden on the way into map 45. runConference sets gPlayerVisible back
            // to 1 at its step 65, together with the return to map 43.
            gPlayerVisible = 0;
            changeMap(45, 18, 38, 1);
        }
    } else {
        switch (event) {
            case 10: runTalk(43, 10); break;
            case 11: runTalk(43, 11); break;
            default: endSilentEvent(); break;
        }
    }
    // The step rises after every dispatch, so each step-numbered script reads a step one higher on
    // its next call.
    ++gEventStep;
}

// ---- Map 44: the quarters, the counters and the bank branch ----

namespace {

// Slots of the three berth figures. Event kBerthSheryl+1, which is 17, runs the waking scene, and
// its lines are read under that same number.
constexpr int kBerthSheryl = 16;
constexpr int kBerthAlaforce = 17;
constexpr int kBerthClaber = 18;

// The arrays hold 20 entries. The unlisted ones are zero by aggregate initialization, and each
// array goes to runShopCounter whole.
const int kWeaponGoods[20] = {5, 7, 49, 50, 76, 77, 78, 80};
const int kGoodsGoods[20] = {108, 109, 110, 111, 132, 133, 136, 147, 148, 151};

// シェリル wakes aboard; クレイバー and アラフォース tell her where she is.
void runWakingScene() {
    // Every step from 0 to 58 does something. The explicit cases walk, face, fade and show the
    // picture, and all other steps speak line s of event 17.
    const int s = gEventStep;
    switch (s) {
        case 0: fadeTint(1.0f, 1.0f, 1.0f, 1.0f); break;
        case 3: walk(kBerthSheryl, 1, 3, 0, 12); break;
        // Each wait follows a walk started one step earlier: step 3 leads to 4, step 42 to 43, and
        // step 48 to 49.
        case 4: case 43: case 49: waitWalk(); break;
        case 5: face(kBerthSheryl, 0); sayStep(44, 17, s, 0); break;
        case 19: face(kBerthAlaforce, 0); sayStep(44, 17, s, 0); break;
        case 35: face(kBerthAlaforce, 1); sayStep(44, 17, s, 0); break;
        case 42: walk(kBerthSheryl, 1, 4); break;
        case 48: walk(kBerthAlaforce, 4, 4); break;
        case 50:
            face(kBerthSheryl, 1);
            face(kBerthAlaforce, 0);
            sayStep(44, 17, s, 0);
            break;
        case 54: showStillPicture(4); break;
        case 55: waitPictureShown(); break;
        case 56: pauseEvent(5); break;
        case 57:
            waitStillPicture();
            gPlayerVisible = 1;
            // The arrival flag is set here, one step before endEvent. Once it is set, setupMap44
            // removes the three berth figures and a new start of event 17 ends at once.
            gStoryFlags[flag::kBattleshipArrived] = 1;
            break;
        case 58: endEvent(); break;
        default:
            // These ranges are exactly the steps that have no case of their own, so every
            // remaining step speaks.
            if ((s >= 1 && s <= 2) || (s >= 6 && s <= 41) || (s >= 44 && s <= 47) || (s >= 51 && s <= 53))
                sayStep(44, 17, s, 0);
            break;
    }
}

constexpr const char* kBranchBank = "マルクセングセントラルバンク－フィルノア支店";

// The branch trades only into the company's coin: the halts are set before
// the bank opens and the coin's halt again once it closes.
void setBankHalts() {
    sayStep(44, 21, 2, 0);
    gExchangeRates[kFog].halted = 0;
    gExchangeRates[kCoin].halted = 1;
    gExchangeRates[kSen].halted = 0;
}
// Called when the bank closes. It sets rate 1's halt again, whatever the counter did in between.
void haltTheCoin() { gExchangeRates[kCoin].halted = 1; }

}  // namespace

int setupMap44(int entering) {
    if (entering == 1) applyMapArrival(44);
    // Slots 1-2 and 10-11 wear figure 28, and the other dressed slots wear 27.
    for (int slot : {0, 15, 19, 20}) dress(slot, 1, 0, 0, 0);
    for (int slot : {1, 2, 10, 11}) dressFigure(slot, 3, 1, 28, 0, 0, entering);
    for (int slot : {3, 4, 5, 6, 7, 8, 9, 12}) dressFigure(slot, 3, 1, 27, 0, 0, entering);
    chest(13, 29, 1000, 2000);
    chest(14, 30, 143, 1);
    // The berth figures stand only until the waking scene reaches step 57.
    if (gStoryFlags[flag::kBattleshipArrived] == 1) {
        removeFigure(kBerthSheryl);
        removeFigure(kBerthAlaforce);
        removeFigure(kBerthClaber);
    } else {
        dressFigure(kBerthSheryl, 2, 1, 0, 4, 0, entering);
        dressFigure(kBerthAlaforce, 0, 1, 47, 0, 1, entering);
        dressFigure(kBerthClaber, 0, 1, 3, 0, 1, entering);
    }
    return 0;
}

void runMapEvents44() {
    const int event = gFieldEvent;
    if (event >= 2 && event <= 10) {
        // Events 2-10 each run the talk numbered like the event.
        runTalk(44, event);
    } else {
        switch (event) {
            case 1: changeMap(43, 17, 40, 0); break;
            case 16:
                runShopCounter(44, 16, 1, "マルクセングセントラルバンク－フィルノア支店－兵器開発部", kWeaponGoods, 0);
                break;
            case 20:
                runShopCounter(44, 20, 1, "マルクセングセントラルバンク－フィルノア支店－商品開発部", kGoodsGoods, 0);
                break;
            // runBankCounter takes both callbacks, setBankHalts on opening and haltTheCoin on
            // closing.
            case 21: runBankCounter(44, 21, 1, kBranchBank, setBankHalts, haltTheCoin); break;
            case kBerthSheryl + 1:
                // The scene records itself before its last picture is dismissed,
                // so only its start is guarded.
                if (gEventStep == 0 && gStoryFlags[flag::kBattleshipArrived] == 1) endEvent();
                else runWakingScene();
                break;
            default: endSilentEvent(); break;  // the off-duty sailors have nothing to say
        }
    }
    ++gEventStep;
}

// ---- Map 45: the conference room ----

namespace {

// Slots of the party in the conference room. Event kRoomSheryl+1, which is 2, runs the conference,
// and its lines are read under that same number.
constexpr int kRoomSheryl = 1;
constexpr int kRoomAlaforce = 2;
constexpr int kRoomClaber = 3;

// ジェクター asks for the stones; シェリル refuses and the marines close in.
void runConference() {
    // Only step 0 does nothing. Each step from 1 to 65 either acts or speaks line s of event 2.
    const int s = gEventStep;
    switch (s) {
        case 3: face(kRoomSheryl, 0); sayStep(45, 2, s, 0); break;
        case 5: face(kRoomSheryl, 1); sayStep(45, 2, s, 0); break;
        // There are two fades to black and back: 17 returns at 21, and 26 returns at 28.
        case 17: case 26: fadeTint(0.0f, 0.0f, 0.0f, 1.0f); break;
        case 21: case 28: fadeTint(1.0f, 1.0f, 1.0f, 1.0f); break;
        case 43: requestMusicStop(); break;
        case 47: changeMusic(kShipSong2); break;
        case 48: walk(kRoomSheryl, 9, 15); break;
        case 49: case 52: case 56: case 64: waitWalk(); break;
        case 51:
            // Slots 5-8 are the marines that setupMap45 dresses while the ship is not yet hostile.
            walk(5, 9, 25);
            walk(6, 8, 25);
            walk(7, 8, 25);
            walk(8, 7, 25);
            break;
        case 53:
            face(8, 0);
            face(kRoomSheryl, 1);
            sayStep(45, 2, s, 0);
            break;
        case 55: walk(kRoomClaber, 4, 15); break;
        case 57: face(kRoomClaber, 0); sayStep(45, 2, s, 0); break;
        case 59: face(kRoomClaber, 1); sayStep(45, 2, s, 0); break;
        // The flag is written at step 61, after the battle. Until then a re-entered room still
        // dresses the marines.
        case 60: startBattle(87, gSavedBattleBackground, gBattleBackground); break;
        case 61:
            gStoryFlags[kShipHostile] = 1;
            sayStep(45, 2, s, 0);
            break;
        case 62: face(kRoomClaber, 0); sayStep(45, 2, s, 0); break;
        case 63:
            walk(kRoomSheryl, 6, 30);
            walk(kRoomClaber, 9, 15, 6, 25);
            break;
        case 65:
            // The return lands at the same spot as event 1's exit, and it undoes the hiding done
            // by runMapEvents43.
            changeMap(43, 16, 33, 0);
            gPlayerVisible = 1;
            break;
        default:
            // The listed steps are those without a case, apart from step 0.
            if ((s >= 1 && s <= 16) || (s >= 18 && s <= 20) || (s >= 22 && s <= 25) || s == 27 ||
                (s >= 29 && s <= 42) || (s >= 44 && s <= 46) || s == 50 || s == 54 || s == 58)
                sayStep(45, 2, s, 0);
            break;
    }
}

}  // namespace

int setupMap45(int entering) {
    if (entering == 1) applyMapArrival(45);
    dress(0, 1, 0, 0, 0);
    dressFigure(kRoomSheryl, 2, 1, 0, 0, 1, entering);
    dressFigure(kRoomAlaforce, 0, 1, 47, 0, 1, entering);
    dressFigure(kRoomClaber, 0, 1, 3, 0, 1, entering);
    dressFigure(4, 0, 1, 13, 0, 0, entering);
    // Slots 5-7 wear figure 27 and slot 8 wears 28. Once hostile, all four are removed, matching
    // the marines who left the room during the conference.
    for (int slot = 5; slot <= 8; ++slot) {
        if (gStoryFlags[kShipHostile] == 1) removeFigure(slot);
        else dressFigure(slot, 0, 1, slot == 8 ? 28 : 27, 0, 0, entering);
    }
    return 0;
}

void runMapEvents45() {
    switch (gFieldEvent) {
        case 1: changeMap(43, 16, 33, 0); break;
        case kRoomSheryl + 1: runConference(); break;
        default: endSilentEvent(); break;
    }
    ++gEventStep;
}

// ---- Maps 46-48: the lever decks ----

namespace {

// The symbols ride the gates and decks under them up and down.
void keepSymbolsOnTheirFloor(int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        MapObject& o = gMapObjects[slot];
        if (!o.present) continue;
        const float at[3] = {o.x, o.y, o.z};
        int cell[3];
        worldToCell(at, cell);
        o.y = mapCell(cell[0], cell[2]).height;
    }
}

// The lever's column and row are passed to dress as its last two arguments.
void lever(int slot, int column, int row) { dress(slot, 1, 1, column, row); }

// "レバーを動かしますか？": a yes turns the gate switch over.
void runLever(int gateFlag) {
    // Step 1 asks and step 2 offers two choices, giving branchOnChoice steps 3 and 4. After step 3
    // the next call reaches step 4, so a yes also ends at endEvent.
    switch (gEventStep) {
        case 1: say("lever.ask", 0); break;
        case 2:
            offerChoice("lever.choice", 2);
            branchOnChoice(3, 4, 0);
            break;
        // 1 - flag turns 0 into 1 and 1 into 0.
        case 3: gStoryFlags[gateFlag] = static_cast<std::uint8_t>(1 - gStoryFlags[gateFlag]); break;
        case 4: endEvent(); break;
        default: break;
    }
}

// Passed to updateGateCells by each lever deck's setup.
constexpr float kGateStep = 1.0f / 64.0f;

}  // namespace

int setupMap46(int entering) {
    if (entering == 1) applyMapArrival(46);
    updateGateCells(kGateStep);
    hiddenTriggers(0, 3);
    // Both levers on this deck stand at row 9 while switch 0 is on and at row 7 otherwise. The
    // levers on decks 47 and 48 always stand at row 7.
    const int row = gStoryFlags[flag::kGateSwitch0] == 1 ? 9 : 7;
    lever(4, 41, row);
    lever(5, 41, row);
    // These are the same marine groups as on the upper deck, so slot 6 gets 31, slot 7 gets 32,
    // and so on.
    for (int slot = 6; slot <= 10; ++slot) marineSymbol(slot, entering);
    keepSymbolsOnTheirFloor(6, 10);
    return 0;
}

void runMapEvents46() {
    switch (gFieldEvent) {
        case 1: case 2: changeMap(43, 24, 44, 0); break;
        case 3: case 4: changeMap(47, 35, 32, 0); break;
        case 5: case 6: runLever(flag::kGateSwitch0); break;
        default: endSilentEvent(); break;
    }
    ++gEventStep;
}

int setupMap47(int entering) {
    if (entering == 1) applyMapArrival(47);
    updateGateCells(kGateStep);
    hiddenTriggers(0, 3);
    for (int slot = 4; slot <= 6; ++slot) lever(slot, 41, 7);
    chest(7, 31, 155, 1);
    chest(8, 32, 6, 1);
    for (int slot = 9; slot <= 16; ++slot) marineSymbol(slot, entering);
    chest(17, 162, 3000, 20);
    keepSymbolsOnTheirFloor(9, 16);
    return 0;
}

void runMapEvents47() {
    switch (gFieldEvent) {
        case 1: case 2: changeMap(46, 41, 23, 1); break;
        case 3: case 4: changeMap(48, 35, 38, 0); break;
        // All three levers on this deck flip the same switch as the one on deck 46.
        case 5: case 6: case 7: runLever(flag::kGateSwitch0); break;
        default: endSilentEvent(); break;
    }
    ++gEventStep;
}

int setupMap48(int entering) {
    if (entering == 1) applyMapArrival(48);
    updateGateCells(kGateStep);
    hiddenTriggers(0, 3);
    lever(4, 41, 7);
    lever(5, 42, 7);
    lever(6, 43, 7);
    for (int slot = 7; slot <= 14; ++slot) marineSymbol(slot, entering);
    keepSymbolsOnTheirFloor(7, 14);
    return 0;
}

void runMapEvents48() {
    switch (gFieldEvent) {
        case 1: case 2: changeMap(47, 31, 46, 1); break;
        case 3: case 4:
            // The player is hidden before the last deck's scene runs.
            gPlayerVisible = 0;
            changeMap(49, 32, 35, 1);
            break;
        // Each lever on the lowest deck flips its own switch.
        case 5: runLever(flag::kGateSwitch0); break;
        case 6: runLever(flag::kGateSwitch1); break;
        case 7: runLever(flag::kGateSwitch2); break;
        default: endSilentEvent(); break;
    }
    ++gEventStep;
}

// ---- Map 49: the last deck ----

namespace {

// Slots on the last deck. Event kDeckSheryl+1, which is 4, runs the scene. kStoneMarker is a
// marker number that happens to equal kDeckSheryl.
constexpr int kDeckSheryl = 3;
constexpr int kDeckAlaforce = 4;
constexpr int kDeckClaber = 5;
constexpr int kJector = 6;
constexpr int kStoneMarker = 3;

// ジェクター and battle 34, the fourth stone, アラフォース stays behind, the
// end of episode 4, its interlude and the hovercraft.
void runLastDeck() {
    // Every step from 0 to 71 is handled. Step 0 only sets the camera, steps 36-38 are silent, and
    // any step without a case speaks line s of event 4.
    const int s = gEventStep;
    // Watched from in front of the hovercraft, wide enough for the party
    // by the door and ジェクター's men coming down the deck; again so after
    // the battle.
    if (s == 0) lookAtCell(21.5f, 36.5f, 1);
    // The cut comes at step 11, the step after battle 34 starts, and it restores the view set at
    // step 0.
    if (s == 11) cutToCell(21.5f, 36.5f);
    switch (s) {
        case 1:
            walk(kDeckSheryl, 4, 32);
            walk(kDeckAlaforce, 4, 32);
            walk(kDeckClaber, 4, 32);
            break;
        case 2: case 6: case 21: case 29: case 32: case 35: waitWalk(); break;
        case 36: case 37: case 38: break;  // silent: the two run for the boat
        case 5:
            walk(kJector, 6, 16);
            walk(7, 6, 16);
            walk(8, 6, 16);
            break;
        case 8: pose(kDeckClaber, 8); sayStep(49, 4, s, 0); break;
        case 10: startBattle(34, gSavedBattleBackground, gBattleBackground); break;
        case 14:
            // The fourth stone's flag is set one step before the acquisition at step 15, which
            // uses Sheryl's current position and marker 3.
            gStoneFlags[3] = 1;
            changeMusic("【イベント】魔硝石回収.mid");
            break;
        case 15: {
            float at[3];
            positionOf(kDeckSheryl, at);
            runStoneAcquisition(at, kStoneMarker, 0);
            break;
        }
        case 16: case 56: requestMusicStop(); break;
        case 20: walk(kDeckAlaforce, 7, 4); break;
        case 28: case 34:
            walk(kDeckSheryl, 4, 40);
            walk(kDeckClaber, 4, 40);
            break;
        case 31:
            walk(7, 4, 20);
            walk(8, 4, 20);
            break;
        // The chapter end.
        case 39: fadeTint(0.0f, 0.0f, 0.0f, 1.0f); break;
        case 40:
            gSlowMusicFade = 1;
            requestMusicStop();
            break;
        case 41: case 42: case 43: case 44: case 45:
            // Steps 41 to 45 all go to runChapterEndOffer, which receives the live step with 41
            // and 104.
            runChapterEndOffer(gEventStep, 41, 104, "エピソード４　完");
            break;
        // The interlude, then the hovercraft on the dark deck.
        case 46:
            // Clears the slow fade that step 40 set for the chapter-end stop.
            gSlowMusicFade = 0;
            beginInterlude(7);
            break;
        case 54:
            // Picture 8 is marked as not yet loaded and the event pauses. At step 57 the picture
            // is cleared and the event pauses again.
            gEventPictureNumber = 8;
            gPictureLoaded = 0;
            pauseEvent(5);
            break;
        case 57:
            gEventPicture = 0;
            gEventPictureNumber = 0;
            pauseEvent(10);
            break;
        // The boat race starts one step after the last line at step 70.
        case 71: startBoatRace(0, 50, 19, 15, 1); break;
        default:
            if ((s >= 3 && s <= 4) || s == 7 || s == 9 || (s >= 11 && s <= 13) || (s >= 17 && s <= 19) ||
                (s >= 22 && s <= 27) || s == 30 || s == 33 || (s >= 47 && s <= 53) || s == 55 ||
                (s >= 58 && s <= 70))
                sayStep(49, 4, s, 0);
            break;
    }
}

}  // namespace

int setupMap49(int entering) {
    if (entering == 1) applyMapArrival(49);
    hiddenTriggers(0, 2);
    dressFigure(kDeckSheryl, 2, 1, 0, 0, 1, entering);
    dressFigure(kDeckAlaforce, 0, 1, 47, 0, 1, entering);
    dressFigure(kDeckClaber, 0, 1, 3, 0, 1, entering);
    dressFigure(kJector, 0, 1, 13, 0, 0, entering);
    dressFigure(7, 0, 1, 27, 0, 0, entering);
    dressFigure(8, 0, 1, 28, 0, 0, entering);
    // The stone ジェクター carries.
    if (entering == 1 && gMapObjects[kJector].present) showMarkerBeside(kStoneMarker, kJector, -1.0f);
    return 0;
}

void runMapEvents49() {
    switch (gFieldEvent) {
        // Events 1-3 lead back to the lowest lever deck.
        case 1: case 2: case 3: changeMap(48, 2, 25, 0); break;
        case kDeckSheryl + 1: runLastDeck(); break;
        default: endSilentEvent(); break;
    }
    ++gEventStep;
}
