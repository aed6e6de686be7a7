// Every character keeps one voice across the story's files: the built lines,
// and the lines the sources speak, are held to the voice sheet of
// content/dialogue/README.md. The regions were written apart, and a boy who
// says ぼく in one town and 拙者 in the next, or a mentor who answers in です
// and then in だ in the same breath, reads as two people.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "story/Dialogue.h"
#include "tests/sourceText.h"

namespace {

const std::string kBuiltLines = std::string(CORVADINE_GAME_DIR) + "/" + kDialogueFile;
const std::string kSourceDir = CORVADINE_SOURCE_DIR;
const std::string kVoiceSheet = kSourceDir + "/content/dialogue/README.md";

// The ways a speaker says "I". A speaker's row names those that are theirs;
// every other one is a fault in their mouth.
const std::vector<std::string> kFirstPersons = {"私",   "わたし", "あたし", "わたくし", "ぼく", "僕",   "ボク",
                                                "俺",   "オレ",   "おれ",   "拙者",     "オイラ", "おいら", "わし"};

// Sentence endings: です/ます and their kin against だ/だろう and theirs.
// ByAddressee speakers are polite to some and plain to others; only a scene
// in which they mix the two is judged.
enum class Register { Plain, Polite, ByAddressee };

struct Voice {
    std::vector<std::string> speakers;  // the name box shows any of these; the first is the sheet's row
    std::vector<std::string> own;       // first-person forms of this voice
    std::vector<std::string> never;     // other words this voice never uses
    Register reg;
};

const std::vector<Voice> kVoices = {
    {{"シェリル"}, {"私"}, {"もろこし"}, Register::Plain},  // ファーレンスくん to his face and behind his back
    {{"ファルク"}, {"俺"}, {"おまえ"}, Register::Plain},
    {{"リメル"}, {"わたし"}, {"シェリルさん"}, Register::ByAddressee},
    {{"クレイバー", "茶髪の男"}, {"俺"}, {"きみ", "おまえ"}, Register::Plain},
    {{"リュウヒ", "黒い髪の少年"}, {"ぼく"}, {"殿", "ござ"}, Register::ByAddressee},
    {{"もろこし", "橙色の髪の人", "モルコスフィア", "もろこし？"},
     {"ぼく"},
     {"ござい", "申します", "シェリルちゃん", "お嬢さん", "やないか", "せやけど", "るで。", "ってことよ"},
     Register::Plain},
    {{"アラフォース", "アラフォースの声"}, {"わたし"}, {"きみ", "お前", "シェリルさん"}, Register::Polite},
    {{"クロム", "緑髪の男"}, {"私"}, {}, Register::Plain},
    {{"セレン"}, {"私"}, {}, Register::ByAddressee},
    {{"スズ", "橙髪の人"}, {"あたし"}, {}, Register::ByAddressee},
    {{"ルサナ"}, {"あたし"}, {}, Register::Plain},
    {{"ダクトナーレ", "水色の髪の男"}, {"わたし"}, {}, Register::Plain},
    {{"コルヴァディン", "女の声"}, {"わたし"}, {}, Register::Plain},
    {{"ジェクター", "群青髪の男"}, {"わたし"}, {"ねえ"}, Register::Plain},
    {{"マーティ"}, {"私"}, {}, Register::Plain},
    {{"フォーゲル", "クセ毛の少年"}, {"ボク"}, {}, Register::Plain},
    {{"アルゴン", "金髪の男"}, {"おれ"}, {}, Register::Plain},
    {{"シーフマスター", "シーフマスター三世", "シーフマスターの声", "紫髪のバンダナ男"}, {"俺"}, {}, Register::Plain},
    {{"ラドン"}, {"私"}, {}, Register::Plain},
    {{"レニウム"}, {"俺"}, {}, Register::Plain},
    {{"サンレイズ"}, {"わたし"}, {}, Register::Plain},
    {{"リトラート", "銀髪の男"}, {"わたし"}, {}, Register::Plain},
    {{"デーロック皇帝"}, {"わし"}, {}, Register::Plain},
    {{"取立て屋"}, {}, {}, Register::Plain},
};

// Labels that name a character only in some scenes (map.event): there the
// scene tells who speaks. A label with no one (nullptr) is a person the
// story leaves unnamed.
struct ScopedLabel {
    const char* label;
    const char* scene;
    const char* who;
};
const std::vector<ScopedLabel> kScopedLabels = {
    {"男の声", "7.3", "ラドン"},                  // the governor, before he shows himself
    {"男の声", "10.4", "アラフォース"},            // the watcher in the den, before he steps in
    {"紫色の髪の人", "10.4", "アラフォース"},      // ... and until he gives his name
    {"男の声", "28.1", "ジェクター"},              // from the ruins' shadows, before he walks in
    {"？？？", "3.13", "ファルク"},                // the prisoner who boasts of his guns
    {"？？？", "42.3", "ダクトナーレ"},            // the voice that stops クロム on the roof
    {"嫌みったらしい声", "1.58", "ファルク"},      // his return to the central district, before he is seen
    {"嫌みったらしい声", "64.6", "ファルク"},      // the greeting in the bar before he is seen
    {"どこかから聞こえる声", "9.3", "シーフマスター"},
    {"どこかで聞いた声", "53.5", "シーフマスター"},  // the tavern: a chance for revenge
    {"商人っぽい人の声", "53.5", "もろこし"},      // hawking the earth stone
    {"偉そうな男の声", "57.28", "アルゴン"},      // before 金髪の男 walks in
    {"聞き覚えのある声", "120.1", "もろこし"},     // the ship's cabin
    {"", "17.17", "シェリル"},                     // her thoughts on the walk alone
    {"", "24.3", "クレイバー"},                    // his memory of the Ruleno kingdom, told by him
    {"", "28.1", "クレイバー"},
    {"紫色の髪の人", "22.2", nullptr},             // the woman of the opening, never named
};

// Labels of the crowd: many people share them, so no voice is held to them.
const std::vector<std::string> kCrowdLabels = {
    "町の人",   "大会受付",   "アナウンス",   "スキンエンパイア兵", "ＭＺＢ社員",        "ルレノキングダム兵",
    "マルクセング海軍", "マルクセング兵士", "マルクセング兵", "武具屋店主", "道具屋店主", "玩具屋店主",
    "遊戯屋店員", "舟屋の店主", "購買部員", "サービスセンター員", "宿屋主", "マスター",
    "【ＭＺＢ社】", "【デーロック家】", "【クロスケーション】", "【ルレノキングダム】",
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
    {"53.5.2", "ござい", "もろこし hawks the stone to the street: a street seller's patter"},
};

using sourcetext::characterStarts;

std::string utf8(const std::string& cp932) { return text::cp932ToUtf8(cp932.c_str()); }

// ---- Who speaks ----

// The scene of a message: map.event of a story key, the whole name of a line
// the sources speak ("file:function").
std::string sceneOf(const std::string& key) {
    if (key.find(':') != std::string::npos) return key;
    const std::size_t first = key.find('.');
    if (first == std::string::npos) return key;
    const std::size_t second = key.find('.', first + 1);
    return second == std::string::npos ? key : key.substr(0, second);
}

const Voice* voiceNamed(const std::string& name) {
    for (const Voice& voice : kVoices)
        if (voice.speakers[0] == name) return &voice;
    return nullptr;
}

// The character behind a message's label, or nullptr for the crowd, the
// captions and the unnamed.
const Voice* whoSpeaks(const DialogueLine& line) {
    for (const ScopedLabel& scoped : kScopedLabels)
        if (line.speaker == scoped.label && sceneOf(line.key) == scoped.scene)
            return scoped.who == nullptr ? nullptr : voiceNamed(scoped.who);
    for (const Voice& voice : kVoices)
        for (const std::string& name : voice.speakers)
            if (line.speaker == name) return &voice;
    return nullptr;
}

// True when the label is one this file knows: a voice, a label of its scene,
// the crowd's or none (a caption).
bool labelKnown(const DialogueLine& line) {
    if (line.speaker.empty()) return true;
    for (const ScopedLabel& scoped : kScopedLabels)
        if (line.speaker == scoped.label && sceneOf(line.key) == scoped.scene) return true;
    for (const Voice& voice : kVoices)
        for (const std::string& name : voice.speakers)
            if (line.speaker == name) return true;
    for (const std::string& crowd : kCrowdLabels)
        if (line.speaker == crowd) return true;
    return false;
}

// ---- First persons and foreign words ----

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
        const Voice* voice = whoSpeaks(line);
        if (voice == nullptr) continue;
        std::vector<std::string> wrong = voice->never;
        for (const std::string& form : kFirstPersons) {
            bool own = false;
            for (const std::string& o : voice->own) own = own || o == form;
            if (!own) wrong.push_back(form);
        }
        for (const std::string& text : line.lines) {
            const std::vector<std::size_t> starts = characterStarts(text);
            for (const std::string& word : wrong) {
                for (std::size_t at : starts) {
                    if (text.compare(at, word.size(), word) != 0) continue;
                    if (insideLookAlike(text, at, word) || excepted(line.key, word)) continue;
                    const std::string who =
                        line.speaker == voice->speakers[0] ? line.speaker : line.speaker + " (" + voice->speakers[0] + ")";
                    faults.push_back(line.key + ": " + who + " says " + word);
                }
            }
        }
    }
    return faults;
}

