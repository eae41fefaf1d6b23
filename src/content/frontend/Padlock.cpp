/*
 * Composes a padlock from three tinted images and an optional caption under one parent object, so
 * that hiding or moving this object takes the whole lock along.
 */
#include "content/frontend/Padlock.h"

#include "content/frontend/ScreenKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {

SceneObject& AddPadlock(World& world, SceneObject& parent, const char* name, const WidgetPlace& place, float size,
                        const char* caption) {
    using namespace screen_kit;
    SceneObject& lock = AddWidgetObject(world, parent, name, place);
    const glm::vec4 steel{0.93f, 0.95f, 1.0f, 1.0f};
    // Drawn first so that the body covers its lower part. At size 100 the ring spans 11 to 73
    // above the centre and the body reaches up to 36.
    AddImage(world, lock, "Shackle", {kCentre, kCentre, {0, size * 0.42f}, {size * 0.62f, size * 0.62f}}, "lock_ring")
        .color = steel;
    AddImage(world, lock, "Body", {kCentre, kCentre, {0, 0}, {size, size * 0.72f}}, "lock_body").color = steel;
    AddImage(world, lock, "Keyhole", {kCentre, kCentre, {0, 0}, {size * 0.16f, size * 0.3f}}, "lock_dot").color = {
        0.1f, 0.12f, 0.16f, 1.0f};
    if (caption) {
        AddText(world, lock, "Caption", {kCentre, kCentre, {0, -size * 0.75f}, {300, 40}}, caption, 28).color =
            kPlainText;
    }
    return lock;
}

}  // namespace gf
