// Reading and writing "Data.dat" field by field.
#include "gamedata/DataFile.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/GameData.h"
#include "gamedata/LittleEndian.h"
#include "gamedata/ShiftJisField.h"
#include "platform/FileSystem.h"

// Each assert chains a table's end to the next table's offset, so the offsets, entry sizes and row
// counts in the header agree. For example, 0 + kItemCount * 362 must be 72400, which holds only
// for 200 items.
static_assert(kItemsOffset + kItemCount * kItemEntrySize == kWeaponSkillsOffset);
static_assert(kWeaponSkillsOffset + kWeaponSkillCount * kWeaponSkillEntrySize == kStoneSkillsOffset);
static_assert(kStoneSkillsOffset + kStoneSkillCount * kStoneSkillEntrySize == kMagicalStonesOffset);
static_assert(kMagicalStonesOffset + kMagicalStoneCount * kMagicalStoneEntrySize == kMonstersOffset);
static_assert(kMonstersOffset + kMonsterCount * kMonsterEntrySize == kEnemyGroupsOffset);
static_assert(kEnemyGroupsOffset + kEnemyGroupCount * kEnemyGroupEntrySize == kCardsOffset);
static_assert(kCardsOffset + kCardCount * kCardEntrySize == kDataFileSize);

namespace {

// The order of the writes is the entry layout: kind 0-3, name 4-33, price 34-37, the bonuses and
// the unused int up to 61, description 62-361 (362 bytes). readItem must read in the same order,
// and the name and description offsets must match kTables in dataFileProblem.
void writeItem(le::Writer& w, const ItemRecord& r) {
    w.i32(r.kind);
    w.text(r.name, sizeof r.name);
    w.i32(r.price);
    for (int b : r.bonuses) w.i32(b);
    w.i32(r.unused);
    w.text(r.description, sizeof r.description);
}

// Mirrors writeItem field for field. A change to either must go to both and to the item row of
// kTables.
void readItem(le::Reader& in, ItemRecord& r) {
    in.i32(r.kind);
    in.text(r.name, sizeof r.name);
    in.i32(r.price);
    for (int& b : r.bonuses) in.i32(b);
    in.i32(r.unused);
    in.text(r.description, sizeof r.description);
}

// Layout: three ints, then name 12-51, range and bonusBase to 59, description 60-359. That makes
// 360 bytes, matching kWeaponSkillEntrySize and the text offsets checked by dataFileProblem.
void writeWeaponSkill(le::Writer& w, const WeaponSkillRow& r) {
    w.i32(r.category);
    w.i32(r.level);
    w.i32(r.unused);
    w.text(r.name, sizeof r.name);
    w.i32(r.range);
    w.i32(r.bonusBase);
    w.text(r.description, sizeof r.description);
}

void readWeaponSkill(le::Reader& in, WeaponSkillRow& r) {
    in.i32(r.category);
    in.i32(r.level);
    in.i32(r.unused);
    in.text(r.name, sizeof r.name);
    in.i32(r.range);
    in.i32(r.bonusBase);
    in.text(r.description, sizeof r.description);
}

// Layout: two ints, name 8-37, three ints to 49, description 50-349. That makes 350 bytes.
void writeStoneSkill(le::Writer& w, const StoneSkillRow& r) {
    w.i32(r.attribute);
    w.i32(r.level);
    w.text(r.name, sizeof r.name);
    w.i32(r.spCost);
    w.i32(r.power);
    w.i32(r.targetKind);
    w.text(r.description, sizeof r.description);
}

void readStoneSkill(le::Reader& in, StoneSkillRow& r) {
    in.i32(r.attribute);
    in.i32(r.level);
    in.text(r.name, sizeof r.name);
    in.i32(r.spCost);
    in.i32(r.power);
    in.i32(r.targetKind);
    in.text(r.description, sizeof r.description);
}

// The id sits in the first four bytes, where dataFileProblem checks it against the row. The name
// is at 4, the unused ints run up to 65, and the description is at 66, giving 366 bytes.
void writeMagicalStone(le::Writer& w, const MagicalStoneRecord& r) {
    w.i32(r.id);
    w.text(r.name, sizeof r.name);
    w.i32(r.attribute);
    for (int u : r.unused) w.i32(u);
    w.text(r.description, sizeof r.description);
}

void readMagicalStone(le::Reader& in, MagicalStoneRecord& r) {
    in.i32(r.id);
    in.text(r.name, sizeof r.name);
    in.i32(r.attribute);
    for (int& u : r.unused) in.i32(u);
    in.text(r.description, sizeof r.description);
}

// Offset 38 holds money and the five stats and skill 1, offset 66 the five
// stats again and offset 86 the three skills: the later copies are read.
void writeMonster(le::Writer& w, const MonsterRecord& r) {
    w.text(r.name, sizeof r.name);
    w.i32(r.hp);
    w.i32(r.experience);
    w.i32(r.money);
    const int stats[5] = {r.attack, r.defence, r.magic, r.magicDefence, r.speed};
    for (int s : stats) w.i32(s);
    // Only skill 1 has a copy in this first run; it fills 62-65, ahead of the second stat copy at
    // 66.
    w.i32(r.skills[0]);
    for (int s : stats) w.i32(s);
    for (int s : r.skills) w.i32(s);
    w.i32(r.sprite);
    w.i32(r.dropItem);
    w.i32(r.dropChance);
    w.i32(r.card);
}

void readMonster(le::Reader& in, MonsterRecord& r) {
    in.text(r.name, sizeof r.name);
    in.i32(r.hp);
    in.i32(r.experience);
    in.i32(r.money);
    // Six ints (24 bytes) are passed over, so whatever the first copies hold, the values at 66 and
    // 86 are the ones read.
    in.skip(6 * 4);  // the first copies of the stats and of skill 1
    int* const stats[5] = {&r.attack, &r.defence, &r.magic, &r.magicDefence, &r.speed};
    for (int* s : stats) in.i32(*s);
    for (int& s : r.skills) in.i32(s);
    in.i32(r.sprite);
    in.i32(r.dropItem);
    in.i32(r.dropChance);
    in.i32(r.card);
}

// The monster ints fill 0-27, the battle type follows, and the music title is at 28. That is the
// only text dataFileProblem checks in this table, and it is not a name, so it may be empty.
void writeEnemyGroup(le::Writer& w, const EnemyGroup& r) {
    for (int m : r.monsters) w.i32(m);
    w.i32(r.battleType);
    w.text(r.musicTitle, sizeof r.musicTitle);
}

void readEnemyGroup(le::Reader& in, EnemyGroup& r) {
    for (int& m : r.monsters) in.i32(m);
    in.i32(r.battleType);
    in.text(r.musicTitle, sizeof r.musicTitle);
}

// The card entry repeats its bytes in a sliding window: rarity, element,
// group, left at 100; element, group, left, top at 104; group, left, top,
// right at 108; the price at 112; then left, top, right, bottom, a zero, the
// price and the description's first seven bytes at 116; the description at
// 132. The later copies are read.
void writeCard(le::Writer& w, const CardRecord& r) {
    w.text(r.name, sizeof r.name);
    // The seven values in window order. Start s writes seq[s] to seq[s+3], so each window begins
    // one value later than the one before.
    const std::uint8_t seq[7] = {r.rarity, r.element, r.group, r.sides[0], r.sides[1], r.sides[2], r.sides[3]};
    for (int start = 0; start < 3; ++start)
        for (int i = 0; i < 4; ++i) w.u8(seq[start + i]);
    w.i32(r.price);
    for (std::uint8_t s : r.sides) w.u8(s);
    w.u8(0);
    w.i32(r.price);
    // Copying only up to the terminator into a zeroed buffer means the 7-byte copy holds zeros
    // after a short text. For a description "ab", the copy is 'a', 'b' and five zeros.
    char description[sizeof r.description] = {};
    for (std::size_t i = 0; i < sizeof description && r.description[i] != '\0'; ++i) description[i] = r.description[i];
    w.bytes(description, 7);
    // 116 + 4 sides + 1 zero + 4 price + 7 bytes = 132, and 132 + 300 = 432, the entry size.
    w.text(r.description, sizeof r.description);
}

void readCard(le::Reader& in, CardRecord& r) {
    in.text(r.name, sizeof r.name);
    // Each of these is the first byte of its 4-byte window: rarity from 100, element from 104 and
    // group from 108. The skips pass over the overlapping copies.
    in.u8(r.rarity);
    in.skip(3);
    in.u8(r.element);
    in.skip(3);
    in.u8(r.group);
    in.skip(3);
    in.skip(4);  // the first price
    for (std::uint8_t& s : r.sides) in.u8(s);
    in.skip(1);
    in.i32(r.price);
    in.skip(7);
    in.text(r.description, sizeof r.description);
}

}  // namespace

