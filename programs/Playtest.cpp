/*
 * Runs the game headless for a set number of frames, for tests and scripted play.
 * parsePlaytestArguments turns the command line into PlaytestOptions; runPlaytest reads the input
 * script, enters the game folder, swaps in clocks driven by the frame count, starts the game and
 * then steps the main loop one pass at a time. Before each pass it holds that frame's keys, from
 * the script's spans or the caller's chooseKeys, plus MessageShots' page presses. After each
 * rendered frame it writes the requested PNGs. Only rendered passes count as frames, so
 * gFramesDone, the clocks and the shot numbers advance together.
 */
#include "programs/Playtest.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/GraphicsResources.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "engine/Music.h"
#include "engine/RenderFrame.h"
#include "events/MessageWindow.h"
#include "field/EventState.h"
#include "field/FieldEntry.h"
#include "field/FieldState.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/InputDevices.h"
#include "programs/GameHooks.h"
#include "tools/common/PngFile.h"

namespace {

// Printed after any argument error, following the error line.
constexpr const char kUsage[] =
    "usage: playtest --frames N [--input FILE] [--shot FRAME:PATH]... [--state]\n"
    "                [--workdir DIR] [--clock SECONDS] [--null-gfx] [--map N[,ROW,COL]] [--developer]\n"
    "                [--flags I:V,...] [--hidden] [--event SLOT] [--message-shots DIR]\n"
    "                [--draw-before-shots N]\n";

// Frames presented so far: the run's clocks follow them, 60 to a second.
long gFramesDone = 0;
// Calendar seconds at frame zero, either --clock's value or the real time when the run began; the
// calendar clock adds one second per 60 frames.
std::int64_t gClockStart = 0;

// Accepts only a base-10 number filling the whole string: "12" passes, while "12x", an empty
// string and a value out of long's range fail. value is left untouched on failure.
bool parseLong(const char* text, long* value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    // Cleared first because strtol only sets errno on overflow and never resets it.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0) return false;
    *value = v;
    return true;
}

// Relative paths are joined without normalising: base "/tmp/run" and "shots/a.png" give
// "/tmp/run/shots/a.png". Absolute and empty paths come back unchanged.
std::string absoluteFrom(const std::string& base, const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return base + "/" + path;
}

// build/bin/playtest -> build/game
std::string defaultGameFolder() {
    char buffer[4096];
    // readlink neither terminates nor reports truncation; n is the byte count used below, with one
    // byte kept spare. On failure the path falls back to one relative to the current folder.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "../game";
    std::string exe(buffer, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // For "/opt/b/bin/playtest" the last slash cuts to "/opt/b/bin", giving "/opt/b/bin/../game".
    return exe.substr(0, slash == std::string::npos ? 0 : slash) + "/../game";
}

// Given to the loop as windowShowsFrames, so the hidden headless window is treated as showing its
// frames.
bool alwaysShowsFrames() { return true; }

// Reads the PNG of the frame presented last.
bool writePresentedFrame(gfx::Device* device, std::vector<std::uint32_t>& pixels, const std::string& path) {
    // A failed read-back, or a buffer that is not 640×480 pixels, is replaced by opaque black so a
    // PNG is still written; only a failed write returns false.
    if (!device->readBackBuffer(pixels) || pixels.size() != 640u * 480u) {
        pixels.assign(640u * 480u, 0xFF000000u);  // the null device shows black
    }
    if (png::writeArgb(path, 640, 480, pixels.data())) return true;
    std::fprintf(stderr, "playtest: cannot write %s\n", path.c_str());
    return false;
}

// --message-shots: a picture of every message as it stands whole, then a
// press of decide to read on (never on two frames running, so each press is
// a new one). With keys of its own (a replayed road) the run pages with those
// keys alone: a press of ours a few frames early would end a scene before the
// road's walk expects it, and the road would walk off its way.
class MessageShots {
public:
    // With pages false, keys() never presses; runPlaytest sets it only when the run has neither a
    // script nor chooseKeys.
    MessageShots(std::string folder, bool pages) : folder_(std::move(folder)), pages_(pages) {}
    unsigned keys() {
        if (!pages_) return 0u;
        // A press lasts one frame and is always followed by a frame without it, so the game sees
        // each press as new. If afterFrame asks again right after a press, the next frame is
        // skipped and the press comes one frame later.
        const bool press = pressNext_ && !pressedLast_;
        pressedLast_ = press;
        if (press) pressNext_ = false;
        return press ? kPlayDecide : 0u;
    }
    // Returns false only when a picture could not be written; with no folder it does nothing.
    bool afterFrame(gfx::Device* device, std::vector<std::uint32_t>& pixels) {
        if (folder_.empty()) return true;
        // A message counts as whole during a field event when mode 1 has typed every character of
        // gMessageText, or when the mode is 2.
        const bool whole = gFieldEvent != 0 && ((gMessageMode == 1 && gMessageTyped == static_cast<int>(std::strlen(gMessageText))) ||
                                                gMessageMode == 2);
        // A message is told from the last by its event, step and text.
        const std::string shown = whole ? std::to_string(gFieldEvent) + "." + std::to_string(gEventStep) + "." +
                                              std::to_string(gMessageMode) + gMessageText
                                        : std::string();
        // Same key as the last frame: either no whole message, or the same one still up.
        if (shown == last_) {
            // A press the screen did not take yet: press again.
            if (whole && ++unchangedFrames_ % 30 == 0) pressNext_ = true;
            return true;
        }
        last_ = shown;
        unchangedFrames_ = 0;
        // Leaving a message resets last_ to empty, so the same text coming back later is pictured
        // again.
        if (!whole) return true;
        pressNext_ = true;
        char name[64];
        // Files are numbered from 001 in the order taken; the folder was already made absolute by
        // runPlaytest.
        std::snprintf(name, sizeof name, "/%03d-map%d-event%d-step%d.png", ++count_, gCurrentMap, gFieldEvent, gEventStep);
        return writePresentedFrame(device, pixels, folder_ + name);
    }

private:
    std::string folder_;
    bool pages_;
    std::string last_;
    int count_ = 0;
    int unchangedFrames_ = 0;
    bool pressNext_ = false;
    bool pressedLast_ = false;
};
// The loop's sleep does nothing, so passes run back to back.
void noSleep(int) {}

}  // namespace

// Fills options from argv, skipping the program name; each option with a value consumes the next
// argument. The first problem stops parsing and is written to error when error is given; options
// parsed before it keep their values. A repeated option overwrites the earlier one, except --shot
// and --flags, which append.
bool parsePlaytestArguments(int argc, const char* const* argv, PlaytestOptions& options, std::string* error) {
    const auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = what;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null past the last argument; each option that needs a value rejects null or treats it as
        // empty.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--frames") {
            // Zero is accepted and runs no frame.
            if (!parseLong(value, &options.frames) || options.frames < 0) return fail("--frames wants a count");
            ++i;
        } else if (arg == "--input") {
            if (value == nullptr) return fail("--input wants a file");
            options.inputPath = value;
            ++i;
        } else if (arg == "--shot") {
            const std::string spec = value != nullptr ? value : "";
            const size_t colon = spec.find(':');
            PlaytestShot shot{0, ""};
            // The first colon splits the spec, so "120:shots/a.png" gives frame 120 and the path
            // may itself contain colons. A missing colon, a frame below 1 or an empty path fails.
            if (colon == std::string::npos || !parseLong(spec.substr(0, colon).c_str(), &shot.frame) || shot.frame < 1 ||
                colon + 1 == spec.size()) {
                return fail("--shot wants FRAME:PATH with FRAME from 1");
            }
            shot.path = spec.substr(colon + 1);
            options.shots.push_back(shot);
            ++i;
        } else if (arg == "--state") {
            options.printState = true;
        } else if (arg == "--workdir") {
            if (value == nullptr) return fail("--workdir wants a folder");
            options.workDir = value;
            ++i;
        } else if (arg == "--clock") {
            long seconds = 0;
            if (!parseLong(value, &seconds)) return fail("--clock wants seconds");
            options.clockGiven = true;
            options.clockSeconds = seconds;
            ++i;
        } else if (arg == "--null-gfx") {
            options.nullGraphics = true;
        } else if (arg == "--developer") {
            options.developer = true;
        } else if (arg == "--flags") {
            const std::string list = value != nullptr ? value : "";
            std::stringstream items(list);
            std::string item;
            while (std::getline(items, item, ',')) {
                int index = -1, flag = -1;
                char extra = 0;
                // The trailing %c catches extra text, so "3:1x" reads three items and fails;
                // exactly two numbers are needed. An empty item between two commas fails too.
                if (std::sscanf(item.c_str(), "%d:%d%c", &index, &flag, &extra) != 2 || index < 0 || index > 999 ||
                    flag < 0 || flag > 255) {
                    return fail("--flags wants I:V pairs (flag 0-999, value 0-255), comma-separated");
                }
                options.storyFlags.push_back({index, flag});
            }
            // A missing or empty list gives no pairs and fails here.
            if (options.storyFlags.empty()) return fail("--flags wants I:V pairs (flag 0-999, value 0-255), comma-separated");
            ++i;
        } else if (arg == "--hidden") {
            options.hidePlayer = true;
        } else if (arg == "--event") {
            long slot = -1;
            if (!parseLong(value, &slot) || slot < 0 || slot > 149) return fail("--event wants a slot 0-149");
            options.startEvent = static_cast<int>(slot);
            ++i;
        } else if (arg == "--draw-before-shots") {
            long frames = -1;
            if (!parseLong(value, &frames) || frames < 0) return fail("--draw-before-shots wants a number of frames");
            options.drawBeforeShots = frames;
            ++i;
        } else if (arg == "--message-shots") {
            if (value == nullptr) return fail("--message-shots wants a folder");
            options.messageShotFolder = value;
            ++i;
        } else if (arg == "--map") {
            int map = -1, row = -1, col = -1;
            // sscanf stops at the first mismatch: "5,2" reads 2 and fails, while "5" reads 1 and
            // stores -1 for the row and the column.
            const int read = value != nullptr ? std::sscanf(value, "%d,%d,%d", &map, &row, &col) : 0;
            if ((read != 1 && read != 3) || map < 0 || map > 129 || (read == 3 && (row < 0 || row > 59 || col < 0 || col > 59))) {
                return fail("--map wants N or N,ROW,COL (map 0-129, cell 0-59)");
            }
            options.startMap = map;
            options.startRow = read == 3 ? row : -1;
            options.startCol = read == 3 ? col : -1;
            ++i;
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    // Checked only after every argument has been read, so --frames may come anywhere on the line.
    if (options.frames < 0) return fail("--frames is required");
    // These options act on the field state, which exists only once a map has been entered.
    if ((options.startEvent >= 0 || options.hidePlayer || !options.storyFlags.empty()) && options.startMap < 0) {
        return fail("--flags, --hidden and --event need --map");
    }
    return true;
}

// Returns 2, with the usage text, for bad arguments; otherwise runPlaytest's result.
int runPlaytest(int argc, const char* const* argv) {
    PlaytestOptions options;
    std::string error;
    if (!parsePlaytestArguments(argc, argv, options, &error)) {
        std::fprintf(stderr, "playtest: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    return runPlaytest(options);
}

// Returns 0 on success and 2 when the script, the game folder or the start map cannot be used. It
// returns 1 when a shot fails or its frame is never reached, and startGame's own nonzero code, or
// 1, when start-up fails.
int runPlaytest(PlaytestOptions options) {
    std::string error;
    // Paths on the command line are relative to where playtest was started.
    const std::string startFolder = files::currentFolder();
    std::vector<PlaytestSpan> spans;
    if (!options.inputPath.empty()) {
        std::ifstream in(absoluteFrom(startFolder, options.inputPath));
        if (!in) {
            std::fprintf(stderr, "playtest: cannot read %s\n", options.inputPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!parsePlaytestScript(text.str(), spans, &error)) {
            std::fprintf(stderr, "playtest: %s: %s\n", options.inputPath.c_str(), error.c_str());
            return 2;
        }
    }
    // Resolved now, because the chdir below would make them relative to the game folder.
    for (PlaytestShot& shot : options.shots) shot.path = absoluteFrom(startFolder, shot.path);
    if (!options.messageShotFolder.empty()) options.messageShotFolder = absoluteFrom(startFolder, options.messageShotFolder);
    const std::string workDir = options.workDir.empty() ? defaultGameFolder() : options.workDir;
    if (chdir(workDir.c_str()) != 0) {
        std::fprintf(stderr, "playtest: cannot enter %s: %s\n", workDir.c_str(), std::strerror(errno));
        return 2;
    }

    // Headless: a hidden window, the offscreen driver when there is no
    // display, silent audio unless the caller chose a driver.
    const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    // With overwrite 0, a driver already set in the environment is kept.
    if (!hasDisplay) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // The run's clocks follow the frames, so a run is repeatable.
    gFramesDone = 0;
    gClockStart = options.clockGiven ? options.clockSeconds : timing::calendarSeconds();
    // Frame 90 reads as 90×1000/60 = 1500 ms and as the start plus 90/60 = 1 second, by integer
    // division.
    timing::setMillisecondClock([] { return static_cast<std::uint32_t>(gFramesDone * 1000 / 60); });
    timing::setCalendarClock([] { return gClockStart + gFramesDone / 60; });

    installInputHooks();
    StartupOptions startup;
    setGameStartup(startup);
    startup.singleInstance = false;  // test runs share the game folder
    startup.headless = true;
    startup.nullGraphics = options.nullGraphics;
    startup.paced = false;
    startup.developer = options.developer;
    GameSession session;
    int exitCode = 0;
    // startGame may set exitCode itself; the session is torn down on failure too.
    if (!startGame(startup, session, &exitCode)) {
        tearDownGame(session);
        return exitCode != 0 ? exitCode : 1;
    }

    // Written after startGame has finished and before the start map is entered.
    for (const auto& [index, flag] : options.storyFlags) gStoryFlags[index] = static_cast<std::uint8_t>(flag);
    if (options.startMap >= 0 && !enterFieldOnMap(options.startMap, options.startRow, options.startCol)) {
        std::fprintf(stderr, "playtest: map %d has no floor to stand on\n", options.startMap);
        tearDownGame(session);
        return 2;
    }
    if (options.hidePlayer) gPlayerVisible = gPendingMapChange.playerVisible = 0;
    if (options.startEvent >= 0) {
        // gFieldEvent holds the slot plus one, with 0 meaning no event, so slot 0 is stored as 1.
        gFieldEvent = options.startEvent + 1;
        gEventStep = 0;
    }
    // Pages by itself only when nothing else supplies keys.
    MessageShots messageShots(options.messageShotFolder, options.inputPath.empty() && options.chooseKeys == nullptr);

    LoopServices services = gameLoopServices();
    services.windowShowsFrames = alwaysShowsFrames;
    services.sleep = noSleep;
    services.sleepMilliseconds = 0;
    gfx::Device* device = session.device.getDevice();
    std::vector<std::uint32_t> pixels;
    // --draw-before-shots: the shots' frames in order, and the first not yet passed.
    std::vector<long> shotFrames;
    for (const PlaytestShot& shot : options.shots) shotFrames.push_back(shot.frame);
    // Sorted so nextShot only ever moves forward.
    std::sort(shotFrames.begin(), shotFrames.end());
    std::size_t nextShot = 0;
    bool quit = false;
    while (!quit && gFramesDone < options.frames) {
        const long frame = gFramesDone + 1;
        const unsigned keys = options.chooseKeys != nullptr ? options.chooseKeys(frame) : playtestKeysAt(spans, frame);
        holdPlaytestKeys(keys | messageShots.keys());
        if (options.drawBeforeShots >= 0) {
            while (nextShot < shotFrames.size() && shotFrames[nextShot] < frame) ++nextShot;
            // Drawing happens only when the next shot is at most drawBeforeShots frames ahead.
            // With a shot at 100 and 5, frames 95 to 100 draw and 94 does not; once every shot has
            // passed, nothing draws.
            device->setDrawingSkipped(nextShot == shotFrames.size() ||
                                      shotFrames[nextShot] - frame > options.drawBeforeShots);
        }
        const PassOutcome outcome = runMainLoopPass(services, device, session.resources.get());
        if (outcome.quit) {
            quit = true;
            break;
        }
        // A pass that did not render counts as no frame: the next pass retries the same frame
        // number with its keys.
        if (!outcome.rendered) continue;
        // Counted before the hooks and shots below, so the clocks and watchFrame already read this
        // frame.
        gFramesDone = frame;
        if (options.watchFrame != nullptr) options.watchFrame(frame, *session.resources);
        // finished ends the loop only after this frame's message picture and shots have been
        // taken.
        if (options.finished != nullptr && options.finished()) quit = true;
        if (!messageShots.afterFrame(device, pixels)) exitCode = 1;
        for (const PlaytestShot& shot : options.shots) {
            if (shot.frame == frame && !writePresentedFrame(device, pixels, shot.path)) exitCode = 1;
        }
    }
    // Catches shots past the last counted frame, for example a shot at 150 with --frames 100, or a
    // run that quit early.
    for (const PlaytestShot& shot : options.shots) {
        if (shot.frame > gFramesDone) {
            std::fprintf(stderr, "playtest: frame %ld was never reached; %s not written\n", shot.frame, shot.path.c_str());
            exitCode = 1;
        }
    }
    if (options.printState) printGameState(stdout, gFramesDone);
    std::fflush(stdout);
    tearDownGame(session);
    timing::setMillisecondClock({});
    timing::setCalendarClock({});
    return exitCode;
}
