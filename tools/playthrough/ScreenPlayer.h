// What a patient player presses on the screens other than free walking:
// messages and choices of a running scene, the battle's menus and key-press
// games, the shop's counter. Each returns an input code (engine/Input.h).
#pragma once

// The spray the line is healed with: the strongest one owned, 0 when none.
int bestSpray();
// The potions owned that heal one member, of every kind together.
int potionsOwned();

// A scene on the field: passes each message once typed, picks `wanted` at a
// choice window (at the lift car's floor panel, the place of the floor,
// floor - 1), and puts a still picture away once it stands.
int eventCode(int wanted);
// Whether the weapon skills picked from now on are the strongest open ones
// (else the first of the list).
void pickStrongestSkills(bool strongest);
// The share of his most HP (per cent) under which a member is healed in
// battle: 50 at the start.
void healUnder(int percent);
// From now on the counters are also asked for up to `stock` of `item`,
// after the sprays of the shopping list (a later call for the item replaces
// its stock).
void alsoBuy(int item, int stock);
// From now on the key-press games are played as a person plays them
// (paced presses, timing off the mark by up to four frames, about one
// press in six missed), from a draw seeded with `seed`.
void useHumanHands(unsigned long long seed);
// Whether the enemy struck is the one of the most HP at full (the boss)
// rather than the weakest standing.
void strikeBossFirst(bool bossFirst);
// A battle has begun: what the player noted of the last one is forgotten.
void battleBegins();
// One battle frame; `symbolBattle` when an enemy symbol was met on the way
// (run from while the party is hurt).
int battleCode(bool symbolBattle);
// The bank's counter: a loan that brings the loan up to `loanWanted`
// フォッグ (in hundreds), then out.
int bankCode(int loanWanted);
// Whether every member of the line has at least half of the most HP.
bool lineHealthy();
// The lowest level in the line.
int lineLevel();
// The camp menu and its screens: a magical stone that no one wears is
// equipped into a free stone slot of the line; with `saveSlot` 0-3 the game
// is saved there; then the menu is closed.
int campCode(int saveSlot);
// The camp menu's keys that put `stone` in stone slot `slot` of `unit` from
// the stone screen (the stone must be one no member of the line wears);
// cancel once it is there.
int wearCode(int unit, int slot, int stone);
// Whether a magical stone no one wears could go into a free stone slot.
bool stoneToWear();
// A save or load screen: the chooser's cursor to `slot`, then decide.
int chooseSlot(int slot);
// The title, its menu and the load screen: Game Start, or with `loadSlot`
// 0-3 Continue with that slot.
int titleCode(int loadSlot);
// The shop's counter: with `gearFirst` the gear upgrades the money pays for,
// then the sprays of the shopping list while the money lasts, then out.
int shopCode(bool gearFirst);
