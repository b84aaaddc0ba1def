#include "engine/slicer/sliceable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/slicer/collider_shape_outline.h"
#include "engine/slicer/ear_clipping.h"
#include "engine/slicer/polygon_math.h"
#include "engine/slicer/polygon_split.h"

namespace fl {

namespace {

/// Pieces with less than this share of the node's area are slivers and dropped.
constexpr float kSliverShare = 1e-4f;
/// World units the pieces' colliders stay back from the cut on each side. The simulation keeps
/// a skin around polygons (0.01 units, touching at 0.02 between two, pushing apart below 0.015);
/// pieces made touching would be pushed apart in their first step.
constexpr float kCutClearance = 0.0075f;

/// The piece's points on the cut line moved `margin` (local units) into the piece.
std::vector<Vec2> stepBackFromCut(const std::vector<Vec2>& piece, Vec2 a, Vec2 b, float margin) {
  Vec2 d = b - a;
  float len = d.length();
  if (len <= 0) return piece;
  Vec2 normal{-d.y / len, d.x / len};
  auto dist = [&](Vec2 p) { return (p.x - a.x) * normal.x + (p.y - a.y) * normal.y; };
  float onLine = margin * 0.1f;
  std::vector<Vec2> out = piece;
  size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    if (std::fabs(dist(piece[i])) > onLine) continue;
    float prev = dist(piece[(i + n - 1) % n]), next = dist(piece[(i + 1) % n]);
    float side = std::fabs(prev) > std::fabs(next) ? prev : next;
    if (std::fabs(side) <= onLine) continue;
    out[i] = piece[i] + normal * (side > 0 ? margin : -margin);
  }
  return out;
}

std::vector<Ref<Sliceable>>& enabledList() {
  static std::vector<Ref<Sliceable>> list;
  return list;
}

float determinant(const Affine2& m) {
  return m.a * m.d - m.b * m.c;
}

/// The affine map taking p[i] to q[i] for three points with the largest spread of `p`;
/// identity when the points are all on one line.
Affine2 fitAffine(const std::vector<Vec2>& p, const std::vector<Vec2>& q) {
  size_t n = std::min(p.size(), q.size());
  if (n < 3) return {};
  size_t i = 0, j = 0, k = 0;
  float best = 0;
  for (size_t t = 1; t < n; ++t)
    if (float d = (p[t] - p[i]).length(); d > best) best = d, j = t;
  best = 0;
  for (size_t t = 0; t < n; ++t) {
    Vec2 u = p[j] - p[i], v = p[t] - p[i];
    if (float a = std::fabs(u.x * v.y - u.y * v.x); a > best) best = a, k = t;
  }
  if (best <= 0) return {};
  // Matrix whose columns are the edges from p[i], and the same for q.
  Affine2 from{p[j].x - p[i].x, p[k].x - p[i].x, p[i].x, p[j].y - p[i].y, p[k].y - p[i].y, p[i].y};
  Affine2 to{q[j].x - q[i].x, q[k].x - q[i].x, q[i].x, q[j].y - q[i].y, q[k].y - q[i].y, q[i].y};
  return to * from.inverse();
}

/// Maps node-local units to places in the picture (0..1 from its bottom left), or nothing when
/// the renderer shows no sprite.
bool localToUv(const SpriteRenderer& renderer, Affine2& out) {
  Affine2 localToSprite = renderer.spriteToLocal().inverse();
  if (renderer.hasPolygon()) {
    out = fitAffine(renderer.polygonPoints(), renderer.polygonUvs()) * localToSprite;
    return true;
  }
  auto sprite = renderer.sprite();
  if (!sprite) return false;
  out = Painter::spriteUnitSquare(*sprite).inverse() * localToSprite;
  return true;
}

// Gives a piece's sprite the part of the picture under the piece. A collider may reach past
// its picture: only the part of the piece inside the picture is drawn, and a piece wholly
// outside it draws nothing.
void drawPiece(SpriteRenderer& r, const polygon::Outline& piece, const Affine2& localToUvMap) {
  polygon::Outline uvPiece;
  for (Vec2 p : piece) uvPiece.push_back(localToUvMap.apply(p));
  polygon::Outline inside =
      polygon::simplified(polygon::clippedToBox(uvPiece, {0, 0}, {1, 1}), 1e-6f);
  std::vector<int> triangles;
  if (inside.size() < 3 || std::fabs(polygon::signedArea(inside)) < 1e-8f ||
      !polygon::triangulate(inside, triangles)) {
    r.setSprite("");
    return;
  }
  Affine2 uvToSprite = r.spriteToLocal().inverse() * localToUvMap.inverse();
  std::vector<Vec2> points;
  for (Vec2 q : inside) points.push_back(uvToSprite.apply(q));
  r.setPolygon(std::move(points), std::move(inside), std::move(triangles));
}

}  // namespace

bool Sliceable::sliceAlong(Vec2 a, Vec2 b) {
  return sliceAlong(a, b, pushApart_);
}

std::vector<Vec2> Sliceable::worldOutline() const {
  Collider2D* collider = node() ? solidCollider(*node()) : nullptr;
  if (!collider) return {};
  return polygon::transformed(localColliderOutline(*collider), node()->worldMatrix());
}

float Sliceable::area() const {
  return std::fabs(polygon::signedArea(worldOutline()));
}

