#pragma once
// Registers the UI component types (Canvas, RectTransform, Image, Text, Button) for scene data.

namespace fl {
void registerUiComponents();
}  // namespace fl