// ---- Registers ----

// An ending counts where a sentence ends: at the end of the line or before
// one of these, after at most one of the particles that may follow it.
const std::vector<std::string> kSentenceEnds = {"。", "！", "？", "…", "・", "」", "』", "）", "、", "―", "～", "ー", "　",
                                                "!",  "?",  ")",  " "};
const std::vector<std::string> kPoliteEndings = {"ございます", "ございません", "ましょう", "ました", "ません",
                                                 "ます",       "でした",       "です",     "ください"};
const std::vector<std::string> kPoliteParticles = {"よね", "よ", "ね", "か", "が", "けど", "から", "わ", "の", "な", "ぞ"};
const std::vector<std::string> kPlainEndings = {"だろう", "だった", "だろ", "だ"};
const std::vector<std::string> kPlainParticles = {"よね", "よ", "ね", "な", "ぞ", "ぜ", "わ", "か", "が", "けど", "から", "もの"};
// Look-alikes of the endings: rhetorical もんですか is no courtesy, and
// 覚ます is a plain verb; まだ and ただ hold no copula.
const std::vector<std::string> kPoliteLookAlikes = {"もんです", "ものです", "覚ます", "冷ます", "済ます", "励ます", "悩ます", "澄ます", "ますます"};
const std::vector<std::string> kPlainLookAlikes = {"まだ", "ただ"};

bool startsWithAny(const std::string& text, std::size_t at, const std::vector<std::string>& words, std::size_t& length) {
    for (const std::string& w : words) {
        if (text.compare(at, w.size(), w) == 0) {
            length = w.size();
            return true;
        }
    }
    return false;
}

