#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/window/WindowApp.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiLayout.h"

namespace gf {

/// A real window on SDL's offscreen driver (EGL + llvmpipe, no X server), silent audio, and
/// helpers that push SDL events the way a mouse or a finger would.
class WindowFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { Open(kDefaultRenderQuality); }

    /// (Re)opens the window drawing at `quality`, with a fresh world.
    void Open(RenderQuality quality) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        app_.reset();
        std::string error;
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        app_ = WindowApp::Open(settings, nullptr, error, &context_, quality);
        ASSERT_TRUE(app_) << error;
    }
    void TearDown() override { app_.reset(); }

    World& GetWorld() { return app_->GetWorld(); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) app_->Frame(kFrame);
    }

    /// The centre of an object's screen rectangle in SDL window coordinates (y down).
    glm::vec2 SdlCenterOf(const SceneObject& object) {
        const auto rect = ScreenRectOf(object, ScreenSizeOf(GetWorld()));
        EXPECT_TRUE(rect.has_value());
        const glm::vec2 center = rect ? rect->Center() : glm::vec2(0.0f);
        return {center.x, static_cast<float>(app_->DrawableSize().y) - center.y};
    }

    static void PushMouse(Uint32 type, glm::vec2 at) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&event);
    }

    void PushFinger(Uint32 type, SDL_FingerID finger, glm::vec2 at) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = at.x / static_cast<float>(app_->DrawableSize().x);
        event.tfinger.y = at.y / static_cast<float>(app_->DrawableSize().y);
        event.tfinger.pressure = 1.0f;
        SDL_PushEvent(&event);
    }

    MemorySettingsStore store_;
    RunContext context_{store_};
    std::unique_ptr<WindowApp> app_;
};

}  // namespace gf
