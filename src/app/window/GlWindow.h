#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace gf {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Gridfire";
};

/// A resizable SDL window with an OpenGL 3.3 core context current on the calling thread
/// and the GL functions loaded. Works with any SDL video driver that offers GL, including
/// SDL_VIDEODRIVER=offscreen (EGL, no X server) when asked for by name; SDL's own fall-back to
/// an invisible driver when no display answers is refused as "no usable display".
class GlWindow {
public:
    /// The window, or nullptr with `error` saying why (no display, no GL 3.3).
    static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Pixels of the GL drawable (larger than the window size on high-density screens).
    glm::ivec2 DrawableSize() const;
    /// The window's size in SDL's window coordinates, which mouse events use.
    glm::ivec2 WindowSize() const;
    /// Switches between a window and borderless full screen on the current display.
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    /// Whether presenting waits for the display's refresh.
    bool Vsync() const { return vsync_; }
    /// The display's refresh rate in Hz, or 0 when unknown.
    int RefreshRate() const;
    void Present();
    /// SDL's id of this window, to match window events.
    unsigned Id() const;
    /// The GL_RENDERER string ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;

private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace gf
