#include "platform/sdl/MessageBox.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/MessageBoxPicture.h"
#include "platform/Text.h"
#include "platform/gl/GlWindow.h"
#include "platform/sdl/WindowName.h"

namespace msgbox {
namespace {

// Copies the picture into the window's own surface and shows it.
bool present(SDL_Window* window, const bitmap::Image& picture) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return false;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.argb.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool ok = SDL_BlitSurface(source, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(window) == 0;
    SDL_FreeSurface(source);
    return ok;
}

bool closesTheBox(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

// The window an event is for, or 0.
Uint32 windowOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    default: return 0;
    }
}

int dropEventsOf(void* boxId, SDL_Event* e) {
    return windowOf(*e) == *static_cast<Uint32*>(boxId) ? 0 : 1;
}

// What the game's event loop must still see once the box is gone.
struct Leftovers {
    std::vector<SDL_Event> events;  // the game window's, in their order
    bool quit = false;              // the game was asked to end meanwhile
};

// Waits for the player to dismiss the box; the game's own events are kept.
void runBox(SDL_Window* box, const Layout& layout, Leftovers& leftovers) {
    const Uint32 boxId = SDL_GetWindowID(box);
    bool pressed = false;
    bitmap::Image picture = paint(layout, pressed);
    present(box, picture);
    while (true) {
        SDL_Event e;
        // Polled, not waited for: while SDL waits on X it wakes itself by an
        // event sent over a second connection to the window, which on a busy
        // machine could name the box before the server had made it, and
        // Xlib's answer to that error ended the game.
        if (SDL_PollEvent(&e) == 0) {
            SDL_Delay(10);
            continue;
        }
        const Uint32 id = windowOf(e);
        if (e.type == SDL_QUIT) {
            // Closing the last window asks SDL to quit: when the box was the
            // only one, that was the box's own close; else the game's end.
            if (window::sdlWindow() == nullptr) return;
            leftovers.quit = true;
            return;
        }
        // Keys close the box whichever window has the keyboard: a window
        // manager may leave it with the game's, which waits on the box. A
        // key already held when the box came up repeats: only a new press
        // counts. Other presses are the box's; every release goes on to the
        // game, so its key table never keeps a key held that came up meanwhile.
        if (e.type == SDL_KEYDOWN) {
            if (e.key.repeat == 0 && closesTheBox(e.key.keysym.sym)) return;
            continue;
        }
        if (e.type == SDL_KEYUP) {
            leftovers.events.push_back(e);
            continue;
        }
        if (id != boxId) {  // the game window's, or no window's (a controller's arrival)
            leftovers.events.push_back(e);
            continue;
        }
        bool redraw = false;
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && layout.button.contains(e.button.x, e.button.y)) {
                pressed = true;
                redraw = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                if (layout.button.contains(e.button.x, e.button.y)) return;
                pressed = false;
                redraw = true;
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
            redraw = true;  // shown, exposed, moved back into view
            break;
        default:
            break;
        }
        if (redraw) {
            picture = paint(layout, pressed);
            present(box, picture);
        }
    }
}

}  // namespace

bool showWindow(const std::string& textCp932, const std::string& captionCp932) {
    // Before the game has started SDL (the single-instance checks) the box
    // opens video for itself, and closes it again.
    const bool startedVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (startedVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;

    int maxWidth = kMaxTextWidth, maxHeight = kMaxTextHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        maxWidth = std::min(maxWidth, usable.w - 80);
        maxHeight = std::min(maxHeight, usable.h - 160);
    }
    const Layout layout = layOut(textCp932, maxWidth, maxHeight);
    bool shown = false;
    if (layout.fontOpened) {
        // The window's surface is drawn by X11 itself, not through an OpenGL
        // renderer SDL would otherwise make, which would take the game's
        // context from it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Window* const glWindow = SDL_GL_GetCurrentWindow();
        const SDL_GLContext glContext = SDL_GL_GetCurrentContext();
        const std::string caption = text::cp932ToUtf8(captionCp932.data(), static_cast<int>(captionCp932.size()));
        SDL_Window* box = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           layout.width, layout.height, SDL_WINDOW_HIDDEN);
        if (box != nullptr && SDL_GetWindowSurface(box) != nullptr) {
            window::setLegacyWindowName(box, captionCp932);
            // Over the game's window, as a box that belongs to it.
            SDL_Window* const game = window::openedHidden() ? nullptr : window::sdlWindow();
            if (game != nullptr) SDL_SetWindowModalFor(box, game);
            // SDL takes a second's fifth to notice a focus change: the focus
            // handed back after a box just closed counts as the game's.
            static Uint32 focusReturnedAt = 0;
            const bool focusJustReturned = focusReturnedAt != 0 && SDL_GetTicks() - focusReturnedAt < 1000;
            const bool gameHadFocus =
                game != nullptr && ((SDL_GetWindowFlags(game) & SDL_WINDOW_INPUT_FOCUS) != 0 || focusJustReturned);
            // The game hides the mouse in all its windows; the box needs it.
            const int cursor = SDL_ShowCursor(SDL_QUERY);
            SDL_ShowCursor(SDL_ENABLE);
            SDL_ShowWindow(box);
            SDL_RaiseWindow(box);
            Leftovers leftovers;
            runBox(box, layout, leftovers);
            const Uint32 boxId = SDL_GetWindowID(box);
            SDL_DestroyWindow(box);
            SDL_ShowCursor(cursor);
            // The keyboard goes back to the game. A window manager would do
            // it; without one (SDL then gives a shown window the focus itself)
            // nothing would, and the game would stay inactive.
            if (gameHadFocus) {
                SDL_SetWindowInputFocus(game);
                focusReturnedAt = SDL_GetTicks();
            }
            // The box's last events (its focus leaving, its closing) are not
            // the game's; the game window's and the keys' releases are handed
            // back in order.
            SDL_PumpEvents();
            Uint32 id = boxId;
            SDL_FilterEvents(dropEventsOf, &id);
            if (!startedVideo) {
                for (SDL_Event& e : leftovers.events) SDL_PushEvent(&e);
                if (leftovers.quit) {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }
            }
            shown = true;
        } else if (box != nullptr) {
            SDL_DestroyWindow(box);
        }
        if (glWindow != nullptr && glContext != nullptr) SDL_GL_MakeCurrent(glWindow, glContext);
    }
    if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace msgbox
