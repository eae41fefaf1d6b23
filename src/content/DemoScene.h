#pragma once

namespace gf {

class SceneLoadContext;

/// A small scene that exercises the engine headless: objects that move on their own clock and
/// report what they do through the observable registry.
void BuildDemoScene(SceneLoadContext& context);

}  // namespace gf
