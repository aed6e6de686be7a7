// "Data.dat": layout, the later-copy rule, round trip, short and missing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/DataFile.h"
#include "gamedata/GameData.h"
#include "gamedata/LittleEndian.h"
#include "engine/Config.h"
#include "engine/Input.h"

namespace {

// Every temporary file gets the same prefix in the system temp folder. The tests that create one
// remove it when they finish; a test that uses the same name again truncates the file first.
std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("corvadine_gamedata_") + name)).string();
}

// Builds a little-endian signed 32-bit value from four bytes. The top byte is widened to uint32
// before the shift by 24, so a byte of 0x80 or more cannot overflow an int shift. For example, the
// bytes 24 00 00 00 give 36, the price of item 5.
std::int32_t int32At(const std::vector<std::uint8_t>& b, std::size_t offset) {
    return static_cast<std::int32_t>(b[offset] | (b[offset + 1] << 8) | (b[offset + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[offset + 3]) << 24));
}

// Every table gets distinct values in every field so a swapped or missed field shows.
void fillTables() {
    // Reset first, so that every field this function does not set starts from the same cleared
    // state in each test.
    resetGameDataState();
    for (int i = 0; i < kItemCount; ++i) {
        ItemRecord& r = gItems[i];
        std::snprintf(r.name, sizeof r.name, "item%d", i);
        // Item 5 gets bonuses 50 to 54, an unread value of -5, kind 5 and price 36. The offset
        // cases below expect these numbers.
        for (int k = 0; k < 5; ++k) r.bonuses[k] = i * 10 + k;
        r.unused = -i;
        r.kind = i % 12;
        r.price = i * 7 + 1;
        std::snprintf(r.description, sizeof r.description, "desc of item %d", i);
    }
    for (int i = 0; i < kWeaponSkillCount; ++i) {
        WeaponSkillRow& r = gWeaponSkills[i];
        std::snprintf(r.name, sizeof r.name, "skill%d", i);
        // Row 7 becomes category 2, level 3, unread value 1007, bonus base 10 and range 1.
        r.category = i / 4 + 1;
        r.level = i % 4;
        r.unused = 1000 + i;
        r.bonusBase = i + 3;
        r.range = i % 3;
        std::snprintf(r.description, sizeof r.description, "w%d", i);
    }
    for (int i = 0; i < kStoneSkillCount; ++i) {
        StoneSkillRow& r = gStoneSkills[i];
        std::snprintf(r.name, sizeof r.name, "stone%d", i);
        // Row 3 becomes attribute 4, level 1, SP cost 8, power 9 and target kind 3.
        r.attribute = i % 9 + 1;
        r.level = i % 2;
        r.spCost = i + 5;
        r.power = i * 3;
        r.targetKind = i % 5;
        std::snprintf(r.description, sizeof r.description, "s%d", i);
    }
    for (int i = 0; i < kMagicalStoneCount; ++i) {
        MagicalStoneRecord& r = gMagicalStones[i];
        r.id = i;
        std::snprintf(r.name, sizeof r.name, "ms%d", i);
        r.attribute = i;
        // Row 4's last unread value is 4 * 100 + 6 = 406, so a shifted or dropped element of this
        // array shows.
        for (int k = 0; k < 7; ++k) r.unused[k] = i * 100 + k;
        std::snprintf(r.description, sizeof r.description, "m%d", i);
    }
    for (int i = 0; i < kMonsterCount; ++i) {
        MonsterRecord& r = gMonsters[i];
        std::snprintf(r.name, sizeof r.name, "mon%d", i);
        r.hp = 100 + i;
        r.experience = 2 + i;
        r.money = 3 + i;
        r.attack = 4 + i;
        r.defence = 5 + i;
        r.magic = 6 + i;
        r.magicDefence = 7 + i;
        r.speed = 8 + i;
        // Row 9 gets skills 19, 29 and 39, sprite 49, drop item 9 and chance 509. Each of these is
        // checked at its offset.
        r.skills[0] = 10 + i;
        r.skills[1] = 20 + i;
        r.skills[2] = 30 + i;
        r.sprite = 40 + i;
        r.dropItem = i % 200;
        r.dropChance = 500 + i;
        // Odd rows get kNoCard and even rows get their own index, so the card field is tested with
        // both kinds of value.
        r.card = i % 2 ? kNoCard : i;
    }
    for (int i = 0; i < kEnemyGroupCount; ++i) {
        EnemyGroup& r = gEnemyGroups[i];
        // Group 2 holds monsters 2 to 7. The modulo wraps the indices at 80.
        for (int k = 0; k < 6; ++k) r.monsters[k] = (i + k) % 80;
        std::snprintf(r.musicTitle, sizeof r.musicTitle, "song%d.mid", i);
        r.battleType = i % 3;
    }
    for (int i = 0; i < kCardCount; ++i) {
        CardRecord& r = gCardTable[i];
        std::snprintf(r.name, sizeof r.name, "card%d", i);
        r.rarity = static_cast<std::uint8_t>(i % 4);
        r.element = static_cast<std::uint8_t>(i % 10);
        r.group = static_cast<std::uint8_t>(i % 7);
        // The sides run from 1 to 10, and the casts keep every card byte field inside a uint8.
        for (int k = 0; k < 4; ++k) r.sides[k] = static_cast<std::uint8_t>((i + k) % 10 + 1);
        r.price = 100 * i + 5;
        std::snprintf(r.description, sizeof r.description, "the card number %d", i);
    }
}

