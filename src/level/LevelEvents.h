#pragma once
// What the level's stops tell the game flow: the gameplay controller (flow, above level)
// provides it, and a stop finds it in the scene by this face, so level never includes flow.
namespace level {

class LevelEvents {
 public:
  virtual void Help_Dialogue() = 0;
  virtual void Manage_Ui_Canvas_Items(bool val) = 0;
  virtual void showDrivingCanvas() = 0;  // the interface canvas back after a stop
  virtual void NextObjective_Message_Display() = 0;
  virtual void LevelCompleted() = 0;
  virtual void LevelFailed() = 0;

 protected:
  ~LevelEvents() = default;
};

}  // namespace level