bool endsSentence(const std::string& text, std::size_t at) {
    std::size_t length = 0;
    return at >= text.size() || startsWithAny(text, at, kSentenceEnds, length);
}

// The first ending of the kind found in `text` ("" when none). `starts` are
// the text's character starts.
std::string findEnding(const std::string& text, const std::vector<std::size_t>& starts,
                       const std::vector<std::string>& endings, const std::vector<std::string>& particles,
                       const std::vector<std::string>& lookAlikes) {
    for (std::size_t at : starts) {
        for (const std::string& ending : endings) {
            if (text.compare(at, ending.size(), ending) != 0) continue;
            std::size_t after = at + ending.size();
            std::size_t particle = 0;
            if (!endsSentence(text, after) && startsWithAny(text, after, particles, particle)) after += particle;
            if (!endsSentence(text, after)) continue;
            bool lookAlike = false;
            for (const std::string& look : lookAlikes) {
                const std::size_t offset = look.find(ending);
                if (offset == std::string::npos || offset > at) continue;
                lookAlike = lookAlike || text.compare(at - offset, look.size(), look) == 0;
            }
            if (!lookAlike) return ending;
        }
    }
    return "";
}

struct Endings {
    std::string polite;  // the first polite ending, "" when none
    std::string plain;
};

Endings endingsOf(const DialogueLine& line) {
    Endings e;
    for (const std::string& text : line.lines) {
        const std::vector<std::size_t> starts = characterStarts(text);
        if (e.polite.empty()) e.polite = findEnding(text, starts, kPoliteEndings, kPoliteParticles, kPoliteLookAlikes);
        if (e.plain.empty()) e.plain = findEnding(text, starts, kPlainEndings, kPlainParticles, kPlainLookAlikes);
    }
    return e;
}

// A polite speaker's sentence may also break its register without a だ:
// a plain command (回収しろ。) or a verb left in its plain form (中にいる。
// for 中にいます。). These are judged only for the speakers who are polite
// to everyone; the others' plain verbs are their own.
const std::vector<std::string> kSentenceStops = {"。", "！", "？"};
const std::vector<std::string> kTrailing = {"…", "・", "―", "ー", "　", " ", "」", "』", "）", "～"};
const std::vector<std::string> kFinalParticles = {"よ", "ね", "な", "か", "ぞ", "わ", "さ"};
const std::vector<std::string> kPoliteForms = {"ます",   "ました", "ません", "ましょう", "です",
                                               "でした", "でしょう", "ください", "なさい"};
const std::vector<std::string> kPlainVerbEnds = {"る", "う", "く", "ぐ", "す", "つ", "ぬ", "ぶ", "む", "た", "ろ", "せよ"};
// Words that end like a verb and are none: thanks, adverbs, pronouns, counts.
const std::vector<std::string> kVerbLookAlikes = {
    "ありがとう", "おめでとう", "どうぞ", "早く", "よく", "おそらく", "とにかく", "しばらく",
    "まったく", "ともかく", "あなた", "また", "かなた", "いつ", "ひとつ", "ふたつ", "いくつ", "一つ",
    "二つ", "三つ", "四つ", "五つ", "六つ", "七つ", "八つ", "九つ",
};

// Interjections and adverbs that end like a volitional verb (行こう) and so
// are spared only as a clause of their own: "……そう。", "ほう。".
const std::vector<std::string> kLoneLookAlikes = {"そう", "こう", "どう", "ほう"};

bool endsWithWord(const std::string& text, const std::vector<std::size_t>& starts, const std::string& word) {
    if (word.size() > text.size()) return false;
    const std::size_t at = text.size() - word.size();
    return std::find(starts.begin(), starts.end(), at) != starts.end() && text.compare(at, word.size(), word) == 0;
}

// Strips the first of `words` the text ends with; true when one was.
bool stripEnd(std::string& text, const std::vector<std::string>& words) {
    const std::vector<std::size_t> starts = characterStarts(text);
    for (const std::string& w : words) {
        if (!endsWithWord(text, starts, w)) continue;
        text.erase(text.size() - w.size());
        return true;
    }
    return false;
}