namespace {

// Whole Shift-JIS up to the field's terminator, which lies inside the field:
// what the text tables' loader and datagen hold every text to. Empty when
// the field is good, else what is wrong with it.
const char* textFieldProblem(const std::uint8_t* field, std::size_t size, bool named) {
    // Walks the field one character at a time. A lead byte takes two bytes, and its trail byte
    // must be 0x40-0xFC and not 0x7F, so a trail of 0 also counts as broken. Any other byte takes
    // one.
    std::size_t i = 0;
    while (i < size && field[i] != 0) {
        const std::uint8_t c = field[i];
        if (sjis::isLeadByte(c)) {
            // A lead byte in the field's last byte has no room for its trail byte.
            if (i + 1 >= size) return "a character is cut by the field's end";
            const std::uint8_t trail = field[i + 1];
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return "a double-byte character is broken";
            i += 2;
        } else {
            // 0x80, 0xA0 and 0xFD-0xFF stand for no character.
            if (c == 0x80 || c == 0xA0 || c >= 0xFD) return "a byte stands for no character";
            i += 1;
        }
    }
    // The loop ends at size only when no zero byte came first. A 30-byte field of 30 letters
    // therefore has no terminator and is refused.
    if (i >= size) return "the text runs past its field";
    // A name whose first byte is zero is empty; an all-zero row is refused here.
    if (named && i == 0) return "no name (the row was never filled)";
    return nullptr;
}

// One text inside an entry: its start from the entry's first byte and its full size in bytes.
struct TextField {
    std::size_t offset;
    std::size_t size;
    bool named;  // the row's name: every row of a table has one
};

// One table to check: `what` names it in the message, and only the first textCount of texts are
// used.
struct TableLayout {
    const char* what;
    std::size_t offset;
    std::size_t entrySize;
    int rows;
    TextField texts[2];
    int textCount;
};

}  // namespace

