/*
 * Gives a house promotion the life of a native ad. A filled load picks the promotion, its images
 * are read on threads of their own and handed back through StoreImage, and clicks on the
 * registered buttons are reported and open its link. Disposal ends this: clicks are ignored and
 * images are neither stored nor returned.
 */
#include "platform/ads/OfflineNativeAd.h"

#include <future>

#include "platform/ads/OfflineAdRuntime.h"
#include "platform/app/AppServices.h"
#include "platform/base/Log.h"
#include "platform/render/PamImage.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace gf {
namespace {

/// An image file read and decoded on a thread of its own.
class FileImage : public PendingImage {
public:
    // The future comes from std::async, so destroying its last holder waits until the read has
    // finished.
    explicit FileImage(std::string path)
        : result_(std::async(std::launch::async, [path = std::move(path)] {
              if (path.empty()) return TexturePtr{};  // the ad has no such image
              std::string problem;
              TexturePtr texture = ReadPamImage(path, problem);
              if (!texture) LogWarning("native ad image " + problem);
              return texture;
          })) {}

    bool Done() const override {
        if (!done_) done_ = result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        return done_;
    }
    // Never blocks. Null means either still reading or no picture, so ask Done to tell them apart.
    TexturePtr Result() const override { return Done() ? result_.get() : nullptr; }

private:
    std::shared_future<TexturePtr> result_;
    mutable bool done_ = false;
};

std::size_t IndexOf(NativeImage which) { return static_cast<std::size_t>(which); }

}  // namespace

// The ad must be owned by a shared_ptr, or weak_from_this is empty and clicks do nothing.
void OfflineNativeAd::RegisterForImpressions(SceneObject& panel, const std::vector<Button*>& clickable) {
    registered_ = true;
    panel_ = Ref<SceneObject>(panel);
    for (Button* button : clickable) {
        if (!button) continue;
        // The button outlives a disposed ad: the click reaches this ad only while it is live.
        button->onClick.Add([self = weak_from_this()] {
            if (const auto ad = self.lock()) ad->Clicked();
        });
    }
}

void OfflineNativeAd::OnFilled() {
    const auto& promotions = runtime_.setup.promotions;
    // With no promotions the load still counts as filled, but the texts and image paths stay
    // empty.
    if (promotions.empty()) return;
    const int pick = runtime_.random.Range(0, static_cast<int>(promotions.size()));
    promotion_ = promotions[static_cast<std::size_t>(pick)];
}

std::string OfflineNativeAd::ImageUrl(NativeImage which) const {
    switch (which) {
        case NativeImage::Icon: return promotion_.iconUrl;
        case NativeImage::Cover: return promotion_.coverUrl;
        case NativeImage::AdChoices: return promotion_.adChoicesUrl;
    }
    return {};
}

std::shared_ptr<PendingImage> OfflineNativeAd::FetchImage(NativeImage which) {
    return std::make_shared<FileImage>(ImageUrl(which));
}

// An image that arrives after disposal is discarded here.
void OfflineNativeAd::StoreImage(NativeImage which, TexturePtr image) {
    if (!Disposed()) images_[IndexOf(which)] = std::move(image);
}

TexturePtr OfflineNativeAd::LoadedImage(NativeImage which) const {
    return Disposed() ? nullptr : images_[IndexOf(which)];
}

void OfflineNativeAd::BindAdChoices(Image& view) { view.texture = LoadedImage(NativeImage::AdChoices); }

// Logs and reports the click before opening the link. The link is reached through the panel's
// world, so once the panel is gone the click still counts but opens nothing.
void OfflineNativeAd::Clicked() {
    if (Disposed()) return;
    Record("clicked");
    if (callbacks_.clicked) callbacks_.clicked();
    SceneObject* panel = panel_.Get();
    AppServices* app = panel ? panel->GetWorld().GetService<AppServices>() : nullptr;
    if (app && !promotion_.link.empty()) app->OpenUrl(promotion_.link);
}

}  // namespace gf
