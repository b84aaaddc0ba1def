/*
 * Keeps a set of clips with unique names and drives one of them on the node. play() points
 * playing_ at a clip and samples its start; update() then adds the frame time to time_ and samples
 * again, until a once clip ends or stop() clears playing_. playing_ is a raw pointer to a clip
 * owned by clips_, so code that replaces an entry must clear it first.
 */
#include "engine/anim/clip_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace fl {

namespace {
constexpr double kClipEndTolerance = 1e-5;  // seconds
}

void ClipAnimation::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  if (defaultClip_.empty()) defaultClip_ = clip->name();
  for (auto& c : clips_) {
    if (c->name() == clip->name()) {
      if (playing_ == c.get()) playing_ = nullptr;
      c = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

const AnimationClip* ClipAnimation::clip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name() == name) return c.get();
  return nullptr;
}

bool ClipAnimation::play(std::string_view name) {
  std::string_view wanted = name.empty() ? std::string_view(defaultClip_) : name;
  const AnimationClip* c = clip(wanted);
  if (!c) {
    std::string where = node() ? node()->path() : std::string("?");
    log::error("ClipAnimation on '" + where + "': no clip named '" + std::string(wanted) + "'");
    return false;
  }
  playing_ = c;
  time_ = 0;
  c->sample(node(), 0);
  return true;
}

void ClipAnimation::stop() {
  playing_ = nullptr;
}

bool ClipAnimation::isPlaying(std::string_view name) const {
  return playing_ && playing_->name() == name;
}

std::string_view ClipAnimation::playingClip() const {
  return playing_ ? std::string_view(playing_->name()) : std::string_view();
}

void ClipAnimation::update() {
  if (!playing_ || !World::exists()) return;
  time_ += std::max(0.0f, World::current().clock().deltaTime);
  const AnimationClip* c = playing_;
  double d = c->duration();
  if (c->loop()) {
    // time_ keeps growing and only the sampled time wraps: with a duration of 2, time_ 5 samples
    // at 1. The test is needed because fmod by 0 gives NaN.
    c->sample(node(), d > 0 ? static_cast<float>(std::fmod(time_, d)) : 0.0f);
    return;
  }
  // Summed frame times can land a hair short of the duration; within the tolerance the clip ends
  // now instead of a frame later. With a duration of 1, time_ 0.999995 already ends it.
  if (time_ < d - kClipEndTolerance) {
    c->sample(node(), static_cast<float>(time_));
    return;
  }
  c->sample(node(), c->duration());
  // Cleared before the handlers run, so a play() made by a handler is kept.
  playing_ = nullptr;
  std::string ended = c->name();  // the handlers may replace the clip
  onEnd_(ended);
}

void ClipAnimation::load(const Fields& f) {
  if (f.has("clips")) {
    std::string source = "ClipAnimation";
    for (auto& c : AnimationClip::parseList(f.getJson("clips"), source)) addClip(std::move(c));
  }
  // Read after the clips, so an explicit "clip" overrides the default that addClip() took from the
  // first one.
  defaultClip_ = f.getString("clip", defaultClip_);
  playAutomatically_ = f.getBool("playAutomatically", playAutomatically_);
}

void ClipAnimation::onEnable() {
  if (playAutomatically_ && !defaultClip_.empty()) play();
}

void ClipAnimation::onDisable() {
  stop();
}

void ClipAnimation::describe(DumpInfo& info) const {
  info.extra["clip"] = std::string(playingClip());
}

}  // namespace fl
