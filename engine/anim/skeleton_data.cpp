/*
 * Turns skeleton JSON into a SkeletonData and answers lookups by name. SkeletonData::parse() reads
 * the text, then SkeletonParser walks the sections, replacing bone and slot names with indexes
 * into the lists built so far. Reading is strict: an unknown field, a wrong type or an unresolved
 * bone or slot name ends the parse with one logged message and a null result. findSkin() and
 * findAnimation() give pointers into the data, while the bone and slot lookups give an index or
 * -1.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <set>

#include "engine/anim/internal/json_reader.h"
#include "engine/core/log.h"

namespace fl {

using anim_json::json;

// Null means this skin has no entry for the pair; the same attachment name under another slot is a
// different key.
const SkinEntry* SkinData::find(int slot, const std::string& attachment) const {
  auto it = entries.find({slot, attachment});
  return it == entries.end() ? nullptr : &it->second;
}

// A linear scan. The parser also runs it on the partly filled list, to spot duplicate names and to
// resolve parents, so it must work before parsing is complete.
int SkeletonData::findBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}

const SkinData* SkeletonData::findSkin(std::string_view name) const {
  for (const SkinData& s : skins_)
    if (s.name == name) return &s;
  return nullptr;
}

const SkeletonAnimationData* SkeletonData::findAnimation(std::string_view name) const {
  for (const SkeletonAnimationData& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

// Fills a SkeletonData in place from one document. A step that returns false has left its message
// in r, and the caller then drops the half-filled data. d is a reference, so the data must outlive
// the parser.
struct SkeletonParser {
  anim_json::Reader r;
  SkeletonData& d;

  // Makes a misspelt field an error where the optional readers would take it for an absent one: a
  // first bone with "scalex" fails as "bones[0].scalex: unknown field". obj must already be known
  // to be an object.
  bool knownKeys(const json& obj, const std::string& where, std::initializer_list<const char*> ok) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool found = std::any_of(ok.begin(), ok.end(), [&](const char* k) { return it.key() == k; });
      if (!found) return r.fail(where.empty() ? it.key() : where + "." + it.key(), "unknown field");
    }
    return true;
  }

  // Each axis is optional and keeps what v held, so v needs its default beforehand.
  bool vec(const json& obj, const std::string& where, Vec2& v) {
    return r.number(obj, "x", where, v.x) && r.number(obj, "y", where, v.y);
  }

  bool bones(const json& doc) {
    auto it = doc.find("bones");
    if (it == doc.end()) return r.fail("bones", "missing");
    if (!r.array(*it, "bones")) return false;
    if (it->empty()) return r.fail("bones", "a skeleton needs at least one bone");
    for (size_t i = 0; i < it->size(); ++i) {
      std::string at = "bones[" + std::to_string(i) + "]";
      const json& b = (*it)[i];
      if (!r.object(b, at)) return false;
      if (!knownKeys(b, at, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}))
        return false;
      BoneData bone;
      if (!r.name(b, at, bone.name)) return false;
      if (d.findBone(bone.name) >= 0) return r.fail(at + ".name", "duplicate bone " + bone.name);
      std::string parent;
      if (!r.string(b, "parent", at, parent)) return false;
      if (!parent.empty()) {
        // Only bones already pushed are found, so a parent's index is lower than its child's, and
        // neither a cycle nor a bone that is its own parent can occur.
        bone.parent = d.findBone(parent);
        if (bone.parent < 0)
          return r.fail(at + ".parent", "unknown bone " + parent + " (parents come first)");
      }
      if (!vec(b, at, bone.position) || !r.number(b, "rotation", at, bone.rotation) ||
          !r.number(b, "scaleX", at, bone.scale.x) || !r.number(b, "scaleY", at, bone.scale.y))
        return false;
      d.bones_.push_back(std::move(bone));
    }
    return true;
  }

  bool slots(const json& doc) {
    auto it = doc.find("slots");
    if (it == doc.end()) return true;
    if (!r.array(*it, "slots")) return false;
    for (size_t i = 0; i < it->size(); ++i) {
      std::string at = "slots[" + std::to_string(i) + "]";
      const json& s = (*it)[i];
      if (!r.object(s, at)) return false;
      if (!knownKeys(s, at, {"name", "bone", "attachment", "color"})) return false;
      SlotData slot;
      if (!r.name(s, at, slot.name)) return false;
      if (d.findSlot(slot.name) >= 0) return r.fail(at + ".name", "duplicate slot " + slot.name);
      std::string bone;
      // Without this test an absent bone would be reported as an unknown bone with an empty name.
      if (!s.contains("bone")) return r.fail(at + ".bone", "missing");
      if (!r.string(s, "bone", at, bone)) return false;
      slot.bone = d.findBone(bone);
      if (slot.bone < 0) return r.fail(at + ".bone", "unknown bone " + bone);
      if (!r.string(s, "attachment", at, slot.attachment, true)) return false;
      if (auto c = s.find("color"); c != s.end() && !r.color(*c, at + ".color", slot.color))
        return false;
      d.slots_.push_back(std::move(slot));
    }
    return true;
  }

  // A plain string is short for an object with only "sprite", so "open": "hand_open" leaves the
  // placement at SkinEntry's defaults.
  bool skinEntry(const json& v, const std::string& at, SkinEntry& e) {
    if (v.is_string()) {
      e.sprite = v.get<std::string>();
    } else {
      if (!r.object(v, at)) return false;
      if (!knownKeys(v, at, {"sprite", "x", "y", "rotation", "scaleX", "scaleY"})) return false;
      if (!r.string(v, "sprite", at, e.sprite)) return false;
      if (!vec(v, at, e.position) || !r.number(v, "rotation", at, e.rotation) ||
          !r.number(v, "scaleX", at, e.scale.x) || !r.number(v, "scaleY", at, e.scale.y))
        return false;
    }
    // Catches an empty name in either form, and an object without "sprite", which string() lets
    // through.
    if (e.sprite.empty()) return r.fail(at, "a skin entry needs a sprite name");
    return true;
  }

  bool skins(const json& doc) {
    auto it = doc.find("skins");
    if (it != doc.end()) {
      if (!r.object(*it, "skins")) return false;
      for (auto sk = it->begin(); sk != it->end(); ++sk) {
        std::string at = "skins." + sk.key();
        if (!r.object(sk.value(), at)) return false;
        SkinData skin;
        skin.name = sk.key();
        for (auto sl = sk.value().begin(); sl != sk.value().end(); ++sl) {
          std::string slotAt = at + "." + sl.key();
          int slot = d.findSlot(sl.key());
          if (slot < 0) return r.fail(slotAt, "unknown slot");
          if (!r.object(sl.value(), slotAt)) return false;
          for (auto a = sl.value().begin(); a != sl.value().end(); ++a) {
            SkinEntry entry;
            if (!skinEntry(a.value(), slotAt + "." + a.key(), entry)) return false;
            // Entries are keyed by slot index and attachment name: with slot "hand" at index 2,
            // skins.default.hand.open is stored under {2, "open"}.
            skin.entries[{slot, a.key()}] = std::move(entry);
          }
        }
        d.skins_.push_back(std::move(skin));
      }
    }
    // Added even when the document has no skins, so after a successful parse findSkin("default")
    // is not null.
    if (!d.findSkin("default")) d.skins_.push_back(SkinData{"default", {}});
    return true;
  }

  bool boneTimeline(const json& v, const std::string& at, BoneTimeline& t) {
    if (!r.object(v, at)) return false;
    if (!knownKeys(v, at, {"translate", "rotate", "scale"})) return false;
    // A key may give one axis only, and the other takes the neutral value: a scale key {"time": 0,
    // "x": 2} reads as (2, 1). def is captured by value because the inner lambda outlives the call
    // that made it.
    auto readXY = [this](Vec2 def) {
      return [this, def](const json& k, const std::string& w, Vec2& out) {
        out = def;
        return vec(k, w, out);
      };
    };
    if (auto k = v.find("translate");
        k != v.end() && !r.keys(*k, at + ".translate", t.translate, readXY({0, 0})))
      return false;
    if (auto k = v.find("scale");
        k != v.end() && !r.keys(*k, at + ".scale", t.scale, readXY({1, 1})))
      return false;
    if (auto k = v.find("rotate"); k != v.end()) {
      auto readAngle = [this](const json& key, const std::string& w, float& out) {
        out = 0;
        return r.number(key, "angle", w, out);
      };
      if (!r.keys(*k, at + ".rotate", t.rotate, readAngle)) return false;
    }
    return true;
  }

  bool slotTimeline(const json& v, const std::string& at, SlotTimeline& t) {
    if (!r.object(v, at)) return false;
    if (!knownKeys(v, at, {"attachment", "color"})) return false;
    if (auto k = v.find("attachment"); k != v.end()) {
      auto readName = [this](const json& key, const std::string& w, std::string& out) {
        // An absent name would read as empty and so pass for null; hiding the slot has to be spelt
        // out.
        if (!key.contains("name")) return r.fail(w + ".name", "missing (null hides the slot)");
        return r.string(key, "name", w, out, true);
      };
      if (!r.keys(*k, at + ".attachment", t.attachment, readName)) return false;
      // Names cannot blend, so "curve" is still checked but has no effect here: each name holds
      // until the next key's time.
      for (auto& key : t.attachment.keys) key.interpolation = KeyInterpolation::Stepped;
    }
    if (auto k = v.find("color"); k != v.end()) {
      auto readColor = [this](const json& key, const std::string& w, Color& out) {
        auto c = key.find("color");
        if (c == key.end()) return r.fail(w + ".color", "missing");
        return r.color(*c, w + ".color", out);
      };
      if (!r.keys(*k, at + ".color", t.color, readColor)) return false;
    }
    return true;
  }

  bool animation(const std::string& name, const json& v, SkeletonAnimationData& a) {
    std::string at = "animations." + name;
    if (!r.object(v, at)) return false;
    if (!knownKeys(v, at, {"duration", "bones", "slots"})) return false;
    a.name = name;
    float end = 0;
    if (auto b = v.find("bones"); b != v.end()) {
      if (!r.object(*b, at + ".bones")) return false;
      for (auto it = b->begin(); it != b->end(); ++it) {
        std::string bAt = at + ".bones." + it.key();
        BoneTimeline t;
        t.bone = d.findBone(it.key());
        if (t.bone < 0) return r.fail(bAt, "unknown bone");
        if (!boneTimeline(it.value(), bAt, t)) return false;
        end = std::max({end, t.translate.endTime(), t.rotate.endTime(), t.scale.endTime()});
        a.bones.push_back(std::move(t));
      }
    }
    if (auto s = v.find("slots"); s != v.end()) {
      if (!r.object(*s, at + ".slots")) return false;
      for (auto it = s->begin(); it != s->end(); ++it) {
        std::string sAt = at + ".slots." + it.key();
        SlotTimeline t;
        t.slot = d.findSlot(it.key());
        if (t.slot < 0) return r.fail(sAt, "unknown slot");
        if (!slotTimeline(it.value(), sAt, t)) return false;
        end = std::max({end, t.attachment.endTime(), t.color.endTime()});
        a.slots.push_back(std::move(t));
      }
    }
    // The last key of all the timelines sets the length unless "duration" is given: bone keys up
    // to 1.2 and slot keys up to 0.8 give 1.2, and "duration": 2 makes it 2. A given value may
    // also be shorter than the last key.
    a.duration = end;
    if (!r.number(v, "duration", at, a.duration)) return false;
    if (a.duration < 0) return r.fail(at + ".duration", "must not be negative");
    return true;
  }

  bool animations(const json& doc) {
    auto it = doc.find("animations");
    if (it == doc.end()) return true;
    if (!r.object(*it, "animations")) return false;
    for (auto a = it->begin(); a != it->end(); ++a) {
      if (a.key().empty()) return r.fail("animations", "an animation needs a name");
      SkeletonAnimationData anim;
      if (!animation(a.key(), a.value(), anim)) return false;
      d.animations_.push_back(std::move(anim));
    }
    return true;
  }

  bool run(const json& doc) {
    if (!r.object(doc, "skeleton")) return false;
    if (!knownKeys(doc, "", {"bones", "slots", "skins", "animations"})) return false;
    // The order matters: slots look up bones, skins look up slots, and animations look up both. &&
    // stops at the first section that fails.
    return bones(doc) && slots(doc) && skins(doc) && animations(doc);
  }
};

std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view text, std::string_view name) {
  std::string syntaxError;
  json doc = anim_json::parse(text, syntaxError);
  if (!syntaxError.empty()) {
    log::error("Skeleton data '" + std::string(name) + "': " + syntaxError);
    return nullptr;
  }
  auto data = std::shared_ptr<SkeletonData>(new SkeletonData());
  // The name comes from the caller; the document has no field for it.
  data->name_ = std::string(name);
  SkeletonParser parser{{}, *data};
  if (!parser.run(doc)) {
    log::error("Skeleton data '" + std::string(name) + "': " + parser.r.error());
    // data is released here with whatever was filled in, so callers do not see a partial skeleton.
    return nullptr;
  }
  return data;
}

}  // namespace fl
