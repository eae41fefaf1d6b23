#pragma once

namespace gf {

class World;

/// Registers a builder for every scene index the game loads.
void RegisterGameScenes(World& world);

/// The scene a run starts in when nothing else is asked for: the main menu.
inline constexpr int kFirstScene = 0;

}  // namespace gf
