/*
 * Checks one level's JSON and returns its problems as sentences, going on after a finding so that
 * one run reports many. CheckLevel parses the text and hands the root node to a Checker, whose run
 * calls the checks in an order that matters. checkPlayers and checkToilets gather the characters
 * and toilets that checkTeachLines matches hint lines against, while checkDesignNumber and
 * checkEnemyAreas supply what checkNeededNodes uses. The helpers above the class read nodes
 * leniently and turn nested positions and scales into level coordinates.
 */
#include "tools/levelcheck/level_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/number_text.h"
#include "game/drawpath/level_moves.h"
#include "game/shell/const.h"

namespace flushline::levelcheck {

namespace {
using json = nlohmann::json;

constexpr int kLevelCount = Const::MaxPvPLevel;

struct Vec {
  float x = 0, y = 0;
};

/// A node with its level position and scale (rotations are not used by levels).
struct Placed {
  // Points into the parsed document, which must outlive this.
  const json* node = nullptr;
  Vec pos;
  Vec scale{1, 1};
};

// Center and half extents, with the edges counted as inside: cx 2 and hx 1 cover x from 1 to 3.
struct Rect {
  float cx, cy, hx, hy;
  bool contains(Vec p) const { return std::fabs(p.x - cx) <= hx && std::fabs(p.y - cy) <= hy; }
};

// A missing or non-string name gives an empty string. Since find on a value that is not an object
// returns end, a malformed child can be passed in too.
std::string nameOf(const json& n) {
  auto it = n.find("name");
  return it != n.end() && it->is_string() ? it->get<std::string>() : std::string();
}
std::string tagOf(const json& n) {
  auto it = n.find("tag");
  return it != n.end() && it->is_string() ? it->get<std::string>() : std::string();
}
const json& childrenOf(const json& n) {
  // Static, so that a reference can be returned when there is no child list.
  static const json empty = json::array();
  auto it = n.find("children");
  return it != n.end() && it->is_array() ? *it : empty;
}

std::vector<std::string> split(const std::string& s) {
  // Starts with one part and keeps empty ones: "door_" gives "door" and "", and an empty string
  // gives a single empty part. Callers therefore test parts for emptiness, not just their count.
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '_')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Has two signals. The result says whether out was filled; ok turns false only when the key exists
// but is malformed. Nothing here sets ok back to true, so one flag can collect the outcome of
// several calls.
bool readVec(const json& n, const char* key, Vec& out, bool& ok) {
  auto it = n.find(key);
  if (it == n.end()) return false;
  if (it->is_number()) {
    // A single number stands for both axes, so 2 reads as (2, 2).
    out = {it->get<float>(), it->get<float>()};
    return true;
  }
  if (!it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    ok = false;
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

// The child's position is scaled by its parent, not by its own scale. With a parent at (10, 0) and
// scale 2, a child at (3, 1) lands at (16, 2); its own scale of 0.5 then makes 1 for its children.
Placed place(const Placed& parent, const json& n, bool& ok) {
  Placed p{&n, parent.pos, parent.scale};
  Vec local, scale{1, 1};
  if (readVec(n, "position", local, ok))
    p.pos = {parent.pos.x + parent.scale.x * local.x, parent.pos.y + parent.scale.y * local.y};
  if (readVec(n, "scale", scale, ok))
    p.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
  return p;
}

const json* component(const json& n, const std::string& type) {
  auto it = n.find("components");
  if (it == n.end() || !it->is_array()) return nullptr;
  for (const json& c : *it)
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  return nullptr;
}

/// The world rectangle of a node's box collider (none when it has none).
bool boxOf(const Placed& p, Rect& out) {
  const json* c = component(*p.node, "BoxCollider2D");
  if (!c) return false;
  bool ok = true;
  Vec size, offset;
  if (!readVec(*c, "size", size, ok)) return false;
  // A missing offset stays at zero, whereas a malformed one means no box.
  readVec(*c, "offset", offset, ok);
  if (!ok) return false;
  // The absolute value keeps half extents positive on mirrored nodes. At x 5 with scale -2, offset
  // 1 and size 3, the center is 3 and the half width 3.
  out = {p.pos.x + offset.x * p.scale.x, p.pos.y + offset.y * p.scale.y,
         std::fabs(size.x * p.scale.x) / 2, std::fabs(size.y * p.scale.y) / 2};
  return true;
}

// Looks at direct children only and returns the first match, or null.
const json* childNamed(const json& n, const std::string& name) {
  for (const json& c : childrenOf(n))
    if (c.is_object() && nameOf(c) == name) return &c;
  return nullptr;
}

// Holds the state of one check over a level it does not own. run moves the problem list out at the
// end, so a Checker serves for one run.
class Checker {
 public:
  Checker(const json& level, int fileNumber) : level_(level), file_(fileNumber) {}

  std::vector<std::string> run() {
    if (nameOf(level_) != "Level" + std::to_string(file_))
      problem("the level object is named \"" + nameOf(level_) + "\", not Level" +
              std::to_string(file_));
    checkShapes(level_, "");
    checkDesignNumber();
    checkPlayers();
    checkToilets();
    checkDoorsAndSwitches();
    checkEnemyAreas();
    checkNeededNodes();
    checkTeachLines();
    return std::move(problems_);
  }

 private:
  void problem(std::string p) { problems_.push_back(std::move(p)); }

  // Walks the whole tree, building a path of names for the messages. It reports bad positions and
  // scales for every node, which is why later checks can leave the ok flag from place unread.
  void checkShapes(const json& n, const std::string& path) {
    if (!n.is_object()) {
      problem("a child of \"" + path + "\" is not a node object");
      return;
    }
    std::string here = path.empty() ? nameOf(n) : path + "/" + nameOf(n);
    if (nameOf(n).empty()) problem("a node under \"" + path + "\" has no name");
    bool ok = true;
    Vec v;
    readVec(n, "position", v, ok);
    readVec(n, "scale", v, ok);
    if (!ok) problem(here + ": position or scale is not a list of numbers");
    for (const json& c : childrenOf(n)) checkShapes(c, here);
  }

  void checkDesignNumber() {
    const json* origin = childNamed(level_, "originLev");
    if (!origin || childrenOf(*origin).empty()) {
      problem("no \"originLev\" with a child naming the design number");
      return;
    }
    std::string word = nameOf(childrenOf(*origin)[0]);
    // Text that is not a whole number becomes 0 and so fails the same range test.
    design_ = fl::parseWhole(word).value_or(0);
    if (design_ < 1 || design_ > kLevelCount) {
      problem("\"originLev\" names \"" + word + "\", not a design number 1 to " +
              std::to_string(kLevelCount));
      // Zero tells checkNeededNodes to skip, since needs cannot be looked up for an unknown
      // design.
      design_ = 0;
    }
  }

  void checkPlayers() {
    const json* players = childNamed(level_, "players");
    if (!players) {
      problem("no \"players\"");
      return;
    }
    bool ok = true;
    // A default Placed is the identity: origin with scale 1.
    Placed root;
    Placed group = place(root, *players, ok);
    const json& kids = childrenOf(*players);
    if (kids.empty() || kids.size() > 4)
      problem("\"players\" has " + std::to_string(kids.size()) + " characters, not 1 to 4");
    for (const json& c : kids) {
      std::string name = nameOf(c);
      auto parts = split(name);
      // For example, "boy_red_man" passes and its third part becomes the character's sex.
      if (parts.size() != 3 || (parts[2] != "man" && parts[2] != "woman"))
        problem("character \"" + name + "\" is not named word_word_man or word_word_woman");
      if (tagOf(c) != "DrawStartPoint")
        problem("character \"" + name + "\" is not tagged DrawStartPoint");
      for (const char* type : {"Body2D", "BoxCollider2D", "SkeletonAnimation", "Character"})
        if (!component(c, type)) problem("character \"" + name + "\" has no " + std::string(type));
      Placed p = place(group, c, ok);
      // Only a character with a readable box is kept, because the hint line check needs its touch
      // area. The toilet and hint line counts use this kept list.
      Rect touch{};
      if (boxOf(p, touch))
        characters_.push_back({name, parts.size() == 3 ? parts[2] : "", p.pos, touch});
    }
  }

  void checkToilets() {
    const json* toilets = childNamed(level_, "toilets");
    if (!toilets) {
      problem("no \"toilets\"");
      return;
    }
    bool ok = true;
    Placed root;
    Placed group = place(root, *toilets, ok);
    // The empty string marks a toilet that suits everyone.
    static const std::map<std::string, std::string> kSexOfTag = {
        {"ManToilet", "man"}, {"WomanToilet", "woman"}, {"CommonToilet", ""}};
    for (const json& t : childrenOf(*toilets)) {
      std::string name = nameOf(t), tag = tagOf(t);
      auto sex = kSexOfTag.find(tag);
      if (sex == kSexOfTag.end()) {
        problem("toilet \"" + name + "\" has tag \"" + tag +
                "\", not ManToilet, WomanToilet or CommonToilet");
        continue;
      }
      bool bowl = name == "manToilet_2" || name == "womanToilet_2";
      if (bowl && (name == "manToilet_2") != (tag == "ManToilet"))
        problem("toilet bowl \"" + name + "\" has tag " + tag);
      if (bowl && (!component(t, "SpriteRenderer") || childrenOf(t).empty()))
        problem("toilet bowl \"" + name + "\" needs a sprite and a first child to hide");
      Rect r{};
      if (!boxOf(place(group, t, ok), r)) {
        problem("toilet \"" + name + "\" has no box collider");
        // Without a box no hint line could end there, so the toilet is left out of the capacity
        // count as well.
        continue;
      }
      toilets_.push_back({name, sex->second, r});
    }
    int men = 0, women = 0, menOnly = 0, womenOnly = 0;
    for (const auto& c : characters_) (c.sex == "man" ? men : women) += 1;
    for (const auto& t : toilets_) {
      if (t.sex == "man") ++menOnly;
      if (t.sex == "woman") ++womenOnly;
    }
    int common = int(toilets_.size()) - menOnly - womenOnly;
    // Each sex fills its own toilets first and the rest need common ones. With 3 men, 1 woman and
    // one toilet of each kind, 2 men are left over for 1 common toilet, which is a problem. The
    // max stops spare toilets of one sex from hiding a shortage for the other.
    if (std::max(0, men - menOnly) + std::max(0, women - womenOnly) > common)
      problem("the toilets cannot take every character (" + std::to_string(men) + " men, " +
              std::to_string(women) + " women)");
  }

  /// Nodes tagged `tag` at any depth, with their depth below the level object.
  void collect(const json& n, const std::string& tag, int depth,
               std::vector<std::pair<const json*, int>>& out) {
    // Called with depth 0 on the level object, so its children count as 1 and its grandchildren as
    // 2. The search also goes on below a node that matched.
    for (const json& c : childrenOf(n)) {
      if (!c.is_object()) continue;
      if (tagOf(c) == tag) out.push_back({&c, depth + 1});
      collect(c, tag, depth + 1, out);
    }
  }

  void checkDoorsAndSwitches() {
    const json* zhangAis = childNamed(level_, "zhangAis");
    if (!zhangAis) {
      problem("no \"zhangAis\"");
      return;
    }
    // Both sets hold the part after the underscore as text, so "3" and "03" are different doors.
    std::set<std::string> doors, opened;
    if (const json* group = childNamed(*zhangAis, "Doors"))
      for (const json& d : childrenOf(*group)) {
        std::string name = nameOf(d);
        auto parts = split(name);
        if (parts.size() != 2 || parts[0] != "door" || parts[1].empty())
          problem("door \"" + name + "\" is not named door_<n>");
        else
          doors.insert(parts[1]);
        if (tagOf(d) != "zhangAi") problem("door \"" + name + "\" is not tagged zhangAi");
      }
    std::vector<std::pair<const json*, int>> switches;
    // Searches the whole level, so a misplaced switch is found and its depth reported.
    collect(level_, "switch", 0, switches);
    for (auto [s, depth] : switches) {
      std::string name = nameOf(*s);
      auto parts = split(name);
      if (depth != 2) problem("switch \"" + name + "\" is not a grandchild of the level object");
      // Only the second part selects the door: "switch_3_left" opens door_3.
      if (parts.size() < 2 || parts[1].empty()) {
        problem("switch \"" + name + "\" is not named word_<n>");
        continue;
      }
      if (!doors.count(parts[1]))
        problem("switch \"" + name + "\" opens door_" + parts[1] +
                ", which is not in zhangAis/Doors");
      opened.insert(parts[1]);
      const json* box = component(*s, "BoxCollider2D");
      if (!box || !box->value("isTrigger", false))
        problem("switch \"" + name + "\" has no trigger box collider");
    }
    // The reverse check: a door may have several switches but needs at least one.
    for (const std::string& d : doors)
      if (!opened.count(d)) problem("door_" + d + " has no switch");
  }

  void checkEnemyAreas() {
    const json* zhangAis = childNamed(level_, "zhangAis");
    std::vector<std::pair<const json*, int>> areas;
    collect(level_, "EnemyAreaCollider", 0, areas);
    for (auto [a, depth] : areas) {
      std::string name = nameOf(*a);
      // Recorded even when the checks below complain, so that checkNeededNodes does not also
      // report the area as absent.
      areaNames_.insert(name);
      if (!zhangAis || !childNamed(*zhangAis, name))
        problem("enemy area \"" + name + "\" names no monster under zhangAis");
      const json* box = component(*a, "BoxCollider2D");
      if (!box || !box->value("isTrigger", false))
        problem("enemy area \"" + name + "\" has no trigger box collider");
    }
  }

  void checkNeededNodes() {
    if (!design_) return;
    const json* zhangAis = childNamed(level_, "zhangAis");
    bool anyMonster = false;
    for (const std::string& path : NodesNeededBy(design_)) {
      // Without a slash, find returns npos and adding 1 wraps to 0, which keeps the whole path.
      std::string name = path.substr(path.find('/') + 1);
      bool monster = name != "*" && MonsterMoveFor(design_, name).has_value();
      // The wildcard asks for some monster rather than a named one, so it is settled after the
      // loop.
      if (name == "*") {
        anyMonster = true;
        continue;
      }
      const json* node = zhangAis ? childNamed(*zhangAis, name) : nullptr;
      if (!node) {
        problem("design " + std::to_string(design_) + " needs the node " + path);
        continue;
      }
      if (tagOf(*node) != "zhangAi") problem(path + " is not tagged zhangAi");
      if (monster && !areaNames_.count(name))
        problem("monster " + path + " has no enemy area named \"" + name + "\"");
    }
    if (anyMonster) {
      bool found = false;
      // An area counts only when a direct child of zhangAis has the same name.
      for (const std::string& a : areaNames_)
        if (zhangAis && childNamed(*zhangAis, a)) found = true;
      if (!found)
        problem("design " + std::to_string(design_) +
                " needs a monster under zhangAis with an enemy area of its name");
    }
  }

  void checkTeachLines() {
    const json* lines = childNamed(level_, "teachLines");
    if (!lines) {
      problem("no \"teachLines\"");
      return;
    }
    const json& kids = childrenOf(*lines);
    if (kids.size() != characters_.size())
      problem("\"teachLines\" has " + std::to_string(kids.size()) + " lines for " +
              std::to_string(characters_.size()) + " characters");
    std::set<std::string> started, ended;
    int index = 0;
    for (const json& l : kids) {
      std::string which = "hint line " + std::to_string(++index);
      const json* r = component(l, "LineRenderer");
      // The placeholder iterator is never compared, because the next condition tests r first.
      auto pos = r ? r->find("positions") : json::const_iterator();
      if (!r || pos == r->end() || !pos->is_array() || pos->size() < 2) {
        problem(which + " is not a line renderer with two or more positions");
        continue;
      }
      std::vector<Vec> pts;
      for (const json& v : *pos) {
        if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) {
          problem(which + " has a position that is not a list of numbers");
          // Two or more positions were already required, so an empty list afterwards can only mean
          // a malformed one.
          pts.clear();
          break;
        }
        // Points are taken as level coordinates, without applying any node's position or scale.
        pts.push_back({v[0].get<float>(), v[1].get<float>()});
      }
      if (pts.empty()) continue;
      const Character* who = nullptr;
      // Where touch areas overlap, the first character in the list gets the line.
      for (const auto& c : characters_)
        if (c.touch.contains(pts.front())) {
          who = &c;
          break;
        }
      if (!who) {
        problem(which + " does not start on a character");
        continue;
      }
      if (!started.insert(who->name).second)
        problem(which + " starts on " + who->name + ", who already has a line");
      const Toilet* end = nullptr;
      // There is no break, so where boxes overlap the last toilet in the list counts.
      for (const auto& t : toilets_)
        if (t.box.contains(pts.back())) end = &t;
      if (!end) {
        problem(which + " does not end on a toilet");
        continue;
      }
      // A common toilet has an empty sex and suits everyone.
      if (!end->sex.empty() && end->sex != who->sex)
        problem(which + " takes " + who->name + " to " + end->name + ", which does not suit");
      if (!ended.insert(end->name + "@" + std::to_string(end->box.cx)).second)
        problem(which + " ends on " + end->name + ", which another line already takes");
    }
  }

  struct Character {
    std::string name, sex;
    Vec pos;
    Rect touch;
  };
  struct Toilet {
    std::string name, sex;  // sex empty: common
    Rect box;
  };

  // Only a reference; CheckLevel keeps the document alive until run returns.
  const json& level_;
  int file_;
  // Stays 0 until a valid design number has been read.
  int design_ = 0;
  std::vector<std::string> problems_;
  std::vector<Character> characters_;
  std::vector<Toilet> toilets_;
  std::set<std::string> areaNames_;
};

}  // namespace

std::vector<std::string> CheckLevel(const std::string& text, int fileNumber) {
  // Parsing without exceptions turns a syntax error into a discarded value. That and a root that
  // is not an object end the check at once, as there is no tree to walk.
  json level = json::parse(text, nullptr, false);
  if (level.is_discarded()) return {"the file is not valid JSON"};
  if (!level.is_object()) return {"the file is not a node object"};
  return Checker(level, fileNumber).run();
}

}  // namespace flushline::levelcheck