// The plain verb form that ends a sentence of the message ("" when none): a
// sentence ends at 。, ！ or ？, or at the message's end unless a comma
// carries it on to the next message.
std::string plainVerbEnding(const DialogueLine& line) {
    std::string joined;
    for (const std::string& text : line.lines) joined += text;
    std::vector<std::string> sentences;
    std::string current;
    const std::vector<std::size_t> starts = characterStarts(joined);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : joined.size();
        const std::string ch = joined.substr(starts[k], end - starts[k]);
        if (std::find(kSentenceStops.begin(), kSentenceStops.end(), ch) != kSentenceStops.end()) {
            sentences.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    while (stripEnd(current, kTrailing)) {
    }
    if (!current.empty() && !endsWithWord(current, characterStarts(current), "、")) sentences.push_back(current);
    for (std::string sentence : sentences) {
        while (stripEnd(sentence, kTrailing)) {
        }
        bool spared = false;
        for (const std::string& w : kVerbLookAlikes) spared = spared || endsWithWord(sentence, characterStarts(sentence), w);
        for (int k = 0; k < 2 && stripEnd(sentence, kFinalParticles); ++k) {
        }
        const std::vector<std::size_t> at = characterStarts(sentence);
        for (const std::string& w : kPoliteForms) spared = spared || endsWithWord(sentence, at, w);
        for (const std::string& w : kVerbLookAlikes) spared = spared || endsWithWord(sentence, at, w);
        std::string clause = sentence;
        for (const char* mark : {"、", "…", "・", "　"}) {
            const std::size_t cut = clause.rfind(mark);
            const std::vector<std::size_t> clauseStarts = characterStarts(clause);
            if (cut != std::string::npos && std::find(clauseStarts.begin(), clauseStarts.end(), cut) != clauseStarts.end())
                clause = clause.substr(cut + std::strlen(mark));
        }
        for (const std::string& w : kLoneLookAlikes) spared = spared || clause == w;
        if (spared) continue;
        for (const std::string& w : kPlainVerbEnds) {
            if (!endsWithWord(sentence, at, w)) continue;
            // The whole word before the sentence's end: the last two
            // characters, enough to show which verb it is.
            const std::size_t from = at.size() >= 2 ? at[at.size() - 2] : 0;
            return sentence.substr(from);
        }
    }
    return "";
}

// A row of the sheet's table of exceptions: the messages (keys, or scenes
// as map.event) where `who` leaves the register, and why.
struct RegisterException {
    std::string who;
    std::vector<std::string> where;
    std::string why;
};

bool registerExcepted(const std::vector<RegisterException>& exceptions, const Voice& voice, const DialogueLine& line) {
    for (const RegisterException& e : exceptions) {
        if (e.who != voice.speakers[0]) continue;
        for (const std::string& where : e.where)
            if (where == line.key || where == sceneOf(line.key)) return true;
    }
    return false;
}

// Each fault names the message or scene: a line against its speaker's
// register, and a scene where a speaker's lines mix the two.
std::vector<std::string> registerFaults(const std::vector<DialogueLine>& lines,
                                        const std::vector<RegisterException>& exceptions) {
    std::vector<std::string> faults;
    struct Mix {
        std::string politeKey, politeWord, plainKey, plainWord;
    };
    std::map<std::pair<std::string, std::string>, Mix> scenes;  // (speaker, scene)
    std::vector<std::pair<std::string, std::string>> order;
    for (const DialogueLine& line : lines) {
        const Voice* voice = whoSpeaks(line);
        if (voice == nullptr || registerExcepted(exceptions, *voice, line)) continue;
        const Endings e = endingsOf(line);
        const std::string& who = voice->speakers[0];
        if (voice->reg == Register::Plain && !e.polite.empty())
            faults.push_back(line.key + ": " + who + " is plain but says " + e.polite);
        if (voice->reg == Register::Polite && !e.plain.empty())
            faults.push_back(line.key + ": " + who + " is polite but says " + e.plain);
        if (voice->reg == Register::Polite) {
            const std::string verb = plainVerbEnding(line);
            if (!verb.empty()) faults.push_back(line.key + ": " + who + " is polite but ends a sentence with " + verb);
        }
        const std::pair<std::string, std::string> at(who, sceneOf(line.key));
        if (scenes.find(at) == scenes.end()) order.push_back(at);
        Mix& mix = scenes[at];
        if (!e.polite.empty() && mix.politeKey.empty()) {
            mix.politeKey = line.key;
            mix.politeWord = e.polite;
        }
        if (!e.plain.empty() && mix.plainKey.empty()) {
            mix.plainKey = line.key;
            mix.plainWord = e.plain;
        }
    }
    for (const auto& at : order) {
        const Mix& mix = scenes[at];
        if (mix.politeKey.empty() || mix.plainKey.empty()) continue;
        faults.push_back(at.second + ": " + at.first + " mixes registers, " + mix.politeWord + " in " + mix.politeKey +
                         ", " + mix.plainWord + " in " + mix.plainKey);
    }
    return faults;
}

// ---- The voice sheet ----

using sourcetext::readFile;
using sourcetext::trimmed;

// The body rows of the table whose header line starts with `header`.
std::vector<std::vector<std::string>> tableAfter(const std::string& sheet, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(sheet);
    std::string row;
    bool inside = false;
    while (std::getline(in, row)) {
        if (!inside) {
            inside = row.rfind(header, 0) == 0;
            if (inside) std::getline(in, row);  // the |---| line
            continue;
        }
        if (row.empty() || row[0] != '|') break;
        rows.push_back(sourcetext::tableCells(row));
    }
    return rows;
}

struct SheetVoice {
    std::string who;  // CP932, the row's name without the labels in brackets
    std::string register_;
};

std::vector<SheetVoice> sheetVoices(const std::string& sheet) {
    std::vector<SheetVoice> out;
    for (const auto& row : tableAfter(sheet, "| who (also speaks as)")) {
        if (row.size() < 4) continue;
        std::string name = row[0].substr(0, row[0].find(" ("));
        out.push_back({text::utf8ToCp932(name), row[3]});
    }
    return out;
}

std::vector<RegisterException> sheetExceptions(const std::string& sheet) {
    std::vector<RegisterException> out;
    for (const auto& row : tableAfter(sheet, "| who | where | why |")) {
        if (row.size() < 3) continue;
        RegisterException e{text::utf8ToCp932(row[0]), {}, row[2]};
        std::istringstream where(row[1]);
        std::string item;
        while (std::getline(where, item, ',')) e.where.push_back(trimmed(item));
        out.push_back(e);
    }
    return out;
}

// ---- The lines the sources speak ----

struct Token {
    enum Kind { Word, Number, String, Mark } kind;
    std::string text;
};

// C++ tokens, enough to find the speech in the sources: comments, character
// literals and preprocessor lines are dropped, adjacent strings joined.
std::vector<Token> tokenize(const std::string& src) {
    std::vector<Token> out;
    std::size_t i = 0;
    bool lineStart = true;
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#' && lineStart) {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (src.compare(i, 2, "/*") == 0) {
            const std::size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 2;
        } else if (c == '"' || c == '\'') {
            std::string body;
            ++i;
            while (i < src.size() && src[i] != c) {
                if (src[i] == '\\' && i + 1 < src.size()) body += src[i++];
                body += src[i++];
            }
            ++i;
            if (c == '"') {
                if (!out.empty() && out.back().kind == Token::String) out.back().text += body;
                else out.push_back({Token::String, body});
            }
            lineStart = false;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < src.size() && (std::isalnum(static_cast<unsigned char>(src[j])) || src[j] == '_')) ++j;
            out.push_back({Token::Word, src.substr(i, j - i)});
            i = j;
            lineStart = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < src.size() && (std::isalnum(static_cast<unsigned char>(src[j])) || src[j] == '.')) ++j;
            out.push_back({Token::Number, src.substr(i, j - i)});
            i = j;
            lineStart = false;
        } else {
            out.push_back({Token::Mark, std::string(1, c)});
            ++i;
            lineStart = false;
        }
    }
    return out;
}

