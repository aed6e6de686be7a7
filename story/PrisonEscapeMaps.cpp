// Set-ups and event scripts of the end of episode 0: リメル's cell (6) and the
// way out past the prison governor (7), with the chapter end and the
// interlude on the world map.
#include "engine/Music.h"
#include "engine/Sound.h"
#include "events/EventMusic.h"
#include "events/FieldMechanisms.h"
#include "field/FieldServices.h"
#include "gamedata/GameData.h"
#include "story/EventPatterns.h"
#include "story/MapScripts.h"
#include "story/MapTable.h"
#include "story/PrisonFlags.h"
#include "story/StoryFlags.h"
#include "story/StoryScriptSupport.h"

using namespace story;

namespace {

constexpr int kRimel = 3;
// The guards who stand in the way: the rows of the guard and the chief guard.
constexpr int kGuardLook = 17;
constexpr int kChiefGuardLook = 18;

}  // namespace

// ---- Map 6: リメル's cell ----

int setupMap6(int entering) {
    // Map arrival handling runs only when entering is 1; the figure calls below still receive
    // entering and run every time.
    if (entering == 1) applyMapArrival(6);
    // The rescue flag moves through stages: 0 before, 1 after trigger 16 or 17, 2 after battle 7,
    // 3 once the cell opens, and 4 when リメル has joined. Each figure below is chosen by this stage
    // on every setup.
    const int rescue = gStoryFlags[flag::kRimelRescue];
    trigger(0, 1);
    trigger(1, 1);
    // Slot 2 takes look 1 at stage 0 and look 2 at stages 1 to 3. From stage 4 it is cleared with
    // all zeros.
    if (rescue <= 3) dressFigure(2, rescue == 0 ? 1 : 2, 1, 2, 0, 1, entering);
    else dressFigure(2, 0, 0, 0, 0, 0, entering);
    for (int slot : {3, 4, 5, 6, 7, 8, 11, 12, 13, 14}) prison::bars(slot, entering);
    for (int slot : {9, 10}) {
        // The bars in slots 9 and 10 stay up until stage 3. For example, at rescue 2 they stand,
        // and at rescue 3 they are cleared.
        if (rescue < 3) prison::bars(slot, entering);
        else dressFigure(slot, 0, 0, 0, 0, 0, entering);
    }
    // Slot 15 is only a trigger before the party comes in, a figure during the scene (it walks at
    // step 14), and empty once she has joined.
    if (rescue == 0) trigger(15, 1);
    else if (rescue <= 3) dressFigure(15, 1, 1, 1, 0, 0, entering);
    else dressFigure(15, 0, 0, 0, 0, 0, entering);
    // Trigger 16 is live only at stage 0, so it fires once.
    trigger(16, rescue == 0 ? 1 : 0);
    // The guards stand at stages 0 and 1. Step 12 of the scene sets stage 2 after battle 7, which
    // removes them on the next setup.
    if (rescue < 2) {
        dressFigure(17, 1, 1, kGuardLook, 0, 1, entering);
        dressFigure(18, 1, 1, kChiefGuardLook, 0, 0, entering);
    } else {
        dressFigure(17, 0, 0, 0, 0, 0, entering);
        dressFigure(18, 0, 0, 0, 0, 0, entering);
    }
    chest(19, 1, 155, 1);
    enemySymbol(20, 5, entering);
    for (int slot = 21; slot <= 37; ++slot) enemySymbol(slot, 6, entering);
    return 0;
}

