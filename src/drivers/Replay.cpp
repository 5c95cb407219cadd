/*
 * Turns a Replay into one line of JSON and back, and carries that text to and from disk. The pack
 * functions fold the frames into flat lists, and the read functions check each value's type and
 * range before they use it. Parsing fills a local Replay that reaches the caller only once the
 * whole text has passed, and the first failure found becomes the error message. Saving and loading
 * add only the file handling around this text form.
 */
#include "drivers/Replay.h"

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace drivers {
namespace {

using nlohmann::json;
using Kind = engine::InputEvent::Kind;

// The single key names the type, so readStoreValue can tell an int from a float of the same value:
// 1 becomes {"int":1}, while 1.0f becomes {"float_bits":1065353216}.
json storeValue(const engine::PrefsStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return {{"int", *i}};
  // A float keeps its exact bits (NaN and -0 included), as the store itself does.
  if (auto* f = std::get_if<float>(&v)) return {{"float_bits", std::bit_cast<std::uint32_t>(*f)}};
  return {{"string", std::get<std::string>(v)}};
}

bool readStoreValue(const json& j, engine::PrefsStore::Value& out) {
  if (!j.is_object() || j.size() != 1) return false;
  if (j.contains("int") && j["int"].is_number_integer()) {
    // Read at 64 bits so that the range test sees the real value: 2147483648 is refused here
    // instead of wrapping to a negative int.
    const auto v = j["int"].get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.contains("float_bits") && j["float_bits"].is_number_unsigned()) {
    const auto v = j["float_bits"].get<std::uint64_t>();
    if (v > UINT32_MAX) return false;
    out = std::bit_cast<float>(static_cast<std::uint32_t>(v));
    return true;
  }
  if (j.contains("string") && j["string"].is_string()) {
    out = j["string"].get<std::string>();
    return true;
  }
  return false;
}

bool finiteNumber(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }
// Text from the file as it may stand in a one-line message: at most `max` bytes, control
// characters as '?'.
std::string quoted(const std::string& text, std::size_t max) {
  std::string out = text.substr(0, max);
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative where char is
  // signed and so turning into '?'.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// A number kept as a float: a larger one would turn infinite and not write back.
bool floatNumber(const json& j) {
  return finiteNumber(j) && std::abs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

// A delta the window gave in whole microseconds is written as that whole number, a run of equal
// deltas as [delta, count], a lone one bare: a window's uneven frames cost a few bytes each.
json deltaValue(double dt) {
  // The whole number is used only if dividing it by 1e6, as readDelta does, gives back the very
  // same double. 0.016667 is written as 16667; 1.0/60 also rounds to 16667, but 16667/1e6 differs
  // from it, so it stays in seconds.
  const double us = std::round(dt * 1e6);
  if (us >= 1 && us / 1e6 == dt) return static_cast<std::int64_t>(us);
  return dt;
}

// Only neighbouring frames with exactly equal deltas share a run, so the frame order survives:
// three frames of 0.016667 and one of 0.02 give [[16667,3],20000].
json packDeltas(const std::vector<ReplayFrame>& frames) {
  json runs = json::array();
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t n = 1;
    while (i + n < frames.size() && frames[i + n].dt == frames[i].dt) ++n;
    if (n == 1) runs.push_back(deltaValue(frames[i].dt));
    else runs.push_back({deltaValue(frames[i].dt), n});
    i += n;
  }
  return runs;
}

// Walking the frames in order yields the rising frame numbers that readEvents insists on, and a
// frame without events adds nothing to the list.
json packEvents(const std::vector<ReplayFrame>& frames) {
  json events = json::array();
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (const engine::InputEvent& e : frames[i].events)
      events.push_back({i, static_cast<int>(e.kind), e.code, e.at.x, e.at.y});
  return events;
}

json packScreens(const std::vector<ReplayFrame>& frames) {
  json changes = json::array();
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].screen) changes.push_back({i, frames[i].screen->x, frames[i].screen->y});
  return changes;
}

// The finiteNumber tests must come first, because get<double> throws on a value that is not a
// number.
bool screenSize(const json& w, const json& h) {
  return finiteNumber(w) && finiteNumber(h) && w.get<double>() >= 1 && h.get<double>() >= 1 &&
         w.get<double>() <= 16384 && h.get<double>() <= 16384;
}

// Keeps the first failure only. fail returns false so that a reader can report and leave in one
// statement.
struct Reader {
  std::string error;
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }
};

