#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/window/GlWindow.h"
#include "platform/render/RenderQuality.h"
#include "platform/audio/AudioBackend.h"
#include "platform/scene/World.h"

namespace gf {

class SceneRenderer;
class SdlInputDevices;
class SpriteLibrary;
class UiRenderer;

/// CPU time of the parts of one frame, in seconds.
struct FrameTiming {
    double events = 0.0;  ///< reading the window's events into Input
    double world = 0.0;   ///< World::RunFrame: input latch, physics steps, updates, GUI hooks
    double draw = 0.0;    ///< the 3-D view and the UI, up to the GL calls returning
    /// CPU time the drawing thread spent in `draw` (culling, batching, GL calls; on a software
    /// renderer also the driver's vertex work it does on the calling thread), without waits.
    double drawCpu = 0.0;
    int drawCalls = 0;  ///< GL draw calls of the frame: the 3-D view's and the UI's
    int meshTriangles = 0;  ///< triangles of the 3-D view's meshes (SceneStats)
};

/// The window build of one game world: an SDL window with a GL 3.3 context, the world with
/// every engine service (its audio on the given device, links opened by SDL), the input
/// devices feeding the world's Input, and the renderers drawing it.
///
/// One Frame() reads the window's events, runs one world frame, and draws it; Present()
/// shows it. When the window loses focus the game is held: world frames stop (game and real
/// time both stand still, so nothing is missed or skipped) and the AudioSystem is paused;
/// when focus returns both resume, and the audio pause is restored to what the game had
/// set. Resizes reach Input::SetScreenSize in drawable pixels; F11 toggles full screen.
class WindowApp {
public:
    /// Opens the audio device once the window is open (so a run without a display says only that).
    using AudioOpener = std::function<std::unique_ptr<AudioBackend>()>;

    /// Opens the window and builds the world; nullptr with `error` set when no window with
    /// OpenGL 3.3 can be opened. Without `openAudio`, or when it gives none, the game plays
    /// through the silent backend. The world runs in `context` (which must outlive the app), or
    /// in a fresh context of its own when null.
    /// The world's particle effects and the renderer follow `quality`.
    static std::unique_ptr<WindowApp> Open(const WindowSettings& settings, const AudioOpener& openAudio,
                                           std::string& error, RunContext* context = nullptr,
                                           RenderQuality quality = kDefaultRenderQuality);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    World& GetWorld() { return *world_; }
    /// Reads pending window events, runs one world frame of `seconds` unless the game is held,
    /// and draws. Returns false once the player closed the window or the game asked to quit.
    bool Frame(double seconds);
    /// Shows the drawn frame (waits for the display's refresh under vsync).
    void Present();
    /// The drawn frame as RGBA8, rows from the top, before Present().
    std::vector<std::uint8_t> Capture() const;

    glm::ivec2 DrawableSize() const { return window_->DrawableSize(); }
    bool Held() const { return held_; }
    bool Vsync() const { return window_->Vsync(); }
    int RefreshRate() const { return window_->RefreshRate(); }
    const FrameTiming& LastTiming() const { return timing_; }
    /// Textures for sprite names used by Image widgets.
    SpriteLibrary& Sprites();
    std::string RendererName() const { return window_->RendererName(); }

private:
    /// Keeps the display from dimming or locking once the game has asked for it (the main menu
    /// does); SDL's own default may have done so already.
    void KeepScreenAwake();
    WindowApp(std::unique_ptr<GlWindow> window, RunContext* context);
    void PumpEvents();
    void OnWindowEvent(int event);
    void SetHeld(bool held);
    void Draw();
    /// A new scene renderer when the game has changed the run's drawing quality.
    void FollowQualityChoice();

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SdlInputDevices> devices_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    bool quit_ = false;
    bool held_ = false;
    bool audioPausedBeforeHold_ = false;
    FrameTiming timing_;
    RenderQuality drawnQuality_ = kDefaultRenderQuality;
};

}  // namespace gf
