// What soundgen writes for the game: the table beside the sounds (how what moves is heard),
// the spoken announcements as Ogg files the game streams, and no files left from an earlier run
// that the table no longer names. A broken value stops the build with one line naming it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SoundBuild.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundTable.h"

namespace {

namespace fs = std::filesystem;

struct Folders {
  fs::path root = fs::temp_directory_path() / ("nextstop-soundbuild-" + std::to_string(::getpid()));
  fs::path content = root / "content", sounds = root / "sounds";
  explicit Folders(const std::string& table) {
    fs::create_directories(content / "gameplay");
    fs::create_directories(sounds / "rendered" / "say");
    std::ofstream(content / "sounds.json") << table;
    std::ofstream(content / "gameplay" / "stations.json") << R"({"levels": [{"stops": [{"name": "Harbour Road"}]}]})";
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  soundgen::Summary build() const {
    soundgen::Options o;
    o.content = content.string();
    o.sounds = sounds.string();
    o.quiet = true;
    return soundgen::build(o);
  }
  nlohmann::json index() const {
    std::ifstream in(sounds / "index.json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
  }
};

TEST(SoundBuild, AnnouncementsAreStreamedOggAndNothingStaleIsLeft) {
  Folders f(R"({"speedOfSound": 82.4, "doppler": 1.0,
                "sounds": {"beep": {"recipe": "beep", "length": 0.12}},
                "announcements": {"voice": "en-gb", "sound": {"gain": 0.9, "stream": true}}})");
  // What an earlier build wrote that this table no longer names.
  std::ofstream(f.sounds / "rendered" / "beep-500.wav") << "old";
  std::ofstream(f.sounds / "rendered" / "say" / "at-harbour-road.wav") << "old";
  const soundgen::Summary s = f.build();
  ASSERT_TRUE(s.notes.empty()) << s.notes.front();
  EXPECT_EQ(s.removed, 2);
  EXPECT_FALSE(fs::exists(f.sounds / "rendered" / "beep-500.wav"));
  EXPECT_FALSE(fs::exists(f.sounds / "rendered" / "say" / "at-harbour-road.wav"));

  const nlohmann::json index = f.index();
  EXPECT_EQ(index["speedOfSound"], 82.4);
  EXPECT_EQ(index["doppler"], 1.0);
  for (const char* name : {"say.next:Harbour Road", "say.arrive:Harbour Road", "say.last"}) {
    ASSERT_TRUE(index["sounds"].contains(name)) << name;
    const nlohmann::json& e = index["sounds"][name];
    const std::string file = e["file"];
    EXPECT_EQ(fs::path(file).extension(), ".ogg") << name;
    EXPECT_EQ(e["stream"], true) << name;
    EXPECT_GT(e["length"].get<double>(), 0.4) << name;
    // The game streams it: it opens and decodes.
    std::string error;
    auto stream = engine::OggStream::open((f.sounds / file).string(), error);
    ASSERT_TRUE(stream) << name << ": " << error;
    std::vector<std::int16_t> pcm(4096);
    EXPECT_EQ(stream->read(pcm.data(), 4096, false), 4096u) << name;
  }
  EXPECT_TRUE(fs::exists(f.sounds / index["sounds"]["beep"]["file"].get<std::string>()));

  // The game reads the table as written.
  engine::SoundTable table;
  std::string error;
  ASSERT_TRUE(table.load((f.sounds / "index.json").string(), error)) << error;
  EXPECT_FLOAT_EQ(table.speedOfSound(), 82.4f);
  ASSERT_TRUE(table.find("say.last"));
  EXPECT_TRUE(table.find("say.last")->stream);

  // A second build renders nothing again and removes nothing it wrote.
  const soundgen::Summary again = f.build();
  EXPECT_EQ(again.removed, 0);
  EXPECT_EQ(again.spoken, 0);
}

TEST(SoundBuild, AValueTheGameCannotUseStopsTheBuildNamingIt) {
  const struct {
    const char* table;
    const char* named;
  } cases[] = {
      {R"({"speedOfSound": 0, "sounds": {}})", "speedOfSound"},
      {R"({"speedOfSound": "fast", "sounds": {}})", "speedOfSound"},
      {R"({"doppler": 9, "sounds": {}})", "doppler"},
      {R"({"doppler": -1, "sounds": {}})", "doppler"},
  };
  for (const auto& c : cases) {
    Folders f(c.table);
    try {
      f.build();
      ADD_FAILURE() << c.table << ": built";
    } catch (const soundgen::SoundError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

}  // namespace
