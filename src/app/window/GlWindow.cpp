/*
 * Opens an SDL window with an OpenGL context and wraps the few window operations the program
 * needs. Open works in a strict order: video subsystem, driver check, context attributes, window,
 * context, GL functions, swap interval. Each step relies on the one before, and a failure returns
 * null with the reason in the error text. Once the GlWindow object exists, its destructor undoes
 * whatever had been reached.
 */
#include "app/window/GlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "app/window/GlApi.h"

namespace gf {
namespace {

/// SDL falls back to its offscreen or dummy driver when no display answers; such a window is
/// one nobody sees, so it counts only when SDL_VIDEODRIVER asked for that driver by name.
std::string InvisibleDriverProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view current = driver ? driver : "";
    if (current != "offscreen" && current != "dummy") return "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Asking for the hidden driver by name, as a headless run does, makes it acceptable.
    if (asked && current == asked) return "";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset. With both set, only DISPLAY is named.
    if (display && *display) return std::string("no usable display: cannot connect to DISPLAY=") + display;
    if (wayland && *wayland) return std::string("no usable display: cannot connect to WAYLAND_DISPLAY=") + wayland;
    return "no usable display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    if (std::string problem = InvisibleDriverProblem(); !problem.empty()) {
        // No GlWindow exists yet, so its destructor cannot balance the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::move(problem);
        return nullptr;
    }
    // From here on an early return destroys this object, which closes what was opened and shuts
    // the subsystem down.
    std::unique_ptr<GlWindow> window(new GlWindow());
#ifdef __EMSCRIPTEN__
    // WebGL2, which is OpenGL ES 3.0 to SDL.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into its own depth buffer
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why there are two size methods.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->fullscreen_ = settings.fullscreen;
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Needs the context that was just created, which SDL has also made current.
    if (const char* missing = gl::LoadFunctions()) {
        error = std::string("the OpenGL driver lacks ") + missing;
        return nullptr;
    }
    // Tries adaptive sync (-1) first and plain vsync (1) if the driver refuses; vsync_ ends up
    // true only if one was accepted.
    window->vsync_ = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    return window;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlWindow::DrawableSize() const {
    int w = 0;
    int h = 0;
    // In pixels, the unit a GL viewport takes.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::WindowSize() const {
    int w = 0;
    int h = 0;
    // In window units, the ones SDL reports mouse positions in.
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int GlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Zero stands for an unknown rate; SDL also reports 0 when the display does not specify one,
    // so callers must not divide by it unchecked.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void GlWindow::Present() { SDL_GL_SwapWindow(window_); }

unsigned GlWindow::Id() const { return SDL_GetWindowID(window_); }

std::string GlWindow::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    // GetString returns null on failure, and building a std::string from null is undefined.
    return name ? name : "unknown";
}

}  // namespace gf