// A delta: whole microseconds, or seconds.
bool readDelta(const json& v, double& dt) {
  // The JSON number type picks the unit: 16667 means microseconds and 0.016667 means seconds, so a
  // bare 1 is a microsecond but 1.0 a whole second. A zero or negative number of seconds passes
  // here and is refused by readDeltas.
  if (v.is_number_integer()) {
    const auto us = v.get<std::int64_t>();
    if (us < 1 || us > 1'000'000) return false;
    dt = static_cast<double>(us) / 1e6;
    return true;
  }
  if (!finiteNumber(v)) return false;
  dt = v.get<double>();
  return true;
}

bool readDeltas(const json& runs, std::vector<ReplayFrame>& frames, Reader& r) {
  if (!runs.is_array()) return r.fail("\"dt\" is not a list");
  for (const json& run : runs) {
    const bool single = !run.is_array();
    double dt = 0.0;
    // The size is tested before run[0] and run[1] are touched, since indexing a const array past
    // its end is undefined.
    if (single ? !readDelta(run, dt)
               : run.size() != 2 || !readDelta(run[0], dt) || !run[1].is_number_unsigned())
      return r.fail("a \"dt\" entry is not a delta or [delta, count]");
    const std::uint64_t n = single ? 1 : run[1].get<std::uint64_t>();
    // The small tolerance absorbs rounding around one third: 333333 microseconds pass, 333334 do
    // not.
    if (!(dt > 0.0) || dt > 1.0 / 3.0 + 1e-9) return r.fail("a frame delta is outside (0, 1/3] s");
    // Subtracting from the limit, rather than adding n to the size, cannot overflow however large
    // n is. With 1,999,999 frames read, a run of 2 is refused because only 1 more fits.
    if (n == 0 || n > kMaxReplayFrames - frames.size()) return r.fail("more frames than a replay may hold");
    frames.resize(frames.size() + n, ReplayFrame{dt, {}, std::nullopt});
  }
  return true;
}

bool readEvents(const json& list, std::vector<ReplayFrame>& frames, Reader& r) {
  if (!list.is_array()) return r.fail("\"events\" is not a list");
  if (list.size() > kMaxReplayEvents) return r.fail("more events than a replay may hold");
  std::size_t last = 0;
  for (const json& e : list) {
    if (!e.is_array() || e.size() != 5 || !e[0].is_number_unsigned() || !e[1].is_number_integer() ||
        !e[2].is_number_integer() || !floatNumber(e[3]) || !floatNumber(e[4]))
      return r.fail("an event is not [frame, kind, code, x, y]");
    const auto frame = e[0].get<std::uint64_t>();
    const auto kind = e[1].get<std::int64_t>();
    const auto code = e[2].get<std::int64_t>();
    if (frame >= frames.size()) return r.fail("an event names frame " + std::to_string(frame) + " of " +
                                              std::to_string(frames.size()));
    // Equal numbers are allowed, as a frame can hold several events, and they keep their list
    // order: frames 3, 3, 7 pass, while 3, 7, 5 fail at the 5.
    if (frame < last) return r.fail("the events are not in frame order");
    // The range must be checked before the cast to Kind further down; Count itself is refused too.
    if (kind < 0 || kind >= static_cast<int>(Kind::Count)) return r.fail("an event of unknown kind " + std::to_string(kind));
    if (code < -1 || code > 1000) return r.fail("an event code " + std::to_string(code) + " out of range");
    last = static_cast<std::size_t>(frame);
    frames[last].events.push_back({static_cast<Kind>(kind), static_cast<int>(code),
                                   engine::Vec2(e[3].get<float>(), e[4].get<float>())});
  }
  return true;
}

