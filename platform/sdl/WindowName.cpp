/*
 * Writes an X11 window's WM_NAME property as compound text converted from the Shift-JIS title,
 * reaching the display and window through SDL's window-manager info; without X11 support the call
 * does nothing.
 */
#include "platform/sdl/WindowName.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/Text.h"

#if defined(CORVADINE_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define CORVADINE_LEGACY_WINDOW_NAME 1
#endif

namespace window {

void setLegacyWindowName(SDL_Window* window, const std::string& titleCp932) {
#ifdef CORVADINE_LEGACY_WINDOW_NAME
    if (window == nullptr) return;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version field filled with the compiled SDL version before the
    // call.
    SDL_VERSION(&info.version);
    // Returns without writing when SDL cannot report the window's system info or the window runs
    // on another subsystem.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const std::string name = text::cp932ToCompoundText(titleCp932);
    const Atom compoundText = XInternAtom(display, "COMPOUND_TEXT", False);
    XChangeProperty(display, info.info.x11.window, XA_WM_NAME, compoundText, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    XFlush(display);
#else
    (void)window;
    (void)titleCp932;
#endif
}

}  // namespace window
