#pragma once

namespace gf {

class World;

/// Starts advertising for a run, once, before the first scene: reads data/ads.json, adds the
/// offline ad networks to the world and builds the object "ads" (the orchestrator with its
/// wait panel, cross-promotion panels and native ad panel), which survives scene loads.
/// A broken or missing ads.json is logged and leaves advertising off (false): the screens
/// then find no "ads" object and skip their requests.
bool InstallAds(World& world);

}  // namespace gf
