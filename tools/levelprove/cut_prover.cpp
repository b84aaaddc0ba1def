#include "tools/levelprove/cut_prover.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/node.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/storage/stored_settings.h"
#include "game/cut/cut_level_table.h"
#include "game/cut/pve_game_control.h"
#include "game/drawpath/character.h"
#include "game/screens/game_ui.h"
#include "tests/support/booted_game.h"
#include "tools/levelprove/cut_gadgets.h"
#include "tools/levelprove/world_box.h"

namespace flushline::levelprove {

namespace {

using Swipe = std::pair<fl::Vec2, fl::Vec2>;

constexpr int kFirstFrame = 30;       // frames after the start before presses are taken
constexpr int kSwipeFrames = 8;       // a swipe takes this many frames
constexpr int kAfterSwipe = 6;        // and a short pause follows it
constexpr int kIgnoredHazards = 300;  // the frame a hint played with no heed of the hazards starts
constexpr int kMaxFrames = 60 * 30;   // the longest walk delay and the whole walk fit
constexpr int kPositions = 40;        // straight swipes tried each way
constexpr int kMostSwipeWins = 4;     // of the 80, at most this many may win
constexpr int kLastTeachingLevel = 3;
constexpr float kSlicerTop = 4.6f;  // presses higher up do not reach the slicer
const Swipe kAirSwipe{{-5.0f, 6.6f}, {-4.0f, 6.9f}};
const char* kCutObjects = "GameObjects/stones/cutObjects";
const char* kWheel = "GameObjects/zhangAis/huaLun/lunZi";
const char* kGadgets = "GameObjects/zhangAis/";
constexpr float kCrossingGap = 0.3f;
constexpr int kStillFrames = 60;  // a walking character this long in one place has stopped  // a
                                  // moving hazard this close to the character crosses it

struct Outcome {
  bool played = true;  // false when the attempt could not be played at all
  bool won = false;
  bool sliced = false;            // something was cut
  std::set<std::string> crossed;  // moving hazards that came near the character while moving
};

/// The moving hazards of a design: the nodes its opening moves carry (the teaching hand aside).
std::vector<std::string> MovingHazards(int design) {
  std::vector<std::string> out;
  for (const GadgetMove& m : GadgetMovesFor(design))
    if (std::string(m.node).rfind("teach", 0) != 0) out.push_back(m.node);
  return out;
}

GameUI* gameUIOf(fl::test::BootedGame& g) {
  return static_cast<GameUI*>(g.ui->gameUI.get());
}

/// One cut level booted and held at the frame the presses start (kFirstFrame). Its layout is
/// read from it, and every attempt plays on in a copy of this process (fork), so the level is
/// booted once and each attempt starts from the very state a fresh boot reaches at that frame.
/// Its settings live in memory, so the copies share no file; the process has no other thread
/// once booted, so the copy holds no lock another thread took.
class HeldLevel {
 public:
  explicit HeldLevel(int level) {
    // A store without a folder lives in memory only.
    fl::StoredSettings::open("").setInt("hasSignDays", 7);
    if (!g.startCut(level)) return;
    control = g.gm->pveGameControl.get();
    lev = gameUIOf(g)->levObj.get();
    if (!control || !lev) {
      control = nullptr;
      return;
    }
    design = gameUIOf(g)->GetOriginLev();
    for (const std::string& h : MovingHazards(design))
      if (fl::Node* n = lev->find(kGadgets + h))
        hazards.push_back({n, n->position(), n->eulerAngles()});
    walker = control->player.get();
    step(kFirstFrame);
  }
  bool booted() const { return control != nullptr; }

  /// Plays `swipes` from frame `firstFrame` on (kFirstFrame at the earliest), then waits for
  /// the outcome; with `onlySliced`, a play that sliced nothing stops after the swipes. The
  /// play runs in a copy of this process: this level stays as it is.
  Outcome play(const std::vector<Swipe>& swipes, int firstFrame = kFirstFrame,
               bool onlySliced = false) {
    int fds[2];
    if (pipe(fds) != 0) return unplayable();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      Outcome o = playHere(swipes, firstFrame, onlySliced);
      std::string text = std::string(o.won ? "1" : "0") + (o.sliced ? "1" : "0") + "\n";
      for (const std::string& c : o.crossed) text += c + "\n";
      for (size_t at = 0; at < text.size();) {
        ssize_t n = write(fds[1], text.data() + at, text.size() - at);
        if (n <= 0) _exit(1);
        at += size_t(n);
      }
      _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      return unplayable();
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.size() < 3) return unplayable();
    Outcome out;
    out.won = text[0] == '1';
    out.sliced = text[1] == '1';
    std::istringstream lines(text.substr(3));
    for (std::string line; std::getline(lines, line);) out.crossed.insert(line);
    return out;
  }

