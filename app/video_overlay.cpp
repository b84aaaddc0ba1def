/*
 * Puts a pretend video ad over the game and reports through a callback whether it was watched to
 * the end. show builds the node tree, then adds the VideoOverlay component and hands it the parts
 * that change; update counts the time and showProgress draws it, revealing the buttons when due.
 * The buttons answer through close and give, destruction through give alone, and `answered_`
 * limits the callback to one call. Meanwhile a system in the pointer stage asks up() whether to
 * keep input from the game.
 */
#include "app/video_overlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/dump_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shell/enums.h"
#include "game/shell/game_manager.h"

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

Node* box(const char* name, Node* parent, Vec2 size, Vec2 position, Color color,
          const char* sprite = "") {
  Node* n = Node::create(name, parent);
  auto* rect = n->addComponent<RectTransform>();
  rect->setSizeDelta(size);
  n->setLocalPosition({position.x, position.y, 0});
  auto* image = n->addComponent<Image>();
  image->setColor(color);
  image->setSprite(sprite);
  return n;
}

Text* label(const char* name, Node* parent, Vec2 size, Vec2 position, int fontSize,
            std::string text, Color color = {1, 1, 1, 1}) {
  Node* n = Node::create(name, parent);
  n->addComponent<RectTransform>()->setSizeDelta(size);
  n->setLocalPosition({position.x, position.y, 0});
  auto* t = n->addComponent<Text>();
  t->setText(std::move(text));
  t->setFontSize(fontSize);
  t->setColor(color);
  t->setAlignment(Text::Alignment::MiddleCenter);
  t->setRaycastTarget(false);
  return t;
}

// Anchors on the parent's opposite corners with no size delta make the node as large as its
// parent, whatever size box gave it.
void stretch(Node* n) {
  auto* rect = n->getComponent<RectTransform>();
  rect->setAnchorMin({0, 0});
  rect->setAnchorMax({1, 1});
  rect->setSizeDelta({0, 0});
}

// The player's language: the running game's choice, else the system's.
bool playerReadsChinese() {
  Node* root = Node::findActive("Root");
  if (auto* gm = root ? root->getComponent<flushline::GameManager>() : nullptr)
    return gm->language == flushline::Language::Chinese;
  return application::systemLanguageIsChinese();
}

int secondsLeft(float seconds) {
  // Rounds up so that 0 appears only when nothing is left: 4.2 gives 5, 0.1 gives 1, and a
  // negative rest gives 0.
  return static_cast<int>(std::ceil(std::max(0.0f, seconds)));
}

std::string countdownText(float seconds, bool chinese) {
  std::string n = std::to_string(secondsLeft(seconds));
  return chinese ? n + " 秒后可领取奖励" : "Reward in " + n + " s";
}

// Panel layout in canvas units (design 1080 x 1920), from the screen's centre.
constexpr Vec2 kPanelSize{1080, 1920};
constexpr Vec2 kVideoSize{1000, 760};
constexpr float kBarWidth = 1000;
constexpr Vec2 kRingAt{420, 780}, kCloseAt{-420, 780};
constexpr Color kGold{1, 0.8f, 0.22f, 1};

}  // namespace

