/*
 * Turns JSON text into AnimationClip objects and applies their curves to a tree of nodes. The
 * parse functions read the text into a document, which ClipParser then walks from clip to curve to
 * key. A failure ends the walk and leaves its message in the parser's Reader, from where it is
 * logged, and the caller gets no clip at all. Sampling works on the finished curves and keeps
 * nothing between calls, so any time can be asked for in any order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/internal/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tintable.h"

namespace fl {

using anim_json::json;

namespace {

// Sets the same alpha on every Tintable it reaches and does not multiply it down the tree. The
// recursion passes true, so with children on, the whole subtree is covered.
void setAlpha(Node* n, float alpha, bool children) {
  for (Tintable* t : n->getComponents<Tintable>()) t->setAlpha(alpha);
  if (!children) return;
  for (const auto& c : n->children()) setAlpha(c.get(), alpha, true);
}

}  // namespace

// A friend of AnimationClip that fills its private fields directly. Its methods return false on
// failure and may leave the output half filled, so callers must then discard it.
struct ClipParser {
  anim_json::Reader r;

  bool vectorValue(const json& key, const std::string& at, bool allowNumber, Vec3& out,
                   bool& hasZ) {
    auto v = key.find("value");
    if (v == key.end()) return r.fail(at + ".value", "missing");
    if (allowNumber && v->is_number()) {
      float s = v->get<float>();
      // Checked after the conversion, because a JSON number too large for a float, such as 1e39,
      // is finite in the text but not as a float.
      if (!std::isfinite(s)) return r.fail(at + ".value", "expected a finite number");
      out = {s, s, s};
      // A single number sets all three axes, 2 giving (2, 2, 2), so it counts as having a z and
      // may be mixed with [x, y, z] keys but not with [x, y].
      hasZ = true;
      return true;
    }
    if (!v->is_array() || (v->size() != 2 && v->size() != 3))
      return r.fail(at + ".value", allowNumber ? "expected [x, y], [x, y, z] or a number"
                                               : "expected [x, y] or [x, y, z]");
    float c[3] = {0, 0, 0};
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number()) return r.fail(at + ".value", "components must be numbers");
      c[i] = (*v)[i].get<float>();
      if (!std::isfinite(c[i])) return r.fail(at + ".value", "components must be finite");
    }
    out = {c[0], c[1], c[2]};
    // With two components z stays 0 in the output, and this flag is what tells sample to keep the
    // node's own z instead.
    hasZ = v->size() == 3;
    return true;
  }

  bool curve(const json& c, const std::string& at, AnimationClip::Curve& out) {
    using P = AnimationClip::Property;
    if (!r.object(c, at)) return false;
    std::string property;
    if (!c.contains("property")) return r.fail(at + ".property", "missing");
    if (!r.string(c, "property", at, property)) return false;
    if (property == "position")
      out.property = P::Position;
    else if (property == "scale")
      out.property = P::Scale;
    else if (property == "rotation")
      out.property = P::Rotation;
    else if (property == "alpha")
      out.property = P::Alpha;
    else
      return r.fail(at + ".property", "unknown property \"" + property + "\"");
    if (!r.string(c, "path", at, out.path)) return false;
    auto keys = c.find("keys");
    if (keys == c.end()) return r.fail(at + ".keys", "missing");
    if (out.property == P::Position || out.property == P::Scale) {
      bool allowNumber = out.property == P::Scale;
      // The first key decides whether the curve sets z, and the later ones must agree: [0, 0]
      // followed by [0, 0, 1] is refused. One flag then serves the whole curve.
      bool first = true;
      auto read = [&](const json& k, const std::string& w, Vec3& v) {
        bool hasZ = false;
        if (!vectorValue(k, w, allowNumber, v, hasZ)) return false;
        if (!first && hasZ != out.setsZ) return r.fail(w + ".value", "mixes 2 and 3 components");
        out.setsZ = hasZ;
        first = false;
        return true;
      };
      if (!r.keys(*keys, at + ".keys", out.vector, read)) return false;
      if (out.vector.empty()) return r.fail(at + ".keys", "a curve needs at least one key");
    } else {
      bool alpha = out.property == P::Alpha;
      auto read = [&](const json& k, const std::string& w, float& v) {
        if (!k.contains("value")) return r.fail(w + ".value", "missing");
        if (!r.number(k, "value", w, v)) return false;
        // Written as a negated range so that a NaN, which fails both comparisons, would be refused
        // too.
        if (alpha && !(v >= 0 && v <= 1)) return r.fail(w + ".value", "alpha must be in [0, 1]");
        return true;
      };
      if (!r.keys(*keys, at + ".keys", out.scalar, read)) return false;
      if (out.scalar.empty()) return r.fail(at + ".keys", "a curve needs at least one key");
    }
    return true;
  }

  bool clip(const json& c, const std::string& at, AnimationClip& out) {
    if (!r.object(c, at)) return false;
    if (!r.name(c, at, out.name_)) return false;
    if (!r.boolean(c, "loop", at, out.loop_) ||
        !r.boolean(c, "alphaChildren", at, out.alphaChildren_))
      return false;
    auto curves = c.find("curves");
    if (curves != c.end()) {
      if (!r.array(*curves, at + ".curves")) return false;
      for (size_t i = 0; i < curves->size(); ++i) {
        AnimationClip::Curve cv;
        if (!curve((*curves)[i], at + ".curves[" + std::to_string(i) + "]", cv)) return false;
        out.curves_.push_back(std::move(cv));
      }
    }
    // The default duration is the latest key time over all curves; each curve fills only one of
    // its two key lists. A clip without curves gets 0.
    float end = 0;
    for (const auto& cv : out.curves_)
      end = std::max({end, cv.vector.endTime(), cv.scalar.endTime()});
    out.duration_ = end;
    // A given duration replaces the computed one: keys ending at 1 with a duration of 1.5 give
    // 1.5. It may also be shorter than the keys, as only negative values are refused.
    if (!r.number(c, "duration", at, out.duration_)) return false;
    if (out.duration_ < 0) return r.fail(at + ".duration", "must not be negative");
    return true;
  }
};

std::shared_ptr<AnimationClip> AnimationClip::parse(std::string_view text,
                                                    std::string_view source) {
  std::string syntax;
  json doc = anim_json::parse(text, syntax);
  ClipParser p;
  auto clip = std::make_shared<AnimationClip>();
  // The syntax error is tested first, so a document that failed to parse is not walked.
  if (!syntax.empty() || !p.clip(doc, "clip", *clip)) {
    log::error("Animation clip in '" + std::string(source) +
               "': " + (syntax.empty() ? p.r.error() : syntax));
    return nullptr;
  }
  return clip;
}

std::vector<std::shared_ptr<AnimationClip>> AnimationClip::parseList(std::string_view text,
                                                                     std::string_view source) {
  std::string syntax;
  json doc = anim_json::parse(text, syntax);
  ClipParser p;
  std::vector<std::shared_ptr<AnimationClip>> out;
  bool ok = syntax.empty() && p.r.array(doc, "clips");
  for (size_t i = 0; ok && i < doc.size(); ++i) {
    auto clip = std::make_shared<AnimationClip>();
    std::string at = "clips[" + std::to_string(i) + "]";
    ok = p.clip(doc[i], at, *clip);
    // Each clip is compared with those before it and added only afterwards, so it never meets
    // itself. The first failure ends the outer loop.
    for (const auto& earlier : out)
      if (ok && earlier->name() == clip->name())
        ok = p.r.fail(at + ".name", "duplicate clip " + clip->name());
    out.push_back(std::move(clip));
  }
  if (!ok) {
    log::error("Animation clips in '" + std::string(source) +
               "': " + (syntax.empty() ? p.r.error() : syntax));
    // One bad clip empties the whole list, including the good ones before it and the failed one
    // that was just added.
    out.clear();
  }
  return out;
}

void AnimationClip::sample(Node* root, float time) const {
  if (!root) return;
  // Curves are applied in file order, so when two drive the same property of the same node, the
  // later one wins.
  for (const Curve& c : curves_) {
    // The path is looked up on every call and no node is remembered, so nodes may be added or
    // removed between samples.
    Node* n = c.path.empty() ? root : root->find(c.path);
    if (!n) continue;
    switch (c.property) {
      case Property::Position: {
        Vec3 v = c.vector.sample(time);
        if (!c.setsZ) v.z = n->localPosition().z;
        n->setLocalPosition(v);
        break;
      }
      case Property::Scale: {
        Vec3 v = c.vector.sample(time);
        if (!c.setsZ) v.z = n->localScale().z;
        n->setLocalScale(v);
        break;
      }
      case Property::Rotation: {
        // Only z is animated; x and y are read back from the node and written again unchanged.
        Vec3 e = n->localEulerAngles();
        n->setLocalEulerAngles({e.x, e.y, c.scalar.sample(time)});
        break;
      }
      case Property::Alpha:
        setAlpha(n, c.scalar.sample(time), alphaChildren_);
        break;
    }
  }
}

}  // namespace fl
