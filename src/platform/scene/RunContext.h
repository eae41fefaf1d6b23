#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Random.h"
#include "platform/scene/TypeNumber.h"
#include "platform/settings/MemorySettingsStore.h"

namespace gf {

/// Everything a run keeps across scene loads: the settings store, the random source that
/// gameplay draws from, and the game's own records (its run state, its stored progress, the
/// options the host chose for the next scenes). The host owns one and hands it to the world;
/// a world made without one owns a fresh context of its own, which is what tests use.
class RunContext {
public:
    /// An in-memory store and the default seed.
    RunContext() = default;
    /// `store` must outlive the context.
    explicit RunContext(SettingsStore& store, std::uint32_t seed = Random::kDefaultSeed)
        : store_(&store), seed_(seed), random_(seed) {}
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    SettingsStore& Settings() { return *store_; }
    const SettingsStore& Settings() const { return *store_; }
    Random& GetRandom() { return random_; }
    /// The seed the run's random source started from (for streams of their own, such as ads).
    std::uint32_t Seed() const { return seed_; }
    /// False when nothing of this run is ever drawn (the headless runner, benchmarks): meshes
    /// are then let go as soon as they are built, since only a renderer reads them, and a
    /// drawing-quality choice in the menus is only stored.
    bool Drawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    /// The record of type T, made with `make(*this)` on first use and kept for the rest of
    /// the run.
    template <class T, class Make>
    T& Record(Make&& make) {
        const std::uint32_t number = TypeNumberOf<TypeFamily::Record, std::remove_cv_t<T>>();
        if (number < byNumber_.size() && byNumber_[number]) return *static_cast<T*>(byNumber_[number]);
        std::unique_ptr<T> made = std::forward<Make>(make)(*this);
        T& result = *made;
        records_.push_back(std::shared_ptr<void>(std::move(made)));
        if (number >= byNumber_.size()) byNumber_.resize(number + 1, nullptr);
        byNumber_[number] = &result;
        return result;
    }
    template <class T>
    T& Record() {
        return Record<T>([](RunContext&) { return std::make_unique<T>(); });
    }

    /// Forgets every record, as a restart of the game would; the next use makes them afresh.
    void ForgetRecords() {
        records_.clear();
        byNumber_.clear();
    }

private:
    MemorySettingsStore ownStore_;
    SettingsStore* store_ = &ownStore_;
    std::uint32_t seed_ = Random::kDefaultSeed;
    Random random_;
    bool drawn_ = true;
    std::vector<std::shared_ptr<void>> records_;  // in the order they were made
    std::vector<void*> byNumber_;                 // the same by TypeNumberOf, null where none
};

}  // namespace gf
