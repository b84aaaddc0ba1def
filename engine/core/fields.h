#pragma once
// Fields: the read side of a component's serialized fields in scene data.
//
// Scalars read at once; node and component references are paths relative to the node of the
// component ("Panel/Text", ".." for its parent, "" for the node itself, a leading "/" from the
// root of the template) and are resolved after the whole copy exists. A missing or
// mistyped field keeps the default the caller gives.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace fl {

class Node;
class Component;
struct FieldsImpl;

class Fields {
 public:
  Fields(const FieldsImpl* impl) : impl_(impl) {}  // NOLINT
  bool has(std::string_view key) const;
  bool getBool(std::string_view key, bool def = false) const;
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string def = {}) const;
  /// [x, y] or [x, y, z].
  Vec3 getVec3(std::string_view key, Vec3 def = {}) const;
  /// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  Color getColor(std::string_view key, Color def = {}) const;
  std::vector<float> getFloats(std::string_view key) const;
  std::vector<int> getInts(std::string_view key) const;
  std::vector<std::string> getStrings(std::string_view key) const;
  std::vector<Vec3> getVec3s(std::string_view key) const;
  /// The field as JSON text ("" when absent), for components with structured data.
  std::string getJson(std::string_view key) const;

  /// A node path ("" for the component's own node); `out` is set after instantiation.
  void getNode(std::string_view key, Ref<Node>& out) const;
  void getNodes(std::string_view key, std::vector<Ref<Node>>& out) const;
  /// A component reference {"node": "Path", "type": "TypeName"} or a path (first component of
  /// type T on that node).
  template <class T>
  void getComponent(std::string_view key, Ref<T>& out) const {
    resolveLater(key, [&out](Node* n, Component* c) { out = pick<T>(n, c); });
  }
  template <class T>
  void getComponents(std::string_view key, std::vector<Ref<T>>& out) const {
    resolveListLater(key, [&out](size_t i, Node* n, Component* c) {
      if (out.size() <= i) out.resize(i + 1);
      out[i] = pick<T>(n, c);
    });
  }
  /// An object of named component references {"name": {"node": ..., "type": ...}, ...}. Every
  /// name is in `out` at once (null); its component is set after instantiation, so a name whose
  /// reference does not resolve stays null.
  template <class T>
  void getComponentMap(std::string_view key, std::map<std::string, Ref<T>>& out) const {
    resolveMapLater(
        key, [&out](const std::string& name) { out[name] = nullptr; },
        [&out](const std::string& name, Node* n, Component* c) { out[name] = pick<T>(n, c); });
  }

 private:
  template <class T>
  static T* pick(Node* n, Component* c);
  void resolveMapLater(std::string_view key, std::function<void(const std::string&)> declare,
                       std::function<void(const std::string&, Node*, Component*)> set) const;
  void resolveLater(std::string_view key, std::function<void(Node*, Component*)> set) const;
  void resolveListLater(std::string_view key,
                        std::function<void(size_t, Node*, Component*)> set) const;
  const FieldsImpl* impl_;
};

}  // namespace fl

#include "engine/core/node.h"

template <class T>
T* fl::Fields::pick(Node* n, Component* c) {
  if (c)
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return n ? n->getComponent<T>() : nullptr;
}
