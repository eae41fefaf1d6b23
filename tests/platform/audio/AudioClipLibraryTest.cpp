#include <gtest/gtest.h>

#include <memory>

#include "AudioTestClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// Without a device the world plays through the silent one, which never reads samples: its
// clips keep their lengths (voices still end on time) and let the samples go.
TEST(AudioClipLibraryTest, TheSilentDevicesClipsKeepTheirLengthsButNoSamples) {
    World silent;
    AudioSystem& withoutDevice = silent.EmplaceService<AudioSystem>(silent, nullptr);
    withoutDevice.Clips().Add(test::SilentClip("tick", 0.5));
    const AudioClipPtr kept = withoutDevice.Clips().Find("tick");
    ASSERT_TRUE(kept);
    EXPECT_DOUBLE_EQ(kept->Length(), 0.5);
    EXPECT_TRUE(kept->Floats()->empty());

    World heard;
    AudioSystem& withDevice = heard.EmplaceService<AudioSystem>(heard, std::make_unique<SilentAudioBackend>());
    withDevice.Clips().Add(test::SilentClip("tick", 0.5));
    EXPECT_EQ(withDevice.Clips().Find("tick")->Floats()->size(), 500u);
}

}  // namespace
}  // namespace gf
