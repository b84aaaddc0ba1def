#pragma once
// Level33_tanHuang: the spring of cut level 33, held by its body type until the first moving
// (dynamic) body touches it or leaves it; then its own body becomes dynamic, once.
#include "engine/core/component.h"

namespace flushline {

class Level33_tanHuang : public fl::Component {
  FL_COMPONENT(Level33_tanHuang)
  /// Still waiting to release (scene data "openCheck", default true).
  bool openCheck = true;

  void onCollisionEnter(fl::Node* other) override { release(other); }
  void onCollisionExit(fl::Node* other) override { release(other); }
  void load(const fl::Fields& fields) override;

 private:
  void release(fl::Node* other);
};

}  // namespace flushline
