/*
 * Registers the listener while it is enabled and remembers the system it found, so disabling
 * unregisters from that same one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"

namespace gf {

void AudioListener::OnEnabled() {
    system_ = GetWorld().GetService<AudioSystem>();
    if (system_) system_->Register(*this);
}

void AudioListener::OnDisabled() {
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

}  // namespace gf
