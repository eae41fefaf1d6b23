#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace gf {

/// A sound as PCM samples in memory, interleaved when stereo. Clips are immutable once built
/// and shared between sources as std::shared_ptr<const AudioClip>; content synthesizes them
/// at start-up.
class AudioClip {
public:
    using FloatSamples = std::vector<float>;
    using Int16Samples = std::vector<std::int16_t>;

    /// Builds a clip from float samples in [-1, 1] (or 16-bit integer samples).
    /// Returns nullptr, with a warning naming the clip, when `channels` is not 1 or 2, the
    /// sample rate is not positive, or the sample count is not a whole number of frames.
    static std::shared_ptr<const AudioClip> Create(std::string name, FloatSamples samples, int channels,
                                                   int sampleRate);
    static std::shared_ptr<const AudioClip> Create(std::string name, Int16Samples samples, int channels,
                                                   int sampleRate);

    /// The same clip - name, channels, rate, length - with no samples, for a device that never
    /// plays them (a silent one).
    std::shared_ptr<const AudioClip> WithoutSamples() const;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    /// Sample frames (one sample per channel each).
    std::size_t FrameCount() const { return frames_; }
    /// Duration at pitch 1, in seconds.
    double Length() const { return static_cast<double>(frames_) / sampleRate_; }

    bool IsFloat() const { return std::holds_alternative<FloatSamples>(samples_); }
    /// The samples in their stored format; the other accessor returns nullptr.
    const FloatSamples* Floats() const { return std::get_if<FloatSamples>(&samples_); }
    const Int16Samples* Int16s() const { return std::get_if<Int16Samples>(&samples_); }

private:
    using Samples = std::variant<FloatSamples, Int16Samples>;

    AudioClip(std::string name, Samples samples, int channels, int sampleRate, std::size_t frames);
    static std::shared_ptr<const AudioClip> Make(std::string name, Samples samples, std::size_t sampleCount,
                                                 int channels, int sampleRate);

    std::string name_;
    Samples samples_;
    int channels_;
    int sampleRate_;
    std::size_t frames_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace gf
