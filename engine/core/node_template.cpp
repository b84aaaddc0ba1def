/*
 * Turns JSON scene text into node trees that can be instantiated repeatedly. Parsing keeps the
 * document and checks the shapes the builder relies on, so bad data is refused before a node
 * exists. Instantiating builds a detached, inactive tree and loads component fields, which queue
 * node references as fixups because their targets may not be built yet. The fixups are resolved
 * against the finished tree, and only then is it attached and activated. That order lets awake run
 * with its references already set.
 */
#include "engine/core/node_template.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/fields.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace fl {

using json = nlohmann::ordered_json;

// `roots` points into `doc`, and may point at `doc` itself, so the document must not be changed or
// moved once they are collected. Parsing keeps the struct on the heap, so handing over its pointer
// leaves those addresses valid.
struct TemplateData {
  json doc;
  std::vector<const json*> roots;
  std::string name;
  std::string source;
};

namespace {
// A reference noted while a component loads, looked up once the whole tree exists. `set` writes
// into the component that asked for it, so it has to run while that component is alive.
struct Fixup {
  Node* base;  // the node of the component whose field this is
  std::string path;
  std::string type;
  std::function<void(Node*, Component*)> set;
};

// "A/B" below `base`, ".." for a parent, a leading "/" from the template's root; "" is `base`.
Node* resolvePath(Node* base, Node* root, std::string_view path) {
  Node* cur = base;
  if (!path.empty() && path.front() == '/') {
    cur = root;
    path.remove_prefix(1);
  }
  size_t pos = 0;
  while (cur && pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(pos, end - pos);
    pos = end + 1;
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      // Going above the template's root yields null, so a reference cannot leave its own tree.
      // From Root/A/B, "../C" is a C below A.
      cur = cur == root ? nullptr : cur->parent();
      continue;
    }
    // The segment holds no slash, so find looks at direct children only.
    cur = cur->find(seg);
  }
  return cur;
}
}  // namespace

// Borrowed pointers behind one Fields object. The builder keeps it on the stack for a single load
// call, so a component must not hold on to its Fields. Without a fixup list, the reference getters
// do nothing.
struct FieldsImpl {
  const json* obj;
  std::vector<Fixup>* fixups;
  Node* node;
  const std::string* source = nullptr;  // the file, for error lines
};

// --- Fields -----------------------------------------------------------------------------

namespace {
// Yields null for a missing key and for a source that is not an object, which lets the getters
// below fall back to their defaults.
const json* field(const FieldsImpl* impl, std::string_view key) {
  if (!impl || !impl->obj || !impl->obj->is_object()) return nullptr;
  auto it = impl->obj->find(key);
  return it == impl->obj->end() ? nullptr : &*it;
}

bool parseHexColor(const std::string& s, Color& out) {
  // Accepts "#RRGGBB" and "#RRGGBBAA" only.
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  auto hex = [&](size_t i) -> int {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char ch = s[k];
      v *= 16;
      if (ch >= '0' && ch <= '9')
        v += ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        v += ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F')
        v += ch - 'A' + 10;
      else
        return -1;
    }
    return v;
  };
  // A bad digit makes hex return -1, which refuses the whole colour. Without an alpha pair alpha
  // is 255, so "#FF8000" reads as 255, 128, 0, 255 and becomes about (1, 0.5, 0, 1).
  int r = hex(1), g = hex(3), b = hex(5), a = s.size() == 9 ? hex(7) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) return false;
  out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  return true;
}

// A single number fills all three components, so 2 gives (2, 2, 2), while [1, 2] gives (1, 2, 0).
// On failure `out` is untouched, and the builder relies on that to keep a node's defaults.
bool toVec3(const json& j, Vec3& out) {
  if (j.is_number()) {
    float v = j.get<float>();
    out = {v, v, v};
    return true;
  }
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
  return true;
}

// A node reference: "Path" or {"node": "Path", "type": "TypeName"}. False for any other shape.
bool parseRef(const json& j, std::string& path, std::string& type) {
  if (j.is_string()) {
    path = j.get<std::string>();
    return true;
  }
  if (!j.is_object()) return false;
  auto node = j.find("node");
  auto kind = j.find("type");
  // Both types are checked before either output is written. An object without "node" leaves the
  // path empty, which resolves to the component's own node.
  if ((node != j.end() && !node->is_string()) || (kind != j.end() && !kind->is_string()))
    return false;
  if (node != j.end()) path = node->get<std::string>();
  if (kind != j.end()) type = kind->get<std::string>();
  return true;
}

void logBadRef(const FieldsImpl* impl, std::string_view key, const json& ref) {
  std::string where = impl->node ? " on node \"" + impl->node->name() + "\"" : std::string();
  log::error("Field \"" + std::string(key) + "\"" + where + " is not a node reference (" +
             std::string(ref.type_name()) +
             "): " + (impl->source ? *impl->source : std::string("scene data")));
}
}  // namespace