bool is(const std::vector<Token>& t, std::size_t i, Token::Kind kind, const char* text = nullptr) {
    return i < t.size() && t[i].kind == kind && (text == nullptr || t[i].text == text);
}

// The messages a source file speaks, each keyed "file:function" (or the
// table's name), in three shapes:
//  - a battle line {speaker, column, row, {"line", ...}}, the speaker a
//    string or a constant bound to one;
//  - a lecture table's lines, spoken by the tutor its row names
//    ({group, flag, "tutor", column, row, table, ...});
//  - setMessage("speaker", ...) with the lines given as strings.
std::vector<DialogueLine> spokenLines(const std::string& path, const std::string& name) {
    const std::vector<Token> t = tokenize(readFile(path));
    std::map<std::string, std::string> constants;  // kSeren = "セレン"
    std::map<std::string, std::string> tutors;     // kStoneLecture -> "アラフォース"
    for (std::size_t i = 0; i + 3 < t.size(); ++i) {
        if (is(t, i, Token::Word) && is(t, i + 1, Token::Mark, "=") && is(t, i + 2, Token::String) &&
            is(t, i + 3, Token::Mark, ";"))
            constants[t[i].text] = t[i + 2].text;
        if (is(t, i, Token::Mark, "{") && is(t, i + 1, Token::Word) && is(t, i + 2, Token::Mark, ",") &&
            is(t, i + 3, Token::Word) && is(t, i + 4, Token::Mark, ",") && is(t, i + 5, Token::String) &&
            is(t, i + 6, Token::Mark, ",") && is(t, i + 7, Token::Number) && is(t, i + 8, Token::Mark, ",") &&
            is(t, i + 9, Token::Number) && is(t, i + 10, Token::Mark, ",") && is(t, i + 11, Token::Word))
            tutors[t[i + 11].text] = t[i + 5].text;
    }

    std::vector<DialogueLine> out;
    auto add = [&](const std::string& scene, const std::string& speaker, const std::vector<std::string>& lines) {
        DialogueLine line;
        line.key = name + ":" + scene;
        line.layout = 1;
        line.speaker = text::utf8ToCp932(speaker);
        for (std::size_t k = 0; k < lines.size() && k < 3; ++k) line.lines[k] = text::utf8ToCp932(lines[k]);
        out.push_back(line);
    };

    // Scopes: a namespace's braces do not count; the outermost other brace
    // is a function's body or a table's, named by the word before its
    // parameters or its brackets.
    std::vector<bool> namespaces;
    int depth = 0;
    std::string pending, scene, table;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (depth == 0 && is(t, i, Token::Word) && pending.empty() &&
            (is(t, i + 1, Token::Mark, "(") || is(t, i + 1, Token::Mark, "[")))
            pending = t[i].text;
        if (is(t, i, Token::Mark, ";") && depth == 0) pending.clear();
        if (is(t, i, Token::Mark, "{")) {
            const bool ns = (i >= 1 && is(t, i - 1, Token::Word, "namespace")) ||
                            (i >= 2 && is(t, i - 2, Token::Word, "namespace"));
            namespaces.push_back(ns);
            if (!ns && depth++ == 0) {
                scene = pending.empty() && i >= 1 && is(t, i - 1, Token::Word) ? t[i - 1].text : pending;
                table = is(t, i - 1, Token::Mark, "=") ? scene : "";
                pending.clear();
            }
            // {speaker, column, row, {"line", ...}}
            if ((is(t, i + 1, Token::String) || is(t, i + 1, Token::Word)) && is(t, i + 2, Token::Mark, ",") &&
                is(t, i + 3, Token::Number) && is(t, i + 4, Token::Mark, ",") && is(t, i + 5, Token::Number) &&
                is(t, i + 6, Token::Mark, ",") && is(t, i + 7, Token::Mark, "{") && is(t, i + 8, Token::String)) {
                const std::string speaker =
                    t[i + 1].kind == Token::String ? t[i + 1].text : (constants.count(t[i + 1].text) ? constants[t[i + 1].text] : "");
                std::vector<std::string> lines;
                for (std::size_t j = i + 8; j < t.size() && !is(t, j, Token::Mark, "}"); ++j)
                    if (is(t, j, Token::String)) lines.push_back(t[j].text);
                if (!speaker.empty()) add(scene, speaker, lines);
            }
        } else if (is(t, i, Token::Mark, "}") && !namespaces.empty()) {
            if (!namespaces.back()) --depth;
            namespaces.pop_back();
        } else if (is(t, i, Token::String) && depth > 0 && !table.empty() && tutors.count(table)) {
            add(table, tutors[table], {t[i].text});
        } else if (is(t, i, Token::Word, "setMessage") && is(t, i + 1, Token::Mark, "(") && is(t, i + 2, Token::String) &&
                   !t[i + 2].text.empty()) {
            std::vector<std::string> lines;
            int parens = 1;
            for (std::size_t j = i + 3; j < t.size() && parens > 0; ++j) {
                if (is(t, j, Token::Mark, "(")) ++parens;
                if (is(t, j, Token::Mark, ")")) --parens;
                if (parens == 1 && is(t, j, Token::String) && !t[j].text.empty()) lines.push_back(t[j].text);
            }
            if (!lines.empty()) add(scene, t[i + 2].text, lines);
        }
    }
    return out;
}

