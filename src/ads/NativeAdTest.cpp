/*
 * Requests one native ad when the component is enabled, copies its texts into the panel's labels
 * once it loads, and fetches its images over the frames that follow. The panel and the running
 * fetches share ownership of the ad, while the load callback holds it weakly. A fetch hands its
 * picture over by storing it in the ad, where the GUI pass polls for it. Both disabling and
 * destroying the component dispose the ad.
 */
#include "ads/NativeAdTest.h"

#include "platform/ads/AdNetworks.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {

void NativeAdTest::OnEnabled() { showNativeAd(); }

void NativeAdTest::OnDisabled() { DisposeAd(); }

void NativeAdTest::OnDestroyed() { DisposeAd(); }

void NativeAdTest::DisposeAd() {
    // A running fetch may still share the ad, so resetting the pointer alone would not end it.
    if (nativeAd && nativeAd->IsLive()) nativeAd->Dispose();
    nativeAd.reset();
}

void NativeAdTest::showNativeAd() {
    if (SceneObject* canvas = cnvs.Get()) canvas->SetActive(true);
    AdNetworks* networks = GetWorld().GetService<AdNetworks>();
    if (!networks) return;
    // A repeated call replaces the current ad. Without the network service the function has
    // already returned, and the current ad stays.
    DisposeAd();
    nativeAd = networks->Social().CreateNativeAd(pIdNative);
    std::vector<Button*> clickable;
    if (Button* button = callToActionButton.Get()) clickable.push_back(button);
    nativeAd->RegisterForImpressions(Object(), clickable);
    SocialAdCallbacks callbacks;
    // The ad receives this callback, so capturing a shared_ptr here would let it keep itself
    // alive. Both the panel and the ad may be gone when it fires.
    callbacks.loaded = [self = Ref<NativeAdTest>(*this), weak = std::weak_ptr<SocialNativeAd>(nativeAd)] {
        NativeAdTest* panel = self.Get();
        const auto ad = weak.lock();
        if (panel && ad) panel->OnLoaded(ad);
    };
    callbacks.failed = [](const std::string& error) { LogDebug("native ad failed: " + error); };
    callbacks.impression = [] { LogDebug("native ad impression"); };
    callbacks.clicked = [] { LogDebug("native ad clicked"); };
    nativeAd->SetCallbacks(std::move(callbacks));
    // Loading comes last, so that even an immediate result finds the callbacks in place.
    nativeAd->Load();
}

void NativeAdTest::hideNativeAd() {
    if (SceneObject* canvas = cnvs.Get()) canvas->SetActive(false);
}

void NativeAdTest::OnLoaded(const std::shared_ptr<SocialNativeAd>& ad) {
    for (const NativeImage which : {NativeImage::Icon, NativeImage::Cover, NativeImage::AdChoices}) {
        StartSequence(FetchImage(ad, which));
    }
    if (Text* label = title.Get()) label->text = ad->Title();
    if (Text* label = socialContext.Get()) label->text = ad->SocialContext();
    if (Text* label = callToAction.Get()) label->text = ad->CallToAction();
}

// The ad is taken by value because the coroutine outlives the reference its caller passed.
Sequence NativeAdTest::FetchImage(std::shared_ptr<SocialNativeAd> ad, NativeImage which) {
    const std::shared_ptr<PendingImage> pending = ad->FetchImage(which);
    while (!pending->Done()) co_await NextFrame();
    // The ad may have been disposed during the frames spent waiting.
    if (ad->IsLive()) ad->StoreImage(which, pending->Result());
}

void NativeAdTest::OnDrawGui() {
    if (!nativeAd) return;
    if (TexturePtr cover = nativeAd->LoadedImage(NativeImage::Cover)) {
        if (Image* view = coverImage.Get()) view->texture = std::move(cover);
    }
    if (TexturePtr icon = nativeAd->LoadedImage(NativeImage::Icon)) {
        if (Image* view = iconImage.Get()) view->texture = std::move(icon);
    }
    if (nativeAd->LoadedImage(NativeImage::AdChoices)) {
        if (Image* view = adChoices.Get()) nativeAd->BindAdChoices(*view);
    }
}

}  // namespace gf
