#pragma once
// LmAdParame: the record that travels with an ad or widget request: its location and where a
// kit widget goes under its parent (distances in the parent's units; negative: not set).
//
// Every constructor reads the screen size (pixels) from the engine at construction.
#include <string>

#include "engine/core/object.h"

namespace fl {
class Node;
}

namespace kit {

class LmAdParame {
 public:
  LmAdParame();
  LmAdParame(int location, bool isTimeRefresh);
  LmAdParame(fl::Node* parent, float left, float top, float right, float bottom);
  LmAdParame(fl::Node* parent, float left, float top, float right, float bottom, float scale);

  int location = 0;
  /// True when a banner request comes from the banner refresh timer.
  bool isTimeRefresh = false;
  /// Where a kit widget goes; null means the UI canvas node "Canvas".
  fl::Ref<fl::Node> parent;
  /// `top` wins over `bottom`, `left` over `right`; an axis with neither is centred.
  float left = -1;
  float top = -1;
  float right = -1;
  float bottom = -1;
  /// Uniform scale of the placed widget.
  float scale = 1;
  int winSizeWidth = 0;
  int winSizeHeight = 0;

  /// "adParame: #location=" + location + "  #parent=" + parent path + " #left=" + ... + " #scale="
  std::string ToString() const;
  /// The JSON object of the fields in declaration order; "parent" is always null (a node never
  /// leaves the process).
  std::string ToJson() const;
};

}  // namespace kit