bool readScreens(const json& list, std::vector<ReplayFrame>& frames, Reader& r) {
  // packScreens gives an empty list for such a run and writeReplay then leaves the key out, so the
  // lookup in parseReplay hands in null.
  if (list.is_null()) return true;  // never resized
  if (!list.is_array() || list.size() > frames.size()) return r.fail("\"screens\" is not a list of at most one a frame");
  // The lowest frame number still allowed. After a change at frame 4 it is 5, so unlike events, a
  // second change in the same frame is refused.
  std::size_t next = 0;
  for (const json& c : list) {
    if (!c.is_array() || c.size() != 3 || !c[0].is_number_unsigned() || !screenSize(c[1], c[2]))
      return r.fail("a screen change is not [frame, width, height] in pixels");
    const auto frame = c[0].get<std::uint64_t>();
    if (frame < next || frame >= frames.size()) return r.fail("the screen changes are not in frame order within the run");
    frames[frame].screen = engine::Vec2(c[1].get<float>(), c[2].get<float>());
    next = static_cast<std::size_t>(frame) + 1;
  }
  return true;
}

bool readOutcome(const json& j, ReplayOutcome& o, Reader& r) {
  // value() needs an object, hence the order of the tests. A missing key comes back as null and
  // fails its type test, so the plain lookups below find their keys present.
  if (!j.is_object() || !j.value("end", json()).is_string() || !j.value("level", json()).is_number_integer() ||
      !j.value("stars", json()).is_number_integer() || !finiteNumber(j.value("time_left", json())))
    return r.fail("\"outcome\" needs end, level, stars and time_left");
  o.end = j["end"].get<std::string>();
  o.level = j["level"].get<int>();
  o.stars = j["stars"].get<int>();
  o.timeLeft = j["time_left"].get<double>();
  if (o.stars < 0 || o.stars > 3) return r.fail("\"outcome\" stars outside 0..3");
  return true;
}

}  // namespace

// Walks all frames on each call, and gives 0 for a run without any. ReplayPlayer calls it once and
// keeps the result.
double Replay::seconds() const {
  double s = 0;
  for (const ReplayFrame& f : frames) s += f.dt;
  return s;
}

std::string writeReplay(const Replay& r) {
  // Started as an object so that an empty store is written as {} and not as null, which
  // parseReplay refuses.
  json store = json::object();
  for (const auto& [key, value] : r.store) store[key] = storeValue(value);
  json j = {{"replay", kReplayFormat},
            {"game", r.game},
            {"seed", r.seed},
            {"scene", r.scene},
            {"screen", {r.screen.x, r.screen.y}},
            {"autopilot", r.autopilot},
            {"clock", {{"time", r.time}, {"unscaled", r.unscaledTime}, {"fixed", r.fixedAccumulator}}},
            {"outcome",
             {{"end", r.outcome.end}, {"level", r.outcome.level}, {"stars", r.outcome.stars},
              {"time_left", r.outcome.timeLeft}}},
            {"store", store},
            {"dt", packDeltas(r.frames)},
            {"events", packEvents(r.frames)}};
  if (json screens = packScreens(r.frames); !screens.empty()) j["screens"] = std::move(screens);
  return j.dump() + "\n";
}

