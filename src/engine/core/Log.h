#pragma once
// The log: plain lines, one per message. The game's own diagnostic lines (the ones its
// components are specified to write, exactly as written) go through debug(); notes on what
// the run does through info(); scene-data faults and other trouble through warn() and
// error(). Every line goes to an optional file and to any active LogCapture; stderr shows
// warnings and errors only, and info and debug lines too when verbose (--verbose). stdout
// is kept for the headless runner's JSON lines.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  static void debug(std::string_view line);
  static void info(std::string_view line);
  static void warn(std::string_view line);
  static void error(std::string_view line);
  // Details for the log file and captures only, never stderr: one line per event that a test
  // or a designer follows through --log (every sound started, ...).
  static void trace(std::string_view line);

  // Also write every line to this file (appends); empty closes it. Returns false if it
  // cannot be opened.
  static bool setFile(const std::string& path);
  // Silence stderr (tests keep their output readable; captures still see every line).
  static void setQuiet(bool quiet);
  // Also show info and debug lines on stderr.
  static void setVerbose(bool verbose);
};

// Collects every line logged while it lives. Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& warnings() const { return warnings_; }  // warn and error lines
  bool contains(std::string_view fragment) const;
  int count(std::string_view fragment) const;
  void clear() {
    lines_.clear();
    warnings_.clear();
  }
  void add(std::string_view line, bool warning = false) {
    lines_.emplace_back(line);
    if (warning) warnings_.emplace_back(line);
  }

 private:
  friend class Log;
  std::vector<std::string> lines_;
  std::vector<std::string> warnings_;
};

}  // namespace engine