  fl::test::BootedGame g{"flushline-prove-pve"};
  PvEGameControl* control = nullptr;
  int unplayed = 0;  // attempts that could not be played (no copy, or the copy died)
  fl::Node* lev = nullptr;
  int design = 0;

 private:
  // The moving hazards, where they start, and the character whose way they may cross.
  struct Hazard {
    fl::Node* node;
    fl::Vec3 at, turn;
  };

  Outcome unplayable() {
    ++unplayed;
    Outcome out;
    out.played = false;
    return out;
  }

  void watch() {
    auto me = walker ? ColliderBoxOf(walker) : std::nullopt;
    if (!me) return;
    for (const Hazard& h : hazards) {
      if (!h.node->activeInHierarchy()) continue;
      bool moved = (h.node->position() - h.at).length() > 0.05f ||
                   (h.node->eulerAngles() - h.turn).length() > 0.5f;
      auto box = ColliderBoxOf(h.node);
      if (moved && box && box->gap(*me) < kCrossingGap) crossed.insert(h.node->name());
    }
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) g.finger.step(), watch();
  }

  /// The play itself, on this level (in the copy).
  Outcome playHere(const std::vector<Swipe>& swipes, int firstFrame, bool onlySliced) {
    Outcome out;
    step(firstFrame - kFirstFrame);
    for (const Swipe& s : swipes) {
      g.finger.swipe(s.first, s.second, kSwipeFrames);
      step(kAfterSwipe);
    }
    fl::Node* cutObjects = lev->find(kCutObjects);
    out.sliced = cutObjects && cutObjects->childCount() != 1;
    out.crossed = crossed;
    if (onlySliced && !out.sliced) return out;
    int f = 0;
    for (; f < kMaxFrames && control->canStartCheck; ++f) step(1);
    // A character that stands still while it should walk, in a level where nothing moves on
    // its own (no moving hazard, no turning gear or bar), stays where it is: the play is lost
    // then without waiting out the walking time.
    bool settles = hazards.empty() && design != 20 && design != 28;
    fl::Vec3 last{1e9f, 1e9f, 0};
    int still = 0;
    for (; f < kMaxFrames && control->isCheckEndStage; ++f) {
      step(1);
      if (!settles || !walker || !control->character || !control->character->canRun) continue;
      fl::Vec3 at = walker->position();
      still = (at - last).length() < 0.005f ? still + 1 : 0;
      last = at;
      if (still >= kStillFrames) break;
    }
    out.won = !control->canStartCheck && !control->isCheckEndStage && control->character &&
              control->character->isWin;
    out.crossed = crossed;
    return out;
  }

  std::vector<Hazard> hazards;
  fl::Node* walker = nullptr;
  std::set<std::string> crossed;  // so far
};

struct Layout {
  int design = 0;
  int cuts = 0;
  std::vector<Swipe> hint;
  std::vector<bool> drags;  // the hint line starts on the drag wheel
  std::vector<std::string> gadgets;
  std::vector<LayoutPart> parts;
  // Straight swipes that a press can start, horizontal ones first.
  std::vector<Swipe> straight;
  int positions = 0;
  std::optional<WorldBox> cutBox;  // around the object to cut, before any cut
};

