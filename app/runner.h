#pragma once
// The game loop around the engine world: launch options applied, systems installed, the first
// scene loaded, then frames stepped in a window or headless from a script.
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/script.h"

namespace fl {
class World;
class Renderer;
class NodeTemplate;
}  // namespace fl

namespace fl::app {

/// What the UI layer offers to scripts (set when the UI module is linked in).
struct UiDriver {
  /// Presses and releases the button at a node path; false with an error line when absent.
  std::function<bool(const std::string& path)> click;
  /// Presses the one active button whose click handler has that name.
  std::function<bool(const std::string& handler)> press;
  /// Converts world units to screen pixels through the main camera.
  std::function<Vec2(Vec2)> worldToScreen;
  /// Writes a PNG of the current frame.
  std::function<bool(const std::string& file)> screenshot;
};

class Runner {
 public:
  explicit Runner(Options options);
  ~Runner();
  /// Runs until quit or the frame limit; returns the process exit code.
  int run();
  World& world();
  UiDriver& ui() { return ui_; }
  std::string dump() const;

 private:
  bool setUp();
  int runHeadless();
  /// Headless: blocks until the web transfers started so far have ended (or a long bound).
  void waitForWebTransfers();
  static constexpr float kWebWaitSeconds = 60;
  int runWindow();
  /// The web build: frames driven by the browser's animation frames (see runner_browser.cpp).
  int runBrowser();
  void setUpUiDriver();
  void setUpAudio();
  /// Draws the first frame into nothing so that the pictures it shows decode ahead (window runs,
  /// while the window opens).
  void decodeFirstPictures();
  /// For a window drawing `width` x `height` pixels: halves the first frame's large pictures
  /// that it shows at well under their size (on several threads), ready to upload.
  void halveFirstPictures(int width, int height);
  void applyEvents(size_t& next, long frame, bool& quit, bool freshPointer);
  void afterFrame(size_t& next, long frame);
  bool writeFile(const std::string& file, const std::string& text) const;
  /// Loads the first scene again when the test scene asked for it during the frame.
  void reloadIfAsked();

  Options options_;
  std::unique_ptr<World> world_;
  Script script_;
  UiDriver ui_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<NodeTemplate> firstScene_;
  bool reloadFirstScene_ = false;
  bool audioInstalled_ = false;  // window runs open the sound device before setUp()
};

}  // namespace fl::app