// Takes a raw byte snapshot of all seven tables in a fixed order. Any field that the reader fails
// to restore, or restores into the wrong place, breaks byte equality with the earlier snapshot.
struct TableCopy {
    std::vector<std::uint8_t> bytes;
    static TableCopy take() {
        TableCopy t;
        auto add = [&](const void* p, std::size_t n) {
            const auto* b = static_cast<const std::uint8_t*>(p);
            t.bytes.insert(t.bytes.end(), b, b + n);
        };
        add(gItems, sizeof gItems);
        add(gWeaponSkills, sizeof gWeaponSkills);
        add(gStoneSkills, sizeof gStoneSkills);
        add(gMagicalStones, sizeof gMagicalStones);
        add(gMonsters, sizeof gMonsters);
        add(gEnemyGroups, sizeof gEnemyGroups);
        add(gCardTable, sizeof gCardTable);
        return t;
    }
};

// Encodes the current tables into a buffer of exactly kDataFileSize bytes, without touching the
// disk.
std::vector<std::uint8_t> encoded() {
    std::vector<std::uint8_t> b(kDataFileSize);
    encodeDataFile(b.data());
    return b;
}

}  // namespace

TEST(GameDataFile, WrittenFileIs170960BytesAndReadsBackIdentically) {
    fillTables();
    const TableCopy before = TableCopy::take();
    const std::string path = tempPath("roundtrip.dat");
    ASSERT_TRUE(writeDataFile(path.c_str()));
    EXPECT_EQ(std::filesystem::file_size(path), 170960u);

    // Clearing the tables before the read means the comparison passes only if the reader itself
    // restores every byte.
    resetGameDataState();
    ASSERT_EQ(readDataFile(path.c_str()), 0);
    EXPECT_TRUE(TableCopy::take().bytes == before.bytes);
    std::filesystem::remove(path);
}

