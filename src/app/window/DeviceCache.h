#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

namespace gf {

/// Device copies of shared resources (meshes and textures on the GPU, clips in the sound
/// device), made once per resource and released when the resource is gone. Entries are keyed by address and hold a weak
/// pointer, so a new resource at a recycled address is never mistaken for the old one. `Gpu` releases its device
/// objects in its destructor; resources of the same content may share one copy.
template <class Source, class Gpu>
class DeviceCache {
public:
    /// The device copy of `source`, made with `make(const Source&)` (a unique or shared pointer)
    /// the first time; null when `make` returns nothing (it is asked again next time).
    template <class Make>
    Gpu* Get(const std::shared_ptr<const Source>& source, Make&& make) {
        if (!source) return nullptr;
        auto it = entries_.find(source.get());
        if (it != entries_.end() && it->second.source.expired()) {
            entries_.erase(it);
            it = entries_.end();
        }
        if (it == entries_.end()) {
            std::shared_ptr<Gpu> gpu = make(*source);
            if (!gpu) return nullptr;
            it = entries_.emplace(source.get(), Entry{source, std::move(gpu)}).first;
        }
        return it->second.gpu.get();
    }

    /// Releases the copies of resources that no longer exist.
    void Sweep() {
        std::erase_if(entries_, [](const auto& entry) { return entry.second.source.expired(); });
    }

    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Source> source;
        std::shared_ptr<Gpu> gpu;
    };

    std::unordered_map<const Source*, Entry> entries_;
};

}  // namespace gf
