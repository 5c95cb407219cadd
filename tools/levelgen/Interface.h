#pragma once
// The driving interface and the dialogs of the gameplay scene, laid out on the 1280x720
// reference with every widget anchored to an edge, a corner or the centre, so it fits any
// window from 800x600 to 2560x1440.
#include <string>
#include <vector>

#include "Content.h"
#include "SceneJson.h"

namespace levelgen {

// The "AUTOPILOT" badge of the driving screen (the Autopilot shows it while it drives).
inline constexpr const char* kAutopilotBadge = "ui_autopilot_badge";
// The crash's picture in picture draws inside this widget (trackside::CrashInset).
inline constexpr const char* kCrashInset = "ui_crash_inset";

// Objects the interface's buttons call into.
struct InterfaceTargets {
  std::string gameController;  // object with GameController
  std::string levelManager;    // object with LevelObjectivesManager
  std::string hornClip;        // object with the horn's AudioClip
};

// Ids of the widgets other components point at.
struct InterfaceIds {
  std::string mainCanvas = "ui_main", uiCanvas = "ui_drive", generalCanvas = "ui_general",
              countdownCanvas = "ui_countdown_canvas";
  std::string tutorial = "dlg_tutorial", objective = "dlg_objective", pause = "dlg_pause", fail = "dlg_fail";
  std::string throttle = "ui_throttle", brakeButton = "ui_brake", hornButton = "ui_horn",
              cameraButton = "ui_camera", pauseButton = "ui_pause", resumeButton = "dlg_pause_resume";
  std::string speedText = "ui_speed", limitText = "ui_limit", xpText = "ui_xp", coinText = "ui_coins",
              countdown = "ui_countdown";
};

std::vector<Obj> buildInterface(const InterfaceTargets& targets, const InterfaceIds& ids);

}  // namespace levelgen
