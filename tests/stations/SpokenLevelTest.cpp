// What an autopilot run of level 2 sounds like, as the log tells it: the announcements of every
// stop in order, the crossing bell while the signal is closed, the coins, the sting of the
// outcome and, on the result screen, the coins; the speed beep at most once every 3 s.
// Headless (no output): the sounds start and end on their clips' lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/Autopilot.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "stations/StationAnnouncer.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(NEXTSTOP_ASSETS_DIR);
constexpr double kDt = 1.0 / 20;

struct Heard {
  std::vector<std::string> said;     // the announcer's, in order
  std::vector<double> beeps;         // [s] when each speed beep started
  std::vector<std::string> lines;    // every sound line
  int count(const std::string& fragment) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(fragment) != std::string::npos;
    return n;
  }
};

Heard listenToLevel2() {
  Heard h;
  LogCapture log;
  Engine e;
  std::string err;
  EXPECT_TRUE(installSceneFiles(e.scenes(), kAssets, err)) << err;
  e.audio().loadSounds(kAssets + "/sounds/index.json");
  Prefs::setInt("Level", 2);
  Prefs::setInt("mode", 0);
  Prefs::setInt("tutorial", 1);
  Prefs::setInt("SelectedCArs", 0);
  EXPECT_TRUE(e.scenes().loadSceneNow("GamePlay", err)) << err;
  double inResult = 0.0;
  for (long f = 0; f < static_cast<long>(400 / kDt) && inResult < 3.0; ++f) {
    drivers::Autopilot::engageAll();
    const std::size_t before = log.lines().size();
    e.frame(kDt);
    for (std::size_t i = before; i < log.lines().size(); ++i)
      if (log.lines()[i].find("\"beep\" started") != std::string::npos) h.beeps.push_back(f * kDt);
    if (auto* a = e.scenes().findObjectOfType<stations::StationAnnouncer>()) h.said = a->said();
    if (e.scenes().activeScene()->name() == "LevelEnd") inResult += kDt;
  }
  for (const std::string& l : log.lines())
    if (l.rfind("sound: ", 0) == 0) h.lines.push_back(l);
  return h;
}

TEST(SpokenLevel, Level2IsAnnouncedRungAndPaidInItsLog) {
  const Heard h = listenToLevel2();
  const std::vector<std::string> expected = {"say.next:Harbour Road", "say.arrive:Harbour Road", "say.next:Seaview",
                                             "say.arrive:Seaview", "say.last"};
  EXPECT_EQ(h.said, expected);
  for (const std::string& s : expected) EXPECT_EQ(h.count("\"" + s + "\" started on /Announcer"), 1) << s;
  EXPECT_GE(h.count("\"bell\" started on"), 1) << "the crossing rang";
  EXPECT_EQ(h.count("\"sting_complete\" started"), 1);
  EXPECT_EQ(h.count("\"sting_failed\""), 0);
  EXPECT_GE(h.count("\"coins\" started"), 2) << "the signal's coins and the result's";
  EXPECT_EQ(h.count("\"music_drive\" started"), 1);
  for (std::size_t i = 1; i < h.beeps.size(); ++i)
    EXPECT_GE(h.beeps[i] - h.beeps[i - 1], 3.0 - 1e-6) << "beep " << i << " at " << h.beeps[i] << " s";
}

}  // namespace
