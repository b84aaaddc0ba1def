#pragma once
// Sequence: tweens, pauses and callbacks played one after another as one tween.
//
// Build it before its first update (the next tween update after create()); afterwards appends
// log an error and are skipped. An appended tween is driven by the sequence from then on: it
// reads its start value when its turn comes, its callbacks run on every pass, and killing or
// pausing it acts on the whole sequence. A sequence ends without completing when the target of
// any of its tweens is destroyed; its own target is the first appended tween's target.
#include <functional>

#include "engine/tween/tween.h"

namespace fl {

class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  /// A new empty sequence registered with the current world's TweenSystem.
  static Sequence create();

  /// Plays `tween` (a fresh tween or sequence with finite loops) after everything appended so
  /// far; its delay and all its loops count as its length.
  Sequence& append(const TweenHandle& tween);
  /// Waits `seconds` before whatever is appended next.
  Sequence& appendInterval(float seconds);
  /// Runs `fn` once per pass when the sequence reaches this point (after the tween before it
  /// completed).
  Sequence& appendCallback(std::function<void()> fn);
  /// Plays the whole sequence `count` times (-1: endless), each pass from the start: every tween
  /// replays from the start value it read on the first pass.
  Sequence& setLoops(int count);

 private:
  using TweenOptions<Sequence>::TweenOptions;
};

}  // namespace fl