VideoOverlay* VideoOverlay::show(Answer answer, float watchSeconds) {
  World& world = World::current();
  // One guard serves every overlay of a world: it comes with the first and idles while up() is
  // false, so a later show must not add another.
  if (!world.system<VideoOverlayGuard>())
    world.addSystem(Stage::Pointer, std::make_unique<VideoOverlayGuard>(world));
  bool zh = playerReadsChinese();

  Node* root = Node::create(kVideoOverlayName);
  root->setPersistent(true);  // a scene change does not drop an unanswered video
  auto* canvas = root->addComponent<Canvas>();
  canvas->setExpands(true);  // the whole player fits on every screen shape
  canvas->setSortingOrder(kVideoOverlaySortingOrder);
  root->addComponent<RectTransform>();
  stretch(root);

  // The black takes every press that misses the player's buttons.
  stretch(box("Dim", root, {0, 0}, {0, 0}, {0, 0, 0, 0.97f}));
  Node* panel = Node::create("Panel", root);
  panel->addComponent<RectTransform>()->setSizeDelta(kPanelSize);
  label("Title", panel, {560, 100}, {0, kRingAt.y}, 50, zh ? "视频广告" : "Video ad");

  Node* screen = box("Screen", panel, kVideoSize, {0, 140}, {1, 1, 1, 1}, "videoScene");
  Node* spot = box("Spot", screen, {120, 120}, {0, 0}, {1, 1, 1, 1}, "videoStar");
  // The position is relative to Screen: -380 - 60 = -440, which from Screen's 140 is -300 in the
  // panel, between the picture's lower edge at -240 and the bar at -360.
  Text* playing = label("Playing", screen, {kVideoSize.x, 80}, {0, -kVideoSize.y / 2 - 60}, 40,
                        zh ? "广告播放中…" : "Ad playing…", {1, 1, 1, 0.75f});

  Node* bar = box("Bar", panel, {kBarWidth, 14}, {0, -360}, {1, 1, 1, 0.22f});
  Node* fillNode = box("Fill", bar, {0, 0}, {0, 0}, kGold);
  stretch(fillNode);
  auto* fill = fillNode->getComponent<Image>();
  fill->setType(Image::Type::Filled);
  fill->setFillMethod(FillMethod::Horizontal);
  fill->setFillOrigin(0);
  fill->setFillAmount(0);
  Text* countdown = label("Countdown", panel, {kBarWidth, 70}, {0, -430}, 44, "");

  // The ring: a faint track, the part watched in gold, the seconds left inside.
  Node* ringNode = box("Ring", panel, {130, 130}, kRingAt, {1, 1, 1, 0.25f}, "videoRing");
  box("Disc", ringNode, {112, 112}, {0, 0}, {0, 0, 0, 0.55f}, "videoDisc");
  Node* ringFillNode = box("Fill", ringNode, {0, 0}, {0, 0}, kGold, "videoRing");
  stretch(ringFillNode);
  auto* ring = ringFillNode->getComponent<Image>();
  ring->setType(Image::Type::Filled);
  ring->setFillMethod(FillMethod::Radial360);
  ring->setFillOrigin(2);  // from the top, clockwise
  ring->setFillAmount(0);
  Text* seconds = label("Seconds", ringNode, {130, 130}, {0, 2}, 54, "");

  Node* reward = box("BtnReward", panel, {600, 140}, {0, -600}, {0.2f, 0.68f, 0.32f, 1});
  reward->addComponent<Button>()->setHandlerName("BtnVideoReward");
  label("Label", reward, {600, 140}, {0, 0}, 52, zh ? "领取奖励" : "Get reward");
  reward->setActive(false);

  Node* close = box("BtnClose", panel, {120, 120}, kCloseAt, {1, 1, 1, 1}, "videoClose");
  close->addComponent<Button>()->setHandlerName("BtnVideoClose");
  close->setActive(false);

  // awake only registers handlers that read these fields when pressed, so it may run before they
  // are set; showProgress needs them and comes after.
  auto* overlay = root->addComponent<VideoOverlay>();
  overlay->answer_ = std::move(answer);
  overlay->watchSeconds_ = std::max(0.0f, watchSeconds);
  overlay->fill_ = fill;
  overlay->ring_ = ring;
  overlay->seconds_ = seconds;
  overlay->countdown_ = countdown;
  overlay->rewardButton_ = reward;
  overlay->closeButton_ = close;
  overlay->spot_ = spot;
  overlay->playing_ = playing;
  overlay->chinese_ = zh;
  overlay->showProgress();
  log::info("Video overlay up: " + std::to_string(overlay->watchSeconds_) + " s to watch");
  return overlay;
}

// The world is looked up when the returned function is called, so a presenter can be made before
// there is one. A call without a world answers false at once rather than leaving the caller
// waiting.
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

// show puts the component on a root node, so a look at the roots is enough. An answered overlay no
// longer counts, which frees the pointer for the game without waiting for the node to go.
bool VideoOverlay::up() {
  if (!World::exists()) return false;
  for (const auto& root : World::current().roots()) {
    auto* overlay = root->getComponent<VideoOverlay>();
    if (overlay && root->activeInHierarchy() && !root->destroyPending() && !overlay->answered_)
      return true;
  }
  return false;
}

