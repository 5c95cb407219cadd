/*
 * Turns a checked JSON sound table into audio files and an index of them. build() drives it: each
 * entry passes tableFields(), then is either rendered through writeWav() or writeOgg() or read
 * back from an existing recording, and its result goes into one index object. Announcements become
 * Phrases that speakAll() has spoken by an external program, mixes and encodes. Output files carry
 * over between runs as long as they are no older than the running program. The index is written
 * only after the sounds it names, and leftovers are deleted last, judged by that index.
 */
#include "SoundBuild.h"

#include <spawn.h>
#include <sys/wait.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundTable.h"

// Handed to posix_spawnp so that the speech program runs in this process's environment.
extern char** environ;

namespace soundgen {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json readJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) throw SoundError(p.string() + ": cannot read");
  std::stringstream s;
  s << in.rdbuf();
  // The last two arguments turn parse exceptions off and allow comments in the JSON. A syntax
  // error therefore comes back as a discarded value, and the next line reports it as a SoundError
  // with the path.
  Json j = Json::parse(s.str(), nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) throw SoundError(p.string() + ": not a JSON object");
  return j;
}

// Every key an entry may have. build() refuses others, so a misspelt optional field stops the
// build instead of being silently ignored. A new field has to be added here and, if the game reads
// it, in tableFields() too.
const std::set<std::string> kEntryKeys = {"recipe", "length", "file", "gain", "loop", "pitch", "3d", "near", "far", "stream"};

// The game's fields of an entry, checked the way the game reads them.
Json tableFields(const Json& e, const std::string& where) {
  // Only fields that are present get copied, so an absent one stays absent in the index. "recipe",
  // "length" and "file" are not handled here; build() sets the last two itself.
  Json out = Json::object();
  for (const char* k : {"gain", "near", "far"}) {
    if (!e.contains(k)) continue;
    if (!e[k].is_number() || e[k].get<double>() < 0) throw SoundError(where + "." + k + ": a number of 0 or more");
    out[k] = e[k];
  }
  if (e.contains("gain") && e["gain"].get<double>() > 1) throw SoundError(where + ".gain: at most 1");
  for (const char* k : {"loop", "3d", "stream"}) {
    if (!e.contains(k)) continue;
    if (!e[k].is_boolean()) throw SoundError(where + "." + k + ": true or false");
    out[k] = e[k];
  }
  if (e.contains("pitch")) {
    const Json& p = e["pitch"];
    // The size is tested before the elements are touched. Equal bounds are allowed: [1, 1] passes,
    // [1.2, 0.8] and [0, 1] do not.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || !(p[0].get<double>() > 0) ||
        p[1].get<double>() < p[0].get<double>())
      throw SoundError(where + ".pitch: [low, high] with 0 < low <= high");
    out["pitch"] = p;
  }
  return out;
}

// Equal times count as newer. If either time cannot be read the answer is false, so the caller
// makes the file again.
bool newerThan(const fs::path& file, const fs::path& than) {
  std::error_code a, b;
  const auto tf = fs::last_write_time(file, a);
  const auto tt = fs::last_write_time(than, b);
  return !a && !b && tf >= tt;
}

// The name carries recipe, length in milliseconds and format, so changing any of them in the table
// leads to a new file: "chime" at 1.5 s is rendered/chime-1500.wav, or .ogg when streamed.
std::string renderedName(const std::string& recipe, float length, bool ogg) {
  return "rendered/" + recipe + "-" + std::to_string(std::lround(length * 1000.0f)) + (ogg ? ".ogg" : ".wav");
}

// The station names of every level, in first-seen order.
std::vector<std::string> stationNames(const fs::path& stationsFile) {
  const Json j = readJson(stationsFile);
  std::vector<std::string> names;
  // Guards against a station that several stops or levels share: only the first insert succeeds,
  // so each name is listed once. Stops without a string name are skipped.
  std::set<std::string> seen;
  if (!j.contains("levels") || !j["levels"].is_array()) throw SoundError(stationsFile.string() + ": no levels");
  for (const Json& level : j["levels"])
    for (const Json& stop : level.value("stops", Json::array()))
      if (stop.contains("name") && stop["name"].is_string() && seen.insert(stop["name"].get<std::string>()).second)
        names.push_back(stop["name"].get<std::string>());
  return names;
}

// Linear interpolation for one channel. Going from 22050 to 44100, {0, 100} gives n = 4 and
// positions 0, 0.5, 1, 1.5, hence {0, 50, 100, 100}; the index clamp holds the last sample where
// there is no right-hand neighbour.
std::vector<std::int16_t> resample(const std::vector<std::int16_t>& in, int from, int to) {
  if (from == to || in.empty()) return in;
  const std::size_t n = static_cast<std::size_t>(static_cast<double>(in.size()) * to / from);
  std::vector<std::int16_t> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) * from / to;
    const std::size_t k = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(k);
    const double a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
    out[i] = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
  }
  return out;
}

