#pragma once
// CutObjOnCollider: added at run time to the sliceable object of a cut level (and carried by its
// pieces): it freezes the object (static body) when it touches the top boundary "topSide",
// unless the object is named "upSum".
#include "engine/core/component.h"

namespace flushline {

class CutObjOnCollider : public fl::Component {
  FL_COMPONENT(CutObjOnCollider)
  void onCollisionEnter(fl::Node* other) override;
};

}  // namespace flushline
