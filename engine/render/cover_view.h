#pragma once
// CoverView: scales its node so that a picture of `size` world units around it covers the main
// camera's whole view, keeping its shape (a background on any screen shape); never below its
// own size. The node's scale is its own: the component sets it every frame.
//
// Scene data fields: "size" ([10.8, 19.2]).
#include "engine/core/component.h"

namespace fl {

class CoverView : public Component {
  FL_COMPONENT(CoverView)
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }
  /// The scale that covers a view of that size.
  float coverScale(Vec2 view) const;

  void onEnable() override { fit(); }
  void update() override { fit(); }
  void load(const Fields& fields) override;

 private:
  void fit();
  Vec2 size_{10.8f, 19.2f};
};

}  // namespace fl
