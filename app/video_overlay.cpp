#include "app/video_overlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/dump_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace fl::app {

namespace {

// While an overlay is up, the game beneath sees no press or release: the UI has taken them
// (stage Pointer, after the UI's own input), and the screens and the drawing read the pointer
// only in their updates.
class VideoOverlayGuard : public System {
 public:
  explicit VideoOverlayGuard(World& world) : world_(world) {}
  void step(const FrameClock&) override {
    if (!VideoOverlay::up()) return;
    world_.pointer().newFrame();
  }

 private:
  World& world_;
};

Node* box(const char* name, Node* parent, Vec2 size, Vec2 position, Color color) {
  Node* n = Node::create(name, parent);
  auto* rect = n->addComponent<RectTransform>();
  rect->setSizeDelta(size);
  n->setLocalPosition({position.x, position.y, 0});
  n->addComponent<Image>()->setColor(color);
  return n;
}

Text* label(const char* name, Node* parent, Vec2 size, Vec2 position, int fontSize,
            std::string text) {
  Node* n = Node::create(name, parent);
  n->addComponent<RectTransform>()->setSizeDelta(size);
  n->setLocalPosition({position.x, position.y, 0});
  auto* t = n->addComponent<Text>();
  t->setText(std::move(text));
  t->setFontSize(fontSize);
  t->setColor({1, 1, 1, 1});
  t->setAlignment(Text::Alignment::MiddleCenter);
  t->setRaycastTarget(false);
  return t;
}

void stretch(Node* n) {
  auto* rect = n->getComponent<RectTransform>();
  rect->setAnchorMin({0, 0});
  rect->setAnchorMax({1, 1});
  rect->setSizeDelta({0, 0});
}

std::string countdownText(float seconds) {
  int left = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
  std::string n = std::to_string(left);
  return n + " 秒后可领取奖励 / Reward in " + n + " s";
}

// Panel layout in canvas units (design 1080 x 1920), from the panel's centre.
constexpr Vec2 kPanelSize{900, 1100};
constexpr float kBarWidth = 800;

}  // namespace

VideoOverlay* VideoOverlay::show(Answer answer, float watchSeconds) {
  World& world = World::current();
  if (!world.system<VideoOverlayGuard>())
    world.addSystem(Stage::Pointer, std::make_unique<VideoOverlayGuard>(world));

  Node* root = Node::create(kVideoOverlayName);
  root->setPersistent(true);  // a scene change does not drop an unanswered video
  auto* canvas = root->addComponent<Canvas>();
  canvas->setMatchWidthOrHeight(0.5f);
  canvas->setSortingOrder(kVideoOverlaySortingOrder);
  root->addComponent<RectTransform>();
  stretch(root);

  // The dim takes every press that misses the panel's buttons.
  stretch(box("Dim", root, {0, 0}, {0, 0}, {0, 0, 0, 0.82f}));
  Node* panel = box("Panel", root, kPanelSize, {0, 0}, {0.11f, 0.12f, 0.16f, 1});
  label("Title", panel, {760, 100}, {0, 460}, 56, "视频广告 / Video ad");

  Node* screen = box("Screen", panel, {kBarWidth, 520}, {0, 110}, {0.16f, 0.32f, 0.52f, 1});
  Node* spot = box("Spot", screen, {90, 90}, {0, 0}, {1, 0.85f, 0.3f, 0.9f});
  label("Playing", screen, {kBarWidth, 80}, {0, -200}, 40, "广告播放中… / Playing…");

  Node* bar = box("Bar", panel, {kBarWidth, 44}, {0, -230}, {0.3f, 0.3f, 0.34f, 1});
  Node* fillNode = box("Fill", bar, {0, 0}, {0, 0}, {1, 0.78f, 0.2f, 1});
  stretch(fillNode);
  auto* fill = fillNode->getComponent<Image>();
  fill->setType(Image::Type::Filled);
  fill->setFillMethod(FillMethod::Horizontal);
  fill->setFillOrigin(0);
  fill->setFillAmount(0);
  Text* countdown = label("Countdown", panel, {kBarWidth, 70}, {0, -310}, 40, "");

  Node* reward = box("BtnReward", panel, {560, 130}, {0, -440}, {0.2f, 0.68f, 0.32f, 1});
  reward->addComponent<Button>()->setHandlerName("BtnVideoReward");
  label("Label", reward, {560, 130}, {0, 0}, 48, "领取奖励 / Get reward");
  reward->setActive(false);

  Node* close = box("BtnClose", panel, {110, 110}, {385, 490}, {1, 1, 1, 0.18f});
  close->addComponent<Button>()->setHandlerName("BtnVideoClose");
  label("Label", close, {110, 110}, {0, 4}, 80, "×");

  auto* overlay = root->addComponent<VideoOverlay>();
  overlay->answer_ = std::move(answer);
  overlay->watchSeconds_ = std::max(0.0f, watchSeconds);
  overlay->fill_ = fill;
  overlay->countdown_ = countdown;
  overlay->rewardButton_ = reward;
  overlay->spot_ = spot;
  overlay->showProgress();
  log::info("Video overlay up: " + std::to_string(overlay->watchSeconds_) + " s to watch");
  return overlay;
}

