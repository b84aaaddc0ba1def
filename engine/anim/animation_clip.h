#pragma once
// AnimationClip: keyframed local position, scale, rotation and alpha of a node and, by path, of
// its descendants; played by ClipAnimation.
//
// The JSON form of one clip:
//
//   {"name": "tipIn",                 required, unique within its player
//    "loop": false,                   play once (default) or loop
//    "duration": 1.5,                 seconds; default: the time of the last key
//    "alphaChildren": true,           alpha also goes to the Tintables of every descendant of
//                                     the curve's node (default false: that node only)
//    "curves": [
//      {"property": "position",       "position" | "scale" | "rotation" | "alpha"
//       "path": "Panel/Text",         node below the player's node; "" (default) is the node itself
//       "keys": [{"time": 0, "value": [0, -50]},           position/scale: [x, y] keeps z,
//                {"time": 0.3, "value": [0, 0, 0]}]},      [x, y, z] sets it; scale may be a number
//      {"property": "rotation", "keys": [{"time": 0, "value": 90}]},   z degrees, x and y kept
//      {"property": "alpha", "keys": [{"time": 0, "value": 0, "curve": "stepped"},
//                                     {"time": 1, "value": 1}]}]}     in [0, 1]
//
// Keys take "time" (seconds, ascending) and "curve" ("linear" or "stepped") as in keyframes.h.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/keyframes.h"
#include "engine/core/math.h"

namespace fl {

class Node;

class AnimationClip {
 public:
  enum class Property { Position, Scale, Rotation, Alpha };
  struct Curve {
    Property property = Property::Position;
    std::string path;        ///< "" for the player's own node
    bool setsZ = false;      ///< position and scale keys carried a z
    KeyCurve<Vec3> vector;   ///< position and scale
    KeyCurve<float> scalar;  ///< rotation (degrees) and alpha
  };

  /// Parses one clip object; null with an error line naming `source` when malformed.
  static std::shared_ptr<AnimationClip> parse(std::string_view json, std::string_view source);
  /// Parses a JSON array of clip objects; empty with an error line when any is malformed.
  static std::vector<std::shared_ptr<AnimationClip>> parseList(std::string_view json,
                                                               std::string_view source);

  const std::string& name() const { return name_; }
  bool loop() const { return loop_; }
  float duration() const { return duration_; }
  bool alphaChildren() const { return alphaChildren_; }
  const std::vector<Curve>& curves() const { return curves_; }

  /// Applies every curve at `time` seconds to the nodes below `root` (missing paths skipped).
  void sample(Node* root, float time) const;

 private:
  friend struct ClipParser;
  std::string name_;
  bool loop_ = false;
  float duration_ = 0;
  bool alphaChildren_ = false;
  std::vector<Curve> curves_;
};

}  // namespace fl
