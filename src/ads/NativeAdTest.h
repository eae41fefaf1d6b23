#pragma once

#include <memory>
#include <string>

#include "platform/ads/SocialAdNetwork.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/time/Sequence.h"

namespace gf {

class Button;
class Image;
class SceneObject;
class Text;

/// `NativeAdTest`: the native ad panel. Each time its object is switched on it requests one
/// social-network native ad and fills its texts from it when it loads; the images appear on
/// the first GUI pass after each has been fetched. Switched off, it disposes the ad.
class NativeAdTest : public Component {
public:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnDrawGui() override;

    void showNativeAd();
    void hideNativeAd();

    // Scene content.
    Ref<SceneObject> cnvs;
    std::string pIdNative;
    Ref<Text> title;
    Ref<Text> socialContext;
    Ref<Image> coverImage;
    Ref<Image> iconImage;
    Ref<Text> callToAction;
    Ref<Button> callToActionButton;
    Ref<Image> adChoices;

private:
    void OnLoaded(const std::shared_ptr<SocialNativeAd>& ad);
    Sequence FetchImage(std::shared_ptr<SocialNativeAd> ad, NativeImage which);
    void DisposeAd();

    std::shared_ptr<SocialNativeAd> nativeAd;
};

}  // namespace gf
