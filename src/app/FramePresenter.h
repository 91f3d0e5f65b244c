// One presented frame of the windowed run: the 3D scene, the UI over it, the
// fade over everything, then an optional read-back before the frame is
// shown. The run loop presents every frame through it, and the window tests
// draw theirs through the same one, so they see the frames the player sees.
// It keeps what lasts from frame to frame: the scene batcher, the reused draw
// list and the particle field. Each frame it applies the player's settings
// (PlayerSettings): the 3D view's resolution scale and the quality.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "input/Pointer.h"
#include "platform/Math.h"
#include "render/DrawList.h"
#include "render/ParticleField.h"
#include "render/ResolutionScaler.h"
#include "render/SceneBatcher.h"

namespace snow {

class AudioMixer;
class Component;
class Engine;
class RendererGl;
class UiImGui;

class FramePresenter {
 public:
  // `audio` hears from where the camera looks; null (the window tests) has
  // no ears to place.
  FramePresenter(RendererGl& renderer, UiImGui& ui, AudioMixer* audio);

  // Asked once per presented frame for the droplets in the air and where
  // water hit since the last frame; the particle field draws both.
  using WaterFeed = std::function<void(std::vector<Vec3>& droplets, std::vector<Vec3>& splashes)>;
  WaterFeed waterFeed;
  // The 3D view's scale while the player's resolution setting is auto; the
  // run loop hands it each frame's time.
  ResolutionScaler scaler;

  // The frame's pixels, read back after the fade and before the frame is shown.
  struct Capture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
  };

  // Draws `engine`'s live scene and UI and shows them. The UI pass sees
  // `pointer` and `touches`; with `interact` false it draws but takes no
  // press. With `capture`, the frame is read into it; false if that failed.
  // The run loop's present hook calls this once a drawn frame; the caller
  // ends its input frame afterwards (the presses have been seen).
  bool present(Engine& engine, const Pointer& pointer, const Touches& touches, bool interact,
               Capture* capture = nullptr);

 private:
  RendererGl& renderer_;
  UiImGui& ui_;
  AudioMixer* audio_;
  // Culls, details and sorts each frame's renderers (no merging: see the
  // constructor).
  SceneBatcher batcher_;
  DrawList drawList_;  // reused frame to frame
  ParticleField particles_;
  ParticleField::Water water_;  // reused each frame
  // The UI's and the particles' shares of the live list (uiComponents,
  // ParticleField::emittersOf), listed again when the engine's live list
  // changes: a level's list is thousands of components, and each pass over
  // it to find a few dozen took a tenth of a millisecond or more a frame.
  std::vector<Component*> uiLive_;
  std::vector<Component*> emitters_;
  uint64_t listedVersion_ = ~uint64_t{0};
};

}  // namespace snow
