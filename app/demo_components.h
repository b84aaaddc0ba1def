#pragma once
// Components of the demo scene that ./run plays while the game is not yet built in.

namespace fl::app {
/// Registers the demo scene's component types.
void registerDemoComponents();
}  // namespace fl::app
