#include "programs/GameHooks.h"

#include <cstdio>
#include <string>

#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "field/EventState.h"
#include "gamedata/DataFile.h"
#include "gamedata/GameData.h"
#include "gamedata/NewGame.h"
#include "menus/Title.h"
#include "platform/App.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "story/Dialogue.h"

namespace {

// F12 from anywhere but the logo: the logo starts over at its last count.
void returnToTitle() { gTitleCounter = 350; }

bool fieldEventRunning() { return gFieldEvent != 0; }

// The box (and its stderr line) for a data file that is missing or refused:
// the file, what is wrong with it and the folder it was looked for in.
void showDataFileFailure(const char* file, const char* what) {
    const std::string folder = text::utf8ToCp932(files::currentFolder());
    const std::string message = std::string("ゲームデータ「") + file + "」" + what + "\n場所：" + folder;
    app::showMessageBox(message.c_str(), "Error");
}

void showGameDataFailure(int dataResult) {
    const char* const what = dataResult == kDataFileWrongSize ? "が壊れています（大きさが正しくありません）。"
        : dataResult == kDataFileDamaged                      ? "が壊れています（中身が正しくありません）。"
                                                              : "が見つかりません。";
    showDataFileFailure("Data.dat", what);
}

// The story's lines are read now, not at the first message: without them
// every message would show its key, so a missing or damaged file ends the
// start as a missing "Data.dat" does.
bool loadDialogueOrTell() {
    std::string error;
    if (loadDialogueFile(kDialogueFile, error)) return true;
    std::fprintf(stderr, "corvadine: %s\n", error.c_str());
    std::FILE* probe = std::fopen(kDialogueFile, "rb");
    const bool there = probe != nullptr;
    if (there) std::fclose(probe);
    showDataFileFailure(kDialogueFile, there ? "が壊れています。" : "が見つかりません。");
    return false;
}

bool loadGameDataOrTell() {
    const int dataResult = loadGameData();
    if (dataResult != 0) {
        // Still -1 as ever, but the player is told which file and where.
        showGameDataFailure(dataResult);
        return false;
    }
    return loadDialogueOrTell();
}

}  // namespace

void installInputHooks() {
    gReturnToTitleHook = returnToTitle;
    gFieldEventRunningHook = fieldEventRunning;
}

void setGameStartup(StartupOptions& options) {
    options.loadGameData = loadGameDataOrTell;
    options.resetNewGame = resetNewGame;
}
