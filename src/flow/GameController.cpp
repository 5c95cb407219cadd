/*
 * Runs a level's dialogs, its pausing and its ending. start() clears the stored outcome and notes
 * the coins; the outcome methods then reserve a due time with claim(), and all but one wait in a
 * routine before calling settle(). settle() lets only the claim held in first_ through to
 * finish(), which writes the report, stores the outcome and loads the result scene. The stored
 * LevelEnd value is shared with the countdown, and whichever side writes it first decides the
 * level.
 */
#include "flow/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "flow/Timer.h"
#include "progress/SettingsKeys.h"
#include "level/LevelObjectivesManager.h"
#include "stations/LevelObjectives.h"
#include "progress/ProgressKeys.h"

namespace flow {

using engine::GameObject;

namespace {
constexpr float kMessageTime = 3.0f;   // [s] the next-station message shows
constexpr float kFailDelay = 2.0f;     // [s] from a failure to the result screen
constexpr float kCompleteDelay = 4.0f; // [s] from a completion to the result screen
const char* const kNextStationText = "    -> Drive Train To Next Station!!!";
const char* const kAccidentText = "Accident Occured...!!";
}  // namespace

void GameController::start() {
  updateCurrency();
  // The baseline for the report: 120 coins here and 170 at the end are reported as 50 earned.
  coinsAtStart_ = progress::get(progress::TotalCoins);
  // finish() refuses to act while this is non-empty, so an outcome left from the previous level
  // would keep this one from ending.
  progress::set(progress::LevelEnd, "");
  progress::save(progress::timeUp, 0);
  // The first start shows the tutorial and stores 1; later starts open directly with the objective
  // dialog.
  if (progress::get(progress::tutorial) == 1) {
    show(Toturial, false);
    show(ObjectiveDialouge, true);
    show(MainCanves, false);
  } else {
    show(Toturial, true);
    show(ObjectiveDialouge, false);
    progress::save(progress::tutorial, 1);
  }
  self_audiosource = getComponent<engine::AudioSource>();
  Engine = engine::SceneManager::instance().findWithTag("car");
  if (self_audiosource && Engine) self_audiosource->placeAt = Engine;  // the horn sounds from the lead car
  firsttime = true;
}

// A missing reference is reported by its field rule when the scene loads.
void GameController::show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void GameController::click() {
  if (self_audiosource) self_audiosource->playOneShot(ClickSound);
}

void GameController::updateCurrency() {
  if (!currencyText) return;
  currencyText->text = engine::formatGeneral(progress::get(progress::TotalCoins));
}

// Leads to the objective dialog, whose OK button then brings up the driving interface.
void GameController::TutorialCancel_Button_Click() {
  show(ObjectiveDialouge, true);
  show(Toturial, false);
}

void GameController::ObjectiveDialogueOk_Button_Click() {
  show(MainCanves, true);
  show(ObjectiveDialouge, false);
  show(Ui_canvas, true);
}

void GameController::setEngineSound(bool on) {
  auto* source = Engine ? Engine->getComponent<engine::AudioSource>() : nullptr;
  if (source) source->setEnabled(on);
  else faults_.report(*this, "Engine", "no object tagged \"car\" with an AudioSource");
}

void GameController::setTimer(bool on) {
  auto* timer = Timeee ? Timeee->getComponent<Timer>() : nullptr;
  if (timer) timer->setEnabled(on);
  else faults_.report(*this, "Timeee", "is missing or has no Timer");
}

void GameController::update() {
  const engine::Input& in = engine::Input::instance();
  if (!in.windowLeft() && !in.padLost()) return;
  if (!progress::settings::getBool(progress::settings::PauseWhenAway)) return;
  // Nothing to pause once the level is ending, or while it already stands still.
  if (first_.call != 0 || !PauseDialogue || PauseDialogue->activeInHierarchy()) return;
  // Pausing over a clock that something else stopped would let ResumeBtn() set it running again.
  if (engine::Time::timeScale() == 0.0f) return;
  engine::Log::info(in.padLost() ? "paused: the pad went away" : "paused: the window was left");
  PauseBtn();
}

void GameController::PauseBtn() {
  // This also freezes the clock that claim() reads, so outcomes claimed during a pause are all
  // measured from the same moment.
  engine::Time::setTimeScale(0.0f);
  show(PauseDialogue, true);
  if (GameSound) GameSound->stop();
  setEngineSound(false);
  setTimer(false);
  click();
}

// Undoes PauseBtn() step by step; the time scale returns to 1, not to a remembered value.
void GameController::ResumeBtn() {
  engine::Time::setTimeScale(1.0f);
  show(PauseDialogue, false);
  if (GameSound) GameSound->play();
  setEngineSound(true);
  setTimer(true);
  click();
}

void GameController::HomeBtn() {
  click();
  auto& scenes = engine::SceneManager::instance();
  // Until the home screen is built the pause dialog stays, rather than a load that fails.
  if (!scenes.resolve("Home")) {
    engine::Log::warn("GameController: HOME: the build has no scene \"Home\"; staying in " + scenes.activeScene()->name());
    return;
  }
  // The pause dialog leaves the scale at 0, which the next scene should not inherit. It is reset
  // only after the check above, so a level that cannot be left stays paused.
  engine::Time::setTimeScale(1.0f);
  scenes.loadScene("Home");
}

void GameController::RestartBtn() {
  click();
  engine::Time::setTimeScale(1.0f);
  engine::SceneManager::instance().loadScene("GamePlay");
}

// Follows dialog -> child 0 -> child grandchild and returns null if a link or the Text is missing,
// after reporting it under the given field name; callers must test the result.
engine::Text* GameController::labelAt(GameObject* dialog, const char* field, int grandchild) {
  GameObject* c0 = dialog ? dialog->child(0) : nullptr;
  GameObject* holder = c0 ? c0->child(grandchild) : nullptr;
  auto* label = holder ? holder->getComponent<engine::Text>() : nullptr;
  if (!label)
    faults_.report(*this, field, "has no Text on child 0 -> child " + std::to_string(grandchild));
  return label;
}

void GameController::NextObjective_Message_Display() {
  show(ObjectiveDialouge, true);
  if (!ObjectiveDialouge) return;
  // Nothing here shows child 1 again: Delay_for_Message() hides the dialog as a whole.
  if (GameObject* c1 = ObjectiveDialouge->child(1)) c1->setActive(false);
  if (engine::Text* label = labelAt(ObjectiveDialouge, "ObjectiveDialouge", 1)) label->text = kNextStationText;
  startRoutine(Delay_for_Message());
}

engine::Routine GameController::Delay_for_Message() {
  auto w = wait(kMessageTime);
  co_await w;
  show(ObjectiveDialouge, false);
}

void GameController::hideDrivingInterface() {
  show(Ui_canvas, false);
  show(MainCanves, false);
  show(GeneralCanvas, false);
}

void GameController::finish(const char* levelEnd) {
  // The countdown records a time-out itself; an outcome after it is not a second one.
  if (finished_ || !progress::get(progress::LevelEnd).empty()) return;
  // Must precede writeLevelReport(), which records the cause and recognises a completion only once
  // this is set.
  finished_ = true;
  engine::Log::info(std::string("level end: ") + levelEnd);
  writeLevelReport();
  progress::save(progress::LevelEnd, levelEnd);
  engine::SceneManager::instance().loadScene("LevelEnd");
}

// Numbers the call and keeps it in first_ if it is due soonest. A completion at 9 s is due at 13
// s; an accident at 10 s is due at 12 s and replaces it. The strict comparison leaves a tie with
// the earlier call.
int GameController::claim(double delay, const std::string& cause) {
  const int call = ++calls_;
  const double due = engine::Time::time() + delay;
  if (first_.call == 0 || due < first_.due) first_ = {due, call, cause};
  return call;
}

void GameController::FailureCause(std::string cause) { pendingCause_ = std::move(cause); }

void GameController::writeLevelReport() {
  // After a time-out finished_ is still false, so the cause is stored empty even if an outcome was
  // waiting.
  progress::set(progress::LevelEndCause, finished_ ? first_.cause : std::string());
  int seconds = 0;
  // Whole seconds, fractions cut off and never below 0: 1 minute and 12.6 seconds become 72.
  if (auto* t = Timeee ? Timeee->getComponent<Timer>() : nullptr)
    seconds = std::max(0, static_cast<int>(t->minutesLeft() * 60 + t->secondsLeft()));
  progress::set(progress::LevelEndSecondsLeft, seconds);
  progress::set(progress::LevelEndCoins, progress::get(progress::TotalCoins) - coinsAtStart_);
  int served = 0, total = 0;
  auto* levels = engine::SceneManager::instance().findObjectOfType<level::LevelObjectivesManager>();
  // Levels count from 1 and the list from 0; a level outside the list reports 0 of 0 stations.
  const int level = progress::get(progress::Level);
  if (levels && level >= 1 && level <= static_cast<int>(levels->Level_Objectives.size())) {
    if (GameObject* group = levels->Level_Objectives[static_cast<std::size_t>(level - 1)]) {
      // The zones in route order, wherever they sit under the level's group (each in its stop's).
      for (auto* zone : group->getComponentsInChildren<stations::LevelObjectives>(true)) {
        // Taken before the increment, so it counts the zones ahead of the current one: with the
        // third zone current, 2 are served. Without a match it stays 0.
        if (&zone->gameObject() == levels->Current_Map_object) served = total;
        ++total;
      }
    }
  }
  // Completions are claimed with an empty cause, which tells them from failures; they count every
  // zone as served.
  const bool completed = finished_ && first_.cause.empty();
  progress::set(progress::LevelEndStations, completed ? total : served);
  progress::set(progress::LevelEndStationsTotal, total);
}


// A routine whose claim was overtaken wakes, finds another number in first_ and ends without
// effect.
void GameController::settle(int call, const char* levelEnd) {
  if (call == first_.call) finish(levelEnd);
}

void GameController::playSting(engine::AudioClip* sting) {
  // A missing clip returns before the flag is set, so a later outcome that has one can still
  // sound.
  if (stingPlayed_ || !sting || !self_audiosource) return;
  stingPlayed_ = true;
  if (GameSound) GameSound->stop();  // the music fades out under it
  self_audiosource->playOneShot(sting);
}

void GameController::LevelCompleted() {
  playSting(completeSting);
  hideDrivingInterface();
  // The claim is made before the routine starts, so the due time counts from this call. It also
  // stops update() from pausing the level from now on.
  startRoutine(LevelCompleteDelay(claim(kCompleteDelay)));
}

void GameController::LevelCompleted_OilTrain() {
  playSting(completeSting);
  hideDrivingInterface();
  // Needs no routine: being due now, it beats a claim still in the future and loses to an earlier
  // call that is already due.
  settle(claim(0.0), progress::kLevelEndComplete);
}

void GameController::LevelFailed() {
  playSting(failedSting);
  hideDrivingInterface();
  show(FailDialouge, true);
  const std::string cause = pendingCause_.empty() ? progress::kCauseMissed : pendingCause_;
  // Used up here, so that the word does not carry over to a later failure.
  pendingCause_.clear();
  startRoutine(Delay(claim(kFailDelay, cause)));
}

void GameController::LevelFailed_Accident() {
  playSting(failedSting);
  hideDrivingInterface();
  show(FailDialouge, true);
  if (engine::Text* label = labelAt(FailDialouge, "FailDialouge", 2)) label->text = kAccidentText;
  // The cause is fixed here; a word left by FailureCause() is not consulted.
  startRoutine(Delay(claim(kFailDelay, progress::kCauseCrash)));
}

engine::Routine GameController::LevelCompleteDelay(int call) {
  // Must be the same delay that was given to claim(), or the order of waking would no longer match
  // the due times compared there.
  auto w = wait(kCompleteDelay);
  co_await w;
  settle(call, progress::kLevelEndComplete);
}

engine::Routine GameController::Delay(int call) {
  auto w = wait(kFailDelay);
  co_await w;
  settle(call, progress::kLevelEndGameOver);
}

void GameController::PlayMusic() {
  GameObject* cam = engine::SceneManager::instance().findWithTag("MainCamera");
  auto* source = cam ? cam->getComponent<engine::AudioSource>() : nullptr;
  if (source) source->playOneShot(music);
  else faults_.report(*this, "music", "no active object tagged \"MainCamera\" with an AudioSource");
}

void GameController::Play_horn_sound(engine::AudioClip* audio) {
  // Ignores the press while an earlier horn is still sounding, and also when asked for the
  // source's own clip.
  if (!self_audiosource || self_audiosource->clip == audio || !horn_sound_bool) return;
  if (!audio) {
    faults_.report(*this, "Play_horn_sound", "was given no clip");
    return;
  }
  self_audiosource->playOneShot(audio);
  horn_sound_bool = false;
  // Blocks the horn for the clip's length: after a 1.8 s clip it is ready again 1.8 s later.
  startRoutine(delay_for_hor_sound(audio->length));
}

engine::Routine GameController::delay_for_hor_sound(float time) {
  auto w = wait(time);
  co_await w;
  horn_sound_bool = true;
}

void GameController::Manage_Ui_Canvas_Items(bool val) {
  for (GameObject* o : Ui_canvas_items)
    if (o) o->setActive(val);
}

void GameController::brakeButtonClick() {
  // Only moves the throttle slider to zero; the train itself is not touched here.
  if (slider) slider->setValue(0.0f);
}

}  // namespace flow