constexpr float kSpeechQuality = 0.3f;  // Vorbis quality: clear speech at about 40 kbit/s

// Removes what an earlier run left under rendered/ that the index no longer names (a recipe
// of another length, a renamed station, the WAVs announcements were before).
int removeStale(const fs::path& soundsDir, const Json& index) {
  std::set<fs::path> named;
  // Both sides of the comparison are normalised, so two spellings of the same path, such as one
  // with "./" in it, still match.
  for (const auto& [name, e] : index["sounds"].items()) named.insert((soundsDir / e.value("file", "")).lexically_normal());
  // Collected first and deleted afterwards, so the directory is not changed while it is being
  // walked. Only rendered/ is searched; recordings elsewhere in the sounds folder are left alone.
  std::vector<fs::path> stale;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(soundsDir / "rendered", ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file() && !named.count(it->path().lexically_normal())) stale.push_back(it->path());
  for (const fs::path& p : stale) fs::remove(p, ec);
  return static_cast<int>(stale.size());
}

// One announcement: name is its key in the index, text what is spoken, file its path relative to
// the sounds folder, chime whether the chime precedes the voice.
struct Phrase {
  std::string name, text, file;
  bool chime;
};

// espeak-ng runs as a program with the text as one argument (no shell), a few at a time.
int speakAll(const Options& o, const std::vector<Phrase>& phrases, const Json& voice, const fs::path& soundsDir,
             Summary& sum) {
  const std::string lang = voice.value("voice", "en-gb"), speed = std::to_string(voice.value("speed", 150)),
                    pitch = std::to_string(voice.value("pitch", 50));
  const Rendered chime = render("chime", 1.0f);
  int written = 0;
  constexpr std::size_t kAtOnce = 8;
  // Each batch of up to eight processes is started first and then waited for in the same order, so
  // 20 phrases run as 8, 8 and 4.
  for (std::size_t first = 0; first < phrases.size(); first += kAtOnce) {
    std::vector<std::pair<pid_t, const Phrase*>> running;
    for (std::size_t i = first; i < std::min(phrases.size(), first + kAtOnce); ++i) {
      const Phrase& p = phrases[i];
      const fs::path out = soundsDir / p.file;
      const std::string raw = out.string() + ".espeak.wav";
      // "--" ends the options, so a text that begins with a dash is still spoken rather than
      // parsed.
      std::vector<std::string> args = {o.espeak, "-v", lang, "-s", speed, "-p", pitch, "-w", raw, "--", p.text};
      std::vector<char*> argv;
      // argv points into the strings of args, so args must not change from here until the spawn.
      // The closing null marks the end of the list.
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t pid = 0;
      if (posix_spawnp(&pid, o.espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        sum.notes.push_back("announcements: " + o.espeak + " does not run; none are spoken");
        return written;
      }
      running.emplace_back(pid, &p);
    }
    for (auto& [pid, p] : running) {
      int status = 0;
      waitpid(pid, &status, 0);
      const fs::path out = soundsDir / p->file;
      const std::string raw = out.string() + ".espeak.wav";
      engine::Pcm speech;
      std::string error;
      // A process killed by a signal fails the first test. The voice must be mono because its
      // samples are added one by one to a mono clip.
      const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && engine::readSoundFile(raw, speech, error) &&
                      speech.channels == 1;
      // The raw file goes whether or not it could be used; its samples are already in memory.
      std::error_code ec;
      fs::remove(raw, ec);
      if (!ok) {
        sum.notes.push_back("announcements: " + o.espeak + " did not speak \"" + p->text + "\"" +
                            (WIFEXITED(status) && WEXITSTATUS(status) == 127 ? " (not installed)" : ""));
        // Exit status 127 means the program could not be executed, so further phrases would fail
        // alike and the loop gives up. Other failures cost only the one phrase.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return written;
        continue;
      }
      Rendered r;
      if (p->chime) r.samples = chime.samples;
      // The voice begins three quarters into the chime, whose tail rings on under it.
      const std::size_t at = r.samples.size() * 3 / 4;
      const auto voiced = resample(speech.samples, speech.rate, kRate);
      // Long enough for whichever ends last, chime or voice, plus 0.2 s of silence. A voice of
      // 44100 samples after the chime gives 33075 + 44100 + 8820 = 85995.
      r.samples.resize(std::max(r.samples.size(), at + voiced.size()) + kRate / 5, 0);  // and a breath after
      // The sum is formed as int and clamped, so where chime and voice overlap loud samples
      // saturate instead of wrapping round.
      for (std::size_t i = 0; i < voiced.size(); ++i)
        r.samples[at + i] = static_cast<std::int16_t>(std::clamp(r.samples[at + i] + voiced[i], -32767, 32767));
      // Ogg: a level's announcements are streamed while they play, never held decoded.
      if (!writeOgg(out.string(), r, kSpeechQuality)) throw SoundError(out.string() + ": cannot write");
      ++written;
    }
  }
  return written;
}

}  // namespace

