#pragma once
// The on-screen signal: three lamp objects and an animation component with the clips
// "TrafficStartAnimation" (played when a signal closes) and "TrafficEndAnimation" (at the end
// of the open and break sequences). The lamps are covers: an active cover hides its lamp, so
//   close: red shows;  open: yellow for 1 s, then green;  break: all dark.
//
// The sequences are class-wide and use the lamps of the instance that ran its first frame
// last, so a scene has one on-screen signal. Those references are let go when that instance
// goes (scene unload), and a sequence without them does nothing.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace trackside {

class Traffic2DSignal : public engine::Component {
 public:
  engine::GameObject* green = nullptr;
  engine::GameObject* yellow = nullptr;
  engine::GameObject* red = nullptr;

  static constexpr const char* kStartClip = "TrafficStartAnimation";
  static constexpr const char* kEndClip = "TrafficEndAnimation";

  Traffic2DSignal() = default;
  Traffic2DSignal(const Traffic2DSignal& o) : Component(o), green(o.green), yellow(o.yellow), red(o.red) {}
  ~Traffic2DSignal() override;

  // Timed routines for the signal logic to start on itself.
  static engine::Routine openSignal();
  static engine::Routine colseSignal();
  static engine::Routine breakSignal();

  // The class-wide references, for tests and the autopilot's view of the screen.
  static engine::GameObject* greenCover() { return g; }
  static engine::GameObject* yellowCover() { return y; }
  static engine::GameObject* redCover() { return r; }
  static engine::GameObject* signalObject() { return gObject; }

  void start() override;
  void onDestroy() override;

  static void reflect(engine::TypeBuilder<Traffic2DSignal>& t) {
    t.field("green", &Traffic2DSignal::green, engine::rules::required())
        .field("yellow", &Traffic2DSignal::yellow, engine::rules::required())
        .field("red", &Traffic2DSignal::red, engine::rules::required());
  }

 private:
  static engine::GameObject* g;
  static engine::GameObject* y;
  static engine::GameObject* r;
  static engine::GameObject* gObject;
  static const Traffic2DSignal* owner;  // the instance whose references are held
  static void letGo(const Traffic2DSignal* self);
  static void show(engine::GameObject* o, bool active);
  static void play(const char* clip);
};

}  // namespace trackside
