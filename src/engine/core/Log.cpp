/*
 * Sends each log line to up to three places: stderr, an optional file and the live captures. The
 * public calls differ only in the level they pass to write(), which filters for stderr alone. One
 * shared LogState holds the loggers, switches and capture list; nothing here locks it, so calls
 * must not overlap between threads.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  // Not owned: each capture adds itself when built and removes itself when destroyed.
  std::vector<LogCapture*> captures;
  bool quiet = false;
  bool verbose = false;

  LogState() {
    console = std::make_shared<spdlog::logger>("nextstop", std::make_shared<spdlog::sinks::stderr_sink_st>());
    console->set_pattern("%v");
    // The logger lets every level through, because write() decides what is shown.
    console->set_level(spdlog::level::trace);
  }
};

LogState& state() {
  static LogState s;
  return s;
}

void write(spdlog::level::level_enum level, std::string_view line) {
  LogState& s = state();
  // With verbose on, debug and info pass but trace still does not; warnings need no switch, though
  // quiet silences them too.
  const bool shown = level >= spdlog::level::warn || (s.verbose && level != spdlog::level::trace);
  // The line goes in as an argument, so braces in it are not read as format fields.
  if (!s.quiet && shown) s.console->log(level, "{}", line);
  if (s.file) {
    s.file->log(level, "{}", line);
    // Flushed per line, so the file can be followed during a run.
    s.file->flush();
  }
  for (LogCapture* c : s.captures) c->add(line, level >= spdlog::level::warn);
}

}  // namespace

void Log::debug(std::string_view line) { write(spdlog::level::debug, line); }
void Log::info(std::string_view line) { write(spdlog::level::info, line); }
void Log::warn(std::string_view line) { write(spdlog::level::warn, line); }
void Log::error(std::string_view line) { write(spdlog::level::err, line); }
void Log::trace(std::string_view line) { write(spdlog::level::trace, line); }

bool Log::setFile(const std::string& path) {
  LogState& s = state();
  // The old file is let go first, so after a failed open no file is written at all.
  s.file.reset();
  if (path.empty()) return true;
  try {
    s.file = std::make_shared<spdlog::logger>("nextstop-file",
                                              std::make_shared<spdlog::sinks::basic_file_sink_st>(path));
    s.file->set_pattern("%v");
    s.file->set_level(spdlog::level::trace);
    return true;
  } catch (const spdlog::spdlog_ex&) {
    return false;
  }
}

void Log::setQuiet(bool quiet) { state().quiet = quiet; }
void Log::setVerbose(bool verbose) { state().verbose = verbose; }

LogCapture::LogCapture() { state().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& v = state().captures;
  // Removes by address, so captures need not end in reverse order.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

int LogCapture::count(std::string_view fragment) const {
  // Counts lines, not occurrences: a line holding the fragment twice adds one.
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return l.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