// A separator is only remembered, and written when the next letter or digit arrives. That is why
// runs collapse and no dash appears at either end: "St. Mary's" becomes "st-mary-s". A name with
// no letter or digit gives "station". Different names can give the same slug; build() resolves
// that.
std::string slug(const std::string& name) {
  std::string s;
  bool dash = false;
  for (unsigned char c : name) {
    if (std::isalnum(c)) {
      if (dash && !s.empty()) s += '-';
      s += static_cast<char>(std::tolower(c));
      dash = false;
    } else {
      dash = true;
    }
  }
  return s.empty() ? "station" : s;
}

std::string nextStopText(const std::string& station) { return "Next stop: " + station + "."; }
std::string arrivalText(const std::string& station) { return station + "."; }

bool writeWav(const std::string& path, const Rendered& r) {
  engine::Pcm p;
  p.rate = kRate;
  p.channels = r.channels;
  p.samples = r.samples;
  return engine::writeWav(path, p);
}

// Encodes in the order libvorbis needs: three header packets, then the samples in chunks, then an
// end mark, with each packet passing through the Ogg stream into pages. quality is the encoder's
// variable bit rate setting. False means the file could not be opened or closed, or the encoder
// refused the settings.
bool writeOgg(const std::string& path, const Rendered& r, float quality) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, r.channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "nextstop soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4e53);  // fixed serial: the same sound gives the same bytes
  ogg_packet header, comments, codes;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codes);
  ogg_page og;
  // Flush, unlike pageout, emits pages that are not full. Vorbis requires the audio to start on a
  // fresh page after the headers.
  while (ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
    std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
  }
  const std::size_t frames = r.samples.size() / static_cast<std::size_t>(r.channels);
  constexpr std::size_t kChunk = 4096;
  bool eos = false;
  for (std::size_t at = 0; !eos;) {
    // Reaches 0 once all frames are handed over, also at once for an empty clip. 10000 frames go
    // in as 4096, 4096, 1808 and then 0.
    const std::size_t n = std::min(kChunk, frames - at);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // Splits the interleaved samples into the encoder's one buffer per channel and scales them
      // to [-1, 1).
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < r.channels; ++c) buf[c][i] = r.samples[(at + i) * r.channels + c] / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    } else {
      // Zero samples tell the encoder that the input has ended, so it marks its last packet as the
      // end of the stream.
      vorbis_analysis_wrote(&vd, 0);
    }
    // The encoder holds samples back until it has a full block, so one chunk can yield no blocks
    // or several; all that are ready are drained before more input.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
          std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) eos = true;  // everything flushed
  }
  // Torn down in reverse order of dependence: the block refers to the dsp state, and that to vi,
  // so vi goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