/// Whether the segment of `s` meets `box` grown by a little (Liang-Barsky clipping).
bool SwipeMeets(const Swipe& s, const WorldBox& box) {
  constexpr float kMargin = 0.05f;
  fl::Vec2 d = s.second - s.first;
  float t0 = 0, t1 = 1;
  auto clip = [&](float p, float q) {
    if (p == 0) return q >= 0;
    float t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  return clip(-d.x, s.first.x - (box.minX - kMargin)) &&
         clip(d.x, (box.maxX + kMargin) - s.first.x) &&
         clip(-d.y, s.first.y - (box.minY - kMargin)) &&
         clip(d.y, (box.maxY + kMargin) - s.first.y);
}

/// Where a press reaches the cut controller (the playfield and nothing above it).
bool pressTaken(fl::Vec2 p) {
  fl::PhysicsWorld* physics = fl::PhysicsWorld::current();
  fl::Collider2D* top = physics ? physics->overlapPoint(p) : nullptr;
  return top && top->node()->name() == "GameSpace";
}

/// A full-width swipe along a line from `from` to `to`: it starts at the first point from
/// `from` on where a press is taken; none when there is no such point.
std::optional<Swipe> fullSwipe(fl::Vec2 from, fl::Vec2 to) {
  fl::Vec2 d = to - from;
  int steps = int(std::ceil(d.length() / 0.1f));
  for (int i = 0; i < steps * 3 / 4; ++i) {
    fl::Vec2 p = from + d * (float(i) / steps);
    if (pressTaken(p)) return Swipe{p, to};
  }
  return std::nullopt;
}

/// The layout of the held level, before any press.
std::optional<Layout> readLayout(HeldLevel& held) {
  if (!held.booted()) return std::nullopt;
  PvEGameControl* control = held.control;
  fl::Node* lev = held.lev;
  Layout out;
  out.design = held.design;
  out.cuts = control->cutSumTime;
  fl::Node* wheel = lev->find(kWheel);
  if (fl::Node* cut = lev->find(kCutObjects))
    if (cut->childCount() == 1) out.cutBox = ColliderBoxOf(cut->children().front().get());
  for (auto& line : fl::test::hintLines(lev)) {
    if (line.size() != 2) continue;
    out.hint.push_back({line[0], line[1]});
    bool drag = false;
    if (wheel) {
      fl::Vec3 w = wheel->position();
      drag = (fl::Vec2{w.x, w.y} - line[0]).length() < 0.5f;
    }
    out.drags.push_back(drag);
  }
  // Gadgets by their components and by the node names the level rules key on.
  std::set<std::string> kinds;
  std::vector<const fl::Node*> todo{lev};
  while (!todo.empty()) {
    const fl::Node* n = todo.back();
    todo.pop_back();
    std::vector<std::string> types;
    for (auto& c : n->components()) types.push_back(c->typeName());
    std::set<std::string> own = CutGadgetKinds(types, n->name());
    kinds.insert(own.begin(), own.end());
    const std::string& name = n->name();
    if (n != lev && n->getComponent<fl::Collider2D>() && n->activeInHierarchy())
      if (auto box = ColliderBoxOf(n)) out.parts.push_back({name, box->centre()});
    for (auto& c : n->children()) todo.push_back(c.get());
  }
  out.gadgets.assign(kinds.begin(), kinds.end());
  for (int i = 0; i < kPositions; ++i) {
    float y = -7.0f + (kSlicerTop + 7.0f) * i / (kPositions - 1);
    if (auto s = fullSwipe({-5.3f, y}, {5.3f, y}))
      out.straight.push_back(*s);
    else if (auto back = fullSwipe({5.3f, y}, {-5.3f, y}))
      out.straight.push_back(*back);
  }
  for (int i = 0; i < kPositions; ++i) {
    float x = -5.2f + 10.4f * i / (kPositions - 1);
    if (auto s = fullSwipe({x, kSlicerTop}, {x, -7.2f})) out.straight.push_back(*s);
  }
  return out;
}

std::vector<Swipe> shifted(const std::vector<Swipe>& hint, fl::Vec2 d) {
  std::vector<Swipe> out;
  for (const Swipe& s : hint) out.push_back({s.first + d, s.second + d});
  return out;
}

}  // namespace

