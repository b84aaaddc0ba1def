#pragma once
// Test helpers for the kit: a world, a resources folder holding LmConfig/configs.json, a log
// capture, a platform choice, and a platform tool that records what it is asked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_tool.h"
#include "kit/core/lm_utils.h"

namespace kit::test {

/// Every log line while alive, "I:" / "W:" / "E:" + text.
class LogCapture {
 public:
  LogCapture() {
    previous_ = fl::log::setSink([this](fl::LogLevel level, std::string_view line) {
      const char* tag = level == fl::LogLevel::Info      ? "I:"
                        : level == fl::LogLevel::Warning ? "W:"
                                                         : "E:";
      lines.push_back(tag + std::string(line));
    });
  }
  ~LogCapture() { fl::log::setSink(std::move(previous_)); }
  bool has(const std::string& line) const {
    for (auto& l : lines)
      if (l == line) return true;
    return false;
  }
  bool contains(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  fl::log::Sink previous_;
};

/// A tool that records its calls; emits server init only when told.
class RecordingTool : public LmTool {
 public:
  explicit RecordingTool(std::vector<std::string>& journal) : journal_(journal) {}
  void init(const nlohmann::ordered_json& data) override {
    journal_.push_back("init:" + data.dump());
  }
  void jumpMoreGame() override { journal_.push_back("jumpMoreGame"); }
  void jumpPravicy() override { journal_.push_back("jumpPravicy"); }
  void exitGame() override { journal_.push_back("exitGame"); }
  void vibrate(VibrateType t) override { journal_.push_back("vibrate:" + std::to_string(int(t))); }
  void getDeviceInfo(std::shared_ptr<nlohmann::ordered_json> data, DeviceInfoCallBack cb) override {
    journal_.push_back("getDeviceInfo");
    (*data)["device_model"] = "Desk";
    (*data)["language"] = "中文";
    (*data)["screen_height"] = 1920.0;
    cb(deviceInfoOk, "设备信息");
  }
  void showLmRealNameAuthPanel() override { journal_.push_back("showLmRealNameAuthPanel"); }
  bool deviceInfoOk = true;

 private:
  std::vector<std::string>& journal_;
};

/// A world, a private resources folder and a clean kit for each test.
class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "flushline-kit-XXXXXX");
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    previousRoot_ = fl::Resources::root();
    fl::Resources::setRoot(dir_ + "/res");
    fl::application::setPlatform(fl::RuntimePlatform::Editor);
    LmUtils::resetKit();
    LmTimer::reset();
  }
  ~KitTest() override {
    LmUtils::resetKit();
    LmTimer::reset();
    LmUtils::setTimeSource(nullptr);
    fl::application::setPlatform(fl::RuntimePlatform::Editor);
    fl::Resources::setRoot(previousRoot_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  /// Writes the kit's configuration resource.
  void writeConfig(const std::string& text) {
    std::filesystem::create_directories(dir_ + "/res/LmConfig");
    std::ofstream(dir_ + "/res/LmConfig/configs.json") << text;
  }
  /// The kit node "LmUtils" under "LmUtilsPar", started (awake) at once.
  LmUtils* startKit() {
    fl::Node* par = fl::Node::create("LmUtilsPar");
    fl::Node* node = fl::Node::create("LmUtils", par);
    return node->addComponent<LmUtils>();
  }
  /// Puts a recording tool in place of the platform's (after start-up).
  void useRecordingTool() {
    auto t = std::make_unique<RecordingTool>(toolJournal);
    tool = t.get();
    LmUtils::lmTool = std::move(t);
  }
  const std::string& dir() const { return dir_; }

  fl::World world;
  LogCapture log;
  std::vector<std::string> toolJournal;
  RecordingTool* tool = nullptr;

 private:
  std::string dir_;
  std::string previousRoot_;
};

}  // namespace kit::test
