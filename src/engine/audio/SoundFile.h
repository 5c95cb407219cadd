#pragma once
// Reading sound files: WAV (PCM 8/16-bit or 32-bit float) and Ogg Vorbis, decoded to
// interleaved signed 16-bit samples. A file that cannot be read gives false and a reason;
// callers log it once and play silence.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Pcm {
  int rate = 0;      // [samples per s per channel]
  int channels = 0;  // 1 or 2
  std::vector<std::int16_t> samples;  // interleaved
  float seconds() const { return rate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (rate * channels) : 0.0f; }
};

bool readSoundFile(const std::string& path, Pcm& out, std::string& error);
bool decodeWav(const std::vector<unsigned char>& bytes, Pcm& out, std::string& error);
bool writeWav(const std::string& path, const Pcm& pcm);  // 16-bit PCM

// An Ogg Vorbis file decoded piece by piece (music), rewinding at its end when it loops.
class OggStream {
 public:
  static std::unique_ptr<OggStream> open(const std::string& path, std::string& error);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  // Up to `frames` frames; fewer only at the end of a file that does not loop (0: the end).
  std::size_t read(std::int16_t* out, std::size_t frames, bool loop);

 private:
  OggStream() = default;
  struct File;
  std::unique_ptr<File> file_;
  int rate_ = 0;
  int channels_ = 0;
};

}  // namespace engine
