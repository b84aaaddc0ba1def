#include "tools/levelprove/drawpath_prover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/anim/skeleton_component.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/drawpath/character.h"
#include "game/drawpath/level_moves.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_ui.h"
#include "tests/support/booted_game.h"
#include "tools/levelprove/forked_run.h"
#include "tools/levelprove/world_box.h"

namespace flushline::levelprove {

namespace {

using Line = std::vector<fl::Vec2>;

constexpr float kHintSpeed = 0.3f;     // units a frame: the pace the hint test draws at
constexpr float kCrossingGap = 0.3f;   // a moving hazard this close to a walk crosses it
constexpr int kMaxFrames = 60 * 60;    // a walk is decided well within a minute
constexpr int kLastTeachingLevel = 3;  // straight lines may win up to here
constexpr int kLastOneBendLevel = 20;  // one-bend lines may win up to here

/// One try at a level: a line per character, drawn in order, each at its own speed.
struct Attempt {
  std::vector<Line> lines;
  std::vector<float> speeds;
  bool withoutSwitches = false;  // the switches are taken away before the first line
  std::string withoutArea;       // the enemy area of this monster is taken away
};

Attempt attempt(std::vector<Line> lines, std::vector<float> speeds) {
  Attempt a;
  a.lines = std::move(lines);
  a.speeds = std::move(speeds);
  return a;
}

struct Outcome {
  bool kept = false;  // every line was kept as a path
  bool won = false;
  float clearance = 1e9f;         // least gap between a walk and an obstacle
  std::set<std::string> crossed;  // moving hazards that came near a walk while moving
};

struct Chara {
  std::string sex;
  fl::Vec2 touch;    // where a press picks the character
  fl::Vec2 pos;      // its node's position: walks move it along the path points
  WorldBox body;     // its walking body at rest
  WorldBox picture;  // the box a press picks it by, about the size of its picture
};

struct Toilet {
  std::string tag;
  WorldBox box;
};

/// What the level holds, read once from a booted copy of it.
struct Layout {
  int design = 0;
  std::vector<Chara> chars;
  std::vector<Toilet> toilets;
  std::vector<std::pair<std::string, WorldBox>> obstacles;    // at rest
  std::vector<std::pair<std::string, WorldBox>> triggers;     // switches and monster areas
  std::vector<std::pair<std::string, WorldBox>> switchBoxes;  // the switches alone
  std::vector<std::string> hazards;                           // moving ones, under "zhangAis"
  std::vector<Line> hint;
  int switches = 0, monsters = 0, cars = 0, bees = 0;
};

GameUI* gameUIOf(fl::test::BootedGame& g) {
  return static_cast<GameUI*>(g.ui->gameUI.get());
}

std::string sexOf(const std::string& name) {
  auto parts = name.substr(name.find('_') + 1);
  return parts.substr(parts.find('_') + 1);
}

/// The level booted once and stepped to its first frame: its layout is read from it, and every
/// attempt is played in a copy of the process forked from it (see forked_run.h).
struct BootedLevel {
  explicit BootedLevel(int level) : g("flushline-prove-pvp") {
    ready = g.startDrawPath(level);
    if (ready) g.finger.step();
  }
  fl::test::BootedGame g;
  bool ready = false;
};

/// What the booted level holds (reading it changes nothing an attempt meets).
std::optional<Layout> readLayout(BootedLevel& booted) {
  if (!booted.ready) return std::nullopt;
  fl::test::BootedGame& g = booted.g;
  GameUI* ui = gameUIOf(g);
  fl::Node* lev = ui ? ui->levObj.get() : nullptr;
  if (!lev) return std::nullopt;
  Layout out;
  out.design = ui->GetOriginLev();
  out.hint = fl::test::hintLines(lev);
  if (fl::Node* players = lev->find("players"))
    for (auto& c : players->children()) {
      auto touch = ColliderBoxOf(c.get());
      auto body = ColliderBoxOf(c->find("bodyCollider"));
      if (!touch || !body) continue;
      fl::Vec3 p = c->position();
      out.chars.push_back({sexOf(c->name()), touch->centre(), {p.x, p.y}, *body, *touch});
    }
  if (fl::Node* toilets = lev->find("toilets"))
    for (auto& t : toilets->children())
      if (auto box = ColliderBoxOf(t.get())) out.toilets.push_back({t->tag(), *box});
  for (fl::Node* o : NodesTagged(lev, "zhangAi"))
    if (auto box = ColliderBoxOf(o)) out.obstacles.push_back({o->name(), *box});
  for (const char* tag : {"switch", "EnemyAreaCollider"})
    for (fl::Node* t : NodesTagged(lev, tag))
      if (auto box = ColliderBoxOf(t)) out.triggers.push_back({t->name(), *box});
  for (fl::Node* t : NodesTagged(lev, "switch"))
    if (auto box = ColliderBoxOf(t)) out.switchBoxes.push_back({t->name(), *box});
  out.switches = int(NodesTagged(lev, "switch").size());
  std::set<std::string> hazards;
  for (fl::Node* a : NodesTagged(lev, "EnemyAreaCollider"))
    if (MonsterMoveFor(out.design, a->name())) hazards.insert(a->name()), ++out.monsters;
  for (const CarMove& car : CarMovesFor(out.design)) hazards.insert(car.node), ++out.cars;
  if (fl::Node* zhangAis = lev->find("zhangAis"))
    for (auto& c : zhangAis->children())
      if (c->name().rfind("miFeng", 0) == 0) hazards.insert(c->name()), ++out.bees;
  out.hazards.assign(hazards.begin(), hazards.end());
  return out;
}

/// The attempt played out in `g`, which it uses up.
Outcome playHere(fl::test::BootedGame& g, const Attempt& a, const Layout& layout) {
  Outcome out;
  PvPGameControl* control = g.gm->pvpGameControl.get();
  fl::Node* lev = gameUIOf(g)->levObj.get();
  if (!control || !lev) return out;
  if (a.withoutSwitches)
    for (fl::Node* s : NodesTagged(lev, "switch")) s->setActive(false);
  if (!a.withoutArea.empty())
    for (fl::Node* area : NodesTagged(lev, "EnemyAreaCollider"))
      if (area->name() == a.withoutArea) area->setActive(false);
  // Where the walks go: the walking body of each line's character at every point of its line.
  std::vector<WorldBox> sweep;
  for (const Line& line : a.lines) {
    const Chara* who = nullptr;
    for (const Chara& c : layout.chars)
      if (!who || (c.touch - line[0]).length() < (who->touch - line[0]).length()) who = &c;
    for (size_t j = 1; who && j < line.size(); ++j) {
      fl::Vec2 p = line[j - 1], q = line[j];
      int n = std::max(1, int(std::ceil((q - p).length() / 0.3f)));
      for (int t = 0; t <= n; ++t)
        sweep.push_back(who->body.shifted(p + (q - p) * (float(t) / n) - who->pos));
    }
  }
  std::vector<std::pair<fl::Node*, fl::Vec3>> hazards;
  for (const std::string& h : layout.hazards)
    if (fl::Node* n = lev->find("zhangAis/" + h)) hazards.push_back({n, n->position()});
  // Each frame of the attempt, drawing and walking: which moving hazards cross those paths.
  auto frame = [&] {
    g.finger.step();
    for (auto& [n, start] : hazards) {
      if (!n->activeInHierarchy() || (n->position() - start).length() < 0.05f) continue;
      auto box = ColliderBoxOf(n);
      if (box && std::any_of(sweep.begin(), sweep.end(),
                             [&](const WorldBox& b) { return b.gap(*box) < kCrossingGap; }))
        out.crossed.insert(n->name());
    }
  };
  fl::PointerState& pointer = g.world.pointer();
  for (size_t i = 0; i < a.lines.size(); ++i) {
    // A finger along the line: down on its first point, one sample a frame about every
    // `speed` units, up on its last point.
    const Line& line = a.lines[i];
    g.finger.moveTo(line[0]);
    pointer.press(pointer.screenPosition);
    frame();
    for (size_t j = 1; j < line.size(); ++j) {
      fl::Vec2 p = line[j - 1], q = line[j];
      int n = std::max(1, int(std::ceil((q - p).length() / a.speeds[i])));
      for (int t = 1; t <= n; ++t) {
        g.finger.moveTo(p + (q - p) * (float(t) / n));
        frame();
      }
    }
    pointer.release(pointer.screenPosition);
    frame();
    if (control->finishCharacterCount != int(i + 1)) return out;
  }
  out.kept = true;
  std::vector<fl::Node*> obstacles = NodesTagged(lev, "zhangAi");
  for (int f = 0; f < kMaxFrames && !control->gameHasEnd; ++f) {
    frame();
    for (auto& c : control->characters) {
      if (!c || !c->activeInHierarchy()) continue;
      auto body = ColliderBoxOf(c->find("bodyCollider"));
      if (!body) continue;
      for (fl::Node* o : obstacles)
        if (o->activeInHierarchy())
          if (auto box = ColliderBoxOf(o)) out.clearance = std::min(out.clearance, box->gap(*body));
    }
  }
  auto shown = [](const fl::Ref<fl::SkeletonComponent>& s) { return s && s->node()->activeSelf(); };
  out.won = control->gameHasEnd && !shown(control->fightSkeletonAnimation) &&
            !shown(control->xiaoShiSkeletonAnimation);
  return out;
}

/// An outcome as text, a line each: kept, won, the clearance, then a crossed hazard a line.
std::string outcomeText(const Outcome& o) {
  char clearance[32];
  std::snprintf(clearance, sizeof clearance, "%.9g", o.clearance);  // as exact as the float
  std::string s =
      std::string(o.kept ? "1" : "0") + "\n" + (o.won ? "1" : "0") + "\n" + clearance + "\n";
  for (const std::string& h : o.crossed) s += h + "\n";
  return s;
}

Outcome outcomeOf(const std::string& text) {
  Outcome o;
  std::istringstream in(text);
  std::string kept, won, clearance, h;
  if (!std::getline(in, kept) || !std::getline(in, won) || !std::getline(in, clearance)) return o;
  o.kept = kept == "1";
  o.won = won == "1";
  o.clearance = std::strtof(clearance.c_str(), nullptr);
  while (std::getline(in, h))
    if (!h.empty()) o.crossed.insert(h);
  return o;
}

/// The attempt played from the booted level, in a copy of the process: a copy that does not
/// finish plays an attempt that is neither kept nor won.
Outcome play(BootedLevel& booted, const Attempt& a, const Layout& layout) {
  if (!booted.ready) return {};
  std::optional<std::string> text =
      RunForked([&] { return outcomeText(playHere(booted.g, a, layout)); });
  return text ? outcomeOf(*text) : Outcome{};
}

bool suits(const std::string& sex, const std::string& tag) {
  return PvPGameControl::IsMatchToilet(sex, tag);
}

/// Every way of giving each character its own suitable toilet (at most `cap` of them).
std::vector<std::vector<int>> assignments(const Layout& l, size_t cap = 24) {
  std::vector<std::vector<int>> out;
  std::vector<int> pick;
  std::vector<bool> used(l.toilets.size());
  std::function<void()> go = [&] {
    if (out.size() >= cap) return;
    if (pick.size() == l.chars.size()) {
      out.push_back(pick);
      return;
    }
    const Chara& c = l.chars[pick.size()];
    for (size_t t = 0; t < l.toilets.size(); ++t) {
      if (used[t] || !suits(c.sex, l.toilets[t].tag)) continue;
      used[t] = true;
      pick.push_back(int(t));
      go();
      pick.pop_back();
      used[t] = false;
    }
  };
  go();
  return out;
}

/// The one-bend ways from `a` to `b`: the two elbows, and bends off the middle to either side.
std::vector<fl::Vec2> bendsBetween(fl::Vec2 a, fl::Vec2 b) {
  fl::Vec2 mid = (a + b) * 0.5f, d = b - a;
  float len = std::max(d.length(), 1e-3f);
  fl::Vec2 side{-d.y / len, d.x / len};
  return {{a.x, b.y},        {b.x, a.y},        mid + side * 1.5f,
          mid - side * 1.5f, mid + side * 3.0f, mid - side * 3.0f};
}

/// Obstacles that a walk straight from each character to each suitable toilet would touch.
int obstaclesOnStraightWays(const Layout& l) {
  std::set<size_t> touched;
  for (const Chara& c : l.chars)
    for (const Toilet& t : l.toilets) {
      if (!suits(c.sex, t.tag)) continue;
      fl::Vec2 end = t.box.centre(), d = end - c.pos;
      int steps = std::max(1, int(std::ceil(d.length() / 0.15f)));
      for (int i = 0; i <= steps; ++i) {
        WorldBox body = c.body.shifted(d * (float(i) / steps));
        for (size_t o = 0; o < l.obstacles.size(); ++o)
          if (l.obstacles[o].second.overlaps(body)) touched.insert(o);
      }
    }
  return int(touched.size());
}

}  // namespace

LevelReport ProveDrawPathLevel(int level) {
  LevelReport r;
  r.mode = "pvp";
  r.level = level;
  BootedLevel booted(level);
  std::optional<Layout> layout = readLayout(booted);
  if (!layout || layout->chars.empty()) {
    r.basic("the level cannot be booted or has no characters");
    return r;
  }
  const Layout& l = *layout;
  r.design = l.design;
  r.characters = int(l.chars.size());
  for (const Line& line : l.hint) r.bends += std::max(0, int(line.size()) - 2);
  r.straightTouch = obstaclesOnStraightWays(l);
  r.hazards = int(l.hazards.size());
  for (auto [kind, count] : {std::pair<const char*, int>{"door", l.switches},
                             {"monster", l.monsters},
                             {"car", l.cars},
                             {"bee", l.bees}})
    if (count > 0) r.gadgetKinds.push_back(kind);
  r.gadgets = int(r.gadgetKinds.size());
  for (const Chara& c : l.chars) r.layout.push_back({c.sex, c.pos});
  for (const Toilet& t : l.toilets) r.layout.push_back({t.tag, t.box.centre()});
  for (auto& [name, box] : l.obstacles)
    r.layout.push_back({"obstacle " + std::to_string(int(std::lround(
                                          (box.maxX - box.minX + box.maxY - box.minY) * 2))),
                        box.centre()});

  std::set<std::string> crossed;
  auto note = [&](const Outcome& o) { crossed.insert(o.crossed.begin(), o.crossed.end()); };
  size_t k = l.chars.size();
  if (l.hint.size() != k) {
    r.basic("the hint has " + std::to_string(l.hint.size()) + " lines for " + std::to_string(k) +
            " characters");
    return r;
  }

  // The hint, as the hint test draws it, then at a speed of its own per character.
  Outcome hint = play(booted, attempt(l.hint, std::vector<float>(k, kHintSpeed)), l);
  note(hint);
  r.hintWins = hint.won;
  r.clearance = std::min(hint.clearance, 10.0f);  // 10: nothing near
  if (!hint.won) r.basic(hint.kept ? "the hint loses" : "a hint line is not kept as a path");
  r.hazardsCrossing = int(hint.crossed.size());
  const std::vector<std::vector<float>> patterns = {
      {0.15f, 0.6f, 0.15f, 0.6f}, {0.6f, 0.15f, 0.6f, 0.15f},   {0.15f, 0.3f, 0.45f, 0.6f},
      {0.6f, 0.45f, 0.3f, 0.15f}, {0.15f, 0.15f, 0.15f, 0.15f}, {0.6f, 0.6f, 0.6f, 0.6f}};
  for (const auto& pattern : patterns) {
    std::vector<float> speeds(pattern.begin(), pattern.begin() + std::min<size_t>(k, 4));
    speeds.resize(k, pattern.back());
    Outcome o = play(booted, attempt(l.hint, speeds), l);
    note(o);
    if (!o.won) {
      std::string s;
      for (float v : speeds) s += (s.empty() ? "" : ", ") + std::to_string(v).substr(0, 4);
      r.problem("the hint loses drawn at speeds " + s + " units a frame");
    }
  }

  // Doors: the hint must need its switches; no trigger may wait under a character.
  if (l.switches > 0 && hint.won) {
    Attempt without = attempt(l.hint, std::vector<float>(k, kHintSpeed));
    without.withoutSwitches = true;
    Outcome o = play(booted, without, l);
    if (o.won) r.problem("the hint wins with the switches taken away: a door does not block");
  }
  for (auto& [name, box] : l.triggers)
    for (const Chara& c : l.chars)
      if (box.overlaps(c.body)) r.problem("the trigger " + name + " overlaps a character at rest");
  // A switch is about as big as its trigger: drawn over a resting character's picture (its
  // head, mostly) it reads as part of the character.
  for (auto& [name, box] : l.switchBoxes)
    for (const Chara& c : l.chars)
      if (box.overlaps(c.picture)) r.problem("the switch " + name + " is drawn over a character");

  // Naive attempts: straight lines, then lines with one bend.
  for (const std::vector<int>& pick : assignments(l)) {
    Attempt straight = attempt({}, std::vector<float>(k, kHintSpeed));
    for (size_t i = 0; i < k; ++i)
      straight.lines.push_back({l.chars[i].touch, l.toilets[pick[i]].box.centre()});
    Outcome o = play(booted, straight, l);
    note(o);
    ++r.attacksTried;
    if (o.won) {
      ++r.straightWins;
      if (level > kLastTeachingLevel) r.problem("a straight line to each toilet wins");
    } else {
      ++r.attacksLost;
    }
    for (size_t b = 0; b < 6; ++b) {
      Attempt bent = attempt({}, std::vector<float>(k, kHintSpeed));
      for (size_t i = 0; i < k; ++i) {
        fl::Vec2 a = l.chars[i].touch, e = l.toilets[pick[i]].box.centre();
        bent.lines.push_back({a, bendsBetween(a, e)[b], e});
      }
      Outcome ob = play(booted, bent, l);
      note(ob);
      ++r.attacksTried;
      if (ob.won) {
        ++r.bendWins;
        if (level > kLastOneBendLevel) r.problem("a line with one bend to each toilet wins");
      } else {
        ++r.attacksLost;
      }
    }
  }
  if (r.attacksTried == 0) r.basic("no character has a suitable toilet");

  // A monster matters when the hint needs it to walk off (the hint loses with its area gone)
  // or when it crosses a path while it walks; a car or a bee when it crosses a path.
  for (const std::string& h : l.hazards) {
    if (crossed.count(h)) continue;
    bool monster = MonsterMoveFor(l.design, h).has_value();
    if (monster && hint.won) {
      Attempt still = attempt(l.hint, std::vector<float>(k, kHintSpeed));
      still.withoutArea = h;
      if (!play(booted, still, l).won) continue;
    }
    r.problem("the moving hazard " + h + " never crosses a path while it moves" +
              (monster ? ", and the hint wins while it stands still" : ""));
  }
  return r;
}

}  // namespace flushline::levelprove
