// Every character keeps one voice across the story's files: the built lines
// are held to the voice sheet of content/dialogue/README.md. The regions were
// written apart, and a boy who says ぼく in one town and 拙者 in the next reads
// as two people.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "story/Dialogue.h"

namespace {

const std::string kBuiltLines = std::string(CORVADINE_GAME_DIR) + "/" + kDialogueFile;

// The ways a speaker says "I". A speaker's row names those that are theirs;
// every other one is a fault in their mouth.
const std::vector<std::string> kFirstPersons = {"私",   "わたし", "あたし", "わたくし", "ぼく", "僕",   "ボク",
                                                "俺",   "オレ",   "おれ",   "拙者",     "オイラ", "おいら", "わし"};

struct Voice {
    std::vector<std::string> speakers;  // the name box shows any of these
    std::vector<std::string> own;       // first-person forms of this voice
    std::vector<std::string> never;     // other words this voice never uses
};

const std::vector<Voice> kVoices = {
    {{"シェリル"}, {"私"}, {"もろこしさん"}},
    {{"ファルク"}, {"俺"}, {"おまえ"}},
    {{"リメル"}, {"わたし"}, {"シェリルさん"}},
    {{"クレイバー"}, {"俺"}, {"きみ", "おまえ"}},
    {{"リュウヒ", "黒い髪の少年"}, {"ぼく"}, {"殿", "ござ"}},
    {{"もろこし", "橙色の髪の人", "モルコスフィア", "もろこし？"},
     {"ぼく"},
     {"ござい", "申します", "シェリルちゃん", "お嬢さん", "やないか", "せやけど", "るで。"}},
    {{"アラフォース"}, {"わたし"}, {"きみ", "お前", "シェリルさん"}},
    {{"クロム"}, {"私"}, {}},
    {{"セレン"}, {"私"}, {}},
    {{"ルサナ"}, {"あたし"}, {}},
    {{"ダクトナーレ"}, {"わたし"}, {}},
    {{"コルヴァディン", "女の声"}, {"わたし"}, {}},
    {{"ジェクター"}, {"わたし"}, {"ねえ"}},
    {{"マーティ"}, {"私"}, {}},
    {{"フォーゲル", "クセ毛の少年"}, {"ボク"}, {}},
    {{"アルゴン"}, {"おれ"}, {}},
    {{"シーフマスター", "シーフマスター三世", "シーフマスターの声"}, {"俺"}, {}},
};

// Words that hold a form without meaning "I": an occurrence inside one of
// these is not a fault.
const std::vector<std::string> kLookAlikes = {
    "私服", "私物", "私用", "私立",  // 私 as "private"
    "くわし", "こわし",             // 詳しい, 壊し
    "たおれ", "おれい",             // 倒れ, お礼
    "オレンジ", "下僕",
};

// A message that keeps words that are not its speaker's, with the reason.
struct Exception {
    const char* key;
    const char* word;
    const char* reason;
};
const std::vector<Exception> kExceptions = {
    // none yet: a line the story quotes as it stands goes here with the
    // reason "quoted as it stands".
};

// The start of each character of CP932 text: a lead byte 0x81-0x9F or
// 0xE0-0xFC begins a two-byte character, so a search that steps this way
// never matches across two characters.
std::vector<std::size_t> characterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        i += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    }
    return starts;
}

bool insideLookAlike(const std::string& text, std::size_t at, const std::string& word) {
    for (const std::string& look : kLookAlikes) {
        const std::size_t offset = look.find(word);
        if (offset == std::string::npos || offset > at) continue;
        if (text.compare(at - offset, look.size(), look) == 0) return true;
    }
    return false;
}

bool excepted(const std::string& key, const std::string& word) {
    for (const Exception& e : kExceptions)
        if (key == e.key && word == e.word) return true;
    return false;
}

