#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace gf {

/// The game's clips by name. Content fills it at start-up with synthesized sounds; scene
/// builders look clips up by name.
class AudioClipLibrary {
public:
    /// Adds the clip under its own name, replacing (with a warning) a clip of the same name.
    /// A null clip is ignored.
    void Add(AudioClipPtr clip);
    /// A library whose clips are never played (a silent device's) keeps only their lengths.
    void KeepSamples(bool keep) { keepSamples_ = keep; }
    /// The clip with this name, or nullptr (with a one-time warning) when there is none.
    AudioClipPtr Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    /// Every name, sorted.
    std::vector<std::string> Names() const;
    std::size_t Size() const { return clips_.size(); }

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    bool keepSamples_ = true;
};

}  // namespace gf
