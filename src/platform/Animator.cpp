/*
 * Plays keyframed clips on a tree of scene objects, driven by a state machine with boolean
 * parameters, and bends a three-bone arm toward a goal. The codecs parse clips, states and
 * transitions from JSON, and the check in describe() resolves the names between them. onEnable()
 * resets the parameters and enters the first state; each advance() then picks a transition, moves
 * the clock, poses the objects and calls the events that came due. solveIK() has to run after
 * advance(), because it corrects the pose that was just sampled. The next advance() undoes that
 * correction before it samples again.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace snow {

namespace {

constexpr float kEpsilon = 1e-5f;
// A clip that loops many times within one frame (tiny length, huge speed)
// fires each event at most this often per frame.
constexpr int kMaxLoopsPerFrame = 16;

// Strict ancestry at any depth: an object is not its own descendant, and bones in between are
// allowed. A null object gives false.
bool isDescendant(const SceneObject* o, const SceneObject* ancestor) {
  for (const SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// Shortest rotation turning direction a onto direction b (both non-zero).
Quat fromTo(Vec3 a, Vec3 b) {
  a = glm::normalize(a);
  b = glm::normalize(b);
  float c = glm::dot(a, b);
  // For opposite directions the cross product vanishes and s below nears zero, so this makes a
  // half turn about some axis perpendicular to a. The helper vector is switched when a lies close
  // to the x axis, where crossing with kRight would give nearly nothing.
  if (c < -0.99999f) {
    Vec3 axis = glm::cross(std::fabs(a.x) < 0.9f ? math::kRight : math::kUp, a);
    return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
  }
  Vec3 axis = glm::cross(a, b);
  // s is twice the cosine of half the angle, which yields the quaternion without trigonometry. For
  // a right angle c = 0 and s = 1.414, so w = 0.707 and the axis part has length 1 / 1.414 =
  // 0.707.
  float s = std::sqrt((1.0f + c) * 2.0f);
  return glm::normalize(Quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product.
bool sameRotation(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// Rejects keys the format does not know, so a typo is an error.
std::string unknownKey(const nlohmann::json& v, std::initializer_list<const char*> known) {
  for (auto it = v.begin(); it != v.end(); ++it) {
    // A "comment" key is accepted in every object checked here, so scene authors can annotate the
    // data.
    bool ok = it.key() == "comment";
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) return "unknown key " + it.key();
  }
  return {};
}

}  // namespace

// ------------------------------------------------------------- codecs --

std::string FieldCodec<AnimTrack>::read(const nlohmann::json& v, ResolveContext&, AnimTrack& out) {
  if (!v.is_object()) return "expected {\"path\", \"property\", \"keys\"}";
  if (std::string e = unknownKey(v, {"path", "property", "keys"}); !e.empty()) return e;
  // Parsed into a local and moved to out only at the end, so a failed read leaves out untouched.
  // The other codecs here do the same.
  AnimTrack t;
  if (v.contains("path")) {
    if (!v["path"].is_string()) return "path: expected a string";
    t.path = v["path"].get<std::string>();
  }
  std::string prop = v.value("property", std::string("position"));
  if (prop == "position") t.property = AnimTrack::Property::Position;
  else if (prop == "rotation") t.property = AnimTrack::Property::Rotation;
  else if (prop == "scale") t.property = AnimTrack::Property::Scale;
  else if (prop == "fill") t.property = AnimTrack::Property::Fill;
  else return "property: expected position, rotation, scale or fill";
  if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty())
    return "keys: expected [[t, x, y, z], ...] with at least one key";
  for (const auto& k : v["keys"]) {
    if (!k.is_array() || k.size() != 4) return "keys: each key is [t, x, y, z]";
    for (const auto& n : k)
      if (!n.is_number()) return "keys: each key is [t, x, y, z] of numbers";
    float time = k[0].get<float>();
    // sample() searches the keys in ascending order. Equal times are allowed and make a jump: with
    // two keys at 1, the value reaches the first one at 1 and continues from the second right
    // after it.
    if (!t.times.empty() && time < t.times.back()) return "keys: times must not decrease";
    t.times.push_back(time);
    t.values.emplace_back(k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
  }
  out = std::move(t);
  return {};
}

std::string FieldCodec<AnimEvent>::read(const nlohmann::json& v, ResolveContext&, AnimEvent& out) {
  if (!v.is_object()) return "expected {\"time\", \"op\"}";
  if (std::string e = unknownKey(v, {"time", "op", "type"}); !e.empty()) return e;
  AnimEvent ev;
  if (!v.contains("time") || !v["time"].is_number()) return "time: expected a number";
  ev.time = v["time"].get<float>();
  if (!v.contains("op") || !v["op"].is_string()) return "op: expected an operation name";
  ev.op = v["op"].get<std::string>();
  // Without a type, the event goes to the first component that offers the operation.
  if (v.contains("type")) {
    if (!v["type"].is_string()) return "type: expected a component type name";
    ev.type = v["type"].get<std::string>();
  }
  out = std::move(ev);
  return {};
}

std::string FieldCodec<AnimClip>::read(const nlohmann::json& v, ResolveContext& ctx, AnimClip& out) {
  if (!v.is_object()) return "expected {\"name\", \"length\", \"loop\", \"tracks\", \"events\"}";
  if (std::string e = unknownKey(v, {"name", "length", "loop", "tracks", "events"}); !e.empty()) return e;
  AnimClip c;
  if (!v.contains("name") || !v["name"].is_string()) return "name: expected a string";
  c.name = v["name"].get<std::string>();
  // Later errors carry the clip's name, since the nested messages alone would not tell which clip
  // is wrong.
  std::string where = "clip " + c.name + ": ";
  if (v.contains("length")) {
    if (!v["length"].is_number() || v["length"].get<float>() < 0.0f) return where + "length: expected seconds >= 0";
    c.length = v["length"].get<float>();
  }
  if (v.contains("loop")) {
    if (!v["loop"].is_boolean()) return where + "loop: expected true or false";
    c.loop = v["loop"].get<bool>();
  }
  if (v.contains("tracks")) {
    std::string e = FieldCodec<std::vector<AnimTrack>>::read(v["tracks"], ctx, c.tracks);
    if (!e.empty()) return where + "tracks: " + e;
  }
  if (v.contains("events")) {
    std::string e = FieldCodec<std::vector<AnimEvent>>::read(v["events"], ctx, c.events);
    if (!e.empty()) return where + "events: " + e;
  }
  out = std::move(c);
  return {};
}

std::string FieldCodec<AnimState>::read(const nlohmann::json& v, ResolveContext&, AnimState& out) {
  if (!v.is_object()) return "expected {\"name\", \"clip\", \"speed\"}";
  if (std::string e = unknownKey(v, {"name", "clip", "speed"}); !e.empty()) return e;
  AnimState s;
  if (!v.contains("name") || !v["name"].is_string()) return "name: expected a string";
  s.name = v["name"].get<std::string>();
  if (v.contains("clip")) {
    if (!v["clip"].is_string()) return "state " + s.name + ": clip: expected a clip name";
    s.clip = v["clip"].get<std::string>();
  }
  if (v.contains("speed")) {
    if (!v["speed"].is_number()) return "state " + s.name + ": speed: expected a number";
    s.speed = v["speed"].get<float>();
  }
  out = std::move(s);
  return {};
}

std::string FieldCodec<AnimTransition>::read(const nlohmann::json& v, ResolveContext& ctx, AnimTransition& out) {
  if (!v.is_object()) return "expected {\"from\", \"to\", \"when\", \"exitTime\"}";
  if (std::string e = unknownKey(v, {"from", "to", "when", "exitTime"}); !e.empty()) return e;
  AnimTransition t;
  if (!v.contains("from") || !v["from"].is_string()) return "from: expected a state name or \"Any\"";
  if (!v.contains("to") || !v["to"].is_string()) return "to: expected a state name";
  t.from = v["from"].get<std::string>();
  t.to = v["to"].get<std::string>();
  if (v.contains("when")) {
    std::string e = FieldCodec<std::map<std::string, bool>>::read(v["when"], ctx, t.conditions);
    if (!e.empty()) return "when: " + e;
  }
  // takeTransition() counts this in plays of the clip, not seconds, and ignores a negative value.
  if (v.contains("exitTime")) {
    if (!v["exitTime"].is_number()) return "exitTime: expected a number";
    t.exitTime = v["exitTime"].get<float>();
  }
  out = std::move(t);
  return {};
}

// ------------------------------------------------------------ describe --

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("parameters", &Animator::defaults)
      .field("speed", &Animator::speed_)
      .field("rightUpperArm", &Animator::rightUpperArm)
      .field("rightLowerArm", &Animator::rightLowerArm)
      .field("rightHand", &Animator::rightHand)
      .field("clips", &Animator::clips)
      .field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState);

  // Every name the animator refers to must exist in the scene, so a typo
  // stops the load instead of leaving an animation that never plays.
  t.check([](const Animator& a) -> std::string {
    // An empty defaultState is valid: onEnable() then falls back to the first state in the list.
    if (!a.defaultState.empty() && !a.findState(a.defaultState))
      return "defaultState: no state named " + a.defaultState;
    // A state may go without a clip; it then poses nothing and fires no events.
    for (const auto& s : a.states)
      if (!s.clip.empty() && !a.findClip(s.clip)) return "state " + s.name + ": no clip named " + s.clip;
    for (const auto& tr : a.transitions) {
      std::string where = "transition " + tr.from + " -> " + tr.to + ": ";
      if (tr.from != "Any" && !a.findState(tr.from)) return where + "no state named " + tr.from;
      if (!a.findState(tr.to)) return where + "no state named " + tr.to;
      for (const auto& [p, value] : tr.conditions)
        if (!a.defaults.count(p)) return where + "no parameter named " + p + " (declare it under parameters)";
    }
    for (const auto& c : a.clips) {
      for (const auto& tr : c.tracks)
        if (!a.object().findChild(tr.path)) return "clip " + c.name + ": no child at path " + tr.path;
      for (const auto& e : c.events) {
        bool found = false;
        for (const auto& comp : a.object().components()) {
          if (!e.type.empty() && comp->typeName() != e.type) continue;
          // Only operations without arguments qualify, because callEvent() has no argument to
          // pass.
          const OpInfo* op = comp->typeInfo() ? comp->typeInfo()->findOp(e.op) : nullptr;
          if (op && op->arg == ArgKind::None) found = true;
        }
        if (!found)
          return "clip " + c.name + ": event " + e.op +
                 ": no component on this object has an operation of that name without arguments";
      }
    }
    if (a.rightUpperArm && a.rightLowerArm && !isDescendant(a.rightLowerArm, a.rightUpperArm))
      return "rightLowerArm must be a child of rightUpperArm";
    if (a.rightLowerArm && a.rightHand && !isDescendant(a.rightHand, a.rightLowerArm))
      return "rightHand must be a child of rightLowerArm";
    return {};
  });
}

// ---------------------------------------------------------- parameters --

bool Animator::getBool(const std::string& name) const {
  // A parameter that was never set or declared reads as false, so a condition wanting false holds
  // for it.
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void Animator::setBool(const std::string& name, bool value) { params_[name] = value; }

SceneObject* Animator::boneTransform(HumanBone bone) const {
  switch (bone) {
    case HumanBone::RightUpperArm: return rightUpperArm;
    case HumanBone::RightLowerArm: return rightLowerArm;
    case HumanBone::RightHand: return rightHand;
  }
  return nullptr;
}

// Enabling again starts over: values from setBool() are replaced by the declared defaults and the
// state clock returns to zero.
void Animator::onEnable() {
  params_ = defaults;
  enterState(defaultState.empty() && !states.empty() ? states.front().name : defaultState);
}

// -------------------------------------------------------------- states --

const AnimClip* Animator::findClip(const std::string& name) const {
  // With duplicate names the first one wins. The pointer goes into the clips vector and is valid
  // only until that vector changes.
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimState* Animator::findState(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::enterState(const std::string& name) {
  current_ = name;
  stateTime_ = 0.0f;
  // Lets the next advance() include the starting instant, so an event at time 0 fires.
  justEntered_ = true;
}

void Animator::takeTransition() {
  const AnimState* state = findState(current_);
  const AnimClip* clip = state ? findClip(state->clip) : nullptr;
  // Looping does not wrap this: 5 seconds into a clip of length 2 it is 2.5, so an exitTime of 1
  // means after one full play. A clip of zero length stays at 0.
  float played = clip && clip->length > 0.0f ? stateTime_ / clip->length : 0.0f;
  // List order is priority: the first transition that holds is taken, and at most one per call.
  // One without conditions or exit time holds at once.
  for (const auto& tr : transitions) {
    if (tr.to == current_) continue;  // never restarts the state it is in
    if (tr.from != "Any" && tr.from != current_) continue;
    // A state without a clip can never meet an exit time. The epsilon keeps rounding from delaying
    // the exit by a frame.
    if (tr.exitTime >= 0.0f && (!clip || played + kEpsilon < tr.exitTime)) continue;
    bool holds = true;
    for (const auto& [p, value] : tr.conditions) holds = holds && getBool(p) == value;
    if (!holds) continue;
    enterState(tr.to);
    return;
  }
}

void Animator::advance(float dt) {
  // Must come before sampling: a bone without a rotation track would otherwise keep last frame's
  // IK result, and the next solve would bend it further.
  restoreAnimatedArm();
  if (states.empty()) return;
  takeTransition();
  const AnimState* state = findState(current_);
  if (!state) return;
  const AnimClip* clip = findClip(state->clip);
  float from = stateTime_;
  float step = dt * speed_ * state->speed;
  // Time never runs backwards: with a zero or negative step the clock stands still, but the pose
  // is still written below.
  if (step > 0.0f) stateTime_ += step;
  bool entered = justEntered_;
  justEntered_ = false;
  if (!clip) return;
  sample(*clip, stateTime_);
  if (step > 0.0f || entered) fireEvents(*clip, from, stateTime_, entered);
}

void Animator::sample(const AnimClip& clip, float time) {
  float t = time;
  // A looping clip wraps, so time 5 in a clip of length 2 samples at 1. Any other clip holds its
  // pose at the end.
  if (clip.loop && clip.length > 0.0f) t = std::fmod(time, clip.length);
  else t = std::min(time, clip.length);
  for (const auto& track : clip.tracks) {
    SceneObject* target = object().findChild(track.path);
    if (!target || track.times.empty()) continue;
    size_t n = track.times.size();
    // Both ends start at the first key, which is therefore held for times before it.
    Vec3 a = track.values.front();
    Vec3 b = a;
    float f = 0.0f;
    if (t >= track.times.back()) {
      a = b = track.values.back();
    } else if (t > track.times.front()) {
      // Finds the first key at or after t; t is below the last key's time here, so the search ends
      // within the list. With keys at 0, 1 and 3 and t = 2, i is 2 and f is (2 - 1) / 2 = 0.5.
      size_t i = 1;
      while (i < n && track.times[i] < t) ++i;
      float span = track.times[i] - track.times[i - 1];
      f = span > 0.0f ? (t - track.times[i - 1]) / span : 1.0f;
      a = track.values[i - 1];
      b = track.values[i];
    }
    switch (track.property) {
      case AnimTrack::Property::Position: target->setLocalPosition(glm::mix(a, b, f)); break;
      case AnimTrack::Property::Scale: target->setLocalScale(glm::mix(a, b, f)); break;
      case AnimTrack::Property::Rotation:
        // The Euler keys become quaternions before blending, so the turn is interpolated as one
        // rotation instead of angle by angle.
        target->setLocalRotation(math::slerp(math::euler(a), math::euler(b), f));
        break;
      case AnimTrack::Property::Fill:
        // Only the x value of a fill key is used; a target without an Image is skipped.
        if (auto* image = target->getComponent<Image>()) image->setFillAmount(a.x + (b.x - a.x) * f);
        break;
    }
  }
}

void Animator::fireEvents(const AnimClip& clip, float from, float to, bool inclusiveStart) {
  // Collect first: an event may change the animator (parameters, its object).
  std::vector<const AnimEvent*> due;
  for (const auto& e : clip.events) {
    if (clip.loop && clip.length > 0.0f) {
      // Every pass of e.time through the window of unwrapped clip time.
      float k0 = inclusiveStart ? std::ceil((from - e.time) / clip.length)
                                : std::floor((from - e.time) / clip.length) + 1.0f;
      // Without this, entering a clip of length 2 at time 0 would give k0 = -1 for an event at 2
      // and fire it at once, before the first pass had played.
      k0 = std::max(k0, 0.0f);
      for (int k = 0; k < kMaxLoopsPerFrame; ++k) {
        float at = e.time + (k0 + static_cast<float>(k)) * clip.length;
        if (at > to) break;
        due.push_back(&e);
      }
    } else {
      bool after = inclusiveStart ? e.time >= from : e.time > from;
      // The state clock runs on past the end of a clip that does not loop, so an event placed
      // beyond its length is excluded explicitly.
      if (after && e.time <= to && e.time <= clip.length) due.push_back(&e);
    }
  }
  for (const AnimEvent* e : due) {
    if (!isLive()) return;  // an earlier event switched the animator's object off
    callEvent(*e);
  }
}

void Animator::callEvent(const AnimEvent& e) {
  for (const auto& c : object().components()) {
    if (c.get() == this) continue;
    if (!e.type.empty() && c->typeName() != e.type) continue;
    const OpInfo* op = c->typeInfo() ? c->typeInfo()->findOp(e.op) : nullptr;
    if (!op || op->arg != ArgKind::None) continue;
    // The first matching component takes the event even when it is not live: the call is then
    // dropped silently and no later component is tried. The error below is only for finding no
    // match.
    if (c->isLive()) op->call(*c, OpArg{});
    return;
  }
  world().log().error("animation event: object " + object().path() + " has no component with operation " + e.op);
}

// ------------------------------------------------------------------ IK --

void Animator::restoreAnimatedArm() {
  for (const ArmPose& p : solvedArm_)
    if (sameRotation(p.bone->localRotation(), p.solved)) p.bone->setLocalRotation(p.animated);
  solvedArm_.clear();
}

void Animator::solveIK() {
  // The hooks set the weight every frame; a frame without a hook (the IK
  // behaviour disabled) leaves the hand to the animation.
  float w = std::clamp(ikWeight_, 0.0f, 1.0f);
  ikWeight_ = 0.0f;
  const Vec3 aim = ikAim_;
  // The aim direction also lasts for one solve only, while the goal position is kept.
  ikAim_ = Vec3(0.0f);
  if (w <= 0.0f || !rightUpperArm || !rightLowerArm || !rightHand) return;

  SceneObject& upper = *rightUpperArm;
  SceneObject& lower = *rightLowerArm;
  // Read before any bone turns, as these are the rotations restoreAnimatedArm() returns to.
  Quat upperAnimated = upper.localRotation();
  Quat lowerAnimated = lower.localRotation();

  Vec3 a = upper.position();
  Vec3 b = lower.position();
  Vec3 c = rightHand->position();
  // Weight blends the target, then the chain reaches the blended target
  // exactly: 0.5 puts the hand halfway between its animated place and the goal.
  Vec3 target = glm::mix(c, ikGoal_, w);
  float l1 = glm::length(b - a);
  float l2 = glm::length(c - b);
  // A bone of zero length has no direction and would divide by zero in the angle formula below.
  if (l1 < kEpsilon || l2 < kEpsilon) return;

  // 1. Bend the elbow so the shoulder-hand distance becomes the target's
  //    distance (clamped to what the arm can reach).
  float d = std::clamp(glm::length(target - a), std::fabs(l1 - l2), l1 + l2);
  Vec3 toShoulder = a - b;
  Vec3 toHand = c - b;
  // Rounding can push the dot product slightly past 1, where acos gives NaN.
  float current = std::acos(std::clamp(glm::dot(glm::normalize(toShoulder), glm::normalize(toHand)), -1.0f, 1.0f));
  // Law of cosines for the elbow angle: with both bones of length 1 and d = 1 it is acos(0.5) = 60
  // degrees, so a straight arm at 180 has to close by 120.
  float wanted = std::acos(std::clamp((l1 * l1 + l2 * l2 - d * d) / (2.0f * l1 * l2), -1.0f, 1.0f));
  // Turning about this axis moves the hand toward the shoulder, so a positive current - wanted
  // closes the elbow. A straight arm gives no axis, and the upper arm's own up or right vector
  // then picks the bending plane.
  Vec3 axis = glm::cross(toHand, toShoulder);
  if (glm::length(axis) < kEpsilon) axis = glm::cross(toHand, upper.rotation() * math::kUp);
  if (glm::length(axis) < kEpsilon) axis = glm::cross(toHand, upper.rotation() * math::kRight);
  if (glm::length(axis) > kEpsilon && std::fabs(current - wanted) > 1e-6f)
    lower.setRotation(glm::angleAxis(current - wanted, glm::normalize(axis)) * lower.rotation());

  // 2. Swing the whole arm about the shoulder so the hand lies on the line
  //    from the shoulder to the target.
  Vec3 reached = rightHand->position() - a;
  Vec3 wantedDir = target - a;
  if (glm::length(reached) > kEpsilon && glm::length(wantedDir) > kEpsilon)
    upper.setRotation(fromTo(reached, wantedDir) * upper.rotation());

  // 3. With a direction goal, the forearm keeps to the direction and the
  //    hand comes as near the target as the arm then reaches: the upper arm
  //    swings toward where the forearm would have to start to end at the
  //    target, then the forearm turns onto the direction. Aimed far up or
  //    down, the hand ends short of the target by what the arm lacks.
  if (glm::length(aim) > kEpsilon) {
    Vec3 dir = glm::normalize(aim);
    // The forearm ends at the target only if the elbow sits one forearm length behind it along the
    // direction.
    Vec3 elbowGoal = target - dir * l2;
    Vec3 toElbow = lower.position() - a;
    if (glm::length(elbowGoal - a) > kEpsilon && glm::length(toElbow) > kEpsilon)
      upper.setRotation(fromTo(toElbow, elbowGoal - a) * upper.rotation());
    Vec3 forearm = rightHand->position() - lower.position();
    // The upper arm goes first because turning it carries the forearm along; done the other way
    // round, the direction set here would be lost.
    if (glm::length(forearm) > kEpsilon) lower.setRotation(fromTo(forearm, dir) * lower.rotation());
  }

  // The solved rotation is read back from the bone, so the later comparison is against what the
  // bone actually holds.
  solvedArm_.push_back(ArmPose{&upper, upperAnimated, upper.localRotation()});
  solvedArm_.push_back(ArmPose{&lower, lowerAnimated, lower.localRotation()});
}

}  // namespace snow
