#pragma once

#include <string>
#include <vector>

#include "content/ads/AdsConfig.h"

namespace gf {

class SceneObject;
class World;

/// The wait panel shown before a banner-network interstitial. Starts hidden.
SceneObject& AddAdWaitPanel(World& world, SceneObject& canvas);
/// The cross-promotion panels, one per house promotion, under a root that starts hidden. In
/// each panel the first child of its first child is its close button (hidden until the
/// orchestrator shows it); closing hides the panels again.
SceneObject& AddCrossPromotionPanels(World& world, SceneObject& canvas, const std::vector<HouseAd>& promotions);
/// The native ad panel (NativeAdTest), starting switched off.
SceneObject& AddNativeAdPanel(World& world, SceneObject& canvas, const std::string& placementId);

}  // namespace gf