bool Sliceable::crossedBy(Vec2 a, Vec2 b) const {
  if (sliced_ || !isActiveAndEnabled() || node()->destroyPending()) return false;
  std::vector<Vec2> outline = worldOutline();
  if (outline.size() < 3 || std::fabs(polygon::signedArea(outline)) < minArea_) return false;
  return polygon::crosses(outline, a, b);
}

bool Sliceable::sliceAlong(Vec2 a, Vec2 b, float pushApartSpeed) {
  if (sliced_ || !isActiveAndEnabled() || node()->destroyPending()) return false;
  Node* self = node();
  Collider2D* collider = solidCollider(*self);
  if (!collider) {
    log::error("Sliceable on node \"" + self->name() +
               "\": no enabled box, circle or polygon collider to cut");
    return false;
  }
  Affine2 toWorld = self->worldMatrix();
  float det = determinant(toWorld);
  if (det == 0) return false;
  std::vector<Vec2> outline = localColliderOutline(*collider);
  float localArea = std::fabs(polygon::signedArea(outline));
  float worldArea = localArea * std::fabs(det);
  if (outline.size() < 3 || worldArea < minArea_ || localArea <= 0) return false;

  Affine2 toLocal = toWorld.inverse();
  Vec2 la = toLocal.apply(a), lb = toLocal.apply(b);
  polygon::SplitResult split = polygon::split(outline, la, lb, localArea * kSliverShare);
  if (split.pieces.empty()) return false;

  auto* renderer = getComponent<SpriteRenderer>();
  Affine2 uvMap;
  bool textured = renderer && localToUv(*renderer, uvMap);

  auto* body = getComponent<Body2D>();
  Vec2 velocity = body ? body->velocity() : Vec2{};
  float spin = body ? body->angularVelocity() : 0;
  float mass = body ? body->mass() : 0;
  Vec2 centre = toWorld.apply(polygon::centroid(outline));
  Vec2 cut = b - a;
  float cutLength = cut.length();
  Vec2 normal = cutLength > 0 ? Vec2{-cut.y / cutLength, cut.x / cutLength} : Vec2{};

  // Settings of the collider that the pieces keep.
  bool trigger = collider->isTrigger();
  float friction = collider->friction(), bounciness = collider->bounciness();

  lastPieces_.clear();  // cleared first: the copies start with no pieces of their own
  for (const polygon::Outline& piece : split.pieces) {
    Node* copy = Node::instantiate(self, self->parent());
    copy->setName(self->name());
    for (Collider2D* c : copy->getComponents<Collider2D>()) {
      if (!hasArea(*c)) continue;
      c->setEnabled(false);
      Node::destroy(c);
    }
    auto* shape = copy->addComponent<PolygonCollider2D>();
    shape->setPoints(stepBackFromCut(piece, la, lb, kCutClearance / std::sqrt(std::fabs(det))));
    shape->setTrigger(trigger);
    shape->setFriction(friction);
    shape->setBounciness(bounciness);

    if (auto* r = copy->getComponent<SpriteRenderer>(); r && textured) drawPiece(*r, piece, uvMap);
    if (auto* pieceBody = copy->getComponent<Body2D>(); pieceBody && body) {
      float share = std::fabs(polygon::signedArea(piece)) / localArea;
      pieceBody->setMass(mass * share);
      // A turning body's piece moves with the point of the body at the piece's centre.
      Vec2 pieceCentre = toWorld.apply(polygon::centroid(piece));
      Vec2 r = pieceCentre - centre;
      float w = spin * kDegToRad;
      Vec2 v = velocity + Vec2{-w * r.y, w * r.x};
      if (pushApartSpeed > 0) {
        float side = (pieceCentre.x - a.x) * normal.x + (pieceCentre.y - a.y) * normal.y;
        v = v + normal * (side >= 0 ? pushApartSpeed : -pushApartSpeed);
      }
      pieceBody->setVelocity(v);
      pieceBody->setAngularVelocity(spin);
    }
    lastPieces_.push_back(copy);
  }
  // The original leaves the simulation at once, so that no step between now and its
  // end-of-frame removal pushes the pieces out of it.
  if (body) body->setSimulated(false);
  for (Collider2D* c : self->getComponents<Collider2D>())
    if (hasArea(*c)) c->setEnabled(false);
  sliced_ = true;
  std::erase_if(enabledList(), [this](const Ref<Sliceable>& r) { return r.get() == this; });
  Node::destroy(self);
  return true;
}

void Sliceable::load(const Fields& fields) {
  setPushApart(fields.getFloat("pushApart", pushApart_));
  setMinArea(fields.getFloat("minArea", minArea_));
}

void Sliceable::describe(DumpInfo& info) const {
  info.extra["pieces"] = std::to_string(lastPieces_.size());
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(area()));
  info.extra["area"] = text;
}

void Sliceable::onEnable() {
  if (!sliced_) enabledList().push_back(this);
}

void Sliceable::start() {
  if (!sliced_ && !solidCollider(*node()))
    log::error("Sliceable on node \"" + node()->name() +
               "\": no enabled box, circle or polygon collider; it cannot be cut");
}

void Sliceable::onDisable() {
  std::erase_if(enabledList(), [this](const Ref<Sliceable>& r) { return !r || r.get() == this; });
}

std::vector<Sliceable*> Sliceable::allEnabled() {
  std::vector<Sliceable*> out;
  std::erase_if(enabledList(), [](const Ref<Sliceable>& r) { return !r; });
  for (auto& r : enabledList())
    if (Sliceable* s = r.get(); s && !s->sliced_ && s->isActiveAndEnabled()) out.push_back(s);
  return out;
}

}  // namespace fl