// The tables are checked in file order, rows in order and texts in order. The first problem found
// is returned, so a message names only one row, e.g. "item 12: a byte stands for no character".
std::string dataFileProblem(const std::uint8_t* data) {
    static const TableLayout kTables[] = {
        {"item", kItemsOffset, kItemEntrySize, kItemCount, {{4, 30, true}, {62, 300, false}}, 2},
        {"weapon skill", kWeaponSkillsOffset, kWeaponSkillEntrySize, kWeaponSkillCount,
         {{12, 40, true}, {60, 300, false}}, 2},
        {"stone skill", kStoneSkillsOffset, kStoneSkillEntrySize, kStoneSkillCount,
         {{8, 30, true}, {50, 300, false}}, 2},
        {"magical stone", kMagicalStonesOffset, kMagicalStoneEntrySize, kMagicalStoneCount,
         {{4, 30, true}, {66, 300, false}}, 2},
        {"monster", kMonstersOffset, kMonsterEntrySize, kMonsterCount, {{0, 30, true}, {}}, 1},
        {"enemy group", kEnemyGroupsOffset, kEnemyGroupEntrySize, kEnemyGroupCount, {{28, 100, false}, {}}, 1},
        {"card", kCardsOffset, kCardEntrySize, kCardCount, {{0, 100, true}, {132, 300, false}}, 2},
    };
    for (const TableLayout& table : kTables) {
        for (int row = 0; row < table.rows; ++row) {
            // The row's first byte; the offset is widened to size_t before the multiply.
            const std::uint8_t* entry = data + table.offset + table.entrySize * static_cast<std::size_t>(row);
            for (int t = 0; t < table.textCount; ++t) {
                const TextField& field = table.texts[t];
                const char* wrong = textFieldProblem(entry + field.offset, field.size, field.named);
                if (wrong != nullptr)
                    return std::string(table.what) + " " + std::to_string(row) + ": " + wrong;
            }
        }
    }
    // The loader keeps a stone by the id in its first column.
    for (int row = 0; row < kMagicalStoneCount; ++row) {
        // A reader limited to the row's first four bytes, where writeMagicalStone puts the id.
        le::Reader in(data + kMagicalStonesOffset + kMagicalStoneEntrySize * static_cast<std::size_t>(row), 4);
        int id = -1;
        in.i32(id);
        // A stone in row 3 whose id is 5 gives "magical stone 3: its id is 5".
        if (id != row) return "magical stone " + std::to_string(row) + ": its id is " + std::to_string(id);
    }
    return std::string();
}