bool Fields::has(std::string_view key) const {
  return field(impl_, key) != nullptr;
}

bool Fields::getBool(std::string_view key, bool def) const {
  const json* f = field(impl_, key);
  return f && f->is_boolean() ? f->get<bool>() : def;
}
int Fields::getInt(std::string_view key, int def) const {
  const json* f = field(impl_, key);
  if (!f || !f->is_number()) return def;
  // Out-of-range numbers saturate; a double beyond int is undefined behaviour to convert.
  double v = f->is_number_unsigned()  ? static_cast<double>(f->get<uint64_t>())
             : f->is_number_integer() ? static_cast<double>(f->get<int64_t>())
                                      : f->get<double>();
  // The negated comparison also catches NaN. In-range fractions are cut toward zero below: 2.9
  // gives 2, while 3000000000 saturates to INT_MAX.
  if (!(v >= INT_MIN)) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}
float Fields::getFloat(std::string_view key, float def) const {
  const json* f = field(impl_, key);
  return f && f->is_number() ? f->get<float>() : def;
}
std::string Fields::getString(std::string_view key, std::string def) const {
  const json* f = field(impl_, key);
  return f && f->is_string() ? f->get<std::string>() : def;
}
Vec3 Fields::getVec3(std::string_view key, Vec3 def) const {
  const json* f = field(impl_, key);
  Vec3 v;
  return f && toVec3(*f, v) ? v : def;
}
Color Fields::getColor(std::string_view key, Color def) const {
  const json* f = field(impl_, key);
  if (!f) return def;
  Color c;
  // A malformed string gives the whole default, not a partly read colour. Array components are
  // taken as they are, without clamping.
  if (f->is_string()) return parseHexColor(f->get<std::string>(), c) ? c : def;
  if (!f->is_array() || f->size() < 3 || f->size() > 4) return def;
  for (auto& e : *f)
    if (!e.is_number()) return def;
  return {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>(),
          f->size() > 3 ? (*f)[3].get<float>() : 1.0f};
}
std::vector<float> Fields::getFloats(std::string_view key) const {
  std::vector<float> out;
  const json* f = field(impl_, key);
  // Entries that are not numbers are dropped, not replaced, so later ones move up: [1, "x", 3]
  // gives two values.
  if (f && f->is_array())
    for (auto& e : *f)
      if (e.is_number()) out.push_back(e.get<float>());
  return out;
}
std::vector<int> Fields::getInts(std::string_view key) const {
  std::vector<int> out;
  const json* f = field(impl_, key);
  // Only JSON integers count here, so 2.0 is dropped, whereas getInt would read it as 2.
  if (f && f->is_array())
    for (auto& e : *f)
      if (e.is_number_integer()) out.push_back(e.get<int>());
  return out;
}
std::vector<std::string> Fields::getStrings(std::string_view key) const {
  std::vector<std::string> out;
  const json* f = field(impl_, key);
  if (f && f->is_array())
    for (auto& e : *f)
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}
std::vector<Vec3> Fields::getVec3s(std::string_view key) const {
  std::vector<Vec3> out;
  const json* f = field(impl_, key);
  if (f && f->is_array())
    for (auto& e : *f) {
      Vec3 v;
      if (toVec3(e, v)) out.push_back(v);
    }
  return out;
}
std::string Fields::getJson(std::string_view key) const {
  const json* f = field(impl_, key);
  // A string field comes back with its JSON quotes, since this is the serialized value. A missing
  // key gives an empty string.
  return f ? f->dump() : std::string();
}

void Fields::getNode(std::string_view key, Ref<Node>& out) const {
  // Keeps a reference to `out` until the fixups run, so it must be a member of the component or
  // something else that outlives load.
  resolveLater(key, [&out](Node* n, Component*) { out = n; });
}
void Fields::getNodes(std::string_view key, std::vector<Ref<Node>>& out) const {
  resolveListLater(key, [&out](size_t i, Node* n, Component*) {
    // Indices follow the JSON array. If entry 0 has no target and entry 1 does, the list grows to
    // 2 and slot 0 keeps its default Ref.
    if (out.size() <= i) out.resize(i + 1);
    out[i] = n;
  });
}

void Fields::resolveLater(std::string_view key, std::function<void(Node*, Component*)> set) const {
  const json* f = field(impl_, key);
  // A JSON null means no reference and is passed over without an error, unlike a value of the
  // wrong shape.
  if (!f || f->is_null() || !impl_->fixups) return;
  Fixup fx;
  fx.base = impl_->node;
  if (!parseRef(*f, fx.path, fx.type)) return logBadRef(impl_, key, *f);
  fx.set = std::move(set);
  impl_->fixups->push_back(std::move(fx));
}

