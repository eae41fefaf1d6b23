/*
 * Builds the ad interface as widget trees under a given canvas: a wait notice, house promotion
 * panels and a native ad card. The trees are built in advance and left inactive, so showing one
 * means switching objects on. Click handlers hold Ref handles and look them up when clicked. The
 * native card's widgets are passed to its NativeAdTest component through Refs as they are made.
 * The order of children in a promotion panel matters, because its close button is identified by
 * position.
 */
#include "content/ads/AdPanels.h"

#include "ads/AdsGo.h"
#include "ads/NativeAdTest.h"
#include "content/ContentFile.h"
#include "content/frontend/ScreenKit.h"
#include "platform/base/Log.h"
#include "platform/render/PamImage.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"

namespace gf {
namespace {

using namespace screen_kit;

constexpr float kEverywhere = 8000.0f;  // canvas units: wider than any screen
// An opacity of 0.8 lets the screen beneath show through dimly.
const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.8f};
const glm::vec4 kCard{0.1f, 0.12f, 0.17f, 1.0f};
const glm::vec4 kPicturePlaceholder{0.22f, 0.25f, 0.32f, 1.0f};

// Offsets are measured from the centre; a negative y lies below it, as for the native ad panel.
WidgetPlace Centred(glm::vec2 offset, glm::vec2 size) { return {kCentre, kCentre, offset, size}; }

/// A full-screen layer that takes every pointer, marked as a dialog, starting hidden.
SceneObject& AddModalLayer(World& world, SceneObject& canvas, std::string name) {
    Image& layer = AddImage(world, canvas, std::move(name), Centred({}, {kEverywhere, kEverywhere}), "", true);
    layer.color = kShade;
    layer.Object().AddComponent<UiScreen>().kind = UiScreen::Kind::Dialog;
    layer.Object().SetActive(false);
    return layer.Object();
}

/// A house image from ads/, read while the panels are built (they are small).
TexturePtr HouseImage(const std::string& name) {
    std::string problem;
    TexturePtr texture = ReadPamImage(ContentDir() / "ads" / name, problem);
    // A missing image costs a warning and not the panel: the null texture is passed on, and the
    // picture keeps the colour that AddPicture gave it.
    if (!texture) LogWarning("cross-promotion image " + problem);
    return texture;
}

// Starts with a colour and no image, which marks out the space until a texture is set.
Image& AddPicture(World& world, SceneObject& parent, std::string name, const WidgetPlace& place) {
    Image& picture = AddImage(world, parent, std::move(name), place, "");
    picture.color = kPicturePlaceholder;
    return picture;
}

// The frame must stay the first child of the panel, and the close button the first child of the
// frame, so new widgets belong after that button. The panels share the size and centre of one
// another, and one `opener` serves them all.
void AddPromotionPanel(World& world, SceneObject& root, int index, const HouseAd& ad, adsGo& opener) {
    SceneObject& panel =
        AddWidgetObject(world, root, "Promotion" + std::to_string(index), Centred({}, {900.0f, 520.0f}));
    Image& frame = AddImage(world, panel, "Frame", Centred({}, {900.0f, 520.0f}), "menu_panel", true);
    // First child of the frame: the close button, shown by the orchestrator after its delay.
    Button& close = AddScreenButton(world, frame.Object(), "ClosePromotion",
                                    Anchored(kTopRight, {-16.0f, -16.0f}, {72.0f, 72.0f}), "X");
    // Refs are captured because the objects may be gone by the time of a click. The close button
    // is hidden first, so that the next showing again begins without it. Switching off the root
    // then hides the whole group; this panel's own active flag is left as it was.
    close.onClick.Add([rootRef = Ref<SceneObject>(root), closeRef = Ref<SceneObject>(close.Object())] {
        if (SceneObject* button = closeRef.Get()) button->SetActive(false);
        if (SceneObject* panels = rootRef.Get()) panels->SetActive(false);
    });
    close.Object().SetActive(false);
    AddText(world, frame.Object(), "Badge", Anchored(kTopLeft, {24.0f, -20.0f}, {260.0f, 36.0f}), "FROM OUR STUDIO", 20)
        .color = kDimText;
    Image& cover = AddPicture(world, frame.Object(), "Cover", Centred({0.0f, 60.0f}, {640.0f, 260.0f}));
    cover.texture = HouseImage(ad.cover);
    Image& icon = AddPicture(world, frame.Object(), "Icon", Centred({-360.0f, -150.0f}, {96.0f, 96.0f}));
    icon.texture = HouseImage(ad.icon);
    Text& title = AddText(world, frame.Object(), "Title", Centred({-60.0f, -130.0f}, {460.0f, 44.0f}), ad.title, 34);
    title.color = kGold;
    title.alignment = TextAlignment::MiddleLeft;
    Text& line =
        AddText(world, frame.Object(), "Social", Centred({-60.0f, -175.0f}, {460.0f, 32.0f}), ad.socialContext, 20);
    line.color = kPlainText;
    line.alignment = TextAlignment::MiddleLeft;
    Button& get = AddScreenButton(world, frame.Object(), "GetIt", Centred({300.0f, -160.0f}, {220.0f, 76.0f}),
                                  ad.callToAction, ButtonStyle::Primary);
    // The link is copied into the handler, since `ad` refers to an element of the caller's vector,
    // which need not live as long as the button.
    get.onClick.Add([openerRef = Ref<adsGo>(opener), link = ad.link] {
        if (adsGo* go = openerRef.Get()) go->SwimmingGo(link);
    });
    // The panels lie on top of one another, so they start inactive in addition to the root. To
    // show one, both the root and that panel must be switched on.
    panel.SetActive(false);
}

}  // namespace

