/*
 * Reads a skeleton's JSON into a SkeletonData, turning the names that link its parts into list
 * indices. Parse runs the sections in a fixed order because each looks things up in earlier ones:
 * slots need bones, skins need slots, and animations need bones, slots and event definitions. One
 * Reader and its LoadContext are passed through all of them, collecting errors while parsing goes
 * on. Any error means that no data is returned.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Prefab.h"

namespace qm {

// Also used while the list is still being filled, when it sees only the bones read so far.
int SkeletonData::FindBone(const std::string& n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the `skins` vector, so adding or removing a skin can make it invalid.
const SkinData* SkeletonData::FindSkin(const std::string& n) const {
  for (auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(const std::string& n) const {
  for (auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

namespace {

// Checked access to JSON values; a failed check is noted in the shared context under the value's
// path. The context is held by reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(LoadContext& c) : ctx(c) {}

  // Returns true for a missing optional key and leaves `out` alone. Callers use this to keep a
  // default, or a value copied from elsewhere, when the file says nothing.
  bool Number(const Json& obj, const char* key, float& out, const std::string& path, bool required = false) {
    if (!obj.contains(key)) {
      if (required) ctx.Error(path + "/" + key, "missing number");
      return !required;
    }
    if (!obj[key].is_number()) {
      ctx.Error(path + "/" + key, "expected a number, got " + LoadContext::Describe(obj[key]));
      return false;
    }
    out = obj[key].get<float>();
    return true;
  }
  bool String(const Json& obj, const char* key, std::string& out, const std::string& path, bool required = false) {
    if (!obj.contains(key)) {
      if (required) ctx.Error(path + "/" + key, "missing string");
      return !required;
    }
    if (!obj[key].is_string()) {
      ctx.Error(path + "/" + key, "expected a string, got " + LoadContext::Describe(obj[key]));
      return false;
    }
    out = obj[key].get<std::string>();
    return true;
  }
  // No curve means linear. An unknown one is reported and also read as linear, so that the rest of
  // the file is still checked.
  KeyCurve ReadCurve(const Json& k, const std::string& path) {
    if (!k.contains("curve")) return KeyCurve::Linear;
    std::string c = k["curve"].is_string() ? k["curve"].get<std::string>() : "";
    if (c == "linear") return KeyCurve::Linear;
    if (c == "stepped") return KeyCurve::Stepped;
    if (c == "ease") return KeyCurve::Ease;
    ctx.Error(path + "/curve", "expected \"linear\", \"stepped\" or \"ease\", got " + LoadContext::Describe(k["curve"]));
    return KeyCurve::Linear;
  }
  bool Keys(const Json& arr, const std::string& path) {
    if (arr.is_array()) return true;
    ctx.Error(path, "expected a list of keys");
    return false;
  }

  LoadContext& ctx;
};

void ParseBones(const Json& j, SkeletonData& d, Reader& r) {
  // Bones are the one required section, since slots and bone timelines refer to them by name.
  if (!j.contains("bones") || !j["bones"].is_array() || j["bones"].empty()) {
    r.ctx.Error("/bones", "expected a list of at least one bone");
    return;
  }
  const Json& bones = j["bones"];
  for (size_t i = 0; i < bones.size(); ++i) {
    std::string p = "/bones/" + std::to_string(i);
    const Json& b = bones[i];
    if (!b.is_object()) {
      r.ctx.Error(p, "expected a bone object");
      continue;
    }
    BoneData bd;
    r.String(b, "name", bd.name, p, true);
    std::string parent;
    // String also returns true when "parent" is absent, so the empty test is what tells a root
    // from a child.
    if (r.String(b, "parent", parent, p) && !parent.empty()) {
      // Only bones already added can be found, so a child listed before its parent, or a bone
      // naming itself, is an error. Skeleton::UpdateWorldTransform needs this order to finish in
      // one pass.
      bd.parent = d.FindBone(parent);
      if (bd.parent < 0) r.ctx.Error(p + "/parent", "no bone named '" + parent + "' before this one");
    } else if (i > 0) {
      r.ctx.Error(p + "/parent", "only the first bone may have no parent");
    }
    r.Number(b, "x", bd.x, p);
    r.Number(b, "y", bd.y, p);
    r.Number(b, "rotation", bd.rotation, p);
    r.Number(b, "scaleX", bd.scaleX, p);
    r.Number(b, "scaleY", bd.scaleY, p);
    // Has to run before the bone is added, or every bone would match itself.
    if (d.FindBone(bd.name) >= 0) r.ctx.Error(p + "/name", "bone '" + bd.name + "' is listed twice");
    d.bones.push_back(bd);
  }
}

void ParseSlots(const Json& j, SkeletonData& d, Reader& r) {
  if (!j.contains("slots")) return;
  if (!j["slots"].is_array()) return r.ctx.Error("/slots", "expected a list of slots");
  const Json& slots = j["slots"];
  for (size_t i = 0; i < slots.size(); ++i) {
    std::string p = "/slots/" + std::to_string(i);
    const Json& s = slots[i];
    SlotData sd;
    std::string bone;
    r.String(s, "name", sd.name, p, true);
    r.String(s, "bone", bone, p, true);
    sd.bone = d.FindBone(bone);
    // A missing bone name was reported by String already, so only a name that was given and not
    // found adds an error here.
    if (!bone.empty() && sd.bone < 0) r.ctx.Error(p + "/bone", "no bone named '" + bone + "'");
    r.String(s, "attachment", sd.attachment, p);
    // The colour is optional: without the key the slot keeps SlotData's default, and only a colour
    // that cannot be read is an error.
    if (s.contains("color") && !detail::ReadColor(s["color"], sd.color))
      r.ctx.Error(p + "/color", "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    d.slots.push_back(sd);
  }
}

void ParseSkins(const Json& j, SkeletonData& d, Reader& r) {
  if (!j.contains("skins")) return;
  if (!j["skins"].is_object()) return r.ctx.Error("/skins", "expected an object of skins by name");
  for (auto s = j["skins"].begin(); s != j["skins"].end(); ++s) {
    std::string p = "/skins/" + s.key();
    SkinData skin;
    skin.name = s.key();
    if (!s.value().is_object()) {
      r.ctx.Error(p, "expected an object of slots");
      continue;
    }
    for (auto slot = s.value().begin(); slot != s.value().end(); ++slot) {
      std::string sp = p + "/" + slot.key();
      // Attachments are filed under the slot's index rather than its name, which is the key
      // Skeleton::GetAttachment looks them up by.
      int si = d.FindSlot(slot.key());
      if (si < 0) {
        r.ctx.Error(sp, "no slot named '" + slot.key() + "'");
        continue;
      }
      for (auto a = slot.value().begin(); a != slot.value().end(); ++a) {
        std::string ap = sp + "/" + a.key();
        AttachmentData ad;
        // The file is looked for only when a name was read, so one mistake does not give two
        // errors.
        if (r.String(a.value(), "image", ad.image, ap, true) && !ad.image.empty() && !Assets::Exists(ad.image))
          r.ctx.Error(ap + "/image", "no image file '" + ad.image + "' under assets/");
        r.Number(a.value(), "x", ad.x, ap);
        r.Number(a.value(), "y", ad.y, ap);
        r.Number(a.value(), "rotation", ad.rotation, ap);
        // The size is required because the drawn quad is built from it alone; position and
        // rotation may be left out.
        r.Number(a.value(), "width", ad.width, ap, true);
        r.Number(a.value(), "height", ad.height, ap, true);
        skin.attachments[si][a.key()] = ad;
      }
    }
    // The default skin goes to the front wherever the file has it: blue, default, red become
    // default, blue, red.
    if (skin.name == "default")
      d.skins.insert(d.skins.begin(), std::move(skin));
    else
      d.skins.push_back(std::move(skin));
  }
}

void ParseEventDefs(const Json& j, SkeletonData& d, Reader& r) {
  if (!j.contains("events")) return;
  if (!j["events"].is_object()) return r.ctx.Error("/events", "expected an object of events by name");
  for (auto e = j["events"].begin(); e != j["events"].end(); ++e) {
    std::string p = "/events/" + e.key();
    EventData ed;
    ed.name = e.key();
    // Read as a float and cut towards zero, so 2.9 becomes 2.
    float iv = 0;
    r.Number(e.value(), "int", iv, p);
    ed.intValue = static_cast<int>(iv);
    r.Number(e.value(), "float", ed.floatValue, p);
    r.String(e.value(), "string", ed.stringValue, p);
    d.events[ed.name] = ed;
  }
}

// Reads the time of every key of every timeline under `t` (a timeline is an array of keys by
// name), stretching `duration` to it, then hands the key to `read(name, key, timeline path, key
// path, time)`. `read` returns false for a timeline it does not know, which ends that timeline.
template <class Read>
void ForEachKey(const Json& t, const std::string& p, Reader& r, float& duration, Read&& read) {
  for (auto k = t.begin(); k != t.end(); ++k) {
    std::string kp = p + "/" + k.key();
    if (!r.Keys(k.value(), kp)) continue;
    for (size_t i = 0; i < k.value().size(); ++i) {
      const Json& key = k.value()[i];
      std::string ip = kp + "/" + std::to_string(i);
      // A key without a time is reported and still passed on with time 0, so that its other values
      // are checked too.
      float time = 0;
      r.Number(key, "time", time, ip, true);
      // `duration` belongs to the whole animation and is shared by all its timelines, so it ends
      // up at the latest key of any of them.
      duration = std::max(duration, time);
      // Leaves only this timeline, so an unknown name is reported once rather than for each of its
      // keys; the next name is still read.
      if (!read(k.key(), key, kp, ip, time)) break;
    }
  }
}

void ParseBoneTimeline(const Json& t, BoneTimeline& bt, const std::string& p, Reader& r, float& duration) {
  ForEachKey(t, p, r, duration,
             [&](const std::string& name, const Json& key, const std::string& kp, const std::string& ip, float time) {
               KeyCurve c = r.ReadCurve(key, ip);
               if (name == "rotate") {
                 float a = 0;
                 r.Number(key, "angle", a, ip, true);
                 bt.rotate.push_back({time, a, c});
               } else if (name == "translate" || name == "scale") {
                 // An axis left out takes the value that changes nothing. A key with only x = 2
                 // becomes (2, 1) for scale and (2, 0) for translate.
                 float def = name == "scale" ? 1.0f : 0.0f;
                 Vec2 v{def, def};
                 r.Number(key, "x", v.x, ip);
                 r.Number(key, "y", v.y, ip);
                 (name == "scale" ? bt.scale : bt.translate).push_back({time, v, c});
               } else {
                 r.ctx.Error(kp, "unknown bone timeline (rotate, translate, scale)");
                 return false;
               }
               return true;
             });
}

void ParseSlotTimeline(const Json& t, SlotTimeline& st, const std::string& p, Reader& r, float& duration) {
  ForEachKey(t, p, r, duration,
             [&](const std::string& name, const Json& key, const std::string& kp, const std::string& ip, float time) {
               if (name == "attachment") {
                 std::string n;
                 // Null is accepted as a name here, while a missing name is an error.
                 if (key.contains("name") && key["name"].is_null()) n = "";
                 else r.String(key, "name", n, ip, true);
                 st.attachment.push_back({time, n});
               } else if (name == "color") {
                 Color c;
                 if (!key.contains("color") || !detail::ReadColor(key["color"], c))
                   r.ctx.Error(ip + "/color", "expected a colour");
                 // Added even when the colour could not be read; the noted error keeps such a key
                 // from reaching a caller.
                 st.color.push_back({time, c, r.ReadCurve(key, ip)});
               } else {
                 r.ctx.Error(kp, "unknown slot timeline (attachment, color)");
                 return false;
               }
               return true;
             });
}

void ParseAnimations(const Json& j, SkeletonData& d, Reader& r) {
  if (!j.contains("animations")) return;
  if (!j["animations"].is_object()) return r.ctx.Error("/animations", "expected an object of animations by name");
  for (auto a = j["animations"].begin(); a != j["animations"].end(); ++a) {
    std::string p = "/animations/" + a.key();
    AnimationData ad;
    ad.name = a.key();
    const Json& aj = a.value();
    if (!aj.is_object()) {
      r.ctx.Error(p, "expected an animation object");
      continue;
    }
    // Grows with each bone, slot and event key read below.
    float duration = 0;
    if (aj.contains("bones"))
      for (auto b = aj["bones"].begin(); b != aj["bones"].end(); ++b) {
        BoneTimeline bt;
        // The timeline stores the bone's index, so playing it needs no search by name. A name that
        // is not found drops this timeline and goes on with the next.
        bt.bone = d.FindBone(b.key());
        if (bt.bone < 0) {
          r.ctx.Error(p + "/bones/" + b.key(), "no bone named '" + b.key() + "'");
          continue;
        }
        ParseBoneTimeline(b.value(), bt, p + "/bones/" + b.key(), r, duration);
        ad.bones.push_back(std::move(bt));
      }
    if (aj.contains("slots"))
      for (auto s = aj["slots"].begin(); s != aj["slots"].end(); ++s) {
        std::string sp = p + "/slots/" + s.key();
        SlotTimeline st;
        st.slot = d.FindSlot(s.key());
        if (st.slot < 0) {
          r.ctx.Error(sp, "no slot named '" + s.key() + "'");
          continue;
        }
        ParseSlotTimeline(s.value(), st, sp, r, duration);
        ad.slots.push_back(std::move(st));
      }
    if (aj.contains("events")) {
      if (!r.Keys(aj["events"], p + "/events")) continue;
      for (size_t i = 0; i < aj["events"].size(); ++i) {
        const Json& e = aj["events"][i];
        std::string ep = p + "/events/" + std::to_string(i);
        EventKey ek{0, {}};
        r.Number(e, "time", ek.time, ep, true);
        std::string n;
        r.String(e, "name", n, ep, true);
        // Only events defined at the top of the file may be fired, which is why ParseEventDefs
        // runs before this.
        auto def = d.events.find(n);
        if (def == d.events.end()) {
          r.ctx.Error(ep + "/name", "no event named '" + n + "' in \"events\"");
          continue;
        }
        // Starts from a copy of the definition, and the key then overrides only what it names. If
        // the definition has int 3 and float 0.5 and the key gives int 7, the event carries 7 and
        // 0.5.
        ek.event = def->second;
        float iv = static_cast<float>(ek.event.intValue);
        r.Number(e, "int", iv, ep);
        ek.event.intValue = static_cast<int>(iv);
        r.Number(e, "float", ek.event.floatValue, ep);
        r.String(e, "string", ek.event.stringValue, ep);
        duration = std::max(duration, ek.time);
        ad.events.push_back(ek);
      }
      // Events may be written in any order. The stable sort keeps file order among equal times: a
      // at 0.5, b at 0.2 and c at 0.5 become b, a, c.
      std::stable_sort(ad.events.begin(), ad.events.end(), [](auto& x, auto& y) { return x.time < y.time; });
    }
    // By now `duration` is the time of the latest key, and it stays so if the file gives none; a
    // written value replaces it.
    r.Number(aj, "duration", duration, p);
    ad.duration = duration;
    d.animations.push_back(std::move(ad));
  }
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(const Json& j, const std::string& file, std::vector<std::string>& errors) {
  LoadContext ctx(file);
  Reader r(ctx);
  auto d = std::make_shared<SkeletonData>();
  if (!j.is_object()) {
    ctx.Error("", "expected a skeleton object");
  } else {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "name" && it.key() != "bones" && it.key() != "slots" && it.key() != "skins" &&
          it.key() != "events" && it.key() != "animations")
        ctx.Error("/" + it.key(), "unknown key of a skeleton (name, bones, slots, skins, events, animations)");
    r.String(j, "name", d->name, "");
    // The order matters: each step searches the lists that the steps before it have filled, so
    // moving one up would make good names look unknown.
    ParseBones(j, *d, r);
    ParseSlots(j, *d, r);
    ParseSkins(j, *d, r);
    ParseEventDefs(j, *d, r);
    ParseAnimations(j, *d, r);
  }
  // One error anywhere discards the whole skeleton, so a caller never gets one with unresolved
  // indices. The lines are added after whatever `errors` already holds.
  if (ctx.HasErrors()) {
    errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
    return nullptr;
  }
  return d;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& relativePath, std::vector<std::string>& errors) {
  std::string error;
  const Json* j = Prefab::ReadFile(relativePath, error);
  // An unreadable file gives one line here; errors in its content come from Parse.
  if (!j) {
    errors.push_back(error);
    return nullptr;
  }
  return Parse(*j, relativePath, errors);
}

}  // namespace qm
