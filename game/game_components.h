#pragma once
// Registers every game component type by name, for scene data.

namespace flushline {
void registerGameComponents();
}  // namespace flushline