TEST(GameDataFile, EntryFieldsSitAtTheirOffsets) {
    fillTables();
    const std::vector<std::uint8_t> b = encoded();
    struct Case { const char* what; std::size_t offset; int expected; };
    // Each entry starts at its table's offset plus the row times the entry size. The field offsets
    // below are relative to that start.
    const std::size_t item5 = kItemsOffset + 5 * kItemEntrySize;
    const std::size_t skill7 = kWeaponSkillsOffset + 7 * kWeaponSkillEntrySize;
    const std::size_t stone3 = kStoneSkillsOffset + 3 * kStoneSkillEntrySize;
    const std::size_t ms4 = kMagicalStonesOffset + 4 * kMagicalStoneEntrySize;
    const std::size_t mon9 = kMonstersOffset + 9 * kMonsterEntrySize;
    const std::size_t group2 = kEnemyGroupsOffset + 2 * kEnemyGroupEntrySize;
    const std::size_t card6 = kCardsOffset + 6 * kCardEntrySize;
    // Some values appear twice. The monster's attack, speed and first skill are at +42/+66,
    // +58/+82 and +62/+86, and the card price is at +112 and +121, so the encoder must fill both
    // copies.
    const Case cases[] = {
        {"item kind", item5 + 0, 5},            {"item price", item5 + 34, 36},
        {"item bonus 0", item5 + 38, 50},       {"item bonus 4", item5 + 54, 54},
        {"item unread", item5 + 58, -5},        {"skill category", skill7 + 0, 2},
        {"skill level", skill7 + 4, 3},         {"skill unread", skill7 + 8, 1007},
        {"skill range", skill7 + 52, 1},        {"skill bonus base", skill7 + 56, 10},
        {"stone attribute", stone3 + 0, 4},     {"stone level", stone3 + 4, 1},
        {"stone sp", stone3 + 38, 8},           {"stone power", stone3 + 42, 9},
        {"stone target", stone3 + 46, 3},       {"mstone id", ms4 + 0, 4},
        {"mstone attribute", ms4 + 34, 4},      {"mstone unread 6", ms4 + 62, 406},
        {"monster hp", mon9 + 30, 109},         {"monster exp", mon9 + 34, 11},
        {"monster money", mon9 + 38, 12},       {"monster attack 1st", mon9 + 42, 13},
        {"monster speed 1st", mon9 + 58, 17},   {"monster skill1 1st", mon9 + 62, 19},
        {"monster attack", mon9 + 66, 13},      {"monster speed", mon9 + 82, 17},
        {"monster skill 1", mon9 + 86, 19},     {"monster skill 3", mon9 + 94, 39},
        {"monster sprite", mon9 + 98, 49},      {"monster drop", mon9 + 102, 9},
        {"monster chance", mon9 + 106, 509},    {"monster card", mon9 + 110, kNoCard},
        {"group monster 0", group2 + 0, 2},     {"group monster 5", group2 + 20, 7},
        {"group type", group2 + 24, 2},         {"card price", card6 + 112, 605},
        {"card price again", card6 + 121, 605},
    };
    for (const Case& c : cases) EXPECT_EQ(int32At(b, c.offset), c.expected) << c.what;
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[item5 + 4]), "item5");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[item5 + 62]), "desc of item 5");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[skill7 + 12]), "skill7");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[stone3 + 8]), "stone3");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[ms4 + 4]), "ms4");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[mon9]), "mon9");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[group2 + 28]), "song2.mid");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[card6]), "card6");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[card6 + 132]), "the card number 6");
    // The seven bytes at +125 hold the start of the description, ahead of its full copy at +132.
    EXPECT_EQ(std::memcmp(&b[card6 + 125], "the car", 7), 0);
}

TEST(GameDataFile, CardBytesAreWrittenInEveryCopy) {
    resetGameDataState();
    CardRecord& c = gCardTable[0];
    c.rarity = 2;
    c.element = 3;
    c.group = 1;
    const std::uint8_t sides[4] = {1, 2, 3, 4};
    std::memcpy(c.sides, sides, 4);
    c.price = 500;
    const std::vector<std::uint8_t> b = encoded();
    const std::uint8_t* e = &b[kCardsOffset];
    // The encoder writes overlapping windows of card bytes. Offset 100 starts with rarity, 104
    // with element and 108 with group, and each window is followed by the fields after it. So
    // offset 104 reads element 3, group 1, then sides 1 and 2. The four sides sit at 116 with a
    // zero at 120, and the price follows at 121.
    const std::uint8_t at100[4] = {2, 3, 1, 1}, at104[4] = {3, 1, 1, 2}, at108[4] = {1, 1, 2, 3};
    const std::uint8_t at116[5] = {1, 2, 3, 4, 0};
    EXPECT_EQ(std::memcmp(e + 100, at100, 4), 0);
    EXPECT_EQ(std::memcmp(e + 104, at104, 4), 0);
    EXPECT_EQ(std::memcmp(e + 108, at108, 4), 0);
    EXPECT_EQ(std::memcmp(e + 116, at116, 5), 0);
    EXPECT_EQ(int32At(b, kCardsOffset + 112), 500);
    EXPECT_EQ(int32At(b, kCardsOffset + 121), 500);
}

