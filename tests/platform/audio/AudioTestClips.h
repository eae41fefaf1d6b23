#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace gf::test {

/// A silent mono clip of `seconds`, at a low sample rate to keep tests light.
inline AudioClipPtr SilentClip(const std::string& name, double seconds) {
    constexpr int kRate = 1000;
    return AudioClip::Create(name, AudioClip::FloatSamples(static_cast<std::size_t>(seconds * kRate)), 1, kRate);
}

}  // namespace gf::test