void Fields::resolveListLater(std::string_view key,
                              std::function<void(size_t, Node*, Component*)> set) const {
  const json* f = field(impl_, key);
  if (!f || !f->is_array() || !impl_->fixups) return;
  for (size_t i = 0; i < f->size(); ++i) {
    Fixup fx;
    fx.base = impl_->node;
    if (!parseRef((*f)[i], fx.path, fx.type)) {
      logBadRef(impl_, key, (*f)[i]);
      continue;
    }
    // `set` is copied, not moved, because the remaining entries need it too.
    fx.set = [set, i](Node* n, Component* c) { set(i, n, c); };
    impl_->fixups->push_back(std::move(fx));
  }
}

void Fields::resolveMapLater(std::string_view key, std::function<void(const std::string&)> declare,
                             std::function<void(const std::string&, Node*, Component*)> set) const {
  const json* f = field(impl_, key);
  if (!f || f->is_null() || !impl_->fixups) return;
  if (!f->is_object()) return logBadRef(impl_, key, *f);
  for (const auto& [name, ref] : f->items()) {
    // Declared before the reference is parsed, so the component learns the name even when the
    // reference is malformed or its target is missing.
    declare(name);
    Fixup fx;
    fx.base = impl_->node;
    if (!parseRef(ref, fx.path, fx.type)) {
      logBadRef(impl_, std::string(key) + "." + name, ref);
      continue;
    }
    // The name is copied into the closure because the fixup runs long after this loop has ended.
    fx.set = [set, name = name](Node* n, Component* c) { set(name, n, c); };
    impl_->fixups->push_back(std::move(fx));
  }
}

// --- checking --------------------------------------------------------------------------

namespace {
// The first field of the node tree below `root` whose type the builder cannot take, as
// "where.field is not a T"; "" when every node fits. Walks with its own stack: the depth of
// the tree is bounded by the JSON depth limit, but nothing here relies on it.
std::string shapeProblem(const json& root, const std::string& rootWhere) {
  struct Item {
    const json* node;
    std::string where;
  };
  std::vector<Item> todo{{&root, rootWhere}};
  // A missing key passes, since the builder has a default for it. A key with the wrong type has to
  // be caught here, because json::value would throw on it during the build.
  auto expect = [](const json& obj, const char* key, bool (json::*is)() const noexcept,
                   const char* what, const std::string& where) -> std::string {
    auto it = obj.find(key);
    if (it == obj.end() || ((*it).*is)()) return {};
    return where + "." + key + " is not " + what;
  };
  while (!todo.empty()) {
    Item item = std::move(todo.back());
    todo.pop_back();
    const json& j = *item.node;
    const std::string& at = item.where;
    for (auto bad : {expect(j, "name", &json::is_string, "a string", at),
                     expect(j, "tag", &json::is_string, "a string", at),
                     expect(j, "active", &json::is_boolean, "true or false", at)})
      if (!bad.empty()) return bad;
    // Entries that are no object are skipped by the builder (with a line for a component).
    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i) {
        std::string ci = at + ".components[" + std::to_string(i) + "]";
        const json& c = (*it)[i];
        if (!c.is_object()) continue;
        for (auto bad : {expect(c, "type", &json::is_string, "a string", ci),
                         expect(c, "enabled", &json::is_boolean, "true or false", ci)})
          if (!bad.empty()) return bad;
      }
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i)
        if ((*it)[i].is_object())
          todo.push_back({&(*it)[i], at + ".children[" + std::to_string(i) + "]"});
    }
  }
  return {};
}
}  // namespace

// --- building ---------------------------------------------------------------------------

struct TemplateBuilder {
  std::vector<Fixup> fixups;
  const std::string& source;