// Every field with two copies gets different values in each copy, so the checks below show which
// copy the decoder reads.
TEST(GameDataFile, ReaderTakesTheLaterCopies) {
    resetGameDataState();
    std::vector<std::uint8_t> b = encoded();
    le::Writer w(b.data(), b.size());
    const std::size_t monster = kMonstersOffset + 3 * kMonsterEntrySize;
    w.seek(monster + 42);
    w.i32(5);  // attack, first copy
    w.seek(monster + 66);
    w.i32(9);  // attack, later copy
    w.seek(monster + 62);
    w.i32(111);  // skill 1, first copy
    w.seek(monster + 86);
    w.i32(222);
    const std::size_t card = kCardsOffset + 4 * kCardEntrySize;
    w.seek(card + 100);
    // The 0x07 bytes after the rarity stand where the earlier copies of element, group and side
    // sit. The decoder must take element 5 from 104 and group 6 from 108, not these bytes.
    w.bytes("\x01\x07\x07\x07", 4);  // rarity 1; the rest are earlier copies
    w.seek(card + 104);
    w.bytes("\x05\x08\x08\x08", 4);  // element 5
    w.seek(card + 108);
    w.bytes("\x06\x09\x09\x09", 4);  // group 6
    w.seek(card + 112);
    w.i32(77);                        // first price
    w.seek(card + 116);
    w.bytes("\x02\x03\x04\x05", 4);  // sides
    w.seek(card + 121);
    w.i32(300);
    w.seek(card + 125);
    w.bytes("XXXXXXX", 7);
    w.seek(card + 132);
    w.text("later", 300);
    // Decoding the buffer directly skips the size and content checks that readDataFile makes.
    decodeDataFile(b.data(), b.size());

    // The first copies held 5, 111, 77 and "XXXXXXX". Each field must show the later value
    // instead.
    EXPECT_EQ(gMonsters[3].attack, 9);
    EXPECT_EQ(gMonsters[3].skills[0], 222);
    const CardRecord& c = gCardTable[4];
    EXPECT_EQ(c.rarity, 1);
    EXPECT_EQ(c.element, 5);
    EXPECT_EQ(c.group, 6);
    EXPECT_EQ(c.sides[0], 2);
    EXPECT_EQ(c.sides[3], 5);
    EXPECT_EQ(c.price, 300);
    EXPECT_STREQ(c.description, "later");
}

TEST(GameDataFile, TextFieldsWithoutTerminatorEndInsideTheirField) {
    resetGameDataState();
    std::vector<std::uint8_t> b = encoded();
    // An item name of 30 bytes with no zero, its last two a double-byte character.
    std::memset(&b[kItemsOffset + 4], 'A', 28);
    b[kItemsOffset + 4 + 28] = 0x82;  // あ in Shift-JIS
    b[kItemsOffset + 4 + 29] = 0xA0;
    // A description of 300 'B's.
    std::memset(&b[kItemsOffset + 62], 'B', 300);
    decodeDataFile(b.data(), b.size());
    // Only 29 bytes fit before the terminator, and the 29th is a lead byte without its trail. The
    // decoder therefore keeps 28 bytes and does not keep half a character.
    EXPECT_EQ(std::strlen(gItems[0].name), 28u);  // the half character is not kept
    // A 300-byte field keeps at most 299 characters plus its terminator.
    EXPECT_EQ(std::strlen(gItems[0].description), 299u);
}

TEST(GameDataFile, ShortBufferLeavesUnreadFields) {
    fillTables();
    const std::vector<std::uint8_t> full = encoded();
    resetGameDataState();
    // The sentinels 4242 and 17 sit in fields that lie wholly or partly past the cut.
    gCardTable[99].price = 4242;
    gMonsters[0].hp = 17;
    // The cut falls two bytes into monster 0's four-byte HP. Fields that lie entirely before the
    // cut are decoded, while the HP and everything after it keep their sentinels.
    decodeDataFile(full.data(), kMonstersOffset + 30 + 2);  // half of monster 0's HP
    EXPECT_STREQ(gItems[199].name, "item199");
    EXPECT_STREQ(gMagicalStones[9].name, "ms9");
    EXPECT_STREQ(gMonsters[0].name, "mon0");
    EXPECT_EQ(gMonsters[0].hp, 17);
    EXPECT_EQ(gCardTable[99].price, 4242);
}

