/*
 * Sends show and hide messages to the native ad panel and checks what reaches a scripted social
 * network and what the panel then displays. A show makes the network create an ad that stays in
 * its nativeAds list, so a test picks it by index and answers its load and image downloads itself.
 * Run then advances frames, so the panel can be checked between an answer and its effect.
 */
#include <gtest/gtest.h>

#include "ads/AdsRig.h"

namespace gf::test {
namespace {

TexturePtr Picture(const char* name) { return Texture::Create(name, 1, 1, {255, 255, 255, 255}); }

TEST(NativeAdPanelTest, ShowingTwiceWithoutHidingMakesOneRequest) {
    AdsRig rig;
    rig.BuildAds();
    rig.Send(kShowNativeAd);
    rig.Send(kShowNativeAd);
    // The list keeps disposed ads too, so its size counts the ads ever created; a second show that
    // made its own would give 2.
    ASSERT_EQ(rig.Networks().social.nativeAds.size(), 1u);
    EXPECT_EQ(rig.Networks().social.nativeAds[0]->loads, 1);
    EXPECT_EQ(rig.Networks().social.nativeAds[0]->clickable, 1u);
    // Each show is also a cross-promotion panel.
    EXPECT_EQ(rig.PromoType(), 2);
}

TEST(NativeAdPanelTest, HideThenShowDisposesTheAdAndRequestsANewOne) {
    AdsRig rig;
    rig.BuildAds();
    rig.Send(kShowNativeAd);
    rig.Send(kHideNativeAd);
    ASSERT_EQ(rig.Networks().social.nativeAds.size(), 1u);
    EXPECT_FALSE(rig.Networks().social.nativeAds[0]->live);
    rig.Send(kShowNativeAd);
    ASSERT_EQ(rig.Networks().social.nativeAds.size(), 2u);
    EXPECT_TRUE(rig.Networks().social.nativeAds[1]->live);
    EXPECT_EQ(rig.Networks().social.nativeAds[1]->loads, 1);
    // The cross-promotion panel stays until its close button is used.
    EXPECT_GE(rig.ShownPanel(), 0);
}

TEST(NativeAdPanelTest, TextsComeWithTheLoadAndEachImageOnTheGuiPassAfterItsDownload) {
    AdsRig rig;
    rig.BuildAds();
    rig.Send(kShowNativeAd);
    ScriptedNativeAd& ad = *rig.Networks().social.nativeAds[0];
    NativeAdTest& panel = rig.NativePanel();
    ad.FinishLoad();
    // No frame has run since FinishLoad, so the loaded callback itself must have filled the texts.
    EXPECT_EQ(panel.title->text, "Harbour Dash");
    EXPECT_EQ(panel.socialContext->text, "Loved by racers");
    EXPECT_EQ(panel.callToAction->text, "Install");

    rig.Run(AdsRig::kFrame);
    EXPECT_EQ(panel.coverImage->texture, nullptr);
    const TexturePtr cover = Picture("cover");
    ad.FinishImage(NativeImage::Cover, cover);  // the cover arrives before the icon
    // The icon's download is still open here and must not hold back the finished cover.
    rig.Run(2 * AdsRig::kFrame);
    EXPECT_EQ(panel.coverImage->texture, cover);
    EXPECT_EQ(panel.iconImage->texture, nullptr);
    EXPECT_EQ(ad.adChoicesBound, 0);

    const TexturePtr icon = Picture("icon");
    ad.FinishImage(NativeImage::Icon, icon);
    ad.FinishImage(NativeImage::AdChoices, Picture("choices"));
    rig.Run(2 * AdsRig::kFrame);
    EXPECT_EQ(panel.iconImage->texture, icon);
    // Any count above zero will do, so binding again on a later pass is allowed.
    EXPECT_GT(ad.adChoicesBound, 0);
}

TEST(NativeAdPanelTest, AFailedLoadKeepsThePanelUpWithItsTexts) {
    AdsRig rig;
    rig.BuildAds();
    NativeAdTest& panel = rig.NativePanel();
    // Set before the show, so a failed load that cleared or replaced the text would be noticed.
    panel.title->text = "Sponsored";
    rig.Send(kShowNativeAd);
    ScriptedNativeAd& ad = *rig.Networks().social.nativeAds[0];
    ad.callbacks.failed("no fill");
    rig.Run(AdsRig::kFrame);
    EXPECT_EQ(panel.title->text, "Sponsored");
    EXPECT_TRUE(panel.cnvs->ActiveSelf());
}

}  // namespace
}  // namespace gf::test
