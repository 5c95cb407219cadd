#pragma once
// Turns the player's choices into a ready level, and holds the chosen train's camera views.
//
// When loaded: activates the chosen train ("SelectedCArs"), collects its first four camera
// views, and puts it at the start of the level ("Level"): placement, route map, and every
// car's path follower on Path1 or Path2 at the layout's start node. Level L and L + 10 share
// layout L - 1. On the first frame: only the level's objective group stays active, and in
// mode 0 two of the five passenger figures are picked at random (the engine's random
// source) and shown.
//
// Indices read from the store or the scene that fall outside the scene's lists are logged
// (scene, object, field) and that step is skipped; the rest of the setup goes on.
#include <cstdint>
#include <string>
#include <vector>

#include "driving/Camera_Views.h"
#include "driving/StationDistance.h"
#include "engine/core/SceneFault.h"
#include "driving/WayPoints.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"

namespace level {

class TrainDoors;  // door animator of an animated train copy (stations/TrainAnimManager)

class LevelObjectivesManager : public engine::Component, public driving::StationDistance {
 public:
  std::vector<engine::GameObject*> Level_Objectives;  // index = level - 1
  std::vector<engine::GameObject*> CarPositions;      // index = layout; position and rotation used
  std::vector<engine::GameObject*> Maps;              // route maps, index = layout
  std::vector<engine::GameObject*> Characters = std::vector<engine::GameObject*>(5);  // passenger figures
  int firstIndex = 0;   // into Characters: 0, 1 or 2
  int secondIndex = 3;  // into Characters: 3 or 4
  std::vector<engine::GameObject*> ActiveBusArray;  // train roots by train index
  engine::GameObject* ActiveBusss = nullptr;        // the chosen train's root
  std::vector<engine::GameObject*> Destinations_Trains;
  std::vector<driving::Camera_Views*> Active_Bus_For_CamraView;  // by train index

 private:
  driving::Camera_Views* Current_Bus = nullptr;

 public:
  std::vector<engine::GameObject*> Cams_view;  // the chosen train's first four views
  std::vector<engine::GameObject*> Pick_Anim_Trains;
  std::vector<engine::GameObject*> Drop_Anim_Trains;
  engine::GameObject* Train_Anim_Cam = nullptr;
  engine::Text* Distance_Text = nullptr;
  driving::WayPoints* Path1 = nullptr;
  driving::WayPoints* Path2 = nullptr;
  engine::GameObject* Maincamera_ = nullptr;
  engine::GameObject* open_door_Btn = nullptr;
  engine::AudioClip* door_Sound = nullptr;

 private:
  engine::AudioSource* self_audio_source = nullptr;  // on this object, found on the first frame
  int currentindexcamra = 0;                         // into Cams_view

 public:
  engine::GameObject* Current_Map_object = nullptr;  // the current station, set by the station stop

 private:
  TrainDoors* Active_Train_Anim_Manager = nullptr;  // set by the door operations

 public:
  bool door_open_status = false;

  void ActiveBusOn();          // collects the chosen train's camera views
  void ChangePossition_New();  // places the train at the level's start
  void Character_Change();     // picks and shows two passengers
  void switchcamra();          // the next camera view
  void Reset_Camera_Views(bool value);  // hides (false) or shows (true) the current view

  // Door operations, called by scene events and buttons. "pickup" or "Drop" switches the
  // matching animated copy of the active train (and records its door animator); any value
  // switches the animation camera.
  void Enable_Anim_Train(const std::string& value, bool val);
  void Opend_Train_Doors();  // the recorded copy's doors open; the door sound follows
  void Open_Door_Sound();
  void Manage_open_door_Btn_Click(bool val);  // shows or hides the open-door button
  void Anim_Obj_Sound(bool val);              // does nothing
  // Scene bindings carry one argument: these call Enable_Anim_Train(value, true / false).
  void Show_Anim_Train(std::string value) { Enable_Anim_Train(value, true); }
  void Hide_Anim_Train(std::string value) { Enable_Anim_Train(value, false); }

  static constexpr float kDoorSoundDelay = 0.3f;  // [s]

  int currentCameraIndex() const { return currentindexcamra; }
  driving::Camera_Views* currentBus() const { return Current_Bus; }
  engine::AudioSource* selfAudioSource() const { return self_audio_source; }
  TrainDoors* activeTrainAnimManager() const { return Active_Train_Anim_Manager; }

  void awake() override;
  void start() override;

  engine::GameObject* currentStation() const override { return Current_Map_object; }
  engine::Text* distanceLabel() const override { return Distance_Text; }

  static void reflect(engine::TypeBuilder<LevelObjectivesManager>& t) {
    using M = LevelObjectivesManager;
    t.field("Level_Objectives", &M::Level_Objectives, {.required = true, .minCount = 1})
        .field("CarPositions", &M::CarPositions, {.required = true, .minCount = 1})
        .field("Maps", &M::Maps, {.required = true, .minCount = 1})
        .field("Characters", &M::Characters, {.required = false, .minCount = 5, .min = {}, .max = {}})
        .field("firstIndex", &M::firstIndex, {.min = 0, .max = 2})
        .field("secondIndex", &M::secondIndex, {.min = 3, .max = 4})
        .field("ActiveBusArray", &M::ActiveBusArray, {.required = true, .minCount = progress::data::kTrains})
        .field("ActiveBusss", &M::ActiveBusss)
        .field("Destinations_Trains", &M::Destinations_Trains, {.required = true, .minCount = 1, .min = {}, .max = {}})
        .field("Active_Bus_For_CamraView", &M::Active_Bus_For_CamraView, {.required = true, .minCount = progress::data::kTrains})
        .field("Cams_view", &M::Cams_view)
        .field("Pick_Anim_Trains", &M::Pick_Anim_Trains)
        .field("Drop_Anim_Trains", &M::Drop_Anim_Trains)
        .field("Train_Anim_Cam", &M::Train_Anim_Cam)
        .field("Distance_Text", &M::Distance_Text, {.required = true})
        .field("Path1", &M::Path1, {.required = true})
        .field("Path2", &M::Path2, {.required = true})
        .field("Maincamera_", &M::Maincamera_, {.required = true})
        .field("open_door_Btn", &M::open_door_Btn)
        .field("door_Sound", &M::door_Sound)
        .field("Current_Map_object", &M::Current_Map_object)
        .field("door_open_status", &M::door_open_status)
        .method("ActiveBusOn", &M::ActiveBusOn)
        .method("ChangePossition_New", &M::ChangePossition_New)
        .method("Character_Change", &M::Character_Change)
        .method("switchcamra", &M::switchcamra)
        .method("Reset_Camera_Views", &M::Reset_Camera_Views)
        .method("Opend_Train_Doors", &M::Opend_Train_Doors)
        .method("Open_Door_Sound", &M::Open_Door_Sound)
        .method("Manage_open_door_Btn_Click", &M::Manage_open_door_Btn_Click)
        .method("Anim_Obj_Sound", &M::Anim_Obj_Sound)
        .method("Show_Anim_Train", &M::Show_Anim_Train)
        .method("Hide_Anim_Train", &M::Hide_Anim_Train);
  }

 private:
  engine::FaultOnce faults_;
  engine::GameObject* view(int i) const;  // nullptr for an empty slot
  void activateChosenTrain(int t);
  void placeCars(driving::WayPoints* p, const char* pathField, int node);
  void showOnlyObjectives();
  void setMainCameraFor(const engine::GameObject& view);
  void switchAnimTrains(const std::vector<engine::GameObject*>& copies, const char* field, bool val);
  engine::Routine sound_delay();
};

}  // namespace level