TEST(GameDataFile, AFileOfAnyOtherSizeIsRefusedWholeAndAMissingOneFails) {
    fillTables();
    std::vector<std::uint8_t> bytes = encoded();
    // One extra zero byte lets the kDataFileSize + 1 case write a file that is one byte too long.
    bytes.push_back(0);
    const std::string path = tempPath("sized.dat");
    const std::size_t sizes[] = {0, 1000, kMonstersOffset + 32, kDataFileSize - 1, kDataFileSize + 1};
    // Every size except the exact one is refused before any table is touched. The empty item name
    // left by the reset and HP 17 prove that nothing was written.
    for (std::size_t size : sizes) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        }
        resetGameDataState();
        gMonsters[0].hp = 17;
        EXPECT_EQ(readDataFile(path.c_str()), kDataFileWrongSize) << size;
        EXPECT_EQ(gItems[0].name[0], '\0') << size;
        EXPECT_EQ(gMonsters[0].hp, 17) << size;
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(kDataFileSize));
    }
    resetGameDataState();
    // The exact size is accepted, and the last item row shows that the whole file was loaded.
    EXPECT_EQ(readDataFile(path.c_str()), kDataFileRead);
    EXPECT_STREQ(gItems[199].name, "item199");
    std::filesystem::remove(path);

    // A missing file returns its own code, distinct from a file of the wrong size.
    EXPECT_EQ(readDataFile(tempPath("does_not_exist.dat").c_str()), kDataFileMissing);
}

TEST(GameDataFile, AWholeFileTheTablesCouldNotHaveMadeIsRefused) {
    fillTables();
    const std::vector<std::uint8_t> good = encoded();
    // dataFileProblem returns an empty string for a file the tables could have produced. Otherwise
    // it returns a reason that names the first bad row.
    ASSERT_EQ(dataFileProblem(good.data()), "");
    const std::size_t item7 = kItemsOffset + 7 * kItemEntrySize;
    const std::size_t card3 = kCardsOffset + 3 * kCardEntrySize;

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* named;  // what the reason names
    };
    const Case cases[] = {
        {"every byte zero", [](auto& b) { std::fill(b.begin(), b.end(), 0); }, "item 0: no name"},
        {"noise",
         [](auto& b) {
             // A fixed seed makes this linear congruential noise the same bytes on every run. Only
             // "item 0" is expected, since the first row checked already fails.
             std::uint32_t x = 12345;
             for (auto& byte : b) {
                 x = x * 1103515245u + 12345u;
                 byte = static_cast<std::uint8_t>(x >> 16);
             }
         },
         "item 0"},
        {"an item's name runs past its field", [&](auto& b) { std::memset(&b[item7 + 4], 'A', 30); },
         "item 7: the text runs past"},
        {"a description runs past its field", [&](auto& b) { std::memset(&b[item7 + 62], 'A', 300); }, "item 7"},
        {"a lead byte without its trail at the field's end",
         [&](auto& b) {
             // 29 'A's are laid down, then byte 28 becomes a lead byte and byte 29 a zero. The
             // lead byte is thus followed by the terminator instead of its trail.
             std::memset(&b[item7 + 4], 'A', 29);
             b[item7 + 4 + 28] = 0x82;
             b[item7 + 4 + 29] = 0;
         },
         "item 7"},
        {"a broken double-byte character", [&](auto& b) { b[item7 + 4] = 0x82, b[item7 + 5] = 0x0A; }, "item 7"},
        {"a byte that stands for no character", [&](auto& b) { b[item7 + 4] = 0xFF; }, "item 7"},
        {"a monster without a name", [](auto& b) { b[kMonstersOffset + 9 * kMonsterEntrySize] = 0; }, "monster 9"},
        {"a card without a name", [&](auto& b) { b[card3] = 0; }, "card 3"},
        {"a weapon skill's name past its field",
         [](auto& b) { std::memset(&b[kWeaponSkillsOffset + 12], 'w', 40); }, "weapon skill 0"},
        {"a group's song title past its field",
         [](auto& b) { std::memset(&b[kEnemyGroupsOffset + 2 * kEnemyGroupEntrySize + 28], 's', 100); },
         "enemy group 2"},
        {"a magical stone whose id is not its row",
         [](auto& b) { b[kMagicalStonesOffset + 4 * kMagicalStoneEntrySize] = 9; }, "magical stone 4: its id is 9"},
    };
    // Each case is written to the same file, truncated every time, and then read. This shows that
    // readDataFile refuses with kDataFileDamaged and leaves both sentinels unchanged.
    const std::string path = tempPath("damaged.dat");
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        c.damage(bad);
        EXPECT_NE(dataFileProblem(bad.data()).find(c.named), std::string::npos)
            << c.what << ": " << dataFileProblem(bad.data());
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
        }
        resetGameDataState();
        gMonsters[0].hp = 17;
        EXPECT_EQ(readDataFile(path.c_str()), kDataFileDamaged) << c.what;
        EXPECT_EQ(gItems[0].name[0], '\0') << c.what << ": the tables changed";
        EXPECT_EQ(gMonsters[0].hp, 17) << c.what << ": the tables changed";
    }
    // Empty descriptions and song titles are rows the tables may hold.
    std::vector<std::uint8_t> sparse = good;
    // An empty description and an empty song title are accepted, while an empty item, monster or
    // card name is refused by the cases above.
    sparse[item7 + 62] = 0;
    sparse[kEnemyGroupsOffset + 28] = 0;
    EXPECT_EQ(dataFileProblem(sparse.data()), "");
    std::filesystem::remove(path);
}

