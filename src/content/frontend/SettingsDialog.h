#pragma once

namespace gf {

class SceneObject;
class World;

/// The main menu's settings dialog: the drawing quality (LOW, MEDIUM, HIGH, the chosen one
/// marked in gold, with what each suits) and DONE. Starts hidden; returns the dialog layer.
SceneObject& AddSettingsDialog(World& world, SceneObject& canvas);

}  // namespace gf
