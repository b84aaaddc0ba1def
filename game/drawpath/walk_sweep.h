#pragma once
// The sweep of a walking step: a character's move tween may jump further in one frame than an
// obstacle is thick (at the fastest shared pace a point a frame, however far apart the drawn
// points are). Each frame's move is checked along its way, so a walk never passes through an
// obstacle or another character, and the pace stays as it is.
#include "engine/core/math.h"

namespace fl {
class Node;
}

namespace flushline {

/// Checks the move of a walking draw-path character from the world point `from` to where its
/// node stands now. What the move touched on the way and no longer overlaps at its end (the
/// physics finds those itself) is touched in order, as a contact would: switches, enemy areas,
/// and the first obstacle or character, which kills the character as a contact does; it stays
/// where it touched and its move ends. Returns true when the character was stopped.
bool SweepWalkStep(fl::Node* character, fl::Vec2 from);

}  // namespace flushline
