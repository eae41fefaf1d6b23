#pragma once

namespace gf {

class SettingsStore;

/// Adds `amount` to the stored cash and returns the new balance. The sum saturates at the
/// ends of the int range, so a reward on a huge balance keeps it at the largest value
/// instead of wrapping it negative.
int AddCash(SettingsStore& store, int amount);

}  // namespace gf
