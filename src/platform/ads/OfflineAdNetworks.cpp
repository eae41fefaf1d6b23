#include "platform/ads/OfflineAdNetworks.h"

#include "platform/scene/World.h"

namespace gf {
namespace {
// Mixed into the run's seed for the ad stream, so it differs from the gameplay stream.
constexpr std::uint32_t kAdStreamSalt = 0x5eedad5u;
}  // namespace

OfflineAdNetworks::OfflineAdNetworks(World& world, OfflineAdSetup setup, std::uint32_t runSeed)
    : runtime_(world, std::move(setup), runSeed ^ kAdStreamSalt, Log()),
      video_(runtime_),
      social_(runtime_),
      banner_(runtime_) {}

void OfflineAdNetworks::BeginFrame(World& world) {
    const double now = world.GetTime().RealTime();
    runtime_.overlay.Update(now - runtime_.now);
    runtime_.now = now;
    banner_.Pump();
    video_.Pump();
    social_.Pump();
}

}  // namespace gf