// Each writer emits exactly its entry size, so with the static asserts the seven loops fill the
// buffer from 0 to kDataFileSize in the header's table order.
void encodeDataFile(std::uint8_t* out) {
    le::Writer w(out, kDataFileSize);
    for (const ItemRecord& r : gItems) writeItem(w, r);
    for (const WeaponSkillRow& r : gWeaponSkills) writeWeaponSkill(w, r);
    for (const StoneSkillRow& r : gStoneSkills) writeStoneSkill(w, r);
    for (const MagicalStoneRecord& r : gMagicalStones) writeMagicalStone(w, r);
    for (const MonsterRecord& r : gMonsters) writeMonster(w, r);
    for (const EnemyGroup& r : gEnemyGroups) writeEnemyGroup(w, r);
    for (const CardRecord& r : gCardTable) writeCard(w, r);
}

// No checks happen here. readDataFile runs dataFileProblem first, and callers of this function
// must do the same if they want refused content kept out.
void decodeDataFile(const std::uint8_t* data, std::size_t size) {
    le::Reader in(data, size);
    for (ItemRecord& r : gItems) readItem(in, r);
    for (WeaponSkillRow& r : gWeaponSkills) readWeaponSkill(in, r);
    for (StoneSkillRow& r : gStoneSkills) readStoneSkill(in, r);
    for (MagicalStoneRecord& r : gMagicalStones) readMagicalStone(in, r);
    for (MonsterRecord& r : gMonsters) readMonster(in, r);
    for (EnemyGroup& r : gEnemyGroups) readEnemyGroup(in, r);
    for (CardRecord& r : gCardTable) readCard(in, r);
}

// The tables are touched only after the open, the size check and the content check have all
// passed. Every earlier return leaves them as they were.
int readDataFile(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return kDataFileMissing;
    // One byte more than the file should hold tells a long file from a whole one.
    std::vector<std::uint8_t> data(kDataFileSize + 1);
    // Asks for one byte more than a whole file. A longer file therefore yields kDataFileSize + 1,
    // and a shorter one yields fewer, both refused below.
    const std::size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (got != kDataFileSize) return kDataFileWrongSize;
    const std::string problem = dataFileProblem(data.data());
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s; not read\n", path, problem.c_str());
        return kDataFileDamaged;
    }
    // Decoding comes last so that a refused file changes nothing.
    decodeDataFile(data.data(), kDataFileSize);
    return kDataFileRead;
}

// Encodes into a fresh buffer and hands it to files::replaceFile, whose message is printed when it
// fails.
bool writeDataFile(const char* path) {
    std::vector<std::uint8_t> data(kDataFileSize);
    encodeDataFile(data.data());
    std::string error;
    if (files::replaceFile(path, data.data(), data.size(), error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}