std::function<void(VideoOverlay::Answer)> VideoOverlay::presenter(float watchSeconds) {
  return [watchSeconds](Answer answer) {
    if (!World::exists()) {
      log::error("Video overlay: no world to show it in; the video counts as closed");
      if (answer) answer(false);
      return;
    }
    show(std::move(answer), watchSeconds);
  };
}

bool VideoOverlay::up() {
  if (!World::exists()) return false;
  for (const auto& root : World::current().roots()) {
    auto* overlay = root->getComponent<VideoOverlay>();
    if (overlay && root->activeInHierarchy() && !root->destroyPending() && !overlay->answered_)
      return true;
  }
  return false;
}

void VideoOverlay::awake() {
  ui::addClickHandler(*this, "BtnVideoClose", [this] { close(false); });
  ui::addClickHandler(*this, "BtnVideoReward", [this] {
    if (full()) close(true);
  });
}

void VideoOverlay::update() {
  if (answered_ || full()) return;
  watched_ = std::min(watchSeconds_, watched_ + World::current().clock().unscaledDeltaTime);
  showProgress();
}

void VideoOverlay::showProgress() {
  float progress = watchSeconds_ > 0 ? watched_ / watchSeconds_ : 1;
  if (Image* fill = fill_.get()) fill->setFillAmount(progress);
  if (Text* countdown = countdown_.get())
    countdown->setText(full() ? "可以领取奖励了 / Reward ready"
                              : countdownText(watchSeconds_ - watched_));
  if (Node* spot = spot_.get()) {
    // The pretend picture: a spot that swings across the screen.
    float x = 330 * std::sin(watched_ * 2.4f);
    float y = 120 * std::sin(watched_ * 3.7f) + 40;
    spot->setLocalPosition({x, y, 0});
  }
  if (Node* reward = rewardButton_.get())
    if (full() && !reward->activeSelf()) reward->setActive(true);
}

void VideoOverlay::close(bool finished) {
  if (answered_) return;
  Node::destroy(node());
  give(finished);
}

void VideoOverlay::give(bool finished) {
  if (answered_) return;
  answered_ = true;
  log::info(std::string("Video overlay: ") + (finished ? "watched to the end" : "closed early"));
  Answer answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(finished);
}

void VideoOverlay::onDestroy() {
  give(false);
}

void VideoOverlay::describe(DumpInfo& info) const {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, watched_);
  info.extra["watched"] = std::string(buf, r.ptr);
  info.extra["answered"] = answered_ ? "True" : "False";
}

}  // namespace fl::app
