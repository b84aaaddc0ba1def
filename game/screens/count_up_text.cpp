/*
 * Count sets the range and restarts the clock, update writes the value for the time passed, and
 * Show ends a running count by making both ends equal.
 */
#include "game/screens/count_up_text.h"

#include <cmath>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace flushline {

void CountUpText::Count(int from, int to) {
  from_ = from;
  to_ = to;
  elapsed_ = 0;
  write(from);
}

void CountUpText::Show(int value) {
  from_ = to_ = value;
  elapsed_ = seconds_;
  write(value);
}

void CountUpText::update() {
  if (!counting()) return;
  elapsed_ += fl::World::current().clock().unscaledDeltaTime;
  // Capped at 1 so the last write is exactly to_. From 100 to 150 over 0.8 s, 0.4 s gives 125.
  float k = seconds_ > 0 ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
  write(from_ + int(std::lround((to_ - from_) * double(k))));
}

void CountUpText::write(int value) {
  shown_ = value;
  if (auto* text = node() ? node()->getComponent<fl::Text>() : nullptr)
    text->setText(std::to_string(value));
}

void CountUpText::load(const fl::Fields& fields) {
  float s = fields.getFloat("seconds", seconds_);
  seconds_ = s >= 0 ? s : seconds_;
}

}  // namespace flushline