namespace {

// The guards fall, the cell opens and リメル joins.
void runRescueScene() {
    // runMapEvents6 adds one to gEventStep after each call, so s passes through the steps in
    // order, one step per call.
    const int s = gEventStep;
    switch (s) {
        case 3: walk(17, 1, 8); break;
        case 6: walk(18, 3, 8); break;
        // Each of these waits follows a walk: step 4 follows step 3, step 7 follows step 6, and
        // step 15 follows step 14.
        case 4: case 7: case 15: waitWalk(); break;
        case 11: startBattle(7, gSavedBattleBackground, gBattleBackground); break;
        // Stage 2 is set on the step after the battle, so the guards are gone from then on.
        case 12: gStoryFlags[flag::kRimelRescue] = 2; break;
        case 14: walk(15, 9, 14); break;
        case 17:
            playSoundEffect("Rouya.wav");
            // Stage 3 clears the bars in slots 9 and 10 on the next setup.
            gStoryFlags[flag::kRimelRescue] = 3;
            break;
        case 19: case 25: case 29: case 39: case 41: case 43: pauseEvent(2); break;
        case 34: case 35: break;  // silent: the two look each other over
        case 32: case 45: face(15, 1); sayStep(6, 3, s, 0); break;
        case 37: case 48: face(15, 0); sayStep(6, 3, s, 0); break;
        case 49: {
            // Her index goes into party slot 2.
            gParty[2] = kRimel;
            const int levels[2] = {gPartyMembers[1].level, gPartyMembers[2].level};
            // Her level comes from clampToRange with 4 and the levels of members 1 and 2. Her
            // experience is then set with levelStartExperience for that same level.
            const int level = clampToRange(4, levels);
            gPartyMembers[kRimel].level = level;
            gPartyMembers[kRimel].experience = levelStartExperience(level);
            restAndAdvanceDay();
            changeMap(6, 30, 28, 0);
            // Stage 4 clears her figures on later setups and stops event 3 from rerunning the
            // scene.
            gStoryFlags[flag::kRimelRescue] = 4;
            break;
        }
        default:
            // Every remaining step from 1 to 48 that has no case speaks its line for map 6, event
            // 3. For example, step 20 speaks, while step 0 does nothing.
            if ((s >= 1 && s <= 2) || s == 5 || (s >= 8 && s <= 10) || s == 13 || s == 16 || (s >= 18 && s <= 48))
                sayStep(6, 3, s, 0);
            break;
    }
}

}  // namespace

void runMapEvents6() {
    const int rescue = gStoryFlags[flag::kRimelRescue];
    const int event = gFieldEvent;
    // Events 4 to 15 belong to the bars and end at once.
    if (event >= 4 && event <= 15) {
        endEvent();  // bars
    } else {
        switch (event) {
            case 1: case 2: changeMap(5, 48, 5, 1); break;
            case 3:
                // Her scene only once the party has come in past the line.
                if (rescue >= 1 && rescue <= 3) runRescueScene();
                else endEvent();
                break;
            case 16: case 17:
                // On the first crossing, the map reloads at 30, 28 and stage 1 is set. Later
                // crossings just end.
                if (rescue == 0) {
                    changeMap(6, 30, 28, 0);
                    gStoryFlags[flag::kRimelRescue] = 1;
                } else {
                    endEvent();
                }
                break;
            default: endSilentEvent(); break;  // the guards have nothing to say
        }
    }
    // The step advances even when the event has ended.
    ++gEventStep;
}

// ---- Map 7: the way out ----

int setupMap7(int entering) {
    if (entering == 1) applyMapArrival(7);
    // The governor flag is 0 before the hall, 1 once inside, and 2 after battle 8.
    const int governor = gStoryFlags[prison::kGovernor];
    trigger(0, 1);
    trigger(1, 1);
    // Slots 0 and 1 are plain triggers until the party is inside. After that they are dressed as
    // figures.
    if (governor != 0) {
        dressFigure(0, 1, 1, 1, 0, 1, entering);
        dressFigure(1, 1, 1, 2, 0, 1, entering);
    }
    // Slot 2 uses look 1 before entry and look 2 afterwards.
    dressFigure(2, governor == 0 ? 1 : 2, 1, 48, 0, 1, entering);
    dressFigure(3, 1, 1, 9, 0, 0, entering);
    // The guards in slots 4 and 5 stay until flag 2.
    if (governor < 2) {
        dressFigure(4, 1, 1, kGuardLook, 0, 0, entering);
        dressFigure(5, 1, 1, kChiefGuardLook, 0, 0, entering);
    } else {
        dressFigure(4, 0, 0, 0, 0, 0, entering);
        dressFigure(5, 0, 0, 0, 0, 0, entering);
    }
    for (int slot = 6; slot <= 9; ++slot) trigger(slot, 1);
    return 0;
}

