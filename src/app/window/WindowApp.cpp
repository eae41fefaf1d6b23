/*
 * Joins a window, a game world, input devices and two renderers into one app driven frame by
 * frame. Open() builds the parts in order of dependency and returns null with an error text if the
 * window or a renderer fails. Frame() hands events to the devices, steps the world unless held_ is
 * set, then draws the scene and after it the UI. Focus events switch held_, and a changed quality
 * record in the world's context replaces the scene renderer before the next drawing.
 */
#include "app/window/WindowApp.h"

#include <chrono>
#include <ctime>

#include <SDL.h>

#include "app/window/SceneRenderer.h"
#include "app/window/Screenshot.h"
#include "app/window/SdlInputDevices.h"
#include "app/window/UiRenderer.h"
#include "content/EngineSetup.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"

namespace gf {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Counts only the time the calling thread runs, not the time it waits. Only differences mean
// anything: readings of 2.5 (2 s and 500000000 ns) and 2.504 give 4 ms of work.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// SDL_OpenURL returns 0 on success and -1 on failure.
bool OpenWithSdl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace

std::unique_ptr<WindowApp> WindowApp::Open(const WindowSettings& settings, const AudioOpener& openAudio,
                                           std::string& error, RunContext* context, RenderQuality quality) {
    std::unique_ptr<GlWindow> window = GlWindow::Open(settings, error);
    if (!window) return nullptr;
    std::unique_ptr<WindowApp> app(new WindowApp(std::move(window), context));
    // Both copies of the quality start equal, so FollowQualityChoice() builds no second scene
    // renderer on the first frame.
    app->world_->Context().Record<RenderQualityChoice>().quality = quality;
    app->drawnQuality_ = quality;
    InstallEngineServices(*app->world_, EngineDevices{openAudio ? openAudio() : nullptr, OpenWithSdl});
    // Input is among the services installed just above, so this line cannot move ahead of that
    // call.
    app->devices_ = std::make_unique<SdlInputDevices>(*app->world_->GetService<Input>());
    try {
        app->scene_ = std::make_unique<SceneRenderer>(ProfileOf(quality));
        app->ui_ = std::make_unique<UiRenderer>();
    } catch (const std::exception& e) {
        error = std::string("the renderer cannot start: ") + e.what();
        return nullptr;
    }
    // No resize event has been handled yet, so Input gets its first size here.
    app->world_->GetService<Input>()->SetScreenSize(app->DrawableSize());
    return app;
}

WindowApp::WindowApp(std::unique_ptr<GlWindow> window, RunContext* context)
    : window_(std::move(window)), world_(context ? std::make_unique<World>(*context) : std::make_unique<World>()) {}

// The world's objects go before the GL context and the devices they may reach.
WindowApp::~WindowApp() = default;

SpriteLibrary& WindowApp::Sprites() { return ui_->Sprites(); }

void WindowApp::SetHeld(bool held) {
    // A repeated focus event must stop here: a second hold would read back the pause this method
    // made and save it as the game's own, leaving the audio paused after release.
    if (held == held_) return;
    held_ = held;
    AudioSystem* audio = world_->GetService<AudioSystem>();
    if (!audio) return;
    if (held) {
        audioPausedBeforeHold_ = audio->IsPaused();
        audio->SetPaused(true);
    } else {
        audio->SetPaused(audioPausedBeforeHold_);
    }
}

void WindowApp::OnWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: world_->GetService<Input>()->SetScreenSize(DrawableSize()); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetHeld(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetHeld(false); break;
        default: break;
    }
}

void WindowApp::PumpEvents() {
    const glm::vec2 windowSize = window_->WindowSize();
    const glm::vec2 drawableSize = DrawableSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_->Id()) OnWindowEvent(event.window.event);
        // A key held down sends repeats, which would flip the window back and forth.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            window_->ToggleFullscreen();
        }
        devices_->Handle(event, windowSize, drawableSize);
    }
}

void WindowApp::FollowQualityChoice() {
    const RenderQuality wanted = world_->Context().Record<RenderQualityChoice>().quality;
    if (wanted == drawnQuality_) return;
    // Stored before the attempt, so a quality that fails to build is tried once and not on every
    // frame. An exception leaves scene_ unassigned, and the old renderer goes on drawing.
    drawnQuality_ = wanted;
    try {
        scene_ = std::make_unique<SceneRenderer>(ProfileOf(wanted));
    } catch (const std::exception& e) {
        LogWarning(std::string("drawing stays at the previous quality: ") + e.what());
    }
}

void WindowApp::Draw() {
    FollowQualityChoice();
    const glm::ivec2 size = DrawableSize();
    const SceneStats scene = scene_->Draw(*world_, size);
    timing_.drawCalls = scene.drawCalls;
    timing_.meshTriangles = scene.meshTriangles;
    timing_.drawCalls += ui_->Draw(*world_, size);
}

bool WindowApp::Frame(double seconds) {
    Clock::time_point start = Clock::now();
    PumpEvents();
    devices_->Update(static_cast<float>(seconds));
    timing_.events = SecondsSince(start);
    start = Clock::now();
    // A held app still reads events and draws, which is how it notices that focus has returned.
    if (!held_) world_->RunFrame(seconds);
    timing_.world = SecondsSince(start);
    start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    Draw();
    timing_.drawCpu = ThreadCpuSeconds() - cpuStart;
    timing_.draw = SecondsSince(start);
    const AppServices* services = world_->GetService<AppServices>();
    if (services && !services->ScreenSleepAllowed()) KeepScreenAwake();
    return !quit_ && !(services && services->QuitRequested());
}

void WindowApp::KeepScreenAwake() {
    if (SDL_IsScreenSaverEnabled() == SDL_TRUE) SDL_DisableScreenSaver();
}

void WindowApp::Present() { window_->Present(); }

std::vector<std::uint8_t> WindowApp::Capture() const { return ReadBackBuffer(window_->DrawableSize()); }

}  // namespace gf
