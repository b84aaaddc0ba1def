/*
 * Makes the component types known by name and ties the systems of a world together with callbacks,
 * so that physics learns a sprite's sorting order and the pointer system learns about the camera
 * and the UI. gameMain registers the types before the runner loads a scene; Runner::setUp installs
 * the systems on its new world before the service kit and the first scene.
 */
#include "app/engine_setup.h"

#include "engine/anim/anim_components.h"
#include "engine/anim/skeleton_drawing.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/net/web_transport.h"
#include "engine/physics/collider_pointer_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/slicer/slicer_components.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_input.h"
#include "game/game_components.h"
#include "game/shell/test_scene.h"
#include "kit/core/kit_widget.h"

namespace fl::app {

void registerAllComponents() {
  registerRenderComponents();
  registerUiComponents();
  registerAnimComponents();
  installSkeletonDrawing();
  registerPhysicsComponents();
  registerSlicerComponents();
  registry::add<AudioSource>();
  flushline::registerGameComponents();
  kit::registerKitComponents();
  registry::add<flushline::TestScene>();
}

void installSystems(World& world) {
  WebRequestSystem::install(world);
  ui::install(world);
  PhysicsWorld* physics = PhysicsWorld::install(world);
  // A null node, or one without a SpriteRenderer, counts as order 0.
  physics->setSortingOrderProvider([](Node* n) {
    auto* sprite = n ? n->getComponent<SpriteRenderer>() : nullptr;
    return sprite ? sprite->sortingOrder() : 0;
  });
  if (auto* pointer = world.system<ColliderPointerSystem>()) {
    pointer->setScreenToWorld([](Vec2 screen) {
      Camera* cam = Camera::main();
      // Without a main camera the screen point passes through unchanged.
      return cam ? cam->screenToWorld(screen).xy() : screen;
    });
    pointer->setPointerOverUi([](Vec2 screen) { return ui::pointerOverUi(screen); });
  }
  AudioSystem::install(world);
}

}  // namespace fl::app