// The returned layer is the object to switch on and off; the label hangs beneath it.
SceneObject& AddAdWaitPanel(World& world, SceneObject& canvas) {
    SceneObject& layer = AddModalLayer(world, canvas, "AdWaitPanel");
    AddText(world, layer, "Label", Centred({}, {800.0f, 60.0f}), "A short ad is on its way...", 36).color = kPlainText;
    return layer;
}

SceneObject& AddCrossPromotionPanels(World& world, SceneObject& canvas, const std::vector<HouseAd>& promotions) {
    // Created even for an empty list, so callers get a root in that case too.
    SceneObject& root = AddModalLayer(world, canvas, "MyAds");
    adsGo& opener = root.AddComponent<adsGo>();
    // The index goes into the object names: Promotion0, Promotion1 and so on.
    for (std::size_t i = 0; i < promotions.size(); ++i) {
        AddPromotionPanel(world, root, static_cast<int>(i), promotions[i], opener);
    }
    return root;
}

SceneObject& AddNativeAdPanel(World& world, SceneObject& canvas, const std::string& placementId) {
    // Below the centre of the screen, clear of the dialogs above it and of a bottom banner.
    SceneObject& holder = AddWidgetObject(world, canvas, "NativeAd", Centred({0.0f, -232.0f}, {660.0f, 150.0f}));
    // The card sits inside a holder that carries the component, so the visible part can be
    // switched without touching the object NativeAdTest lives on.
    SceneObject& card = AddImage(world, holder, "NativeAdCanvas", Centred({}, {660.0f, 150.0f}), "", false).Object();
    card.GetComponent<Image>()->color = kCard;
    auto& panel = holder.AddComponent<NativeAdTest>();
    panel.pIdNative = placementId;
    panel.cnvs = Ref<SceneObject>(card);
    panel.iconImage = Ref<Image>(AddPicture(world, card, "Icon", Anchored(kLeft, {14.0f, 0.0f}, {96.0f, 96.0f})));
    // The right edge is 34 units in, which leaves the corner to the AdChoices mark: that one takes
    // a margin of 6 and a width of 20, 26 in total.
    panel.coverImage = Ref<Image>(AddPicture(world, card, "Cover", Anchored(kRight, {-34.0f, 0.0f}, {200.0f, 120.0f})));
    // The text column starts at 124, which is the icon's margin of 14, its width of 96 and a gap
    // of 14. At 300 wide it ends at 424, just short of the cover, whose left edge is at 660 - 34 -
    // 200 = 426.
    Text& title = AddText(world, card, "Title", Anchored(kTopLeft, {124.0f, -14.0f}, {300.0f, 36.0f}), "Sponsored", 26);
    title.color = kGold;
    title.alignment = TextAlignment::MiddleLeft;
    panel.title = Ref<Text>(title);
    Text& social = AddText(world, card, "Social", Anchored(kTopLeft, {124.0f, -54.0f}, {300.0f, 28.0f}), "", 18);
    social.color = kPlainText;
    social.alignment = TextAlignment::MiddleLeft;
    panel.socialContext = Ref<Text>(social);
    Button& action =
        AddScreenButton(world, card, "CallToAction", Anchored(kBottomLeft, {124.0f, 10.0f}, {200.0f, 64.0f}),
                        "Learn more", ButtonStyle::Primary);
    panel.callToActionButton = Ref<Button>(action);
    // Relies on AddScreenButton giving the button a child named "Label" that holds a Text. If that
    // name changes there, it must change here too.
    panel.callToAction = Ref<Text>(*action.Object().FindChild("Label")->GetComponent<Text>());
    panel.adChoices =
        Ref<Image>(AddPicture(world, card, "AdChoices", Anchored(kTopRight, {-6.0f, -6.0f}, {20.0f, 20.0f})));
    // Switched off once the wiring is complete, so whoever switches it on finds the Refs set.
    holder.SetActive(false);
    return holder;
}

}  // namespace gf