bool VideoOverlay::closable() const {
  // Watched time stops at watchSeconds_, so a video shorter than kVideoCloseAfterSeconds would
  // never reach that bound; full() covers it.
  return full() || watched_ >= kVideoCloseAfterSeconds;
}

void VideoOverlay::awake() {
  // Closing gives the reward only once the video is over; before, the close button is hidden
  // for its first seconds, so a press of its handler does nothing either.
  ui::addClickHandler(*this, "BtnVideoClose", [this] {
    if (closable()) close(full());
  });
  ui::addClickHandler(*this, "BtnVideoReward", [this] {
    if (full()) close(true);
  });
}

void VideoOverlay::update() {
  // The update that reaches the end still calls showProgress, which draws the finished state;
  // later ones stop here.
  if (answered_ || full()) return;
  // Unscaled time keeps the countdown independent of the game's time scale. The cap makes the end
  // exact: 14.99 s plus 0.02 s of a 15 s video gives 15, so the bar ends at 1.
  watched_ = std::min(watchSeconds_, watched_ + World::current().clock().unscaledDeltaTime);
  showProgress();
}

void VideoOverlay::showProgress() {
  // A watch time of 0 would divide 0 by 0, so it counts as complete.
  float progress = watchSeconds_ > 0 ? watched_ / watchSeconds_ : 1;
  if (Image* fill = fill_.get()) fill->setFillAmount(progress);
  if (Image* ring = ring_.get()) ring->setFillAmount(progress);
  if (Text* seconds = seconds_.get())
    seconds->setText(std::to_string(secondsLeft(watchSeconds_ - watched_)));
  if (Text* countdown = countdown_.get())
    countdown->setText(full() ? (chinese_ ? "奖励已到手，点击领取" : "Reward ready: tap to get it")
                              : countdownText(watchSeconds_ - watched_, chinese_));
  if (Node* spot = spot_.get()) {
    // The pretend picture: a star that swings over the scene.
    float x = 380 * std::sin(watched_ * 2.4f);
    // The star stays inside the 1000 x 760 scene: x keeps within 380 of the centre and y runs from
    // -80 to 240, which leaves room for its half diagonal of about 85 as it turns.
    float y = 160 * std::sin(watched_ * 3.7f) + 80;
    spot->setLocalPosition({x, y, 0});
    spot->setLocalEulerAngles({0, 0, watched_ * 90});
  }
  if (Node* reward = rewardButton_.get())
    if (full() && !reward->activeSelf()) reward->setActive(true);
  if (Text* playing = playing_.get())
    if (full()) playing->setText(chinese_ ? "广告播放完毕" : "Ad finished");
  if (Node* close = closeButton_.get())
    if (closable() && !close->activeSelf()) close->setActive(true);
}

void VideoOverlay::close(bool finished) {
  if (answered_) return;
  // give still uses this component after the destroy request, so Node::destroy must not run
  // onDestroy before give returns: that would answer false first, and a finished video would lose
  // its reward.
  Node::destroy(node());
  give(finished);
}

void VideoOverlay::give(bool finished) {
  if (answered_) return;
  // Set before the callback runs, so a close or onDestroy that it triggers finds the answer given
  // and returns.
  answered_ = true;
  log::info(std::string("Video overlay: ") + (finished ? "watched to the end" : "closed early"));
  // Moved to a local, so the function being called does not live in a component that the callback
  // may destroy.
  Answer answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(finished);
}

void VideoOverlay::onDestroy() {
  // Answers for an overlay removed without a button press; after close it does nothing.
  give(false);
}

void VideoOverlay::describe(DumpInfo& info) const {
  char buf[32];
  // No terminating null is written, so the string's end comes from r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, watched_);
  info.extra["watched"] = std::string(buf, r.ptr);
  info.extra["answered"] = answered_ ? "True" : "False";
  info.extra["closable"] = closable() ? "True" : "False";
}

}  // namespace fl::app
