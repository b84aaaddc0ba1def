/*
 * Binds a SkeletonPlayer to a node: finds the data by name, applies the skin and starting
 * animation, and feeds the player scaled frame time. awake(), start() and initialize() all go
 * through setUp(), which does nothing more once data was found, unless told to overwrite. While
 * there is no data, a requested animation is remembered in nothingToPlay_ and reported as
 * completed by the next update(), so code waiting for its end is not left hanging.
 */
#include "engine/anim/skeleton_component.h"

#include "engine/anim/skeleton_registry.h"
#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace fl {

void SkeletonComponent::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
  // player_ keeps the data it was given before; setUp() is what hands the new data over.
  data_ = std::move(data);
  dataName_ = data_ ? data_->name() : std::string();
}

void SkeletonComponent::setSkeletonDataName(std::string name) {
  dataName_ = std::move(name);
  data_.reset();
}

void SkeletonComponent::clearState() {
  player_.clearTracks();
  nothingToPlay_.reset();
}

void SkeletonComponent::completeWithNothingToPlay(std::string_view animation) {
  // One name is kept: a second request before the next update replaces the first.
  if (!data_ && !animation.empty()) nothingToPlay_ = std::string(animation);
}

void SkeletonComponent::initialize(bool overwrite) {
  setUp(overwrite, true);
}

void SkeletonComponent::setUp(bool overwrite, bool logMissing) {
  if (initialized_ && !overwrite) return;
  if (!data_ && !dataName_.empty()) {
    data_ = skeletons::find(dataName_);
    if (!data_ && logMissing) {
      std::string where = node() ? " on '" + node()->path() + "'" : std::string();
      log::error("Skeleton data '" + dataName_ + "' is not loaded" + where);
    }
    // The silent retry from start() leaves here, before the reset below, so a completion queued by
    // awake() stays pending.
    if (!data_ && !logMissing) return;
  }
  if (overwrite) player_.completion().clear();
  player_.setData(data_);
  initialized_ = data_ != nullptr;
  // When the data turns up late, the real animation takes over and the queued completion must not
  // fire as well.
  nothingToPlay_.reset();
  if (!data_) {
    completeWithNothingToPlay(startingAnimation_);
    return;
  }
  if (initialSkin_ != "default") player_.setSkin(initialSkin_);
  if (!startingAnimation_.empty()) player_.setAnimation(0, startingAnimation_, startingLoop_);
}

bool SkeletonComponent::setAnimation(int track, std::string_view name, bool loop) {
  if (!initialized_) completeWithNothingToPlay(name);
  return player_.setAnimation(track, name, loop);
}

bool SkeletonComponent::setSkin(std::string_view name) {
  return player_.setSkin(name);
}

void SkeletonComponent::setStartingAnimation(std::string name, bool loop) {
  startingAnimation_ = std::move(name);
  startingLoop_ = loop;
}

int SkeletonComponent::addCompletionHandler(CompletionHandler handler) {
  return player_.completion().add(std::move(handler));
}

void SkeletonComponent::removeCompletionHandler(int id) {
  player_.completion().remove(id);
}

std::vector<SkeletonDrawItem> SkeletonComponent::drawItems() const {
  std::vector<SkeletonDrawItem> out;
  collectDrawItems(out);
  return out;
}

void SkeletonComponent::collectDrawItems(std::vector<SkeletonDrawItem>& out) const {
  player_.collectDrawItems(Affine2::trs({0, 0}, 0, {scale_, scale_}), color_, out);
}

void SkeletonComponent::load(const Fields& f) {
  dataName_ = f.getString("skeleton", dataName_);
  // Only a present field discards data given by setSkeletonData(); the name is looked up at the
  // next setUp() that runs.
  if (f.has("skeleton")) data_.reset();
  initialSkin_ = f.getString("skin", initialSkin_);
  startingAnimation_ = f.getString("animation", startingAnimation_);
  startingLoop_ = f.getBool("loop", startingLoop_);
  timeScale_ = f.getFloat("timeScale", timeScale_);
  scale_ = f.getFloat("scale", scale_);
  color_ = f.getColor("color", color_);
  restartOnEnable_ = f.getBool("restartOnEnable", restartOnEnable_);
}

void SkeletonComponent::awake() {
  setUp(false, true);
}

void SkeletonComponent::onEnable() {
  if (!restartOnEnable_ || startingAnimation_.empty()) return;
  if (initialized_)
    player_.setAnimation(0, startingAnimation_, startingLoop_);
  else
    completeWithNothingToPlay(startingAnimation_);
}

void SkeletonComponent::start() {
  setUp(false, false);
}

void SkeletonComponent::update() {
  if (!initialized_ && nothingToPlay_) {
    SkeletonCompletion done{0, std::move(*nothingToPlay_), 1};
    // Emptied before the handlers run, so one that asks for another animation queues it for the
    // following update instead of having it erased here.
    nothingToPlay_.reset();
    player_.completion()(done);
    return;
  }
  if (!initialized_ || !World::exists()) return;
  player_.update(World::current().clock().deltaTime * timeScale_);
}

void SkeletonComponent::describe(DumpInfo& info) const {
  // Falls back to the requested name, so data that was not found still shows in the dump.
  info.extra["skeleton"] = data_ ? data_->name() : dataName_;
  info.extra["skin"] = player_.skinName();
  info.extra["animation"] = std::string(player_.animationName(0));
}

}  // namespace fl