// Each fault as "key: speaker says word".
std::vector<std::string> voiceFaults(const std::vector<DialogueLine>& lines) {
    std::vector<std::string> faults;
    for (const DialogueLine& line : lines) {
        for (const Voice& voice : kVoices) {
            bool speaks = false;
            for (const std::string& name : voice.speakers) speaks = speaks || line.speaker == name;
            if (!speaks) continue;
            std::vector<std::string> wrong = voice.never;
            for (const std::string& form : kFirstPersons) {
                bool own = false;
                for (const std::string& o : voice.own) own = own || o == form;
                if (!own) wrong.push_back(form);
            }
            for (const std::string& text : line.lines) {
                const std::vector<std::size_t> starts = characterStarts(text);
                for (const std::string& word : wrong) {
                    for (std::size_t at : starts) {
                        if (text.compare(at, word.size(), word) != 0) continue;
                        if (insideLookAlike(text, at, word) || excepted(line.key, word)) continue;
                        faults.push_back(line.key + ": " + line.speaker + " says " + word);
                    }
                }
            }
        }
    }
    return faults;
}

DialogueLine said(const char* key, const char* speaker, const char* text) {
    DialogueLine out;
    out.key = key;
    out.layout = 1;
    out.speaker = speaker;
    out.lines[0] = text;
    return out;
}

}  // namespace

TEST(DialogueVoicesTest, EveryBuiltLineKeepsItsSpeakersVoice) {
    std::ifstream file(kBuiltLines, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<DialogueLine> lines;
    std::string error;
    ASSERT_TRUE(decodeDialogue(data, lines, error)) << error;
    for (const std::string& fault : voiceFaults(lines)) ADD_FAILURE() << fault;

    // Each row of the sheet speaks somewhere: a renamed speaker would leave
    // the row checking nothing.
    for (const Voice& voice : kVoices) {
        bool found = false;
        for (const DialogueLine& line : lines)
            if (line.speaker == voice.speakers[0]) found = true;
        EXPECT_TRUE(found) << voice.speakers[0];
    }
    // An exception that no longer matches a message is stale.
    for (const Exception& e : kExceptions) {
        bool found = false;
        for (const DialogueLine& line : lines) found = found || line.key == e.key;
        EXPECT_TRUE(found) << e.key << " (" << e.reason << ")";
    }
}

TEST(DialogueVoicesTest, OtherVoicesAreCaughtAndLookAlikesAreNot) {
    // Lines as the regions once had them, each in a voice not its speaker's.
    const std::vector<DialogueLine> wrong = {
        said("a", "リュウヒ", "拙者には何も言ってくださらなかった。"),
        said("b", "リュウヒ", "シェリル殿、話は後でござる。"),
        said("c", "シェリル", "あたしはシェリル。"),
        said("d", "シェリル", "わたし、何のために"),
        said("e", "クレイバー", "ぼくはルレノへ行く。"),
        said("f", "もろこし", "わたくし、もろこしと申します。"),
        said("g", "もろこし", "おや、シェリルちゃんやないか。"),
        said("h", "ファルク", "オレなら開けられる。"),
    };
    const std::vector<std::string> faults = voiceFaults(wrong);
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        bool caught = false;
        for (const std::string& f : faults) caught = caught || f.rfind(std::string(key) + ":", 0) == 0;
        EXPECT_TRUE(caught) << key;
    }

    // Own forms, look-alikes, a form split over two characters and another
    // speaker's words pass.
    const std::vector<DialogueLine> right = {
        said("i", "シェリル", "私は私だもの。"),
        said("j", "シェリル", "私服で来ちゃった。"),
        said("k", "クレイバー", "くわしいことは後だ。"),
        said("l", "シーフマスター", "俺様を無視するんじゃねえ！"),
        said("m", "町の人", "拙者は旅の者でござる。"),
        said("n", "アラフォース", "わたしが占ってみよう。"),
    };
    for (const std::string& fault : voiceFaults(right)) ADD_FAILURE() << fault;
}