TEST(GameDataLoad, HardModeScalesMonstersWithSinglePrecisionFactors) {
    resetGameDataState();
    struct Case { int attack, experience, hp; int hardAttack, hardExperience, hardHp; };
    // Attack, defence, magic, magic defence and speed share one expected value. The expected
    // values are truncated products: attack 100 becomes 139 and 10 becomes 13, experience 7
    // becomes 8, HP doubles, and zero stays zero.
    const Case cases[] = {{10, 7, 50, 13, 8, 100}, {100, 4, 1, 139, 5, 2}, {5, 0, 0, 6, 0, 0}, {1, 1, 3, 1, 1, 6}};
    for (int i = 0; i < 4; ++i) {
        MonsterRecord& m = gMonsters[i];
        m.attack = m.defence = m.magic = m.magicDefence = m.speed = cases[i].attack;
        m.experience = cases[i].experience;
        m.hp = cases[i].hp;
        // Money is given a value only so the checks can show that hard mode leaves it unchanged.
        m.money = 77;
    }
    applyHardMode();
    for (int i = 0; i < 4; ++i) {
        const MonsterRecord& m = gMonsters[i];
        EXPECT_EQ(m.attack, cases[i].hardAttack) << i;
        EXPECT_EQ(m.speed, cases[i].hardAttack) << i;
        EXPECT_EQ(m.magicDefence, cases[i].hardAttack) << i;
        EXPECT_EQ(m.experience, cases[i].hardExperience) << i;
        EXPECT_EQ(m.hp, cases[i].hardHp) << i;
        EXPECT_EQ(m.money, 77) << i;
    }
}

TEST(GameDataLoad, LoadsFromTheWorkingDirectoryAppliesHardModeAndSetsHomes) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "corvadine_gamedata_load";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // loadGameData looks for "Data.dat" in the working directory. The directory is restored and
    // removed at the end of the test.
    std::filesystem::current_path(dir);

    resetGameDataState();
    // 999 selects normal loading. Code 0 is developer mode, as the next test shows.
    gCommandCode = 999;
    gConfig[4] = 0;
    // This runs before any Data.dat exists.
    EXPECT_EQ(loadGameData(), 1);  // no "Data.dat"

    {
        std::ofstream cut("Data.dat", std::ios::binary);
        cut << std::string(1000, '\x01');
    }
    // A wrong-size file fails the load with the same code that readDataFile gives.
    EXPECT_EQ(loadGameData(), kDataFileWrongSize);  // refused, as a start-up failure

    fillTables();
    gMonsters[5].attack = 10;
    gMonsters[5].hp = 40;
    ASSERT_TRUE(writeDataFile());
    resetGameDataState();
    EXPECT_EQ(loadGameData(), 0);
    EXPECT_EQ(gMonsters[5].attack, 10);
    // A successful load also fills the party and enemy home positions. These are checked at four
    // sample points.
    EXPECT_FLOAT_EQ(gPartyHomes[1][0], 5.0f);
    EXPECT_FLOAT_EQ(gPartyHomes[2][2], 16.0f);
    EXPECT_FLOAT_EQ(gEnemyHomes[5][0], 16.0f);
    EXPECT_FLOAT_EQ(gEnemyHomes[5][2], 4.0f);

    // A reload after a failed save load applies hard mode to fresh values, once.
    gConfig[4] = 1;
    // With hard mode on, attack 10 becomes 13 and HP 40 becomes 80. The second load still gives
    // 13, not 18, so each load starts again from the file's values instead of scaling
    // already-scaled ones.
    EXPECT_EQ(loadGameData(), 0);
    EXPECT_EQ(gMonsters[5].attack, 13);
    EXPECT_EQ(loadGameData(), 0);
    EXPECT_EQ(gMonsters[5].attack, 13);
    EXPECT_EQ(gMonsters[5].hp, 80);
    gConfig[4] = 0;

    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
    resetGameDataState();
}