namespace {

// もろこし, the governor ラドン and battle 8; the end of episode 0 and the
// interlude on the world map.
void runGovernorScene() {
    const int s = gEventStep;
    // Watched between the door and ラドン's end of the hall, where his men
    // step up to the merchant; again so after the battle.
    if (s == 0) lookAtCell(8.5f, 5.0f, 1);
    if (s == 68) cutToCell(8.5f, 5.0f);
    switch (s) {
        case 13: face(2, 0); sayStep(7, 3, s, 0); break;
        case 14: walk(2, 6, 16); break;
        case 18: walk(3, 6, 12); break;
        case 21: walk(4, 6, 12); break;
        case 23: walk(5, 6, 12); break;
        case 15: case 19: case 22: case 24: case 77: waitWalk(); break;
        case 20: face(2, 1); sayStep(7, 3, s, 0); break;
        case 49: {
            // Marker 0 appears at step 49, half a unit along x from the player. For example, a
            // player at x 10 puts it at 9.5. Step 55 hides it again.
            FieldMarker& stone = gFieldMarkers[0];
            stone.present = 1;
            stone.x = gPlayerPos[0] - 0.5f;
            stone.y = gPlayerPos[1];
            stone.z = gPlayerPos[2];
            sayStep(7, 3, s, 0);
            break;
        }
        case 52: case 60: case 62: case 64: case 81: face(2, 0); sayStep(7, 3, s, 0); break;
        case 53: case 61: case 63: face(2, 1); sayStep(7, 3, s, 0); break;
        case 55:
            gFieldMarkers[0].present = 0;
            sayStep(7, 3, s, 0);
            break;
        case 65: openShop(prison::kMerchantShop, prison::kMerchantGoods, prison::kMerchantRebate); break;
        case 66: face(2, 1); sayStep(7, 3, s, 0); break;
        case 67: startBattle(8, gSavedBattleBackground, gBattleBackground); break;
        // Flag 2 is set on the step after battle 8, which removes the guards on the next setup.
        case 68: gStoryFlags[prison::kGovernor] = 2; break;
        case 71: pauseEvent(1); break;
        case 72: face(3, 1); sayStep(7, 3, s, 0); break;
        case 76: walk(3, 4, 20); break;
        // The chapter end.
        case 87: fadeTint(0.0f, 0.0f, 0.0f, 1.0f); break;
        case 88:
            // A slow music fade is requested before the stop. Step 94 clears the fade flag again.
            gSlowMusicFade = 1;
            requestMusicStop();
            break;
        case 89: case 90: case 91: case 92: case 93:
            // The same call handles steps 89 to 93, with 89 and 100 as its bounds.
            runChapterEndOffer(gEventStep, 89, 100, "エピソード０　完");
            break;
        // The interlude.
        case 94:
            gSlowMusicFade = 0;
            beginInterlude(0);
            break;
        case 95: case 96: case 97: sayStep(7, 3, s, 2); break;
        case 98: sayStep(7, 3, s, 1); break;
        case 99:
            // Resetting gPictureLoaded goes with the new picture number, 1.
            gEventPictureNumber = 1;
            gPictureLoaded = 0;
            pauseEvent(5);
            break;
        case 100: case 102: case 104: sayStep(7, 3, s, 2); break;
        case 101: case 107: sayStep(7, 3, s, 5); break;
        case 103: sayStep(7, 3, s, 10); break;
        case 105: sayStep(7, 3, s, 10); break;
        case 106: sayStep(7, 3, s, 4); break;
        case 108:
            // The interlude flag is set before the move to map 2.
            gStoryFlags[flag::kEpisode0Interlude] = 1;
            changeMap(2, 23, 18, 1);
            break;
        default:
            // Steps 1 to 86 that have no case speak their lines. Step 0 only sets the camera, and
            // uncovered steps above 86 do nothing.
            if ((s >= 1 && s <= 86) && s != 0) sayStep(7, 3, s, 0);
            break;
    }
}

}  // namespace

void runMapEvents7() {
    const int governor = gStoryFlags[prison::kGovernor];
    switch (gFieldEvent) {
        case 1: case 2:
            // On the first entry, the map reloads at 14, 5 and flag 1 is set. Later entries end.
            if (governor == 0) {
                changeMap(7, 14, 5, 1);
                gStoryFlags[prison::kGovernor] = 1;
            } else {
                endEvent();
            }
            break;
        case 3:
            // The scene needs the party inside the hall first.
            if (governor != 0) runGovernorScene();
            else endEvent();
            break;
        // Events 9 and 10 lead to map 3.
        case 9: case 10: changeMap(3, 6, 8, 0); break;
        default: endSilentEvent(); break;  // the locked doors, ラドン and his guards
    }
    // The step advances after every event, including ended ones.
    ++gEventStep;
}
