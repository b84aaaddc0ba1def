#pragma once
// Components of the demo scene (content/demo/demo_scene.json) that the runner's own tests play
// in flushline_demo, the game binary with these registered as well.

namespace fl::test {
/// Registers the demo scene's component types.
void registerDemoComponents();
}  // namespace fl::test
