#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gf {

/// Settings as the game sees them: key → value, sorted by key bytes.
using SettingsMap = std::map<std::string, int, std::less<>>;

/// One value to store under a key.
struct SettingWrite {
    std::string_view key;
    int value;
};

/// Whether what the game writes reaches permanent storage.
enum class SaveStatus : std::uint8_t {
    Saving,    ///< writes are stored (or there is nothing to store them in, as in tests)
    Retrying,  ///< the store cannot be written just now; changes are kept and written once it can
    Off,       ///< the store cannot be used this run; changes live in memory only
};

/// Persistent key → integer storage for progress and options (unlocked levels, coins, volume).
/// Keys are arbitrary byte strings, compared byte for byte. Implementations are used from the
/// main thread only and never throw or crash on bad stored data: a value that cannot be read
/// behaves as if the key were absent. No call waits on a locked or slow disk.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// The value stored under key, or defaultValue when the key is absent or its stored value
    /// is unusable (not an integer, outside the 32-bit range).
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    /// Stores value under key, replacing any previous value. Reads see it at once; a persistent
    /// store commits it shortly afterwards, off the caller's thread.
    void SetInt(std::string_view key, int value) {
        const SettingWrite write{key, value};
        SetInts({&write, 1});
    }
    /// Stores several values as one unit: a persistent store commits all of them or none.
    virtual void SetInts(std::span<const SettingWrite> writes) = 0;
    /// True when GetInt would return a stored value rather than the default.
    virtual bool HasKey(std::string_view key) const = 0;
    /// Waits for every write so far to be committed, so it survives the process being killed,
    /// and has the journal synced so it also survives a power loss. Returns true once they are
    /// committed; false at once when the store cannot be written just now (it keeps them and
    /// retries), so a locked or full disk never holds up the game.
    virtual bool Flush() = 0;
    /// Every readable entry, sorted by key (byte order), for trace output.
    virtual std::vector<std::pair<std::string, int>> AllEntries() const = 0;
    /// Whether writes reach permanent storage, for the on-screen notice.
    virtual SaveStatus Status() const = 0;
};

}  // namespace gf
