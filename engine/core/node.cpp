/*
 * Implements the scene tree and its activation and transforms. Ownership moves as unique_ptrs
 * between a parent's child list and the world's root list, while parent_ is a plain back pointer.
 * The effective active state is cached on the node and pushed down the subtree when a flag or a
 * parent changes, with component callbacks following. World transforms are not cached: queries
 * walk the parent chain, and the world setters convert back to local values. Transform and shape
 * changes are stamped so that other systems can tell when their derived data is stale.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/world.h"

namespace fl {

namespace {
// Splits "A/B/C" lazily: next segment of `path` starting at `pos`.
std::string_view nextSegment(std::string_view path, size_t& pos) {
  size_t end = path.find('/', pos);
  if (end == std::string_view::npos) end = path.size();
  std::string_view seg = path.substr(pos, end - pos);
  // Steps past the slash. For "A/B" pos goes 0, 2, 4, and 4 is beyond the size of 3, which ends
  // the loop in find.
  pos = end + 1;
  return seg;
}
}  // namespace

Node* Node::create(std::string name, Node* parent) {
  std::unique_ptr<Node> owned(new Node(std::move(name)));
  Node* node = owned.get();
  if (parent) {
    node->parent_ = parent;
    // A new node has no components yet, so it takes over the parent's state without running
    // callbacks.
    node->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(owned));
  } else {
    node->activeInHierarchy_ = true;
    World::current().adoptRoot(std::move(owned));
  }
  return node;
}

Node::~Node() = default;

Node* Node::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

int Node::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : World::current().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  int from = siblingIndex();
  if (from < 0) return;
  // The upper bound uses the size before removal, so the greatest index equals end() once the
  // element is out. Moving A to 2 in [A, B, C] erases to [B, C] and inserts at the end, giving [B,
  // C, A].
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

// Takes the node out of its owner's list and hands ownership to the caller. Activation is left as
// it was, so setParent can compare the state before and after the move.
std::unique_ptr<Node> Node::detach() {
  if (!parent_) return World::current().releaseRoot(this);
  auto& list = parent_->children_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto owned = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

void Node::setParent(Node* parent, bool keepWorld) {
  // Moving a node under itself or a descendant would make the subtree own itself, so such calls do
  // nothing.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // The world values depend on the old parent chain and have to be read before detach cuts it.
  Vec3 worldPos = position();
  Vec3 worldEuler = worldEulerRaw();
  Vec3 worldScale = lossyScale();
  auto owned = detach();
  if (!owned) return;
  bool wasActive = activeInHierarchy_;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    World::current().adoptRoot(std::move(owned));
  }
  markTransform();
  markShape();
  if (keepWorld) {
    setPosition(worldPos);
    setEulerAngles(worldEuler);
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale cannot be divided
    // out, so the world value is then stored as it is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    markTransform();
    markShape();
  }
  bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Skipped when the effective state is unchanged, so moving between two active parents does not
  // disable and enable the components again.
  if (nowActive != wasActive) propagateActivation(!parent_ || parent_->activeInHierarchy_);
}

bool Node::isChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::find(std::string_view path) const {
  const Node* cur = this;
  size_t pos = 0;
  while (cur && pos <= path.size()) {
    std::string_view seg = nextSegment(path, pos);
    // Leading, doubled and trailing slashes give empty segments, which are skipped: "A//B" works
    // like "A/B", and an empty path returns this node.
    if (seg.empty()) continue;
    const Node* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name_ == seg) {
        next = ch.get();
        break;
      }
    cur = next;
  }
  return const_cast<Node*>(cur);
}

Node* Node::findActive(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& root : World::current().roots()) {
    if (root->name_ != first || !root->activeInHierarchy_) continue;
    Node* target =
        slash == std::string_view::npos ? root.get() : root->find(path.substr(slash + 1));
    // Top-level nodes may share a name, so a missing or inactive target moves the search on to the
    // next root.
    if (target && target->activeInHierarchy_) return target;
  }
  if (slash != std::string_view::npos) return nullptr;
  // A plain name also matches any active node in the hierarchy.
  Node* found = nullptr;
  World::current().forEachNode([&](Node* n) {
    if (!found && n->name_ == first && n->activeInHierarchy_) found = n;
  });
  return found;
}

std::string Node::path() const {
  std::string p = name_;
  for (const Node* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
  return p;
}

// --- activation -------------------------------------------------------------------------

void Node::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  // Under an inactive parent the node is inactive whatever its own flag says. The flag is only
  // stored then, and takes effect once the parent becomes active.
  if (parentActive) propagateActivation(parentActive);
}

void Node::propagateActivation(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  // First every node of the subtree takes its new state, then the callbacks run parents before
  // children: a callback sees the whole subtree active (or inactive) already, as it will be.
  std::vector<Ref<Node>> changed;
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // A parent is popped before its children are pushed, so its activeInHierarchy_ already holds
    // the new value here.
    bool state = n == this ? now : (n->parent_->activeInHierarchy_ && n->activeSelf_);
    // An unchanged node ends the descent on its branch: with its own flag off it stays inactive,
    // and so do its descendants.
    if (state == n->activeInHierarchy_) continue;
    n->activeInHierarchy_ = state;
    if (!state) ++n->deactivations_;
    changed.emplace_back(n);
    // Pushed in reverse so that the first child is popped first, which keeps callbacks in sibling
    // order.
    for (size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
  }
  for (auto& ref : changed) {
    Node* n = ref.get();
    // An earlier callback may have removed this node or switched it back, so the state is tested
    // again before its components are called.
    if (!n) continue;
    if (now && n->activeInHierarchy_) n->activateComponents();
    if (!now && !n->activeInHierarchy_) n->deactivateComponents();
  }
}

void Node::activateComponents() {
  // Indexed, with the size read again on each pass, because awake and onEnable can add components
  // and reallocate the vector.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Ref<Component> c(components_[i].get());
    if (c->destroyPending_) continue;
    if (!c->awoken_) {
      // Set before the call, so a nested activation from inside awake does not awake the component
      // twice.
      c->awoken_ = true;
      c->awake();
    }
    // The Ref is tested again because awake may have removed the component. enabledCalled_ pairs
    // each onEnable with one later onDisable.
    if (c && c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->onEnable();
    }
  }
}

void Node::deactivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Runs before the enabledCalled_ test, so routines of components that are not enabled stop as
    // well.
    World::current().stopRoutines(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
}

Component* Node::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->node_ = this;
  components_.push_back(std::move(component));
  markShape();
  quiet_ = false;
  // On an active node awake and onEnable run before attach returns. On an inactive one they wait
  // for activateComponents.
  if (activeInHierarchy_) {
    Ref<Component> ref(c);
    c->awoken_ = true;
    c->awake();
    if (ref && c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->onEnable();
    }
  }
  return c;
}

Component* Node::componentByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (typeName == c->typeName() && !c->destroyPending_) return c.get();
  return nullptr;
}

// --- lifetime ---------------------------------------------------------------------------

void Node::destroy(Node* node) {
  if (!node || node->destroyPending_) return;
  node->destroyPending_ = true;
  World::current().queueDestroy(node);
}

void Node::destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  // Lookups skip a pending component at once, so the shape counts as changed now, not when the
  // removal happens.
  if (Node* n = component->node_) n->markShape();
  World::current().queueDestroy(component);
}

Node* Node::instantiate(const Node* original, Node* parent) {
  if (!original) return nullptr;
  // Build the copy detached and inactive, then attach and activate it in one go.
  struct Builder {
    static std::unique_ptr<Node> copy(const Node& src) {
      std::unique_ptr<Node> n(new Node(src.name_));
      n->tag_ = src.tag_;
      n->activeSelf_ = src.activeSelf_;
      n->localPosition_ = src.localPosition_;
      n->localEuler_ = src.localEuler_;
      n->localScale_ = src.localScale_;
      for (auto& c : src.components_) {
        if (c->destroyPending_) continue;
        auto cc = c->clone();
        // The owner is set and the list filled directly, so no component awakes while the copy is
        // still incomplete.
        cc->node_ = n.get();
        n->components_.push_back(std::move(cc));
      }
      for (auto& ch : src.children_) {
        if (ch->destroyPending_) continue;
        auto cn = copy(*ch);
        cn->parent_ = n.get();
        n->children_.push_back(std::move(cn));
      }
      return n;
    }
  };
  std::unique_ptr<Node> owned = Builder::copy(*original);
  owned->name_ += "(Clone)";
  Node* n = owned.get();
  if (parent) {
    n->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    // A top-level copy has no parent chain, so it takes the original's world values as its local
    // ones. A child at (1, 0) under a plain parent at (5, 0) is copied to (6, 0).
    n->localPosition_ = original->position();
    n->localEuler_ = original->worldEulerRaw();
    n->localScale_ = original->lossyScale();
    World::current().adoptRoot(std::move(owned));
  }
  // Copied nodes are constructed inactive, so this finds a change wherever the copy should be
  // active and awakes the components there.
  n->propagateActivation(!parent || parent->activeInHierarchy_);
  return n;
}

// --- transform --------------------------------------------------------------------------

Affine2 Node::localMatrix() const {
  // A turn about y shortens the x axis by its cosine: 180 degrees gives -1 and mirrors x. A turn
  // about x does the same to the y axis.
  float fx = std::cos(localEuler_.y * kDegToRad);
  float fy = std::cos(localEuler_.x * kDegToRad);
  return Affine2::trs(localPosition_.xy(), localEuler_.z, {localScale_.x * fx, localScale_.y * fy});
}

Affine2 Node::worldMatrix() const {
  Affine2 m = localMatrix();
  for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vec3 Node::position() const {
  if (!parent_) return localPosition_;
  Vec2 p = parent_->worldMatrix().apply(localPosition_.xy());
  float z = localPosition_.z;
  // Depth is scaled and offset at each ancestor: local z 3 under a parent at z 10 with z scale 2
  // gives 16. setPosition reverses this with (16 - 10) / 2 = 3.
  for (const Node* q = parent_; q; q = q->parent_) z = q->localPosition_.z + z * q->localScale_.z;
  return {p.x, p.y, z};
}

void Node::setPosition(Vec3 p) {
  markTransform();
  if (!parent_) {
    localPosition_ = p;
    return;
  }
  Vec2 local = parent_->worldMatrix().inverse().apply(p.xy());
  Vec3 pz = parent_->position();
  Vec3 ps = parent_->lossyScale();
  float z = ps.z == 0 ? 0 : (p.z - pz.z) / ps.z;
  localPosition_ = {local.x, local.y, z};
}

// Adds the angles axis by axis and leaves the sum unwrapped. setEulerAngles subtracts the parent's
// sum in the same way, so world 90 under a parent at 30 stores 60.
Vec3 Node::worldEulerRaw() const {
  Vec3 e = localEuler_;
  for (const Node* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
  return e;
}

Vec3 Node::localEulerAngles() const {
  return {normalizeDegrees(localEuler_.x), normalizeDegrees(localEuler_.y),
          normalizeDegrees(localEuler_.z)};
}

Vec3 Node::eulerAngles() const {
  Vec3 e = worldEulerRaw();
  return {normalizeDegrees(e.x), normalizeDegrees(e.y), normalizeDegrees(e.z)};
}

void Node::setEulerAngles(Vec3 degrees) {
  Vec3 parentEuler = parent_ ? parent_->worldEulerRaw() : Vec3{};
  writeLocalEuler(degrees - parentEuler);
}

Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies component by component and ignores rotation, so skew from a rotated child under an
  // uneven scale is not represented.
  for (const Node* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

Vec2 Node::up() const {
  float z = worldEulerRaw().z * kDegToRad;
  float fy = std::cos(worldEulerRaw().x * kDegToRad);
  Vec2 u{-std::sin(z) * fy, std::cos(z) * fy};
  return u;
}

Vec2 Node::right() const {
  float z = worldEulerRaw().z * kDegToRad;
  return {std::cos(z), std::sin(z)};
}

Vec3 Node::transformPoint(Vec3 local) const {
  Vec2 p = worldMatrix().apply(local.xy());
  return {p.x, p.y, position().z + local.z};
}

Vec3 Node::inverseTransformPoint(Vec3 world) const {
  Vec2 p = worldMatrix().inverse().apply(world.xy());
  // Depth is a plain offset, as in transformPoint: with the node at z 10, world 13 gives 3, and
  // transformPoint turns 3 back into 13.
  return {p.x, p.y, world.z - position().z};
}

}  // namespace fl