// Stops at the first broken entry with a SoundError. The index is replaced only near the end, so
// such an error leaves the previous one in place.
Summary build(const Options& o) {
  Summary sum;
  const fs::path tableFile = fs::path(o.content) / "sounds.json";
  const fs::path soundsDir = o.sounds;
  const Json table = readJson(tableFile);
  const std::string file = "sounds.json";
  if (!table.contains("sounds") || !table["sounds"].is_object()) throw SoundError(file + ": needs an object \"sounds\"");
  fs::create_directories(soundsDir / "rendered" / "say");
  // The file of the running program. Its modification time is the reference for reuse, so a
  // rebuilt soundgen makes its sounds again.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  Json index = {{"sounds", Json::object()}};
  // How what moves is heard: the game reads these beside its sounds.
  if (table.contains("speedOfSound")) {
    const Json& v = table["speedOfSound"];
    if (!v.is_number() || !(v.get<double>() >= 1)) throw SoundError(file + ": speedOfSound: world units per second, 1 or more");
    index["speedOfSound"] = v;
  }
  if (table.contains("doppler")) {
    const Json& v = table["doppler"];
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 4) throw SoundError(file + ": doppler: a number from 0 to 4");
    index["doppler"] = v;
  }
  for (const auto& [name, e] : table["sounds"].items()) {
    const std::string where = file + ": sounds." + name;
    if (!e.is_object()) throw SoundError(where + ": an object");
    for (const auto& [k, v] : e.items())
      if (!kEntryKeys.count(k)) throw SoundError(where + "." + k + ": unknown field");
    Json out = tableFields(e, where);
    const bool stream = e.value("stream", false);
    // The two sides are equal when both keys are present or neither is; exactly one is wanted.
    if (e.contains("recipe") == e.contains("file")) throw SoundError(where + ": give either \"recipe\" or \"file\"");
    if (e.contains("recipe")) {
      const std::string recipe = e["recipe"].is_string() ? e["recipe"].get<std::string>() : "";
      if (!knows(recipe)) throw SoundError(where + ".recipe: unknown recipe \"" + recipe + "\"");
      if (!e.contains("length") || !e["length"].is_number() || !(e["length"].get<double>() > 0) ||
          e["length"].get<double>() > kMaxLength)
        throw SoundError(where + ".length: seconds, above 0 and at most " + std::to_string(static_cast<int>(kMaxLength)));
      const float length = e["length"].get<float>();
      const std::string rel = renderedName(recipe, length, stream);
      const fs::path path = soundsDir / rel;
      // The name already fixes recipe, length and format, so existence and age are enough to
      // decide on reuse.
      if (fs::exists(path) && newerThan(path, self)) {
        ++sum.kept;
      } else {
        const Rendered r = render(recipe, length);
        // The same stream flag chose the extension in renderedName(), so name and contents agree.
        const bool ok = stream ? writeOgg(path.string(), r, 0.2f) : writeWav(path.string(), r);
        if (!ok) throw SoundError(path.string() + ": cannot write");
        ++sum.rendered;
      }
      out["file"] = rel;
      out["length"] = length;
    } else {
      const std::string rel = e["file"].is_string() ? e["file"].get<std::string>() : "";
      if (rel.empty() || rel.find("..") != std::string::npos || rel.front() == '/')
        throw SoundError(where + ".file: a file inside assets/sounds");
      engine::Pcm pcm;
      std::string error;
      // The whole recording is decoded here, which proves it readable at build time and gives its
      // length; the table's own "length" is not used for it.
      if (!engine::readSoundFile((soundsDir / rel).string(), pcm, error))
        throw SoundError(where + ".file: assets/sounds/" + rel + ": " + error);
      out["file"] = rel;
      out["length"] = pcm.seconds();
    }
    index["sounds"][name] = out;
  }
  // The announcements of every station of every level.
  if (table.contains("announcements")) {
    const Json& a = table["announcements"];
    if (!a.is_object()) throw SoundError(file + ": announcements: an object");
    // One set of playback fields, checked once and copied into every announcement's entry.
    const Json fields = tableFields(a.value("sound", Json::object()), file + ": announcements.sound");
    std::vector<Phrase> phrases;
    std::map<std::string, std::string> slugs;  // slug -> station, so that two names never share a file
    std::vector<std::string> stations = stationNames(fs::path(o.content) / "gameplay" / "stations.json");
    phrases.push_back({engine::kLastStopSound, "This is the last stop.", "rendered/say/last.ogg", true});
    for (const std::string& s : stations) {
      std::string base = slug(s);
      // Counts up until the slug is free: "St Mary" gets st-mary and "St. Mary" then gets
      // st-mary-2. The numbers depend on the order of the stations.
      for (int n = 2; slugs.count(base) && slugs[base] != s; ++n) base = slug(s) + "-" + std::to_string(n);
      slugs[base] = s;
      phrases.push_back({engine::nextStopSound(s), nextStopText(s), "rendered/say/next-" + base + ".ogg", true});
      phrases.push_back({engine::arrivalSound(s), arrivalText(s), "rendered/say/at-" + base + ".ogg", false});
    }
    // Only these are spoken; the rest are reused from an earlier run.
    std::vector<Phrase> todo;
    for (const Phrase& p : phrases)
      if (!(fs::exists(soundsDir / p.file) && newerThan(soundsDir / p.file, self))) todo.push_back(p);
    sum.spoken = speakAll(o, todo, a, soundsDir, sum);
    // Goes over all phrases, not just the new ones, so reused files are indexed too. One that has
    // no readable file is left out of the index, and the build carries on.
    for (const Phrase& p : phrases) {
      engine::Pcm pcm;
      std::string error;
      if (!engine::readSoundFile((soundsDir / p.file).string(), pcm, error)) continue;
      Json out = fields;
      out["file"] = p.file;
      out["length"] = pcm.seconds();
      index["sounds"][p.name] = out;
    }
  }
  sum.entries = static_cast<int>(index["sounds"].size());
  const fs::path indexFile = soundsDir / "index.json";
  // Written beside the index and renamed over it, so a reader finds either the old table or the
  // new one, not half of one. The inner block closes the stream before the rename.
  const fs::path tmp = indexFile.string() + ".tmp";
  {
    std::ofstream f(tmp);
    f << index.dump(1) << '\n';
    if (!f) throw SoundError(tmp.string() + ": cannot write");
  }
  fs::rename(tmp, indexFile);
  // Has to follow the rename: until then the index on disk may still name the files deleted here.
  sum.removed = removeStale(soundsDir, index);
  return sum;
}

}  // namespace soundgen
