#include "tests/app/demo/demo_components.h"

#include "engine/assets/asset_bundle.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/ui/click_handlers.h"
#include "game/shell/assets_bundle_manager.h"

namespace fl::test {
namespace {

/// Turns its node at a steady speed (degrees per second).
class DemoSpinner : public Component {
  FL_COMPONENT(DemoSpinner)
  float speed = 90;
  void load(const Fields& f) override { speed = f.getFloat("speed", speed); }
  void update() override {
    Vec3 e = node()->localEulerAngles();
    e.z += speed * World::current().clock().deltaTime;
    node()->setLocalEulerAngles(e);
  }
};

/// Loads one of the app's bundles and registers its sprites, clips and skeletons, so the demo's
/// scene data can name them.
class DemoBundleLoader : public Component {
  FL_COMPONENT(DemoBundleLoader)
  std::string bundle = "imagebundle";
  void load(const Fields& f) override { bundle = f.getString("bundle", bundle); }
  void awake() override {
    if (auto b = AssetBundle::loadFromFile(AssetBundle::streamingFolder() + "/" + bundle))
      flushline::registerBundleAssets(*b);
  }
};

/// Logs a line every second and what the pointer does, to show the frame loop at work.
class DemoNarrator : public Component {
  FL_COMPONENT(DemoNarrator)
  Routine tick() {
    for (int second = 1;; ++second) {
      co_await wait(1);
      log::info("Demo: " + std::to_string(second) + " s, frame " +
                std::to_string(World::current().clock().frameCount));
    }
  }
  void awake() override {
    ui::addClickHandler(*this, "DemoButton", [] { log::info("Demo: the button was clicked."); });
  }
  void start() override {
    log::info("Demo: the scene has started.");
    startRoutine(tick());
  }
  void update() override {
    const PointerState& p = World::current().pointer();
    if (p.pressedThisFrame)
      log::info("Demo: pointer down at " + std::to_string(int(p.screenPosition.x)) + "," +
                std::to_string(int(p.screenPosition.y)));
    if (p.releasedThisFrame) log::info("Demo: pointer up");
  }
};

}  // namespace

void registerDemoComponents() {
  registry::add<DemoSpinner>();
  registry::add<DemoNarrator>();
  registry::add<DemoBundleLoader>();
}

}  // namespace fl::test
