#pragma once
// level12ChiLun: a marker on the gear of cut level 12; it has no behaviour of its own.
#include "engine/core/component.h"

namespace flushline {

class level12ChiLun : public fl::Component {
  FL_COMPONENT(level12ChiLun)
};

}  // namespace flushline