LevelReport ProveCutLevel(int level) {
  LevelReport r;
  r.mode = "pve";
  r.level = level;
  HeldLevel held(level);
  std::optional<Layout> layout = readLayout(held);
  if (!layout) {
    r.basic("the level cannot be booted");
    return r;
  }
  const Layout& l = *layout;
  r.design = l.design;
  r.cuts = l.cuts;
  r.gadgets = int(l.gadgets.size());
  r.gadgetKinds = l.gadgets;
  r.layout = l.parts;
  std::string kinds;
  for (const std::string& g : l.gadgets) kinds += (kinds.empty() ? "" : ", ") + g;
  if (!kinds.empty()) r.notes.push_back("gadgets: " + kinds);
  int hintCuts = int(std::count(l.drags.begin(), l.drags.end(), false));
  if (hintCuts < 1 || hintCuts > l.cuts)
    r.basic("the hint has " + std::to_string(hintCuts) + " cuts for " + std::to_string(l.cuts));

  Outcome hint = held.play(l.hint);
  r.hintWins = hint.won;
  if (!hint.won) r.basic("the hint loses");
  std::vector<Swipe> air(l.cuts, kAirSwipe);
  Outcome inAir = held.play(air);
  ++r.attacksTried;
  r.attacksLost += !inAir.won;
  if (inAir.won) r.basic("swipes through empty air win");

  // A moving hazard matters when it comes near the character while it moves, on the hint's
  // way or on the way the character goes with nothing cut (its straight walk).
  std::vector<std::string> hazards = MovingHazards(l.design);
  r.hazards = int(hazards.size());
  for (const std::string& h : hazards) {
    if (hint.crossed.count(h) || inAir.crossed.count(h)) {
      ++r.hazardsCrossing;
      continue;
    }
    r.problem("the moving hazard " + h + " never crosses the character's way while it moves");
  }

  // The hint shifted across and along, and started later; the aim window is the largest shift
  // at which every direction still wins.
  r.clearance = 0;
  for (float shift : {0.15f, 0.3f, 0.45f, 0.6f}) {
    bool all = true;
    for (fl::Vec2 d :
         {fl::Vec2{shift, 0}, fl::Vec2{-shift, 0}, fl::Vec2{0, shift}, fl::Vec2{0, -shift}}) {
      if (held.play(shifted(l.hint, d)).won) continue;
      all = false;
      if (shift == 0.15f)
        r.problem("the hint loses shifted by (" + std::to_string(d.x).substr(0, 5) + ", " +
                  std::to_string(d.y).substr(0, 5) + ")");
    }
    if (!all) break;
    r.clearance = shift;
  }
  for (int first : {kFirstFrame + 25, kFirstFrame + 70})
    if (!held.play(l.hint, first).won)
      r.problem("the hint loses started at frame " + std::to_string(first));
  // Whether a player who ignores the moving hazards, cutting only once they have struck, loses.
  if (!hazards.empty())
    r.notes.push_back(
        held.play(l.hint, kIgnoredHazards).won
            ? "the hint played 5 s in still wins: ignoring the moving hazards does not lose"
            : "the hint played 5 s in loses: the moving hazards decide when to cut");

  // Every cut of the hint is needed: any proper subset, the rest spent in the air, loses.
  std::vector<size_t> cutIndex;
  for (size_t i = 0; i < l.hint.size(); ++i)
    if (!l.drags[i]) cutIndex.push_back(i);
  if (cutIndex.size() > 1 && cutIndex.size() <= 3) {
    for (unsigned keep = 1; keep + 1 < (1u << cutIndex.size()); ++keep) {
      std::vector<Swipe> part;
      int spent = 0;
      for (size_t i = 0, c = 0; i < l.hint.size(); ++i) {
        if (l.drags[i]) {
          part.push_back(l.hint[i]);
          continue;
        }
        part.push_back((keep >> c++) & 1 ? l.hint[i] : kAirSwipe);
        ++spent;
      }
      for (; spent < l.cuts; ++spent) part.push_back(kAirSwipe);
      ++r.attacksTried;
      if (held.play(part).won)
        r.problem("the hint wins with only some of its cuts (mask " + std::to_string(keep) + ")");
      else
        ++r.attacksLost;
    }
  }

  // Straight full-width swipes. One that slices nothing leaves the level as the air swipes
  // do, so it has their outcome without being played out; one that misses the box around the
  // object to cut slices nothing, and is not played at all.
  r.swipePositions = int(l.straight.size());
  for (const Swipe& s : l.straight) {
    std::vector<Swipe> once{s};
    once.resize(l.cuts, kAirSwipe);
    Outcome o =
        l.cutBox && !SwipeMeets(s, *l.cutBox) ? Outcome{} : held.play(once, kFirstFrame, true);
    bool won = o.sliced ? o.won : inAir.won;
    ++r.attacksTried;
    won ? ++r.swipeWins : ++r.attacksLost;
    if (l.cuts > 1 && o.sliced) {
      Outcome all = held.play(std::vector<Swipe>(l.cuts, s));
      ++r.attacksTried;
      all.won ? ++r.swipeWinsAll : ++r.attacksLost;
    } else if (l.cuts > 1) {
      ++r.attacksTried;
      ++r.attacksLost;  // the same swipe again slices nothing again
    }
  }
  if (level > kLastTeachingLevel && r.swipeWins > kMostSwipeWins)
    r.problem(std::to_string(r.swipeWins) + " of " + std::to_string(r.swipePositions) +
              " straight swipes win (one cut)");
  if (level > kLastTeachingLevel && r.swipeWinsAll > kMostSwipeWins)
    r.problem(std::to_string(r.swipeWinsAll) + " of " + std::to_string(r.swipePositions) +
              " straight swipes win (every cut)");
  if (held.unplayed) r.basic(std::to_string(held.unplayed) + " attempts could not be played");
  return r;
}

}  // namespace flushline::levelprove
