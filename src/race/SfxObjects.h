#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// The sounds of a race, filled by scene content.
struct SFX_Objects {
    /// Plays the race music while active.
    Ref<SceneObject> Background_SFX;
    /// Source for one-shot effects (the result sounds).
    Ref<AudioSource> FXAudioSource;
    AudioClipPtr LevelCompleteSFX;
    AudioClipPtr LevelFailedSFX;
    /// Plays the ticking of the start countdown and of the race clock's last seconds while active.
    Ref<SceneObject> CoundDownSFX;
};

}  // namespace gf