  std::unique_ptr<Node> build(const json& j) {
    std::unique_ptr<Node> n(new Node(j.value("name", std::string("Node"))));
    n->tag_ = j.value("tag", std::string("Untagged"));
    n->activeSelf_ = j.value("active", true);
    if (auto it = j.find("position"); it != j.end()) toVec3(*it, n->localPosition_);
    if (auto it = j.find("rotation"); it != j.end()) {
      // A bare number turns about z only, so 90 gives (0, 0, 90). toVec3 would put it on all three
      // axes.
      if (it->is_number())
        n->localEuler_ = {0, 0, it->get<float>()};
      else
        toVec3(*it, n->localEuler_);
    }
    if (auto it = j.find("scale"); it != j.end()) toVec3(*it, n->localScale_);
    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
      for (auto& cj : *it) {
        std::string type = cj.is_object() ? cj.value("type", std::string()) : std::string();
        auto c = registry::create(type);
        if (!c) {
          log::error("Unknown component type \"" + type + "\" on node \"" + n->name_ + "\" in " +
                     source);
          continue;
        }
        c->enabled_ = cj.value("enabled", true);
        // The owner and enabled flag are set before load, so they are already in place when it
        // runs.
        c->node_ = n.get();
        // Fixups keep the raw node pointer. It stays valid while the tree grows, because child
        // lists move unique_ptrs and not the nodes themselves.
        FieldsImpl impl{&cj, &fixups, n.get(), &source};
        c->load(Fields(&impl));
        n->components_.push_back(std::move(c));
      }
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
      for (auto& ch : *it) {
        if (!ch.is_object()) continue;
        auto cn = build(ch);
        cn->parent_ = n.get();
        n->children_.push_back(std::move(cn));
      }
    }
    return n;
  }

  void resolve(Node* root) {
    for (auto& fx : fixups) {
      Node* target = resolvePath(fx.base, root, fx.path);
      if (!target) {
        log::error("Reference to missing node \"" + fx.path + "\" in " + source);
        continue;
      }
      // When a type is named but the target has no such component, the setter still gets the node,
      // with a null component.
      Component* c = fx.type.empty() ? nullptr : target->componentByTypeName(fx.type);
      fx.set(target, c);
    }
  }

  static void attach(std::unique_ptr<Node> owned, Node* parent) {
    Node* n = owned.get();
    if (parent) {
      n->parent_ = parent;
      parent->children_.push_back(std::move(owned));
    } else {
      World::current().adoptRoot(std::move(owned));
    }
    // The nodes were built inactive, so this is where awake and onEnable run. The tree is already
    // linked to its parent or the world by then.
    n->propagateActivation(!parent || parent->activeInHierarchy_);
  }
};

std::shared_ptr<NodeTemplate> NodeTemplate::parse(std::string_view text,
                                                  std::string_view sourceName) {
  auto data = std::make_unique<TemplateData>();
  data->source = std::string(sourceName);
  std::string problem = "is not a JSON object";
  data->doc = parseJson<json>(text, &problem);
  if (data->doc.is_discarded() || !data->doc.is_object()) {
    log::error("Scene data does not parse (" + problem + "): " + data->source);
    return nullptr;
  }
  // Two layouts are accepted: a "nodes" array with several roots, or a document that is itself the
  // single root node.
  if (auto it = data->doc.find("nodes"); it != data->doc.end() && it->is_array()) {
    for (auto& n : *it)
      if (n.is_object()) data->roots.push_back(&n);
  } else {
    data->roots.push_back(&data->doc);
  }
  if (data->roots.empty()) {
    log::error("Scene data has no nodes: " + data->source);
    return nullptr;
  }
  for (size_t i = 0; i < data->roots.size(); ++i) {
    // A "nodes" array with one entry is still labelled nodes[0]; "root" is used only when the
    // document itself is the node.
    std::string where = data->roots.size() > 1 || data->roots.front() != &data->doc
                            ? "nodes[" + std::to_string(i) + "]"
                            : std::string("root");
    // One bad root refuses the whole template, so instantiate never stops halfway over a shape
    // checked here.
    if (std::string bad = shapeProblem(*data->roots[i], where); !bad.empty()) {
      log::error("Scene data " + data->source + ": " + bad);
      return nullptr;
    }
  }
  data->name = data->roots.front()->value("name", std::string("Node"));
  std::shared_ptr<NodeTemplate> t(new NodeTemplate());
  t->data_ = std::move(data);
  return t;
}

NodeTemplate::~NodeTemplate() = default;

const std::string& NodeTemplate::name() const {
  return data_->name;
}

Node* NodeTemplate::instantiate(Node* parent, bool cloneSuffix) const {
  Node* first = nullptr;
  for (const json* r : data_->roots) {
    // Each root has its own builder and fixups, so references do not cross between roots. Roots
    // are also attached one at a time: awake in the first runs before the second is built.
    TemplateBuilder b{{}, data_->source};
    auto owned = b.build(*r);
    if (cloneSuffix) owned->setName(owned->name() + "(Clone)");
    Node* n = owned.get();
    // References resolve before any awake runs, against the copy's own root.
    b.resolve(n);
    TemplateBuilder::attach(std::move(owned), parent);
    // Later roots are attached under the same parent, but only the first is returned.
    if (!first) first = n;
  }
  return first;
}

void NodeTemplate::loadAsScene() const {
  // Has to come before instantiate, whose new roots join the same world. The names are then kept
  // without the "(Clone)" suffix, so lookups by path match the scene data.
  World::current().clearScene();
  instantiate(nullptr, false);
}

}  // namespace fl
