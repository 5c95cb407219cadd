// Runs a built program (the game, a level tool) as a shell would, with no standard input, and
// keeps its exit code and both outputs for the test to look at.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string readWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

struct ProgramRun {
  int code = -1;  // exit status; -1 when killed by a signal
  std::string out;
  std::string err;

  std::vector<std::string> outLines() const { return splitLines(out); }
};

inline ProgramRun runProgram(const std::vector<std::string>& argv) {
  static int counter = 0;
  const std::filesystem::path base = std::filesystem::path(::testing::TempDir()) /
                                     ("nextstop-child-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  const std::string outFile = base.string() + ".out", errFile = base.string() + ".err";
  std::string cmd;
  for (const auto& a : argv) cmd += (cmd.empty() ? "" : " ") + shellQuote(a);
  cmd += " >" + shellQuote(outFile) + " 2>" + shellQuote(errFile) + " </dev/null";
  const int status = std::system(cmd.c_str());
  ProgramRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readWholeFile(outFile);
  r.err = readWholeFile(errFile);
  std::error_code ec;
  std::filesystem::remove(outFile, ec);
  std::filesystem::remove(errFile, ec);
  return r;
}

// The level tools are built beside the game: <build>/tools/NAME/NAME.
inline std::filesystem::path toolBinary(const std::string& name) {
  return std::filesystem::path(NEXTSTOP_BINARY).parent_path() / "tools" / name / name;
}

}  // namespace testsupport
