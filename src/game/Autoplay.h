// The autoplay bot: plays the game from its first scene through the same
// controls a player uses. Once a frame, before Engine::frame, it looks at
// the scene (what is shown, where the direction arrows point, which fires
// still burn) and then only writes the engine's input state (the "Vertical"
// and "Horizontal" axes) and presses the scenes' buttons (Button::click,
// which respects interactable and liveness). It never calls a behaviour's
// operation itself and never moves an object.
//
// The path it takes: main menu (accept the privacy consent, then play),
// level selection (level N, then the play control), gameplay (close the
// objective, drive or walk toward the current destination, transform when
// an instruction says so or the truck is stuck, jump what blocks the robot,
// pass road blocks on the nearer side, batter burning buildings, spray
// fires, hold the crane's buttons while they bring its arm closer to the
// civilian) until the complete or fail panel shows. After a completion it goes on through the complete panel's next
// button, or stops. Progress goes to the debug log as "autoplay: ..." info
// lines, with a summary line at the end.
//
// Depends on the engine (scene lookup, input, clock, log) and on the
// gameplay scene's object paths and components. Limits: it steers straight
// at its destination with simple unblocking moves (jump, punch, a short
// detour) and has no map of the city, so content that needs real
// path-finding defeats it; it reports that as a failure, never as success.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace snow {

class Engine;
class Input;
class MyParticleSystem;
class PhysicsBullet;
class SceneObject;

// Steering through the player's axes, shared by the bot and the content
// tests that drive the truck and the robot by hand.
namespace drive {

// Distance on the ground plane.
float flatDistance(Vec3 a, Vec3 b);
// Heading error in degrees, in (-180, 180], from `o`'s facing to `target` on
// the ground plane; positive means the target lies to the right.
float headingError(const SceneObject& o, Vec3 target);
// "Horizontal" toward the target, "Vertical" at `throttle` (eased off while
// the target lies far off the nose, so the truck turns in a short circle).
void steerToward(Input& input, const SceneObject& o, Vec3 target, float throttle);
// Turns on the spot toward the target ("Vertical" 0); returns the heading
// error left before this frame's turn.
float turnToward(Input& input, const SceneObject& o, Vec3 target);
// Both axes to rest.
void releaseControls(Input& input);

}  // namespace drive

class Autoplay {
 public:
  // level 0: from level 1 on, as far as it gets; else only that level.
  // `sight`, if given, lets the robot see walls ahead (rays, as a player's
  // eyes) and walk round them; without it the robot walks straight.
  Autoplay(Engine& engine, int onlyLevel, PhysicsBullet* sight = nullptr);
  ~Autoplay();

  // The program calls this once a frame, before Engine::frame.
  void beforeFrame();
  // The program calls this once when the run ends (bot done, --seconds
  // over, or the window closed): reports an unfinished level and writes the
  // summary line.
  void endRun();

  // The bot has nothing more to do: the run may stop.
  bool done() const { return done_; }
  // 0 when every level the bot was asked for ended complete (for a plain
  // --autoplay: no level failed), else 3.
  int exitStatus() const;

  static constexpr int kFailedStatus = 3;

  // How the bot plays. Standard (the default): the quickest sure way,
  // round road blocks on the nearer side. Novice, a first-timer: each
  // objective stays up 4 s, every steering and pedal input comes 0.3 s after
  // what it answers, the truck goes at most at 70 % of its configured top
  // speed along the line toward the arrows (the road's line: the levels
  // start and aim the truck down the middle of the road), the wheel turns
  // only when the heading is off by more than a few degrees, and no way
  // round a road block is planned: a block on that line fails the level.
  enum class Style { Standard, Novice };
  void setStyle(Style style);

  // A slower player: each objective stays up `readSeconds` (real seconds)
  // before it is closed, and the truck is driven at `throttle` (0..1) of full
  // speed (the robot walks at its one pace). Tests use it to check the levels' times leave room for a
  // person, not only for the bot.
  void setPace(double readSeconds, float throttle) {
    readSeconds_ = readSeconds;
    throttle_ = throttle;
  }

