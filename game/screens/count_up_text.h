#pragma once
// CountUpText: a number in a Text on the same node that runs from one value to another over a
// short time (a coin total taking in a win's coins), then rests on the last value.
//
// Scene data fields: "seconds" (0.8), how long a count takes.
#include "engine/core/component.h"
#include "engine/core/node.h"

namespace fl {
class Text;
}

namespace flushline {

class CountUpText : public fl::Component {
  FL_COMPONENT(CountUpText)
 public:
  /// Shows `from` now and counts to `to`.
  void Count(int from, int to);
  /// Shows `value` at once.
  void Show(int value);
  int shown() const { return shown_; }
  bool counting() const { return elapsed_ < seconds_ && from_ != to_; }

  void update() override;
  void load(const fl::Fields& fields) override;

 private:
  void write(int value);
  float seconds_ = 0.8f;
  float elapsed_ = 0;
  int from_ = 0, to_ = 0, shown_ = 0;
};

}  // namespace flushline
