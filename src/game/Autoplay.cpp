#include "game/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "effects/MyLookAt.h"
#include "engine/Engine.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Timer.h"
#include "missions/DestinationPoint.h"
#include "missions/MyParticleSystem.h"
#include "missions/Obstacles.h"
#include "physics/CharacterController.h"
#include "physics/PhysicsBullet.h"
#include "physics/TruckController.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"

namespace snow {

// ------------------------------------------------------------ steering --

namespace drive {

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float headingError(const SceneObject& o, Vec3 target) {
  Vec3 to = target - o.position();
  Vec3 f = o.forward();
  float d = glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
  while (d > 180.0f) d -= 360.0f;
  while (d <= -180.0f) d += 360.0f;
  return d;
}

void steerToward(Input& input, const SceneObject& o, Vec3 target, float throttle) {
  float err = headingError(o, target);
  // Full lock from 15 degrees off; far off the nose the truck slows so that
  // it turns in a short circle instead of a wide one.
  input.setAxis("Horizontal", std::clamp(err / 15.0f, -1.0f, 1.0f));
  input.setAxis("Vertical", std::fabs(err) > 60.0f ? std::min(throttle, 0.3f) : throttle);
}

float turnToward(Input& input, const SceneObject& o, Vec3 target) {
  float err = headingError(o, target);
  input.setAxis("Vertical", 0.0f);
  // Proportional below 10 degrees, so the robot settles instead of swinging.
  input.setAxis("Horizontal", std::clamp(err / 10.0f, -1.0f, 1.0f));
  return err;
}

void releaseControls(Input& input) {
  input.setAxis("Horizontal", 0.0f);
  input.setAxis("Vertical", 0.0f);
}

}  // namespace drive

// ------------------------------------------------------------- numbers --

namespace {

constexpr double kMenuPause = 0.6;        // real seconds between menu presses, as a player reads
constexpr double kMenuGiveUp = 15.0;      // real seconds in a menu without getting on: lost
constexpr double kReadSeconds = 0.8;      // real seconds an objective stays up before closing it
constexpr double kResultPause = 1.5;      // real seconds on the complete panel before going on
constexpr double kLevelGiveUp = 480.0;    // real seconds in one level: the bot is stuck
constexpr double kSampleSeconds = 0.5;    // game seconds between progress samples
constexpr float kRobotMinProgress = 0.6f; // metres per sample: less is blocked (full walk is 2.25)
constexpr float kTruckMinProgress = 0.5f;
constexpr int kTruckStuckSamples = 5;     // 2.5 s without progress: transform and walk
constexpr int kJumpsBeforeDetour = 3;
constexpr double kDetourSeconds = 2.0;
constexpr float kDetourAngle = 70.0f;     // degrees off the line to the destination
constexpr float kPunchReach = 1.4f;       // metres from the robot to a burning wall
constexpr double kPunchEvery = 0.55;      // game seconds: a 0.4 s punch and a little slack
constexpr float kSprayMargin = 5.0f;      // metres beyond a fire's footprint: well inside the jet's 12
constexpr float kSprayAim = 4.0f;         // degrees of heading error at which the water goes on
constexpr double kSprayNoEffect = 4.0;    // game seconds of water with no report: step closer
constexpr int kLastLevel = 10;
constexpr float kEyeHeight = 1.9f;        // metres: above the ice rocks (jumped), below every wall
constexpr float kLookAhead = 6.0f;        // metres of free ground wanted along a heading
constexpr float kHeadingStep = 15.0f;     // degrees between the headings tried
constexpr float kHeadingMax = 135.0f;
constexpr double kHeadingEvery = 0.2;     // game seconds between choices
constexpr float kTruckHalfWidth = 1.2f;   // metres
constexpr float kRobotHalfWidth = 0.5f;
constexpr float kPassMargin = 1.1f;
constexpr float kCornerClear = 0.7f;      // metres from a building's corner the robot aims its punches       // metres kept between the vehicle's side and a road block
constexpr float kObstacleLookAhead = 30.0f;  // metres: road blocks further on are dealt with later
constexpr int kCraneEvalFrames = 8;       // frames a crane input is held before its effect is judged
constexpr float kCraneGain = 0.005f;      // metres the arm's end must gain to count as progress
// The novice: a first-timer's reading, reaction, speed and steering.
constexpr double kNoviceReadSeconds = 4.0;
constexpr double kNoviceReaction = 0.3;   // game seconds from what it sees to its hands
constexpr float kNoviceTopShare = 0.7f;   // of the truck's configured top speed
constexpr float kNoviceOnCourse = 6.0f;   // degrees of heading error it lets be

std::string seconds1(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

bool burning(const MyParticleSystem& f) {
  auto on = [](const SceneObject* o) { return o && o->activeInHierarchy(); };
  return f.isLive() && (on(f.fireHigh) || on(f.fireMedium) || on(f.fireLow));
}

// Ground-plane distance from `p` to an object's box collider (axis-aligned
// in the scene; the level content never turns its fire targets).
float distanceToBox(const SceneObject& o, const Collider& c, Vec3 p, Vec3* nearest = nullptr) {
  Vec3 centre = o.position() + c.center;
  Vec3 half = c.size * 0.5f;
  Vec3 q(std::clamp(p.x, centre.x - half.x, centre.x + half.x), p.y,
         std::clamp(p.z, centre.z - half.z, centre.z + half.z));
  if (nearest) *nearest = q;
  return drive::flatDistance(p, q);
}

float footprintRadius(const SceneObject& o) {
  const Collider* c = o.getComponent<Collider>();
  return c ? 0.5f * std::max(c->size.x, c->size.z) : 2.0f;
}

}  // namespace

// What the bot knows about the level it plays. No scene pointers: the scene
// can be replaced between two frames.
struct Autoplay::LevelRun {
  int level = 1;
  double startGame = 0.0;  // game time of the level's load
  double startReal = 0.0;
  bool ended = false;
  double endedReal = 0.0;
  bool dialogUp = false;
  double dialogSince = 0.0;
  std::string lastInstruction;
  bool wantRobot = false;
  bool checkpointSeen = false;
  bool checkpointReported = false;
  // Progress watch.
  Vec3 samplePos{0.0f};
  double sampleAt = -1.0;
  int blocked = 0;
  int jumps = 0;
  double detourUntil = -1.0;
  Vec3 detourPoint{0.0f};
  float detourSide = 1.0f;
  // Walking round walls.
  double headingAt = -1.0;
  float heading = 0.0f;    // radians about world up
  float avoidSide = 0.0f;  // -1 left, +1 right, 0 going straight
  double lastPunch = -1.0;
  // Passing a road block: the point beside it, until the vehicle is level with it.
  bool passing = false;
  Vec3 passPoint{0.0f};
  Vec3 passAlong{0.0f};  // the direction of travel when the pass began
  // Working a crane: which input is held, which way, and how close the arm's end was.
  int craneAxis = 0;
  float craneSign = 1.0f;
  int craneFrames = 0;
  float craneBest = 1e9f;
  int craneFlips = 0;
  // Spraying.
  double sprayCheckAt = -1.0;
  int sprayCheckHits = 0;
  double closeInUntil = -1.0;
};

Autoplay::Autoplay(Engine& engine, int onlyLevel, PhysicsBullet* sight)
    : engine_(engine), onlyLevel_(onlyLevel), sight_(sight), readSeconds_(kReadSeconds) {
  wantedLevel_ = onlyLevel > 0 ? onlyLevel : 1;
  info(onlyLevel > 0 ? "playing level " + std::to_string(onlyLevel) : std::string("playing from level 1 on"));
}

Autoplay::~Autoplay() = default;

void Autoplay::setStyle(Style style) {
  style_ = style;
  readSeconds_ = style == Style::Novice ? kNoviceReadSeconds : kReadSeconds;
  hands_.clear();
  info(style == Style::Novice ? "plays as a novice" : "plays as the standard bot");
}

void Autoplay::steer(const SceneObject& player, bool robot, Vec3 target, float throttle) {
  Input& in = engine_.input();
  drive::steerToward(in, player, target, throttle);
  if (style_ != Style::Novice) return;
  if (std::fabs(drive::headingError(player, target)) < kNoviceOnCourse) in.setAxis("Horizontal", 0.0f);
  if (robot) return;
  if (const auto* truck = player.getComponent<TruckController>())
    if (truck->speed() >= kNoviceTopShare * truck->maxSpeed) in.setAxis("Vertical", 0.0f);
}

void Autoplay::delayHands() {
  Input& in = engine_.input();
  const double t = now();
  hands_.push_back({t, in.axis("Horizontal") - in.heldAxis("Horizontal"), in.axis("Vertical") - in.heldAxis("Vertical")});
  Hands acted{t, 0.0f, 0.0f};  // nothing decided that long ago: hands at rest
  while (!hands_.empty() && hands_.front().at <= t - kNoviceReaction + 1e-9) {
    acted = hands_.front();
    hands_.pop_front();
  }
  // The one acted on stays first: its input holds until a later one is due.
  if (acted.at <= t - kNoviceReaction + 1e-9) hands_.push_front(acted);
  in.setAxis("Horizontal", acted.horizontal);
  in.setAxis("Vertical", acted.vertical);
}

void Autoplay::info(const std::string& line) { engine_.log().info("autoplay: " + line); }

double Autoplay::now() const { return engine_.clock().time(); }

SceneObject* Autoplay::at(const std::string& path) { return engine_.findByPath(path); }

bool Autoplay::shown(const std::string& path) {
  SceneObject* o = at(path);
  return o && o->activeInHierarchy();
}

bool Autoplay::press(const std::string& path) {
  if (pressWith) return pressWith(path);
  SceneObject* o = at(path);
  Button* b = o ? o->getComponent<Button>() : nullptr;
  return b && b->click();
}

void Autoplay::stop(const std::string& why) {
  if (done_) return;
  done_ = true;
  stopReason_ = why;
  drive::releaseControls(engine_.input());
  info("stopped: " + why);
}

void Autoplay::finishLevel(bool complete, const std::string& detail) {
  LevelRun& r = *run_;
  r.ended = true;
  r.endedReal = engine_.clock().realTime();
  results_.push_back({r.level, complete, detail});
  drive::releaseControls(engine_.input());
  const std::string name = "level " + std::to_string(r.level);
  if (!complete) {
    info(name + " failed (" + detail + ")");
    stop(name + " was not completed");
    return;
  }
  info(name + " complete in " + detail);
  if (onlyLevel_ > 0) stop("played the level asked for");
  else if (r.level >= kLastLevel) stop("no level after " + std::to_string(r.level));
  else wantedLevel_ = r.level + 1;
}

// ---------------------------------------------------------------- frame --

void Autoplay::beforeFrame() {
  if (done_) return;
  // A new scene (or the same one loaded again) replaces every object; the
  // first root that is not kept across loads tells them apart.
  std::shared_ptr<const int> token;
  for (const auto& top : engine_.roots()) {
    if (engine_.isKept(*top)) continue;
    token = top->lifeToken().lock();
    break;
  }
  if (!token) return;
  if (token != sceneToken_.lock()) {
    sceneToken_ = token;
    onSceneEntered(engine_.activeSceneName());
    if (done_) return;
  }
  if (scene_ == "MainMenu") playMainMenu();
  else if (scene_ == "LevelSelection") playLevelSelection();
  else if (scene_ == "GamePlay") playGamePlay();
  if (style_ == Style::Novice && scene_ == "GamePlay" && !done_) delayHands();
}

void Autoplay::endRun() {
  if (summarised_) return;
  summarised_ = true;
  if (run_ && !run_->ended) {
    results_.push_back({run_->level, false, "unfinished"});
    info("level " + std::to_string(run_->level) + " unfinished (the run ended)");
  }
  int complete = 0;
  std::string list;
  for (const Result& r : results_) {
    if (r.complete) ++complete;
    if (!list.empty()) list += ", ";
    list += std::to_string(r.level) + ": " + (r.complete ? "complete in " : "") + r.detail;
  }
  info("summary: " + std::to_string(complete) + " of " + std::to_string(results_.size()) + " levels complete" +
       (list.empty() ? std::string() : " (" + list + ")"));
}

int Autoplay::exitStatus() const {
  if (onlyLevel_ > 0) {
    bool ok = std::any_of(results_.begin(), results_.end(),
                          [&](const Result& r) { return r.level == onlyLevel_ && r.complete; });
    return ok ? 0 : kFailedStatus;
  }
  bool failed = std::any_of(results_.begin(), results_.end(),
                            [](const Result& r) { return !r.complete && r.detail != "unfinished"; });
  return failed ? kFailedStatus : 0;
}

void Autoplay::onSceneEntered(const std::string& scene) {
  scene_ = scene;
  hands_.clear();
  sceneSince_ = engine_.clock().realTime();
  lastPress_ = sceneSince_;
  drive::releaseControls(engine_.input());
  if (scene == "GamePlay") {
    run_ = std::make_unique<LevelRun>();
    run_->level = GameConstants::activeLevel;
    run_->startGame = now();
    run_->startReal = sceneSince_;
    info("level " + std::to_string(run_->level) + " started");
    return;
  }
  run_.reset();
  if (scene != "MainMenu" && scene != "LevelSelection") stop("no way on from the scene " + scene);
}

// ---------------------------------------------------------------- menus --

void Autoplay::playMainMenu() {
  double real = engine_.clock().realTime();
  if (real - sceneSince_ > kMenuGiveUp) {
    results_.push_back({wantedLevel_, false, "stuck in the main menu"});
    stop("the main menu did not lead on");
    return;
  }
  if (real - lastPress_ < kMenuPause) return;
  lastPress_ = real;
  if (shown("/Canvas/PrivacyPanel")) {
    if (press("/Canvas/PrivacyPanel/AcceptBtn")) info("privacy consent accepted");
    return;
  }
  if (shown("/Canvas/ExitPanel")) {
    press("/Canvas/ExitPanel/NoBtn");
    return;
  }
  press("/Canvas/PlayBtn");
}

void Autoplay::playLevelSelection() {
  double real = engine_.clock().realTime();
  if (real - sceneSince_ > kMenuGiveUp) {
    results_.push_back({wantedLevel_, false, "stuck in the level selection"});
    stop("the level selection did not lead on");
    return;
  }
  if (real - lastPress_ < kMenuPause) return;
  lastPress_ = real;
  if (shown("/Canvas/Loading")) return;  // the game loads 3 s after the play control
  if (!shown("/Canvas/PlayBtn")) {
    const std::string levelBtn = "/Canvas/Level" + std::to_string(wantedLevel_);
    if (!press(levelBtn)) {
      std::string why = at(levelBtn) ? "locked" : "not in the level selection";
      results_.push_back({wantedLevel_, false, why});
      info("level " + std::to_string(wantedLevel_) + " failed (" + why + ")");
      stop("level " + std::to_string(wantedLevel_) + " cannot be started");
    }
    return;
  }
  press("/Canvas/PlayBtn");
}

// ------------------------------------------------------------- gameplay --

void Autoplay::playGamePlay() {
  LevelRun& r = *run_;
  Input& in = engine_.input();
  const double real = engine_.clock().realTime();
  const std::string name = "level " + std::to_string(r.level);
  const std::string root = "/Levels/L" + std::to_string(r.level);

  if (r.ended) {
    // Only a completed level leaves the bot going: on through the panel.
    if (real - r.endedReal < kResultPause) return;
    if (shown("/RateUsPanel")) {
      press("/RateUsPanel/LaterBtn");
      r.endedReal = real;
      return;
    }
    // After level 8 the panel offers no next level (9 and 10 are not in
    // the level selection either).
    if (!shown("/LevelCompletePanel/NextBtn")) stop("the complete panel offers no next level");
    else if (!press("/LevelCompletePanel/NextBtn")) stop("the complete panel's next button did not answer");
    return;
  }
  if (shown("/LevelCompletePanel")) {
    finishLevel(true, seconds1(now() - r.startGame) + " s");
    return;
  }
  if (shown("/LevelFailPanel")) {
    std::string why = "failed";
    SceneObject* hub = at("/GamePlayManager");
    GamePlayManager* gpm = hub ? hub->getComponent<GamePlayManager>() : nullptr;
    Timer* timer = gpm ? gpm->time : nullptr;
    if (timer && timer->timeLeft <= 1.0f) why = "time";
    else if (shown("/Explosion")) why = "crash";
    finishLevel(false, why);
    return;
  }
  if (real - r.startReal > kLevelGiveUp) {
    finishLevel(false, "stuck");
    return;
  }

  if (SceneObject* cp = at(root + "/Checkpoint")) {
    if (cp->activeInHierarchy()) {
      r.checkpointSeen = true;
    } else if (r.checkpointSeen && !r.checkpointReported) {
      r.checkpointReported = true;
      info(name + " checkpoint");
    }
  }

  // An objective box: read it, then close it with its button. Levels 9 and
  // 10 carry their own box.
  bool anyDialog = false;
  for (const std::string& box : {std::string("/Dialog"), root + "/Objective"}) {
    if (!shown(box)) continue;
    anyDialog = true;
    drive::releaseControls(in);
    SceneObject* labelObj = at(box + "/Box/Label");
    Text* label = labelObj ? labelObj->getComponent<Text>() : nullptr;
    std::string text = label ? label->text() : std::string();
    if (!r.dialogUp) {
      r.dialogUp = true;
      r.dialogSince = real;
      if (text != r.lastInstruction) info(name + " objective: " + text);
      r.lastInstruction = text;
      if (text.find("Transform") != std::string::npos) r.wantRobot = true;
    }
    if (real - r.dialogSince >= readSeconds_) press(box + "/Box/CloseBtn");
    break;
  }
  if (anyDialog) return;
  r.dialogUp = false;

  // Cut-scenes and fades: hands off until the heads-up display is back.
  if (!shown("/MainCanvas") || engine_.fade().amount() > 0.3f) {
    drive::releaseControls(in);
    r.sampleAt = -1.0;
    return;
  }
  if (shown(root + "/CraneControls")) {
    playCrane(r, root);
    return;
  }
  bool robot = shown("/Robot");
  SceneObject* player = at(robot ? "/Robot" : "/Truck");
  if (!player || !player->activeInHierarchy()) {
    drive::releaseControls(in);
    return;
  }
  if (robot) r.wantRobot = false;
  control(r, *player, robot);
}

// ------------------------------------------------------------ walking --

namespace {
bool within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}
bool inBurningBuilding(const SceneObject* o) {
  for (; o; o = o->parent())
    if (o->compareTag("fire")) return true;
  return false;
}
}  // namespace

float Autoplay::clearance(Vec3 from, Vec3 dir, float max, const SceneObject& player, const SceneObject* through) {
  if (!sight_) return max;
  float travelled = 0.0f;
  // A few hops: each one steps past something the robot may walk through.
  for (int hop = 0; hop < 8 && travelled < max; ++hop) {
    Vec3 hitPoint;
    SceneObject* hit = sight_->raycast(from, dir, max - travelled, &hitPoint);
    if (!hit) return max;
    float d = glm::length(hitPoint - from);
    const Collider* c = hit->getComponent<Collider>();
    bool passable = (c && c->isTrigger) || within(hit, &player) || inBurningBuilding(hit) ||
                    (through && within(hit, through));
    if (!passable) return travelled + d;
    travelled += d + 0.05f;
    from = hitPoint + dir * 0.05f;
  }
  return std::min(travelled, max);
}

float Autoplay::pickHeading(LevelRun& r, const SceneObject& player, Vec3 goal, float dist, const SceneObject* through) {
  const Vec3 pos = player.position();
  const float straight = std::atan2(goal.x - pos.x, goal.z - pos.z);
  const double t = now();
  if (!sight_) return straight;
  if (t - r.headingAt < kHeadingEvery) return r.heading;
  r.headingAt = t;
  const Vec3 eye = pos + Vec3(0.0f, kEyeHeight, 0.0f);
  const float want = std::min(kLookAhead, std::max(dist - 0.5f, 0.5f));
  auto freeAlong = [&](float h) {
    return clearance(eye, Vec3(std::sin(h), 0.0f, std::cos(h)), want, player, through) >= want - 1e-3f;
  };
  if (freeAlong(straight)) {
    r.avoidSide = 0.0f;
    r.heading = straight;
    return r.heading;
  }
  // Round the wall on the side taken before (no swinging between two
  // gaps); a fresh block tries the side nearer the robot's facing first.
  if (r.avoidSide == 0.0f) {
    Vec3 f = player.forward();
    float facing = std::atan2(f.x, f.z);
    float d = facing - straight;
    while (d > glm::pi<float>()) d -= glm::two_pi<float>();
    while (d <= -glm::pi<float>()) d += glm::two_pi<float>();
    r.avoidSide = d >= 0.0f ? 1.0f : -1.0f;
  }
  for (float side : {r.avoidSide, -r.avoidSide}) {
    for (float off = kHeadingStep; off <= kHeadingMax; off += kHeadingStep) {
      float h = straight + glm::radians(off) * side;
      if (freeAlong(h)) {
        r.avoidSide = side;
        r.heading = h;
        return r.heading;
      }
    }
  }
  r.heading = straight;  // boxed in: push on and let the jumps and detours work
  return r.heading;
}

void Autoplay::control(LevelRun& r, SceneObject& player, bool robot) {
  Input& in = engine_.input();
  const double t = now();
  const Vec3 pos = player.position();

  if (!robot && r.wantRobot) {
    transformIntoRobot(r, player);
    return;
  }

  // Where to: the direction arrows' destination; with the arrows off, the
  // nearest fire still burning in the level.
  SceneObject* dest = arrowTarget(player, robot);
  MyParticleSystem* fire = dest ? nullptr : nearestFire(r, pos);
  if (!dest && !fire) {
    drive::releaseControls(in);
    if (shown("/Robot/Shower")) press("/MainCanvas/RoboControls/WaterOffBtn");
    return;
  }
  const Vec3 goal = dest ? dest->position() : fire->object().position();
  const float dist = drive::flatDistance(pos, goal);

  // Water puts fires out, and only the robot carries it.
  if (fire && !robot) {
    r.wantRobot = true;
    drive::releaseControls(in);
    return;
  }
  if (fire && robot && dist <= footprintRadius(fire->object()) + kSprayMargin && t >= r.closeInUntil) {
    spray(r, player, goal);
    return;
  }
  if (shown("/Robot/Shower")) press("/MainCanvas/RoboControls/WaterOffBtn");

  if (robot && punchBurningWall(r, player)) return;

  // A short detour around whatever blocked the straight line.
  if (t < r.detourUntil) {
    steer(player, robot, r.detourPoint, robot ? 1.0f : throttle_);
    return;
  }

  // A road block (touching one fails the level) between here and there:
  // pass it on the nearer side.
  if (Vec3 via; style_ != Style::Novice && passRoadBlock(r, player, robot, goal, via)) {
    drive::steerToward(in, player, via, robot ? 1.0f : 0.6f);
    r.sampleAt = -1.0;
    return;
  }

  // The truck straight at the destination, slower near it; the robot along
  // the free heading nearest to it.
  if (robot) {
    float h = pickHeading(r, player, goal, dist, dest ? dest : &fire->object());
    steer(player, robot, pos + Vec3(std::sin(h), 0.0f, std::cos(h)) * 10.0f, 1.0f);
  } else {
    steer(player, robot, goal, (dist > 25.0f ? 1.0f : 0.6f) * throttle_);
  }
  watchProgress(r, pos, goal, dist, robot);
}

// Transform: stop the truck first, then press the button; the heads-up
// display goes away until the robot stands there.
void Autoplay::transformIntoRobot(LevelRun& r, const SceneObject& player) {
  Input& in = engine_.input();
  auto* truck = player.getComponent<TruckController>();
  float speed = truck ? truck->speed() : 0.0f;
  if (std::fabs(speed) > 0.5f) {
    in.setAxis("Horizontal", 0.0f);
    in.setAxis("Vertical", speed > 0.0f ? -1.0f : 1.0f);
    return;
  }
  drive::releaseControls(in);
  if (press("/MainCanvas/TransformBtn")) {
    info("level " + std::to_string(r.level) + " transform into the robot");
    r.sampleAt = -1.0;
  }
}

SceneObject* Autoplay::arrowTarget(const SceneObject& player, bool robot) {
  SceneObject* arrow = at(robot ? "/Robot/Arrow2" : "/Truck/Arrow");
  MyLookAt* look = arrow ? arrow->getComponent<MyLookAt>() : nullptr;
  if (look && arrow->activeInHierarchy() && look->target && look->target != &player &&
      look->target->activeInHierarchy())
    return look->target;
  return nullptr;
}

MyParticleSystem* Autoplay::nearestFire(const LevelRun& r, Vec3 pos) {
  SceneObject* levelRoot = at("/Levels/L" + std::to_string(r.level));
  if (!levelRoot) return nullptr;
  std::vector<MyParticleSystem*> fires;
  levelRoot->getComponentsInChildren(fires, false);
  MyParticleSystem* fire = nullptr;
  float best = 1e9f;
  for (MyParticleSystem* f : fires) {
    float d = drive::flatDistance(pos, f->object().position());
    if (burning(*f) && d < best) {
      best = d;
      fire = f;
    }
  }
  return fire;
}

void Autoplay::spray(LevelRun& r, SceneObject& player, Vec3 goal) {
  Input& in = engine_.input();
  const double t = now();
  // Stand and aim the jet (it sits on the robot's right shoulder) at the
  // fire's middle.
  SceneObject* shower = at("/Robot/Shower");
  float err = drive::turnToward(in, shower ? *shower : player, goal + Vec3(0.0f, 1.0f, 0.0f));
  if (!shown("/Robot/Shower")) {
    if (std::fabs(err) < kSprayAim && press("/MainCanvas/RoboControls/WaterOnBtn")) {
      r.sprayCheckAt = t;
      r.sprayCheckHits = GameConstants::hitCount;
    }
    return;
  }
  // The jet may stop short of a low or narrow fire: step closer.
  if (t - r.sprayCheckAt > kSprayNoEffect) {
    if (GameConstants::hitCount == r.sprayCheckHits) r.closeInUntil = t + 0.6;
    r.sprayCheckAt = t;
    r.sprayCheckHits = GameConstants::hitCount;
  }
}

// A burning building (a "fire" destination point) in the robot's way:
// face its wall and punch until it falls.
bool Autoplay::punchBurningWall(LevelRun& r, SceneObject& player) {
  SceneObject* levelRoot = at("/Levels/L" + std::to_string(r.level));
  if (!levelRoot) return false;
  Input& in = engine_.input();
  const double t = now();
  const Vec3 pos = player.position();
  std::vector<DestinationPoint*> points;
  levelRoot->getComponentsInChildren(points, false);
  for (DestinationPoint* p : points) {
    SceneObject& o = p->object();
    const Collider* c = o.getComponent<Collider>();
    if (!o.compareTag("fire") || !c || !p->isLive()) continue;
    Vec3 wall;
    if (distanceToBox(o, *c, pos, &wall) > kPunchReach) continue;
    // Aim clear of the corners: the fist swings off the robot's left
    // shoulder and passes by a wall's very end.
    Vec3 centre = o.position() + c->center;
    Vec3 half = c->size * 0.5f;
    Vec3 aim(std::clamp(wall.x, centre.x - half.x + kCornerClear, centre.x + half.x - kCornerClear), wall.y,
             std::clamp(wall.z, centre.z - half.z + kCornerClear, centre.z + half.z - kCornerClear));
    float err = drive::turnToward(in, player, aim);
    // Lean in a little so the fist reaches the trigger beyond the wall.
    if (std::fabs(err) < 20.0f) in.setAxis("Vertical", 0.2f);
    auto* body = player.getComponent<CharacterController>();
    if (std::fabs(err) < 25.0f && (!body || !body->punching()) && t - r.lastPunch >= kPunchEvery &&
        press("/MainCanvas/RoboControls/PunchBtn"))
      r.lastPunch = t;
    r.sampleAt = -1.0;
    return true;
  }
  return false;
}

// Progress watch: too little ground covered while pushing forward is a
// block. The robot jumps, then walks round; the truck gives way to the
// robot.
void Autoplay::watchProgress(LevelRun& r, Vec3 pos, Vec3 goal, float dist, bool robot) {
  const double t = now();
  if (r.sampleAt < 0.0) {
    r.sampleAt = t;
    r.samplePos = pos;
    return;
  }
  if (t - r.sampleAt < kSampleSeconds) return;
  float moved = drive::flatDistance(pos, r.samplePos);
  r.sampleAt = t;
  r.samplePos = pos;
  if (moved >= (robot ? kRobotMinProgress : kTruckMinProgress) || dist < 1.0f) {
    r.blocked = 0;
    r.jumps = 0;
    return;
  }
  ++r.blocked;
  if (!robot) {
    if (r.blocked >= kTruckStuckSamples) {
      info("level " + std::to_string(r.level) + " the truck is stuck");
      r.wantRobot = true;
      r.blocked = 0;
    }
    return;
  }
  if (r.jumps < kJumpsBeforeDetour) {
    press("/MainCanvas/RoboControls/JumpBtn");
    ++r.jumps;
    return;
  }
  // Off the straight line, to alternating sides.
  r.jumps = 0;
  r.blocked = 0;
  float heading = std::atan2(goal.x - pos.x, goal.z - pos.z) + glm::radians(kDetourAngle * r.detourSide);
  r.detourPoint = pos + Vec3(std::sin(heading), 0.0f, std::cos(heading)) * 10.0f;
  r.detourUntil = t + kDetourSeconds;
  r.detourSide = -r.detourSide;
}

// ----------------------------------------------------------- road blocks --

bool Autoplay::passRoadBlock(LevelRun& r, const SceneObject& player, bool robot, Vec3 goal, Vec3& via) {
  const Vec3 pos = player.position();
  if (r.passing) {
    // Done once level with the point beside the block.
    if (glm::dot(Vec3(pos.x - r.passPoint.x, 0.0f, pos.z - r.passPoint.z), r.passAlong) < 0.0f) {
      via = r.passPoint;
      return true;
    }
    r.passing = false;
  }
  SceneObject* levelRoot = at("/Levels/L" + std::to_string(r.level));
  if (!levelRoot) return false;
  Vec3 d(goal.x - pos.x, 0.0f, goal.z - pos.z);
  float length = glm::length(d);
  if (length < 1e-3f) return false;
  d /= length;
  const Vec3 n(d.z, 0.0f, -d.x);  // to the right of the line
  const float margin = (robot ? kRobotHalfWidth : kTruckHalfWidth) + kPassMargin;
  std::vector<Obstacles*> blocks;
  levelRoot->getComponentsInChildren(blocks, false);
  float nearest = std::min(length, kObstacleLookAhead);
  bool found = false;
  for (Obstacles* b : blocks) {
    SceneObject& o = b->object();
    if (!o.compareTag("obstacle")) continue;
    const Vec3 c = o.position();
    const Vec3 half = o.lossyScale() * 0.5f;  // a unit box scaled to the block (the content's road blocks)
    // The block's extent across and along the line, widened by the vehicle.
    float across = std::fabs(half.x * n.x) + std::fabs(half.z * n.z) + margin;
    float alongHalf = std::fabs(half.x * d.x) + std::fabs(half.z * d.z);
    float side = glm::dot(Vec3(c.x - pos.x, 0.0f, c.z - pos.z), n);
    float ahead = glm::dot(Vec3(c.x - pos.x, 0.0f, c.z - pos.z), d);
    if (std::fabs(side) >= across || ahead + alongHalf < 0.0f || ahead - alongHalf > nearest) continue;
    nearest = ahead - alongHalf;
    found = true;
    // Round the end nearer the line; beside the block's middle. The truck
    // turns in an arc, not on the spot: it keeps to the side of the block
    // its nose already points past.
    bool passLeft = side > 0.0f;
    if (!robot) {
      Vec3 f = player.forward();
      passLeft = glm::dot(Vec3(c.x - pos.x, 0.0f, c.z - pos.z), Vec3(f.z, 0.0f, -f.x)) > 0.0f;
    }
    float offset = passLeft ? side - across - 0.3f : side + across + 0.3f;
    r.passPoint = pos + d * ahead + n * offset;
    r.passAlong = d;
  }
  if (!found) return false;
  r.passing = true;
  via = r.passPoint;
  return true;
}

// ----------------------------------------------------------------- crane --

void Autoplay::playCrane(LevelRun& r, const std::string& root) {
  Input& in = engine_.input();
  drive::releaseControls(in);
  static const char* kAxes[] = {"CraneBody", "CraneArm", "CraneTool", "CraneScoop"};
  for (const char* a : kAxes) in.setAxis(a, 0.0f);
  // The machine on show, its arm's end and the finish it must reach.
  SceneObject* machine = nullptr;
  for (int i = 1; i <= 4 && !machine; ++i) {
    SceneObject* m = at(root + "/Crane/Machine" + std::to_string(i));
    if (m && m->activeInHierarchy()) machine = m;
  }
  SceneObject* goal = machine ? machine->findChild("Goal") : nullptr;
  SceneObject* end = nullptr;
  if (machine) {
    std::vector<Collider*> colliders;
    machine->getComponentsInChildren(colliders, false);
    for (Collider* c : colliders)
      if (c->object().name() == "Tip") end = &c->object();
  }
  if (!goal || !end) return;
  // The parts the machine has: the basket truck answers to the body input only.
  const int axes = GameConstants::activeCharacter == 4 ? 1 : GameConstants::activeCharacter == 3 ? 4 : 3;
  // One input at a time, held one way while the end gets closer; no gain
  // turns it the other way, no gain either way moves on to the next input.
  float dist = glm::length(end->position() - goal->position());
  if (++r.craneFrames >= kCraneEvalFrames) {
    r.craneFrames = 0;
    if (dist < r.craneBest - kCraneGain) {
      r.craneBest = dist;  // the closest yet: keep going
      r.craneFlips = 0;
    } else if (++r.craneFlips >= 2) {
      r.craneFlips = 0;
      r.craneSign = 1.0f;
      r.craneAxis = (r.craneAxis + 1) % axes;
    } else {
      r.craneSign = -r.craneSign;
    }
  }
  in.setAxis(kAxes[r.craneAxis % axes], r.craneSign);
}

}  // namespace snow