  // How the bot presses a scene button (by object path); unset: Button::click.
  // Tests set it to press through a pad button or a finger tap instead, so
  // the bot plays through those input paths. Returns whether the press will
  // be taken.
  std::function<bool(const std::string& path)> pressWith;

 private:
  struct Result {
    int level;
    bool complete;
    std::string detail;  // "52.3 s" or the failure reason
  };
  struct LevelRun;

  void onSceneEntered(const std::string& scene);
  void playMainMenu();
  void playLevelSelection();
  void playGamePlay();
  // One frame of play: transform, aim, walk or drive, punch, spray.
  void control(LevelRun& run, SceneObject& player, bool robot);
  // The steps of control, in its order.
  void transformIntoRobot(LevelRun& run, const SceneObject& player);
  // What the direction arrows point at, if they show and it is live.
  SceneObject* arrowTarget(const SceneObject& player, bool robot);
  // The nearest fire still burning in the run's level, or none.
  MyParticleSystem* nearestFire(const LevelRun& run, Vec3 pos);
  // Aims the jet at `goal`, turns the water on, steps closer if it misses.
  void spray(LevelRun& run, SceneObject& player, Vec3 goal);
  // Whether a burning building's wall is within reach: then faces and punches it.
  bool punchBurningWall(LevelRun& run, SceneObject& player);
  // Too little ground covered while pushing forward: jump, detour, or want the robot.
  void watchProgress(LevelRun& run, Vec3 pos, Vec3 goal, float dist, bool robot);

  // A road block (an "obstacle" trigger, which fails the level) on the way
  // to `goal`: `via` is the point beside it to make for first.
  bool passRoadBlock(LevelRun& run, const SceneObject& player, bool robot, Vec3 goal, Vec3& via);
  // One frame at the crane's controls: hold the input that brings the arm's
  // end closer to the civilian it must reach.
  void playCrane(LevelRun& run, const std::string& root);

  // Free ground from `from` along `dir`, up to `max` metres: triggers, the
  // player itself and `through` (what the robot means to reach) do not count.
  float clearance(Vec3 from, Vec3 dir, float max, const SceneObject& player, const SceneObject* through);
  // The heading (radians about world up) the robot should walk to reach
  // `goal`: straight if free, else the nearest free one to the side it
  // turned last.
  float pickHeading(LevelRun& run, const SceneObject& player, Vec3 goal, float dist, const SceneObject* through);

  void finishLevel(bool complete, const std::string& detail);
  void stop(const std::string& why);
  void info(const std::string& line);
  bool press(const std::string& path);
  // Truck or robot toward `target` through drive::steerToward, then the
  // novice's rules: no turn while on course, no gas above its speed.
  void steer(const SceneObject& player, bool robot, Vec3 target, float throttle);
  // The novice's late hands: this frame's "Horizontal" and "Vertical" go
  // into a queue and the engine gets what was decided 0.3 s of game time ago.
  void delayHands();
  bool shown(const std::string& path);
  SceneObject* at(const std::string& path);
  double now() const;

  Engine& engine_;
  int onlyLevel_;
  PhysicsBullet* sight_;
  bool done_ = false;
  bool summarised_ = false;
  std::string stopReason_;
  std::weak_ptr<const int> sceneToken_;  // life of the current scene's first object
  std::string scene_;
  double sceneSince_ = 0.0;  // real time the current scene was entered
  double lastPress_ = 0.0;   // real time of the last menu press
  int wantedLevel_ = 1;      // the level the menus should start
  double readSeconds_;       // real seconds an objective stays up
  float throttle_ = 1.0f;    // of the truck's full speed, on the way to a destination
  Style style_ = Style::Standard;
  struct Hands {
    double at;  // game time of the decision
    float horizontal, vertical;
  };
  std::deque<Hands> hands_;  // the novice's decisions not yet acted on
  std::unique_ptr<LevelRun> run_;
  std::vector<Result> results_;
};

}  // namespace snow
