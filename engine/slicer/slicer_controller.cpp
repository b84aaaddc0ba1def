/*
 * Turns pointer input into cuts. update() follows one swipe in world units and on release hands
 * its two ends to sliceAlong(), which collects the enabled Sliceables the segment crosses and cuts
 * them one by one. The swipe state kept here is also what the draw hook reads to show the line. A
 * list outside the instances holds the controllers in order of creation, and shared() answers from
 * its end.
 */
#include "engine/slicer/slicer_controller.h"

#include <algorithm>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/slicer/sliceable.h"
#include "engine/slicer/slicer_drawing.h"

namespace fl {

namespace {
/// Controllers in the order they were made; the last live one is the shared one.
std::vector<Ref<SlicerController>>& controllers() {
  static std::vector<Ref<SlicerController>> list;
  return list;
}
}  // namespace

SlicerController::SlicerController() {
  installSlicerDrawing();
  controllers().push_back(this);
}

// Copies the settings only: a running swipe and the list of pieces stay with the other controller.
// The copy joins the list as the newest, so shared() now returns it.
SlicerController::SlicerController(const SlicerController& other)
    : Component(other),
      sliceType_(other.sliceType_),
      pushApart_(other.pushApart_),
      pushSpeed_(other.pushSpeed_),
      lineColor_(other.lineColor_),
      lineWidth_(other.lineWidth_),
      edgeColor_(other.edgeColor_),
      edgeWidth_(other.edgeWidth_),
      lineOrder_(other.lineOrder_),
      minSwipe_(other.minSwipe_) {
  controllers().push_back(this);
}

SlicerController::~SlicerController() {
  std::erase_if(controllers(), [this](const Ref<SlicerController>& c) { return !c || c == this; });
}

SlicerController* SlicerController::shared() {
  auto& list = controllers();
  std::erase_if(list, [](const Ref<SlicerController>& c) { return !c; });
  return list.empty() ? nullptr : list.back().get();
}

void SlicerController::update() {
  if (!World::exists()) return;
  const PointerState& pointer = World::current().pointer();
  Camera* camera = Camera::main();
  if (!camera) {
    // Without a camera there is no world position, so the swipe is cancelled; it takes a new press
    // to start another.
    swiping_ = false;
    return;
  }
  Vec2 at = camera->screenToWorld(pointer.screenPosition).xy();
  if (pointer.pressedThisFrame) {
    swiping_ = true;
    start_ = end_ = at;
  }
  if (!swiping_) return;
  end_ = at;
  // A press and release in the same frame give length 0, below the default minimum of 0.1, so a
  // click cuts nothing.
  if (pointer.releasedThisFrame) {
    swiping_ = false;
    if ((end_ - start_).length() >= minSwipe_) sliceAlong(start_, end_);
  } else if (!pointer.held && !pointer.pressedThisFrame) {
    swiping_ = false;  // the pointer went away without a release
  }
}

int SlicerController::sliceAlong(Vec2 a, Vec2 b) {
  if (sliceType_ != SliceType::Linear) return 0;
  // Held as handles and checked again below, so a target that dies during an earlier cut is
  // skipped.
  std::vector<Ref<Sliceable>> targets;
  for (Sliceable* s : Sliceable::allEnabled())
    if (s->crossedBy(a, b)) targets.emplace_back(s);
  int cut = 0;
  std::vector<Ref<Node>> pieces;
  for (auto& target : targets) {
    Sliceable* s = target.get();
    if (!s) continue;
    // The controller's speed replaces the target's own when switched on: a Sliceable set to 3 gets
    // 1 with the default speed here, and 3 when this is off.
    float push = pushApart_ ? pushSpeed_ : s->pushApart();
    if (!s->sliceAlong(a, b, push)) continue;
    ++cut;
    // The cut node lives until the end of the frame, so its component can still be read.
    pieces.insert(pieces.end(), s->lastPieces().begin(), s->lastPieces().end());
  }
  // A swipe that cuts nothing leaves the previous pieces listed.
  if (cut > 0) lastPieces_ = std::move(pieces);
  return cut;
}

void SlicerController::onDisable() {
  swiping_ = false;
}

void SlicerController::load(const Fields& fields) {
  std::string type = fields.getString("sliceType", "Linear");
  if (type != "Linear")
    log::error("SlicerController on node \"" + (node() ? node()->name() : std::string()) +
               "\": unknown slice type \"" + type + "\", Linear kept");
  // Each current value is passed as the default, so a field absent from the data leaves its
  // setting alone.
  setPushApart(fields.getBool("pushApart", pushApart_));
  setLineColor(fields.getColor("lineColor", lineColor_));
  setLineWidth(fields.getFloat("lineWidth", lineWidth_));
  setEdgeColor(fields.getColor("edgeColor", edgeColor_));
  setEdgeWidth(fields.getFloat("edgeWidth", edgeWidth_));
}

void SlicerController::describe(DumpInfo& info) const {
  info.extra["enabled"] = enabled() ? "True" : "False";
  info.extra["swiping"] = swiping_ ? "True" : "False";
  info.extra["sliceType"] = "Linear";
}

}  // namespace fl
