#pragma once
// Built-in resources: files shipped in the app's resources folder, found by their path
// without extension ("xml/skin" is "xml/skin.xml", "Prefabs/Levels/pvp/Level1" is
// "Prefabs/Levels/pvp/Level1.json").
//
// Paths are relative and '/'-separated; a path with a ".." or "." part, an empty part (a
// leading, doubled or trailing "/") or a "\\" is refused with an error line. A path that
// names no file is simply not found (empty result, no log line). Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

class NodeTemplate;

class Resources {
 public:
  /// Sets the resources folder (the app does this once at start) and forgets cached templates.
  /// By default "resources" in the working folder.
  static void setRoot(std::string dir);
  static const std::string& root();

  /// Whether a file of that path exists (with any extension, or as named).
  static bool exists(std::string_view path);
  /// The file's text: the first match among "<path>.txt", ".json", ".xml", then any other
  /// extension in name order, then the path as named.
  static std::optional<std::string> loadText(std::string_view path);
  /// The node template in "<path>.json", parsed on first use and cached (one that does not
  /// parse logs once and stays null).
  static std::shared_ptr<NodeTemplate> loadTemplate(std::string_view path);
  /// The full file path of a resource (fonts and other files handed to libraries): the file as
  /// named when it exists, else the first "<path>.<ext>" in name order; empty when not found.
  static std::optional<std::string> filePath(std::string_view path);
};

}  // namespace fl
