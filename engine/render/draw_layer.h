#pragma once
// DrawLayer: something drawn over the world every frame (the UI canvases).
namespace fl {

class Painter;
class World;

class DrawLayer {
 public:
  virtual ~DrawLayer() = default;
  virtual void draw(Painter& painter, World& world) = 0;
};

}  // namespace fl
