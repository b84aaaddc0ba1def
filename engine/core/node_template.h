#pragma once
// Node templates: scene data in JSON, parsed once and instantiated any number of times.
//
// A node is {"name", "tag", "active", "position": [x,y,z], "rotation": z or [x,y,z],
// "scale": [x,y,z] or s, "components": [{"type": "Name", "enabled": bool, ...fields}],
// "children": [...]}. A scene file is a node, or {"nodes": [node, ...]} for several roots.
// Unknown component types log an error and are skipped.
#include <memory>
#include <string>
#include <string_view>

namespace fl {

class Node;
struct TemplateData;

class NodeTemplate {
 public:
  /// Parses JSON text; null (with an error line naming `sourceName`) when it does not parse.
  static std::shared_ptr<NodeTemplate> parse(std::string_view json, std::string_view sourceName);
  ~NodeTemplate();
  /// The name of the (first) root node.
  const std::string& name() const;
  /// Instantiates as a new top-level node ("Name(Clone)") or under `parent` at the template's
  /// local transform. Components awake inside the call when the copy is active. For a scene file
  /// with several roots, returns the first.
  Node* instantiate(Node* parent = nullptr, bool cloneSuffix = true) const;
  /// Loads the scene: removes non-persistent top-level nodes and creates every root as named.
  void loadAsScene() const;

 private:
  NodeTemplate() = default;
  std::unique_ptr<TemplateData> data_;
};

}  // namespace fl