// Every line the game's sources speak.
std::vector<DialogueLine> sourceLines() {
    std::vector<DialogueLine> out;
    for (const char* folder : {"battle", "story", "menus", "minigames", "field", "events"}) {
        const std::filesystem::path root = std::filesystem::path(kSourceDir) / folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".cpp") continue;
            const std::string name = std::filesystem::relative(entry.path(), kSourceDir).generic_string();
            for (const DialogueLine& line : spokenLines(entry.path().string(), name)) out.push_back(line);
        }
    }
    return out;
}

std::vector<DialogueLine> builtLines() {
    std::ifstream file(kBuiltLines, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<DialogueLine> lines;
    std::string error;
    EXPECT_TRUE(decodeDialogue(data, lines, error)) << error;
    return lines;
}

DialogueLine said(const char* key, const char* speaker, const char* text) {
    DialogueLine out;
    out.key = key;
    out.layout = 1;
    out.speaker = speaker;
    out.lines[0] = text;
    return out;
}

bool faultNamed(const std::vector<std::string>& faults, const std::string& start) {
    for (const std::string& f : faults)
        if (f.rfind(start, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(DialogueVoicesTest, EveryBuiltLineKeepsItsSpeakersVoice) {
    const std::vector<DialogueLine> lines = builtLines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& fault : voiceFaults(lines)) ADD_FAILURE() << utf8(fault);

    // Each row of the sheet speaks somewhere: a renamed speaker would leave
    // the row checking nothing.
    for (const Voice& voice : kVoices) {
        bool found = false;
        for (const DialogueLine& line : lines)
            if (line.speaker == voice.speakers[0]) found = true;
        EXPECT_TRUE(found) << utf8(voice.speakers[0]);
    }
    // An exception that no longer matches a message is stale.
    for (const Exception& e : kExceptions) {
        bool found = false;
        for (const DialogueLine& line : lines) found = found || line.key == e.key;
        EXPECT_TRUE(found) << e.key << " (" << e.reason << ")";
    }
    // Every label is a voice, a label its scene names, the crowd's or none:
    // a new unnamed label must be placed before its lines go unchecked.
    std::set<std::string> unknown;
    for (const DialogueLine& line : lines)
        if (!labelKnown(line)) unknown.insert(line.key + " " + line.speaker);
    for (const std::string& u : unknown) ADD_FAILURE() << "no voice for the label of " << utf8(u);
    // A scoped label that no message uses any more is stale.
    for (const ScopedLabel& scoped : kScopedLabels) {
        bool found = false;
        for (const DialogueLine& line : lines)
            found = found || (line.speaker == scoped.label && sceneOf(line.key) == scoped.scene);
        EXPECT_TRUE(found) << utf8(scoped.label) << " in " << scoped.scene;
    }
}

TEST(DialogueVoicesTest, EveryBuiltLineKeepsItsSpeakersRegister) {
    const std::vector<DialogueLine> lines = builtLines();
    ASSERT_FALSE(lines.empty());
    const std::vector<RegisterException> exceptions = sheetExceptions(readFile(kVoiceSheet));
    ASSERT_FALSE(exceptions.empty()) << "no table of exceptions in " << kVoiceSheet;
    for (const std::string& fault : registerFaults(lines, exceptions)) ADD_FAILURE() << utf8(fault);

    // Each exception has its reason and still names a message of its speaker.
    for (const RegisterException& e : exceptions) {
        EXPECT_FALSE(e.why.empty()) << utf8(e.who);
        const Voice* voice = voiceNamed(e.who);
        ASSERT_NE(voice, nullptr) << "the exception's speaker has no row: " << utf8(e.who);
        for (const std::string& where : e.where) {
            bool found = false;
            for (const DialogueLine& line : lines)
                found = found || (whoSpeaks(line) == voice && (line.key == where || sceneOf(line.key) == where));
            EXPECT_TRUE(found) << utf8(e.who) << " at " << where << " (" << e.why << ")";
        }
    }
}

TEST(DialogueVoicesTest, TheSheetsRegistersAreTheOnesChecked) {
    const std::vector<SheetVoice> rows = sheetVoices(readFile(kVoiceSheet));
    ASSERT_FALSE(rows.empty());
    for (const Voice& voice : kVoices) {
        const SheetVoice* row = nullptr;
        for (const SheetVoice& r : rows)
            if (r.who == voice.speakers[0]) row = &r;
        ASSERT_NE(row, nullptr) << "no row on the sheet for " << utf8(voice.speakers[0]);
        const char* expected = voice.reg == Register::Plain    ? "plain"
                               : voice.reg == Register::Polite ? "polite"
                                                               : "by addressee";
        EXPECT_EQ(row->register_.rfind(expected, 0), 0u) << utf8(voice.speakers[0]) << ": " << row->register_;
    }
    for (const SheetVoice& row : rows) EXPECT_NE(voiceNamed(row.who), nullptr) << "unchecked row " << utf8(row.who);
}

TEST(DialogueVoicesTest, TheLinesTheSourcesSpeakKeepTheirSpeakersVoiceAndRegister) {
    const std::vector<DialogueLine> lines = sourceLines();
    // The scan must see the battles' words and both lectures, or it would
    // pass by finding nothing.
    std::set<std::string> speakers;
    for (const DialogueLine& line : lines) speakers.insert(utf8(line.speaker));
    for (const char* who : {"セレン", "クロム", "シーフマスター", "クレイバー", "ファルク", "アラフォース", "取立て屋"})
        EXPECT_TRUE(speakers.count(text::cp932ToUtf8(who))) << "no line of " << text::cp932ToUtf8(who) << " found in the sources";
    int lecture = 0;
    for (const DialogueLine& line : lines)
        lecture += line.key == "battle/LectureBattles.cpp:kStoneLecture" && line.speaker == "アラフォース";
    EXPECT_GE(lecture, 10);

    for (const DialogueLine& line : lines)
        if (!labelKnown(line)) ADD_FAILURE() << "no voice for " << line.key << " " << utf8(line.speaker);
    for (const std::string& fault : voiceFaults(lines)) ADD_FAILURE() << utf8(fault);
    for (const std::string& fault : registerFaults(lines, sheetExceptions(readFile(kVoiceSheet))))
        ADD_FAILURE() << utf8(fault);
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
        said("28.1.19", "群青髪の男", "俺は敵じゃねえ。"),  // ジェクター before he gives his name
        said("1.77.5", "もろこし", "へへっ、いいってことよ。"),
    };
    const std::vector<std::string> faults = voiceFaults(wrong);
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h", "28.1.19", "1.77.5"})
        EXPECT_TRUE(faultNamed(faults, std::string(key) + ":")) << key;

    // Own forms, look-alikes, a form split over two characters, another
    // speaker's words, and a label that is someone else in another scene pass.
    const std::vector<DialogueLine> right = {
        said("i", "シェリル", "私は私だもの。"),
        said("j", "シェリル", "私服で来ちゃった。"),
        said("k", "クレイバー", "くわしいことは後だ。"),
        said("l", "シーフマスター", "俺様を無視するんじゃねえ！"),
        said("m", "町の人", "拙者は旅の者でござる。"),
        said("n", "アラフォース", "わたしが占ってみましょう。"),
        said("7.3.5", "男の声", "ふざけるな。私はこの監獄の所長、ラドン。"),
    };
    for (const std::string& fault : voiceFaults(right)) ADD_FAILURE() << utf8(fault);
}

TEST(DialogueVoicesTest, EndingsAreSortedIntoPoliteAndPlain) {
    struct Case {
        const char* text;
        const char* polite;  // the ending found, "" for none
        const char* plain;
    };
    const Case cases[] = {
        {"証拠なら、彼自身です。", "です", ""},
        {"上です！　上に逃げましょう！", "です", ""},
        {"なかなか魔力を持つ者のようですね。", "です", ""},
        {"回復するＳＰです", "です", ""},  // the line's end ends the sentence
        {"ここは引くしかありません！", "ません", ""},
        {"その石を回収してください。", "ください", ""},
        {"君たちの過ちを、正しに来たのだ。", "", "だ"},
        {"シェリル、今だ。", "", "だ"},
        {"魔硝石を集めるに決まっているだろう。", "", "だろう"},
        {"……いずれ話すつもりだった。", "", "だった"},
        {"だが、これは罠だ。", "", "だ"},
        {"いい石を見つけたら、見せてやるよ！", "", ""},
        {"だれが泣きつくもんですか！", "", ""},        // rhetorical, no courtesy
        {"無事かどうかは、陛下のお返事しだいですぜ。", "", ""},  // a thug's ですぜ
        {"まだ終わっていない。", "", ""},
        {"ただ、忠告しているだけさ。", "", ""},
        {"あなたも、この石が目当てなんでしょう。", "", ""},  // でしょう is anyone's
        {"だからシェリルが", "", ""},                  // the conjunction opens a sentence
        {"魔法だの魔硝石だの、", "", ""},
        {"君が目を覚ますのを、", "", ""},
        {"・・・流石に人数が多すぎるわね。", "", ""},
    };
    for (const Case& c : cases) {
        const Endings e = endingsOf(said("x", "アラフォース", c.text));
        EXPECT_EQ(e.polite, c.polite) << utf8(c.text);
        EXPECT_EQ(e.plain, c.plain) << utf8(c.text);
    }
}

TEST(DialogueVoicesTest, ARegisterBrokenOrMixedInAScene) {
    const std::vector<RegisterException> none;
    // アラフォース as the Slan plain had him: だ, then です.
    const std::vector<std::string> slan = registerFaults(
        {said("19.5.41", "アラフォース", "シェリル、今だ。"), said("19.5.48", "アラフォース", "炎の力を宿す魔硝石です。")},
        none);
    EXPECT_TRUE(faultNamed(slan, "19.5.41:"));
    EXPECT_FALSE(faultNamed(slan, "19.5.48:"));
    EXPECT_TRUE(faultNamed(slan, "19.5:"));

    // A label is followed to whoever speaks in its scene.
    EXPECT_TRUE(faultNamed(registerFaults({said("10.4.69", "男の声", "さすがだね。")}, none), "10.4.69:"));
    EXPECT_TRUE(registerFaults({said("7.3.2", "男の声", "では、何者だというのだ。")}, none).empty());
    EXPECT_TRUE(registerFaults({said("22.2.8", "紫色の髪の人", "そろそろ、私も動くとしましょう。")}, none).empty());

    // By addressee: either register, but not both in one scene.
    EXPECT_TRUE(registerFaults({said("52.4.40", "リュウヒ", "そうです。"), said("53.5.1", "リュウヒ", "そうだよ。")}, none).empty());
    EXPECT_TRUE(faultNamed(
        registerFaults({said("52.4.40", "リュウヒ", "そうです。"), said("52.4.41", "リュウヒ", "そうだよ。")}, none), "52.4:"));

    // An exception on the sheet covers its messages and no others.
    const std::vector<DialogueLine> marshal = {said("45.2.6", "クレイバー", "ご無沙汰しています、元帥。"),
                                               said("45.2.62", "クレイバー", "気にするな。自分で決めたことだ。")};
    EXPECT_TRUE(faultNamed(registerFaults(marshal, none), "45.2.6:"));
    EXPECT_TRUE(faultNamed(registerFaults(marshal, none), "45.2:"));
    // A polite speaker's plain command or plain verb is caught without a だ;
    // his polite verbs, a thank-you, a count and a sentence carried on to
    // the next message are not.
    for (const char* text : {"その石を回収しろ。", "彼はまだ中にいる。", "さあ、行こう。", "ここで待つんだな。",
                             "もう遅い、急ぐぞ！", "ここにいるよ"}) {
        const std::vector<std::string> plain = registerFaults({said("10.4.90", "アラフォース", text)}, none);
        EXPECT_TRUE(faultNamed(plain, "10.4.90:")) << utf8(text);
    }
    for (const char* text : {"その石を回収してください。", "彼はまだ中にいます。", "行きましょう、シェリル。",
                             "ありがとう。", "・・・ほう。", "存分にどうぞ。", "目的はただ一つ。", "待ち伏せ……！", "それを手に入れるために、",
                             "あなたでしたか。", "信じて待ちなさい、ファルク。"}) {
        const std::vector<std::string> polite = registerFaults({said("10.4.91", "アラフォース", text)}, none);
        EXPECT_TRUE(polite.empty()) << utf8(text) << ": " << (polite.empty() ? "" : utf8(polite[0]));
    }
    // Speakers plain by nature may end with any verb.
    EXPECT_TRUE(registerFaults({said("8.17.4", "クレイバー", "俺が相手をする。")}, none).empty());

    const std::vector<RegisterException> toHisMarshal = {{"クレイバー", {"45.2.6"}, "to his marshal"}};
    EXPECT_TRUE(registerFaults(marshal, toHisMarshal).empty());
}

TEST(DialogueVoicesTest, TheSourceScanFindsEachShapeOfSpokenLine) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "dialogueVoicesScan.cpp";
    {
        // The sources are UTF-8; this file's literals are CP932.
        const std::string source =
               "namespace {\n"
               "// \"コメントの中\" is no line\n"
               "bool runEvent(int step) {\n"
               "    const char* const kSeren = \"セレン\";\n"
               "    say(r, d, step, {kSeren, 6, 0, {\"あなたたちこそ、\", \"横取りしようとしてたじゃない。\"}});\n"
               "    say(r, d, step, {\"アラフォース\", 5, 5, {\"・・・ほう。\"}});\n"
               "    setMessage(\"取立て屋\", demand, \"返さないっつーんなら、分かってんだろうな？\", \"\");\n"
               "    setMessage(\"\", \"caption\", \"\", \"\");\n"
               "}\n"
               "const LectureStep kLecture[] = {\n"
               "    say(When::Always, 0, \"それでは、\", \"試してみたい魔術を選択してください。\"),\n"
               "};\n"
               "const Lecture kLectures[] = {\n"
               "    {kGroup, kFlag, \"アラフォース\", 5, 5, kLecture, 1},\n"
               "};\n"
               "}  // namespace\n";
        std::ofstream out(path, std::ios::binary);
        out << text::cp932ToUtf8(source.c_str());
    }
    const std::vector<DialogueLine> lines = spokenLines(path.string(), "x.cpp");
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].key, "x.cpp:runEvent");
    EXPECT_EQ(lines[0].speaker, "セレン");
    EXPECT_EQ(lines[0].lines[1], "横取りしようとしてたじゃない。");
    EXPECT_EQ(lines[1].speaker, "アラフォース");
    EXPECT_EQ(lines[2].speaker, "取立て屋");
    EXPECT_EQ(lines[2].lines[0], "返さないっつーんなら、分かってんだろうな？");
    EXPECT_EQ(lines[3].key, "x.cpp:kLecture");
    EXPECT_EQ(lines[3].speaker, "アラフォース");
    EXPECT_EQ(lines[4].lines[0], "試してみたい魔術を選択してください。");
}
