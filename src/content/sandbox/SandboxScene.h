#pragma once

namespace gf {

class SceneLoadContext;

/// The flight sandbox: a small aeroplane to fly through a field of gates over open ground,
/// with third- and first-person cameras, a drone that trails it and on-screen controls.
void BuildSandboxScene(SceneLoadContext& context);

}  // namespace gf