bool parseReplay(std::string_view text, Replay& out, std::string& error) {
  // The false turns exceptions off: bad syntax gives a discarded value, which is tested below.
  const json j = json::parse(text, nullptr, false);
  Reader r;
  Replay rp;
  if (j.is_discarded() || !j.is_object()) {
    error = "not a replay file (not a JSON object)";
    return false;
  }
  if (!j.value("replay", json()).is_number_integer()) {
    error = "not a replay file (no \"replay\" format number)";
    return false;
  }
  // Format and game version are settled before the other fields, so a file from another version is
  // refused for that reason and not for some field that differs.
  if (j["replay"].get<std::int64_t>() != kReplayFormat) {
    error = "replay format " + j["replay"].dump() + " is not this game's (" + std::to_string(kReplayFormat) + ")";
    return false;
  }
  if (!j.value("game", json()).is_string()) {
    error = "the replay does not say which game version made it";
    return false;
  }
  rp.game = j["game"].get<std::string>();
  if (rp.game != NEXTSTOP_VERSION) {
    error = "the replay was made by Next Stop " + quoted(rp.game, 40) + "; this is " + NEXTSTOP_VERSION +
            ", which cannot play it back the same";
    return false;
  }
  // value() returns a copy, which the const reference keeps alive until the function ends. A
  // missing key gives null and fails the tests that follow.
  const json& clock = j.value("clock", json());
  const json& screen = j.value("screen", json());
  // One else-if chain, so the first bad field is the one reported, and each get runs only after
  // its type test has passed.
  if (!j.value("seed", json()).is_number_unsigned() || j["seed"].get<std::uint64_t>() > UINT32_MAX)
    r.fail("\"seed\" is not a whole number 0..4294967295");
  else if (!j.value("scene", json()).is_string() || j["scene"].get<std::string>().empty())
    r.fail("\"scene\" is not a scene name");
  else if (!screen.is_array() || screen.size() != 2 || !screenSize(screen[0], screen[1]))
    r.fail("\"screen\" is not [width, height] in pixels");
  else if (!j.value("autopilot", json()).is_number_integer() || j["autopilot"].get<std::int64_t>() < 0 ||
           j["autopilot"].get<std::int64_t>() > 2)
    r.fail("\"autopilot\" is not 0, 1 or 2");
  else if (!clock.is_object() || !finiteNumber(clock.value("time", json())) ||
           !finiteNumber(clock.value("unscaled", json())) || !finiteNumber(clock.value("fixed", json())))
    r.fail("\"clock\" needs time, unscaled and fixed in seconds");
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  rp.seed = static_cast<std::uint32_t>(j["seed"].get<std::uint64_t>());
  rp.scene = j["scene"].get<std::string>();
  rp.screen = engine::Vec2(screen[0].get<float>(), screen[1].get<float>());
  rp.autopilot = j["autopilot"].get<int>();
  rp.time = clock["time"].get<double>();
  rp.unscaledTime = clock["unscaled"].get<double>();
  rp.fixedAccumulator = clock["fixed"].get<double>();
  // Unlike "screens", a missing store is an error: null is not an object.
  const json& store = j.value("store", json());
  if (!store.is_object() || store.size() > kMaxReplayKeys) {
    error = "\"store\" is not an object of at most " + std::to_string(kMaxReplayKeys) + " keys";
    return false;
  }
  for (const auto& [key, value] : store.items()) {
    engine::PrefsStore::Value v;
    if (!readStoreValue(value, v)) {
      error = "\"store\" key '" + quoted(key, 60) + "' is not {int}, {float_bits} or {string}";
      return false;
    }
    rp.store.emplace(key, std::move(v));
  }
  // The order matters: readDeltas creates the frames, and the events and screen changes are then
  // checked against their count and stored into them. The || stops at the first reader that fails.
  if (!readOutcome(j.value("outcome", json()), rp.outcome, r) || !readDeltas(j.value("dt", json()), rp.frames, r) ||
      !readEvents(j.value("events", json()), rp.frames, r) || !readScreens(j.value("screens", json()), rp.frames, r)) {
    error = r.error;
    return false;
  }
  out = std::move(rp);
  return true;
}

bool loadReplay(const std::string& path, Replay& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, and parseReplay refuses it as not being a JSON object.
  text << f.rdbuf();
  if (!parseReplay(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool saveReplay(const std::string& path, const Replay& r, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  // A bare file name has no parent to create. An error here is not tested on its own; if the
  // directory is missing, opening the temporary file fails below.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows can refuse for an open
    // file.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << writeReplay(r);
    // Pushes the buffered bytes out so that a write error, such as a full disk, shows in the
    // stream state tested next.
    f.flush();
    if (!f) {
      error = "cannot write " + tmp.string();
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    // The message is built before the clean-up, because remove overwrites ec.
    error = "cannot write " + path + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

// A run that was not completed ranks as -1, below a completed one with 0 stars, however much time
// it had left. Two such runs are compared by time alone, and a full tie returns false either way
// round.
bool betterRun(const ReplayOutcome& a, const ReplayOutcome& b) {
  const int sa = a.end == "complete" ? a.stars : -1;
  const int sb = b.end == "complete" ? b.stars : -1;
  if (sa != sb) return sa > sb;
  return a.timeLeft > b.timeLeft;
}

}  // namespace drivers
