/*
 * Cuts an outline along a segment. findCrossings() builds a ring with the crossing points inserted
 * and the chords that run through the inside; split() then divides one piece per chord and tidies
 * the results, while crosses() only asks whether there is a chord. Both callers pass a
 * counter-clockwise outline. Chord ends are exact copies of ring points, which indexOf() depends
 * on because it compares with ==.
 */
#include "engine/slicer/polygon_split.h"

#include <algorithm>
#include <cmath>

namespace fl::polygon {

namespace {

float dotProduct(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

struct Chord {
  Vec2 from, to;
};

/// The outline with the line's crossing points inserted, and the chords within the segment.
struct Crossings {
  Outline ring;
  std::vector<Chord> chords;
  float tolerance = 0;
};

float sizeOf(const Outline& outline) {
  Vec2 lo = outline[0], hi = outline[0];
  for (Vec2 p : outline) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return (hi - lo).length();
}

Crossings findCrossings(const Outline& ccw, Vec2 a, Vec2 b) {
  Crossings out;
  if (ccw.size() < 3) return out;
  // The tolerance follows the outline's diagonal: a diagonal of 10 gives 0.0001. The lower limit
  // keeps it above zero for tiny outlines.
  float eps = std::max(1e-5f * sizeOf(ccw), 1e-7f);
  out.tolerance = eps;
  Vec2 d = b - a;
  float len = d.length();
  if (len <= eps) return out;
  Vec2 normal{-d.y / len, d.x / len};
  size_t n = ccw.size();
  std::vector<float> s(n);
  std::vector<int> side(n);
  for (size_t i = 0; i < n; ++i) {
    s[i] = dotProduct(ccw[i] - a, normal);
    // 1 is left of the direction from a to b, -1 right, and 0 close enough to count as on the
    // line.
    side[i] = std::fabs(s[i]) <= eps ? 0 : (s[i] > 0 ? 1 : -1);
  }
  struct Hit {
    float t;
    Vec2 p;
  };
  std::vector<Hit> hits;
  auto param = [&](Vec2 p) { return dotProduct(p - a, d) / (len * len); };
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    if (side[i] == 0) {
      // Snap the vertex onto the line so that both pieces share it exactly.
      Vec2 p = ccw[i] - normal * s[i];
      out.ring.push_back(p);
      hits.push_back({param(p), p});
    } else {
      out.ring.push_back(ccw[i]);
    }
    if (side[i] * side[j] < 0) {
      // Distances 2 and -6 put the crossing 0.25 along the edge. The next step removes the
      // rounding error that leaves it off the line.
      Vec2 p = ccw[i] + (ccw[j] - ccw[i]) * (s[i] / (s[i] - s[j]));
      p = p - normal * dotProduct(p - a, normal);
      out.ring.push_back(p);
      hits.push_back({param(p), p});
    }
  }
  // Sorted along the line, neighbouring hits bound the stretches that may be chords. Across a U
  // shape, four hits give three stretches, and the middle one, over the gap, is rejected below.
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
  float tolT = eps / len;
  for (size_t k = 0; k + 1 < hits.size(); ++k) {
    const Hit& h0 = hits[k];
    const Hit& h1 = hits[k + 1];
    if ((h1.p - h0.p).length() <= eps) continue;
    // t is 0 at a and 1 at b, so a segment that ends inside the outline makes no cut there.
    if (h0.t < -tolT || h1.t > 1 + tolT) continue;  // the segment does not span this stretch
    Vec2 mid = (h0.p + h1.p) * 0.5f;
    // The distance test rejects stretches that merely run along an edge.
    if (!contains(ccw, mid) || distanceToEdge(ccw, mid) <= eps) continue;
    out.chords.push_back({h0.p, h1.p});
  }
  return out;
}

int indexOf(const Outline& piece, Vec2 p) {
  for (size_t i = 0; i < piece.size(); ++i)
    if (piece[i] == p) return int(i);
  return -1;
}

}  // namespace

bool crosses(const Outline& outline, Vec2 a, Vec2 b) {
  return !findCrossings(counterClockwise(outline), a, b).chords.empty();
}

SplitResult split(const Outline& outline, Vec2 a, Vec2 b, float dropArea) {
  SplitResult result;
  Crossings c = findCrossings(counterClockwise(outline), a, b);
  if (c.chords.empty()) return result;

  std::vector<Outline> pieces{c.ring};
  for (const Chord& chord : c.chords) {
    Vec2 mid = (chord.from + chord.to) * 0.5f;
    for (size_t k = 0; k < pieces.size(); ++k) {
      Outline& piece = pieces[k];
      int i = indexOf(piece, chord.from), j = indexOf(piece, chord.to);
      // Touching pieces can share both ends, so the midpoint tells which one the chord really
      // divides.
      if (i < 0 || j < 0 || !contains(piece, mid)) continue;
      if (i > j) std::swap(i, j);
      // Both halves keep both chord ends: with six points, i = 1 and j = 4 give 1, 2, 3, 4 and 4,
      // 5, 0, 1.
      Outline first(piece.begin() + i, piece.begin() + j + 1);
      Outline second(piece.begin() + j, piece.end());
      second.insert(second.end(), piece.begin(), piece.begin() + i + 1);
      // The second half is already copied out by now, and push_back() may invalidate the
      // reference, so piece is not used after it.
      piece = std::move(first);
      pieces.push_back(std::move(second));
      break;
    }
  }
  for (Outline& piece : pieces) {
    Outline clean = simplified(piece, c.tolerance);
    // Pieces keep the counter-clockwise order, so their area is positive and can be compared with
    // dropArea directly.
    if (clean.size() < 3 || signedArea(clean) < dropArea) {
      ++result.dropped;
      continue;
    }
    result.pieces.push_back(std::move(clean));
  }
  // A single remaining piece is not a split, so none is returned; the dropped count stays.
  if (result.pieces.size() < 2) result.pieces.clear();
  return result;
}

}  // namespace fl::polygon
