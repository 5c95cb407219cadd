/*
 * Turns the stored outcome into the result screen's text. start() fills the labels from cause()
 * and details() once, so the store must already hold the level's values by then. Both take any
 * LevelEnd other than the game-over value as a success: cause() is then empty, while details()
 * adds the XP lines and the level reward. Labels that are not set are skipped.
 */
#include "flow/ResultReport.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "flow/LevelCompleteScript.h"
#include "progress/ProgressKeys.h"

namespace flow {
namespace {

std::string whole(double v) { return std::to_string(static_cast<long>(std::lround(v))); }

// The sign is written separately, so the number is made positive first: -120 gives "-120", and 0
// gives "+0".
std::string signedCoins(float c) { return (c >= 0 ? "+" : "-") + whole(std::abs(c)); }

// What the next star takes: the experience still missing for the share that gives it.
std::string nextStar(int xp, int total) {
  // Guards the division below; details() leaves the line out when this is empty.
  if (total <= 0) return "";
  const double ratio = 100.0 * xp / total;
  if (ratio >= LevelCompleteScript::kThreeStars) return "three stars: the most there is";
  const float next = ratio >= LevelCompleteScript::kTwoStars ? LevelCompleteScript::kThreeStars
                                                            : LevelCompleteScript::kTwoStars;
  // With 50 of 200 the ratio is 25, the next share is 30, and 60 - 50 leaves 10 more. Subtracting
  // 1e-6 lets a product a hair above a whole number count as that number instead of rounding up.
  const int needed = static_cast<int>(std::ceil(double(next) * total / 100.0 - 1e-6)) - xp;
  return whole(std::max(needed, 1)) + " more for the " + (next == LevelCompleteScript::kThreeStars ? "third" : "second") +
         " star: keep under the limits";
}

}  // namespace

std::string ResultReport::cause() {
  if (progress::get(progress::LevelEnd) != progress::kLevelEndGameOver) return "";
  // Tested before the stored cause, so a time-out wins whatever LevelEndCause holds.
  if (progress::get(progress::timeUp) == 1) return "The countdown ran out before the last station.";
  const std::string c = progress::get(progress::LevelEndCause);
  if (c == progress::kCauseCrash) return "The train crashed into another train.";
  if (c == progress::kCauseMissed) return "The train left a station without stopping in its zone.";
  if (c == progress::kCauseCrossing) return "The train hit the crossing traffic: wait at a red signal.";
  if (c == progress::kCauseWater) return "The train ran into the water.";
  return "The level was not finished.";
}

std::string ResultReport::details() {
  std::string out;
  const bool success = progress::get(progress::LevelEnd) != progress::kLevelEndGameOver;
  if (success) {
    const int xp = progress::get(progress::xp), total = progress::get(progress::totalxp);
    out += "XP  " + whole(xp) + " of " + whole(total) + " possible\n";
    if (const std::string s = nextStar(xp, total); !s.empty()) out += "      " + s + "\n";
  }
  // Whole seconds, split by integer division: 125 becomes "2 min 5 s".
  const int left = progress::get(progress::LevelEndSecondsLeft);
  out += "Time left  " + whole(left / 60) + " min " + whole(left % 60) + " s\n";
  const float coins = progress::get(progress::LevelEndCoins);
  out += "Coins  " + (success ? "+500 for the level, " : std::string()) + signedCoins(coins) + " at signals\n";
  out += "Stations served  " + whole(progress::get(progress::LevelEndStations)) + " of " +
         whole(progress::get(progress::LevelEndStationsTotal));
  return out;
}

bool ResultReport::realPage(const std::string& url) {
  if (url.rfind("https://", 0) != 0) return false;
  // The host starts after the 8 characters of the scheme and ends before the next slash, or at the
  // end of the string without one.
  const std::string host = url.substr(8, url.find('/', 8) == std::string::npos ? std::string::npos : url.find('/', 8) - 8);
  const std::string placeholder = ".invalid";
  return !host.empty() && !(host.size() >= placeholder.size() &&
                            host.compare(host.size() - placeholder.size(), placeholder.size(), placeholder) == 0);
}

void ResultReport::start() {
  if (moreGames && !realPage(engine::Platform::webPages().store)) moreGames->setActive(false);
  if (causeText) causeText->text = cause();
  if (detailsText) detailsText->text = details();
}

}  // namespace flow
