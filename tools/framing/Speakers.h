// Who speaks, and which figure is theirs: the name box of a message tied to
// the sprite rows that person is drawn with on the field, fixed before any
// scene is played. A label that names a person by their looks ("黒い髪の
//少年") speaks with that person's portrait, so the portrait tells who it is;
// a label that is a voice ("男の声", "アラフォースの声") is heard, not seen.
// People with no figure of their own (townspeople, soldiers, clerks) are not
// in the table: the person spoken to stands for them.
// tests/framingSpeakersTest.cpp ties the table to the pictures: each row
// and pose it names shows that person in content/pictures/characters.txt,
// and every speaker of the voice sheet (content/dialogue/README.md) who has
// a figure there is in it, their lines told by it.
#pragma once

#include <cstring>
#include <vector>

namespace framing {

constexpr int kAnyPose = -1;

// A sprite row, in every pose or in one (a row whose other poses show
// someone else: ルサナ in the hall mage's row, the emperor in the dead
// knight's).
struct SpriteOf {
    int character;
    int pose;  // kAnyPose
    std::vector<int> notPoses = {};
};

struct PortraitCell {
    int column, row;
};

struct Person {
    const char* name;                  // as the name box shows it
    std::vector<const char*> aliases;  // other labels of theirs
    int portrait;                      // portrait column (-1 none)
    int portraitRow;                   // the expression row when the column is shared (-1 any)
    std::vector<SpriteOf> sprites;
    std::vector<PortraitCell> alsoDrawnIn = {};  // cells of others' columns that show them
};

inline const std::vector<Person>& people() {
    // Rows 47 and 48 lend poses 8 and 9 to townspeople, row 49 its poses 8
    // and 9 to the race obstacle and the cell bars, row 52 its pose 7 to the
    // card the boy drops (content/pictures/characters.txt). Row 57 is
    // シェリル hooded, the intruder of the prologue.
    static const std::vector<Person> table = {
        {"シェリル", {}, 0, -1, {{0, kAnyPose}, {50, 8}, {57, kAnyPose}}, {{7, 9}}},
        {"ファルク", {}, 1, -1, {{1, kAnyPose}}},
        {"リメル", {}, 2, -1, {{2, kAnyPose}}},
        {"クレイバー", {}, 3, -1, {{3, kAnyPose}}},
        {"リュウヒ", {"黒い髪の少年"}, 4, -1, {{4, kAnyPose}}},
        {"クロム", {"緑髪の男"}, 5, 0, {{5, kAnyPose}}},
        {"セレン", {}, 6, -1, {{6, kAnyPose}}},
        {"アルゴン", {}, 7, -1, {{7, kAnyPose}}},
        {"スズ", {"橙髪の人"}, 8, -1, {{8, kAnyPose}}},
        {"ラドン", {}, 9, -1, {{9, kAnyPose}}},
        {"レニウム", {}, 10, 0, {{10, kAnyPose}}},
        {"もろこし", {"橙色の髪の人", "モルコスフィア", "もろこし？"}, 11, -1, {{48, kAnyPose, {8, 9}}}, {{16, 8}}},
        {"シーフマスター", {"シーフマスター三世", "紫髪のバンダナ男"}, 12, -1, {{16, kAnyPose}}, {{18, 8}}},
        {"マーティ", {}, 13, -1, {{15, kAnyPose}}},
        {"ダクトナーレ", {"水色の髪の男"}, 14, -1, {{58, kAnyPose}}},
        {"サンレイズ", {}, 15, -1, {{12, kAnyPose}}},
        {"ジェクター", {"群青髪の男"}, 16, -1, {{13, kAnyPose}}},
        {"リトラート", {"銀髪の男"}, 17, -1, {{14, kAnyPose}}},
        {"コルヴァディン", {}, 18, -1, {{49, kAnyPose, {8, 9}}}},
        {"デーロック皇帝", {}, 19, 0, {{44, 7}}},
        {"アラフォース", {"紫色の髪の人"}, 5, 5, {{47, kAnyPose, {8, 9}}}, {{17, 8}}},
        {"フォーゲル", {"クセ毛の少年"}, 10, 9, {{52, kAnyPose, {7}}}, {{15, 8}}},
        {"ルサナ", {}, 19, 1, {{36, 8}, {36, 9}}},
    };
    return table;
}

// Whether a label is a voice heard from somewhere ("男の声", "どこかから
// 聞こえる声"), or a stranger not yet seen ("？？？"): it names nobody to be
// seen.
inline bool isVoice(const char* label) {
    static const char kVoice[] = "声";
    static const char kUnknown[] = "？";
    const std::size_t n = std::strlen(label), k = std::strlen(kVoice), u = std::strlen(kUnknown);
    if (n >= k && std::strcmp(label + n - k, kVoice) == 0) return true;
    bool unknown = n > 0 && n % u == 0;
    for (std::size_t i = 0; unknown && i < n; i += u) unknown = std::strncmp(label + i, kUnknown, u) == 0;
    return unknown;
}

// Whether a label announces rather than speaks: the loudspeakers'
// "アナウンス" and the news's "【ＭＺＢ社】" headings.
inline bool isAnnouncement(const char* label) {
    static const char kAnnouncement[] = "アナウンス";
    static const char kHeading[] = "【";
    return std::strcmp(label, kAnnouncement) == 0 || std::strncmp(label, kHeading, std::strlen(kHeading)) == 0;
}

// The person a portrait cell shows, or nullptr
// (content/pictures/portraits.txt draws them).
inline const Person* portraitOf(int portraitColumn, int portraitRow) {
    for (const Person& p : people())
        for (const PortraitCell& cell : p.alsoDrawnIn)
            if (cell.column == portraitColumn && cell.row == portraitRow) return &p;
    for (const Person& p : people())
        if (p.portrait == portraitColumn && (p.portraitRow < 0 || p.portraitRow == portraitRow)) return &p;
    // A shared column names its first person on any other row.
    for (const Person& p : people())
        if (p.portrait == portraitColumn && p.portraitRow == 0) return &p;
    return nullptr;
}

// The person a message's speaker is, or nullptr: by the name box first, then
// by the portrait beside it (layout 1).
inline const Person* speakerOf(const char* label, int layout, int portraitColumn, int portraitRow) {
    if (label == nullptr || label[0] == '\0' || isVoice(label)) return nullptr;
    for (const Person& p : people()) {
        if (std::strcmp(p.name, label) == 0) return &p;
        for (const char* alias : p.aliases)
            if (std::strcmp(alias, label) == 0) return &p;
    }
    if (layout != 1) return nullptr;
    return portraitOf(portraitColumn, portraitRow);
}

// Whether a figure of this sprite row and pose is the person's.
inline bool drawnAs(const Person& person, int character, int pose) {
    for (const SpriteOf& s : person.sprites) {
        if (s.character != character) continue;
        if (s.pose != kAnyPose && s.pose != pose) continue;
        bool excluded = false;
        for (int p : s.notPoses) excluded = excluded || p == pose;
        if (!excluded) return true;
    }
    return false;
}

}  // namespace framing
