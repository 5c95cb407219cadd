/*
 * Turns sound files into interleaved 16-bit samples and writes such samples back out as WAV. A
 * whole-file read picks its decoder by extension: Ogg is drained through the streaming reader,
 * which callers can also use piece by piece, and any other name is loaded into memory and parsed
 * as WAV. The streaming reader keeps its place in the file, so each read goes on where the last
 * one stopped. Loading and opening report failure by false or null plus a message in the caller's
 * string.
 */
#include "engine/audio/SoundFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Little-endian whatever the host: bytes 44 AC 00 00 give 44100. The top byte is cast first
// because shifting it as an int could reach the sign bit.
std::uint32_t u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Only the string's side is lowered, so the tail must be given in lower case.
bool endsWith(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

bool decodeOgg(const std::string& path, Pcm& out, std::string& error) {
  auto s = OggStream::open(path, error);
  if (!s) return false;
  out.rate = s->rate();
  out.channels = s->channels();
  out.samples.clear();
  std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(out.channels));
  // A read of 0 frames ends the loop, so a stream damaged midway still succeeds with what was
  // decoded before the damage.
  for (std::size_t got; (got = s->read(chunk.data(), 4096, false)) > 0;)
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * out.channels));
  return true;
}

}  // namespace

bool decodeWav(const std::vector<unsigned char>& b, Pcm& out, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return error = "not a WAV file", false;
  int format = 0, bits = 0;
  out = {};
  bool haveFormat = false;
  // Chunks start after the 12-byte RIFF header, and each needs 8 bytes for its tag and size.
  // Unknown chunks are stepped over; the first data chunk ends the walk.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = u32(&b[at + 4]);
    const unsigned char* body = &b[at + 8];
    const std::size_t room = b.size() - at - 8;
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && room >= 16) {
      format = u16(body);
      out.channels = u16(body + 2);
      out.rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      // The extensible form keeps the real format code in the first two bytes of its subformat, at
      // offset 24.
      if (format == 0xFFFE && size >= 26 && room >= 26) format = u16(body + 24);  // extensible
      haveFormat = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (!haveFormat) return error = "WAV data before its format", false;
      if (out.channels < 1 || out.channels > 2 || out.rate < 1000 || out.rate > 192000)
        return error = "WAV must be mono or stereo at 1-192 kHz", false;
      // A size larger than the file, as in a truncated recording, is cut to the bytes present.
      const std::size_t n = std::min<std::size_t>(size, room);
      if (format == 1 && bits == 16) {
        out.samples.resize(n / 2);
        for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<std::int16_t>(u16(body + 2 * i));
      } else if (format == 1 && bits == 8) {
        out.samples.resize(n);
        // 8-bit WAV is unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
        for (std::size_t i = 0; i < n; ++i) out.samples[i] = static_cast<std::int16_t>((body[i] - 128) << 8);
      } else if (format == 3 && bits == 32) {
        out.samples.resize(n / 4);
        for (std::size_t i = 0; i < out.samples.size(); ++i) {
          float f;
          const std::uint32_t raw = u32(body + 4 * i);
          std::memcpy(&f, &raw, 4);
          // NaN and infinities become silence before the clamp, since lround has no defined result
          // for them; 0.5 becomes 16384.
          out.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(std::isfinite(f) ? f : 0.0f, -1.0f, 1.0f) * 32767.0f));
        }
      } else {
        return error = "WAV must be 8/16-bit PCM or 32-bit float", false;
      }
      // Drops an unpaired last sample so that stereo holds whole frames: 7 samples become 6.
      out.samples.resize(out.samples.size() / static_cast<std::size_t>(out.channels) * static_cast<std::size_t>(out.channels));
      return true;
    }
    // Chunks are padded to even length, the pad not counted in the size: a size of 5 moves on by
    // 14.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return error = "WAV has no data", false;
}

bool readSoundFile(const std::string& path, Pcm& out, std::string& error) {
  if (endsWith(path, ".ogg")) return decodeOgg(path, out, error);
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = "cannot read the file", false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeWav(bytes, out, error);
}

bool writeWav(const std::string& path, const Pcm& pcm) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i) & 0xff)); };
  const auto put16 = [&](std::uint16_t v) { f.put(static_cast<char>(v & 0xff)); f.put(static_cast<char>(v >> 8)); };
  const std::uint32_t data = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for the WAVE tag, 24 for the format chunk and 8
  // for the data header make 36.
  put32(36 + data);
  f.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(static_cast<std::uint16_t>(pcm.channels));
  put32(static_cast<std::uint32_t>(pcm.rate));
  put32(static_cast<std::uint32_t>(pcm.rate * pcm.channels * 2));
  put16(static_cast<std::uint16_t>(pcm.channels * 2));
  put16(16);
  f.write("data", 4);
  put32(data);
  for (std::int16_t s : pcm.samples) put16(static_cast<std::uint16_t>(s));
  return static_cast<bool>(f);
}

struct OggStream::File {
  OggVorbis_File vf{};
  // Set only once ov_fopen succeeds, so ov_clear never runs on a decoder that failed to open.
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
};

std::unique_ptr<OggStream> OggStream::open(const std::string& path, std::string& error) {
  std::unique_ptr<OggStream> s(new OggStream());
  s->file_ = std::make_unique<File>();
  if (ov_fopen(path.c_str(), &s->file_->vf) != 0) {
    error = "not a readable Ogg Vorbis file";
    return nullptr;
  }
  s->file_->open = true;
  const vorbis_info* info = ov_info(&s->file_->vf, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    error = "Ogg Vorbis must be mono or stereo";
    return nullptr;
  }
  s->rate_ = static_cast<int>(info->rate);
  s->channels_ = info->channels;
  return s;
}

OggStream::~OggStream() = default;

// Returns frames, not samples; fewer than asked for means the end or damage was reached. ov_read
// may give less than requested, hence the loop.
std::size_t OggStream::read(std::int16_t* out, std::size_t frames, bool loop) {
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  bool rewound = false;
  while (done < frames) {
    int section = 0;
    const long got = ov_read(&file_->vf, reinterpret_cast<char*>(out + done * channels_),
                             static_cast<int>((frames - done) * frameBytes), 0, 2, 1, &section);
    if (got > 0) {
      // ov_read counts bytes: 4096 bytes of stereo are 1024 frames.
      done += static_cast<std::size_t>(got) / frameBytes;
      rewound = false;
      continue;
    }
    if (got < 0 && got != OV_HOLE) break;  // a damaged stream ends here
    // A hole is a gap in the data that the decoder can carry on from.
    if (got == OV_HOLE) continue;
    // A second end of file with no data since the rewind stops the loop.
    if (!loop || rewound || ov_raw_seek(&file_->vf, 0) != 0) break;
    rewound = true;  // an empty file must not spin
  }
  return done;
}

}  // namespace engine
