/*
 * Builds banner strips and at most one full-screen ad as scene objects under a shared root that is
 * kept across scene loads. Banners live in a map by instance name until they are removed or
 * replaced. A full-screen ad passes from ShowFullScreen through BuildFullScreen to Update, which
 * adds up real seconds, and ends in Close, reached by the close button or when a video's time runs
 * out. current_ holds the ad's data along that path, and a videoSeconds above zero is what makes
 * it a rewarded video.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"

namespace gf {
namespace {

// Above every screen and dialog of the game.
constexpr int kOverlaySortOrder = 1000;
constexpr glm::vec2 kStandardBanner{320.0f, 50.0f};
constexpr float kAdaptiveBannerHeight = 60.0f;
const glm::vec4 kAdPaper{0.97f, 0.97f, 0.95f, 1.0f};
const glm::vec4 kAdInk{0.12f, 0.13f, 0.16f, 1.0f};
const glm::vec4 kAdBadge{0.95f, 0.65f, 0.1f, 1.0f};
const glm::vec4 kShade{0.02f, 0.02f, 0.04f, 0.94f};

/// A child of `parent` laid out by anchors (fractions of the parent), pivot, offset and size.
SceneObject& Place(World& world, SceneObject& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    SceneObject& object = world.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

Text& Label(World& world, SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size, std::string text,
            int fontSize, glm::vec4 color) {
    auto& label =
        Place(world, parent, std::move(name), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size)
            .AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = TextAlignment::MiddleCenter;
    return label;
}

}  // namespace

SceneObject& AdOverlay::Root() {
    // The root is created on first use and reused while its reference still resolves, so banners
    // and full-screen ads share one canvas.
    if (SceneObject* root = root_.Get()) return *root;
    SceneObject& root = world_.CreateObject("AdNetworkOverlay");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 1.0f;
    canvas.sortOrder = kOverlaySortOrder;
    world_.KeepAcrossLoads(root);
    root_ = Ref<SceneObject>(root);
    return root;
}

void AdOverlay::ShowBanner(const std::string& instanceName, BannerSize size, BannerPosition position,
                           float verticalMargin, const std::string& caption) {
    // Showing a name again replaces its banner; without this the old object would stay on screen
    // with no map entry left to remove it by.
    RemoveBanner(instanceName);
    const bool top = position == BannerPosition::TopCenter;
    const float edge = top ? 1.0f : 0.0f;
    const bool adaptive = size == BannerSize::Adaptive;
    // An adaptive banner has anchors 0 and 1 across, so its zero width means the full width of the
    // parent. The standard one has both anchors at 0.5 and brings its own 320 by 50 size.
    const glm::vec2 extent = adaptive ? glm::vec2(0.0f, kAdaptiveBannerHeight) : kStandardBanner;
    // The margin moves the strip inwards from its edge: a margin of 10 becomes an offset of -10 at
    // the top and +10 at the bottom.
    SceneObject& banner =
        Place(world_, Root(), "Banner_" + instanceName, {adaptive ? 0.0f : 0.5f, edge}, {adaptive ? 1.0f : 0.5f, edge},
              {0.5f, edge}, {0.0f, top ? -verticalMargin : verticalMargin}, extent);
    // The strip lets pointers through: an ad never takes a tap meant for the game beneath.
    auto& strip = banner.AddComponent<Image>();
    strip.color = kAdPaper;
    strip.catchesPointers = false;
    SceneObject& badge =
        Place(world_, banner, "Badge", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {8.0f, 0.0f}, {34.0f, 20.0f});
    auto& face = badge.AddComponent<Image>();
    face.color = kAdBadge;
    face.catchesPointers = false;
    Label(world_, badge, "Label", glm::vec2(0.0f), {34.0f, 20.0f}, "AD", 12, kAdPaper);
    // The caption leaves 60 units of a standard strip free, 320 - 60 = 260 wide. An adaptive strip
    // has an extent of 0 across, so a fixed 600 is used instead.
    Label(world_, banner, "Caption", {20.0f, 0.0f}, {extent.x > 0.0f ? extent.x - 60.0f : 600.0f, 40.0f}, caption, 16,
          kAdInk);
    banners_[instanceName] = Ref<SceneObject>(banner);
}

bool AdOverlay::RemoveBanner(const std::string& instanceName) {
    const auto found = banners_.find(instanceName);
    if (found == banners_.end()) return false;
    // The entry is erased even when its object is already gone, so the result tells whether the
    // name was registered, not whether something was destroyed.
    if (SceneObject* banner = found->second.Get()) world_.Destroy(*banner);
    banners_.erase(found);
    return true;
}

bool AdOverlay::HasBanner(const std::string& instanceName) const { return banners_.contains(instanceName); }

bool AdOverlay::FullScreenShowing() const { return static_cast<bool>(fullScreen_); }

bool AdOverlay::ShowFullScreen(FullScreen ad) {
    // A refused ad is not queued and its onClosed is not called, so the caller has to act on the
    // false result.
    if (FullScreenShowing()) return false;
    current_ = std::move(ad);
    shownFor_ = 0.0;
    BuildFullScreen(current_);
    return true;
}

void AdOverlay::BuildFullScreen(const FullScreen& ad) {
    const bool video = ad.videoSeconds > 0.0;
    SceneObject& panel = Place(world_, Root(), video ? "RewardedVideoAd" : "InterstitialAd", glm::vec2(0.0f),
                               glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f));
    panel.AddComponent<UiScreen>().kind = UiScreen::Kind::Dialog;
    panel.AddComponent<Image>().color = kShade;  // stops every pointer: the ad has the screen
    SceneObject& card = Place(world_, panel, "Card", glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f),
                              {760.0f, 540.0f});
    card.AddComponent<Image>().color = kAdPaper;
    SceneObject& badge =
        Place(world_, card, "Badge", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -16.0f}, {44.0f, 26.0f});
    badge.AddComponent<Image>().color = kAdBadge;
    Label(world_, badge, "Label", glm::vec2(0.0f), {44.0f, 26.0f}, "AD", 16, kAdPaper);
    Text& network = Label(world_, card, "Network", {-180.0f, 241.0f}, {260.0f, 26.0f}, ad.network, 16, kAdInk);
    network.alignment = TextAlignment::MiddleLeft;
    Image& picture = Place(world_, card, "Picture", glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0.0f, 60.0f},
                           {640.0f, 320.0f})
                         .AddComponent<Image>();
    picture.texture = ad.picture;
    // White leaves the picture's own colours unchanged; without a picture the area is a plain dark
    // block.
    picture.color = ad.picture ? glm::vec4(1.0f) : kAdInk;
    Label(world_, card, "Headline", {0.0f, -130.0f}, {700.0f, 44.0f}, ad.headline, 34, kAdInk);
    Label(world_, card, "Body", {0.0f, -168.0f}, {700.0f, 28.0f}, ad.body, 20, kAdInk);
    countdown_ = Ref<Text>(Label(world_, card, "Countdown", {0.0f, -204.0f}, {700.0f, 28.0f}, "", 18, kAdInk));
    if (video) {
        Slider& bar = Place(world_, card, "Progress", glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f),
                            {0.0f, -240.0f}, {640.0f, 20.0f})
                          .AddComponent<Slider>();
        bar.SetRange(0.0f, 1.0f);
        progress_ = Ref<Slider>(bar);
    }
    SceneObject& close =
        Place(world_, card, "CloseAd", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-12.0f, -12.0f}, {64.0f, 64.0f});
    close.AddComponent<Image>().color = kAdInk;
    Label(world_, close, "Label", glm::vec2(0.0f), {64.0f, 64.0f}, "X", 30, kAdPaper);
    // The handler holds a plain pointer to this overlay, so the overlay must outlive the panel.
    close.AddComponent<Button>().onClick.Add([this] { Close(); });
    // A video can be closed from the start, at the cost of its reward; for an interstitial the
    // button stays hidden until Update has counted up to closeAfter.
    close.SetActive(video);
    closeButton_ = Ref<SceneObject>(close);
    fullScreen_ = Ref<SceneObject>(panel);
    // Fills in the countdown before the first frame. It must come after fullScreen_ is set, since
    // Update returns at once while no ad is showing. With a closeAfter of 0 this call already
    // reveals the close button.
    Update(0.0);
}

void AdOverlay::Update(double realSeconds) {
    if (!FullScreenShowing()) return;
    shownFor_ += realSeconds;
    const bool video = current_.videoSeconds > 0.0;
    if (video) {
        const double left = std::max(0.0, current_.videoSeconds - shownFor_);
        if (Slider* bar = progress_.Get()) bar->SetValue(static_cast<float>(shownFor_ / current_.videoSeconds));
        if (Text* label = countdown_.Get()) {
            // Rounding up keeps the count from reading 0 while time is left: 4.2 s into a 15 s
            // video leaves 10.8 s, shown as 11.
            label->text =
                "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s - closing now skips it";
        }
        // A video that has run its full length closes itself, and Close then reports it as
        // Finished.
        if (left <= 0.0) Close();
        return;
    }
    const double left = current_.closeAfter - shownFor_;
    if (left <= 0.0) {
        if (SceneObject* close = closeButton_.Get()) close->SetActive(true);
        if (Text* label = countdown_.Get()) label->text = "";
    } else if (Text* label = countdown_.Get()) {
        label->text = "You can close this in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }
}

void AdOverlay::Close() {
    SceneObject* panel = fullScreen_.Get();
    if (!panel) return;
    world_.Destroy(*panel);
    // The references are dropped before the callback runs, so FullScreenShowing is already false
    // and onClosed may show another ad straight away.
    fullScreen_ = {};
    closeButton_ = {};
    progress_ = {};
    countdown_ = {};
    const bool video = current_.videoSeconds > 0.0;
    // An interstitial counts as Finished whenever it closes, while a 15 s video closed after 6 s
    // is Skipped. The 1e-9 absorbs rounding from adding up frame times. This has to be worked out
    // before current_ is reset.
    const ShowResult result =
        !video || shownFor_ + 1e-9 >= current_.videoSeconds ? ShowResult::Finished : ShowResult::Skipped;
    // The callback is moved to a local and called last, because an ad shown from inside it
    // overwrites current_; resetting afterwards would wipe that new ad's data.
    const auto onClosed = std::move(current_.onClosed);
    current_ = {};
    if (onClosed) onClosed(result);
}

}  // namespace gf
