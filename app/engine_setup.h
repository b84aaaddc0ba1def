#pragma once
// Puts the engine together for the app: every component type registered by name, and the
// systems of physics, UI input, web requests and audio installed on a world.

namespace fl {
class World;
}

namespace fl::app {

/// Registers the component types of every engine module, of the game and of the service kit.
void registerAllComponents();
/// Installs the per-frame systems on `world` (UI input before the world's pointer handling).
void installSystems(World& world);

}  // namespace fl::app
