#include "kit/core/lm_timer.h"

#include <exception>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "kit/core/lm_utils.h"

namespace kit {

std::vector<std::shared_ptr<TimerComponent>> LmTimer::_components;
int LmTimer::_tagCount = 1000;
std::set<TimerFuncKey> LmTimer::lateChannel;
bool LmTimer::_inited = false;

namespace {
fl::Ref<fl::Node> timerNode;

void runContained(const TimerComponent& t) {
  try {
    if (t.func) t.func();
  } catch (const std::exception& e) {
    LmUtils::showLog("timer " + std::to_string(t.tag) + " failed: " + e.what(), LmLogType::Error);
  } catch (...) {
    LmUtils::showLog("timer " + std::to_string(t.tag) + " failed", LmLogType::Error);
  }
}
}  // namespace

void LmTimer::start() {
  node()->setPersistent(true);
  startRoutine(tick(true));
}

void LmTimer::onApplicationPause(bool paused) {
  // The pause and resume calls come between frames: the resumed routine's first pass is the
  // next frame's, so no time of a paused frame is counted.
  if (paused)
    stopAllRoutines();
  else
    startRoutine(tick(false));
}

fl::Routine LmTimer::tick(bool passNow) {
  if (!passNow) co_await fl::nextFrame();
  for (;;) {
    // Only the current timer node ticks: a replaced one may still run until its deferred
    // removal at the end of the frame, and must not advance the timers a second time.
    if (timerNode.get() == node()) pass(fl::World::current().clock().deltaTime);
    co_await fl::nextFrame();
  }
}

void LmTimer::pass(float dt) {
  for (size_t i = 0; i < _components.size(); ++i) {
    std::shared_ptr<TimerComponent> t = _components[i];  // kept alive while its function runs
    t->tm += dt;
    if (t->tm < t->life) continue;
    t->tm -= t->life;
    if (t->count == 1) {
      _components.erase(_components.begin() + static_cast<std::ptrdiff_t>(i));
      --i;  // wraps at 0; the loop's ++i brings it back
      if (t->key) lateChannel.erase(*t->key);
    }
    t->count -= 1;
    runContained(*t);
  }
}

int LmTimer::SetInterval(float interval, std::function<void()> func, int times) {
  auto t = std::make_shared<TimerComponent>();
  t->life = interval;
  t->func = std::move(func);
  t->count = times;
  t->tag = ++_tagCount;
  _components.push_back(t);
  if (!_inited) Init();
  return _tagCount;
}

int LmTimer::SetTimeout(float delay, std::function<void()> func) {
  return SetInterval(delay, std::move(func), 1);
}

void LmTimer::CallerLate(float delay, TimerFuncKey key, std::function<void()> func) {
  if (lateChannel.count(key)) return;
  lateChannel.insert(key);
  int tag = SetTimeout(delay, std::move(func));
  if (TimerComponent* t = GetTimer(tag)) t->key = std::make_shared<TimerFuncKey>(std::move(key));
}

TimerComponent* LmTimer::GetTimer(int tag) {
  for (auto& t : _components)
    if (t->tag == tag) return t.get();
  return nullptr;
}

void LmTimer::ClearTimer(int tag) {
  for (auto it = _components.begin(); it != _components.end(); ++it) {
    if ((*it)->tag == tag) {
      _components.erase(it);
      return;
    }
  }
}

void LmTimer::ClearTimers() {
  _components.clear();
}

void LmTimer::Init() {
  fl::Node* node = fl::Node::create("TimerNode");
  node->addComponent<LmTimer>();
  timerNode = node;
  _inited = true;
}

void LmTimer::reset() {
  _components.clear();
  _tagCount = 1000;
  lateChannel.clear();
  _inited = false;
  if (fl::Node* n = timerNode.get()) fl::Node::destroy(n);
  timerNode.reset();
}

}  // namespace kit
