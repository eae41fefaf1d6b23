#pragma once

namespace gf {

class SceneLoadContext;

/// Builds a pre-race scene (3, 4 or 5, one per game mode): the showroom first, its continue
/// button leading on to the level map, whose "change car" button leads back.
void BuildPreRaceScene(SceneLoadContext& context);

}  // namespace gf