TEST(GameDataLoad, DeveloperModeBuildsDataDatFromTheTablesAndKeepsItWhenOneIsMissing) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "corvadine_gamedata_devmode";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    // Opening without trunc on a new file is enough here, since the directory was just emptied.
    auto write = [](const char* name, const char* text) {
        std::ofstream out(name, std::ios::binary);
        out << text;
    };
    const char* const files[7] = {"Item_Data.txt", "Wepon_Skill.txt", "Magic_Skill.txt", "Mashouseki.txt",
                                  "Monster_Data.txt", "Unit_Data.txt", "Card_Data.txt"};
    // Every row named, as normal play requires of the Data.dat made from them.
    auto rows = [](int count, const std::function<std::string(int)>& line) {
        std::string text;
        for (int i = 0; i < count; ++i) text += line(i) + "\n";
        return text;
    };
    auto n = [](int i) { return std::to_string(i); };
    // Every row gets a non-empty name, since a Data.dat with a nameless row is refused as damaged.
    write(files[0], rows(kItemCount, [&](int i) { return n(i) + "<>0<>item" + n(i) + "<>1<>0<>0<>0<>0<>0<>0<>d"; }).c_str());
    write(files[1], rows(kWeaponSkillCount, [&](int i) { return "1<>0<>0<>skill" + n(i) + "<>0<>0<>d"; }).c_str());
    write(files[2], rows(kStoneSkillCount, [&](int i) { return "1<>0<>magic" + n(i) + "<>0<>0<>0<>d"; }).c_str());
    write(files[3], rows(kMagicalStoneCount, [&](int i) { return n(i) + "<>stone" + n(i) + "<>0<>0<>0<>0<>0<>0<>0<>0<>d"; }).c_str());
    const std::string monsters = rows(kMonsterCount, [&](int i) {
        // Monster 4's fields run id, name, HP 30, experience 2, money 3 and attack 9. The checks
        // below follow that attack value.
        return i == 4 ? std::string("4<>Bat<>30<>2<>3<>9<>1<>1<>1<>5<>60<>60<>60<>1<>0<>0<>999")
                      : n(i) + "<>mon" + n(i) + "<>1<>0<>0<>1<>1<>1<>1<>1<>0<>0<>0<>0<>0<>0<>999";
    });
    write(files[4], monsters.c_str());
    write(files[5], "");
    write(files[6], rows(kCardCount, [&](int i) { return "card" + n(i) + ",0,0,0,1,1,1,1,1,d"; }).c_str());
    gConfig[4] = 0;

    resetGameDataState();
    gCommandCode = 0;  // developer mode
    // In developer mode the text tables are converted and Data.dat is written at its full size.
    EXPECT_EQ(loadGameData(), 0);
    EXPECT_EQ(gMonsters[4].attack, 9);
    EXPECT_EQ(std::filesystem::file_size("Data.dat"), kDataFileSize);

    // A missing table: the written file is read, not replaced by emptier tables.
    std::filesystem::remove("Item_Data.txt");
    write("Monster_Data.txt", "");
    resetGameDataState();
    EXPECT_EQ(loadGameData(), 0);
    EXPECT_EQ(gMonsters[4].attack, 9);
    gCommandCode = 999;
    resetGameDataState();
    EXPECT_EQ(loadGameData(), 0);
    EXPECT_EQ(gMonsters[4].attack, 9);

    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
    resetGameDataState();
}
