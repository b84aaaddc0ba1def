#pragma once
// SkeletonData: the shared, read-only description of a skeleton (bones, slots, skins and
// animations), parsed from our JSON form. Many skeleton components may share one.
//
// The JSON form (every field not marked required may be left out):
//
//   {
//     "bones": [                                  required, at least one, parents first
//       {"name": "root"},                         required name, unique
//       {"name": "arm", "parent": "root",         parent: an earlier bone
//        "x": 0, "y": 1.5,                        setup position in the parent (skeleton units)
//        "rotation": 90,                          setup rotation, degrees counter-clockwise
//        "scaleX": 1, "scaleY": 1}                setup scale
//     ],
//     "slots": [                                  draw order: back to front
//       {"name": "body", "bone": "root",          required name (unique) and bone
//        "attachment": "body",                    attachment shown in the setup pose (none if
//        absent) "color": "#ffffffff"}                    "#rrggbb[aa]" or [r, g, b(, a)] in 0..1
//     ],
//     "skins": {                                  skin name -> slot name -> attachment name ->
//     entry
//       "default": {"body": {"body": "man_body"}},
//       "red": {"body": {"body": {"sprite": "red_body", "x": 0, "y": 0.1, "rotation": 0,
//                                 "scaleX": 1, "scaleY": 1}}}
//     },
//     "animations": {
//       "walk": {
//         "duration": 1.0,                        seconds; default: the time of the last key
//         "bones": {"arm": {
//           "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//           "rotate":    [{"time": 0, "angle": 0}, {"time": 1, "angle": 360}],
//           "scale":     [{"time": 0, "x": 1, "y": 1}]}},
//         "slots": {"body": {
//           "attachment": [{"time": 0.5, "name": null}],    null or "" hides the slot
//           "color":      [{"time": 0, "color": "#ff0000"}]}}
//       }
//     }
//   }
//
// Keys: "time" (seconds, required, ascending) and "curve" ("linear", the default, or "stepped":
// hold this key's value until the next key). Attachment keys always hold. Animated values are
// relative to the setup pose: translate adds to the setup position, rotate adds degrees to the
// setup rotation (keys are interpolated as written, with no shortest-way wrap: 350 to 370 turns
// 20 degrees, 350 to 10 turns back 340), scale multiplies the setup scale; colour replaces the
// slot colour. A bone or slot value without a timeline keeps its setup value.
//
// Sprites: an attachment name is looked up in the active skin, then in "default"; when neither
// has it, the attachment name itself is the sprite name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/keyframes.h"
#include "engine/core/math.h"

namespace fl {

struct BoneData {
  std::string name;
  int parent = -1;     ///< index of an earlier bone, -1 for a root bone
  Vec2 position;       ///< skeleton units in the parent bone's space
  float rotation = 0;  ///< degrees counter-clockwise
  Vec2 scale{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  ///< setup attachment, "" for none
  Color color;
};

/// What a skin shows for an attachment: a sprite placed relative to the slot's bone.
struct SkinEntry {
  std::string sprite;
  Vec2 position;
  float rotation = 0;  ///< degrees
  Vec2 scale{1, 1};
  Affine2 transform() const { return Affine2::trs(position, rotation, scale); }
};

struct SkinData {
  std::string name;
  std::map<std::pair<int, std::string>, SkinEntry> entries;  ///< (slot, attachment)
  /// The entry for an attachment of a slot, or null.
  const SkinEntry* find(int slot, const std::string& attachment) const;
};

struct BoneTimeline {
  int bone = 0;
  KeyCurve<Vec2> translate;  ///< added to the setup position
  KeyCurve<float> rotate;    ///< degrees added to the setup rotation
  KeyCurve<Vec2> scale;      ///< multiplies the setup scale
};

struct SlotTimeline {
  int slot = 0;
  KeyCurve<std::string> attachment;  ///< always held; "" hides
  KeyCurve<Color> color;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;  ///< seconds
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

class SkeletonData {
 public:
  /// Parses our JSON form; null with one error line naming `name` and the problem when the text
  /// is not a well-formed skeleton. `name` is the data's name (the registry key, "skin3").
  static std::shared_ptr<SkeletonData> parse(std::string_view json, std::string_view name);

  const std::string& name() const { return name_; }
  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<SkinData>& skins() const { return skins_; }
  const std::vector<SkeletonAnimationData>& animations() const { return animations_; }

  /// Index of a bone or slot by name, -1 when absent.
  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  /// Null when absent.
  const SkinData* findSkin(std::string_view name) const;
  const SkeletonAnimationData* findAnimation(std::string_view name) const;

 private:
  friend struct SkeletonParser;
  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<SkinData> skins_;
  std::vector<SkeletonAnimationData> animations_;
};

}  // namespace fl
