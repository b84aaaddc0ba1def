/*
 * Reads the outline's width and colour from scene data and reports the width; constructing one
 * also installs the slicer's drawing.
 */
#include "engine/slicer/collider_outline.h"

#include <cstdio>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/slicer/slicer_drawing.h"

namespace fl {

ColliderOutline::ColliderOutline() {
  installSlicerDrawing();
}

void ColliderOutline::load(const Fields& fields) {
  // Going through the setter stores a negative width as 0.
  setLineWidth(fields.getFloat("lineWidth", lineWidth_));
  setColor(fields.getColor("color", color_));
}

void ColliderOutline::describe(DumpInfo& info) const {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(lineWidth_));
  info.extra["lineWidth"] = text;
}

}  // namespace fl
