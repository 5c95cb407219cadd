// Where each kind of log line goes: the file and captures get every line; stderr shows
// warnings and errors, and the rest only when verbose. Traces never reach stderr.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "support/ChildProcess.h"

using engine::Log;

namespace {

// stderr sent to a file while it lives.
class StderrToFile {
 public:
  // Flushing first sends text still buffered for the old stderr there instead of into the file.
  // The copy of descriptor 2 kept in saved_ is the way back. O_TRUNC empties a file left under the
  // same name.
  explicit StderrToFile(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrToFile() { restore(); }
  // Ends the redirection before reading, so the flush in restore() has put the last lines into the
  // file. Anything written to stderr after this call goes to the old place again.
  std::string text() {
    restore();
    return testsupport::readWholeFile(path_);
  }

 private:
  // Runs from both text() and the destructor. saved_ turns -1 after the first run, so the second
  // does nothing and cannot close a descriptor number that has since been reused.
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_ = -1;
};

void writeOneOfEach() {
  Log::debug("a debug line");
  Log::info("an info line");
  Log::warn("a warning line");
  Log::error("an error line");
  Log::trace("a trace line");
}

TEST(Log, StderrShowsWarningsAndErrorsUnlessVerbose) {
  const std::string dir = ::testing::TempDir();
  const std::string file = dir + "/log-test-" + std::to_string(::getpid()) + ".log";
  std::filesystem::remove(file);
  struct Case {
    bool verbose;
    std::string stderrText;
  };
  for (const Case c : {Case{false, "a warning line\nan error line\n"},
                       Case{true, "a debug line\nan info line\na warning line\nan error line\n"}}) {
    SCOPED_TRACE(c.verbose ? "verbose" : "plain");
    ASSERT_TRUE(Log::setFile(file));
    engine::LogCapture capture;
    // Declared outside the block so that the text outlives the redirection, and the expectations
    // below report to the real stderr.
    std::string shown;
    {
      StderrToFile err(dir + "/log-test-stderr-" + std::to_string(::getpid()));
      Log::setQuiet(false);
      Log::setVerbose(c.verbose);
      writeOneOfEach();
      Log::setVerbose(false);
      Log::setQuiet(true);
      shown = err.text();
    }
    Log::setFile("");
    EXPECT_EQ(shown, c.stderrText);
    EXPECT_EQ(capture.lines().size(), 5u) << "captures see every line";
    // Warnings and errors share this one list, in the order they were written.
    EXPECT_EQ(capture.warnings(), (std::vector<std::string>{"a warning line", "an error line"}));
    EXPECT_EQ(testsupport::readWholeFile(file),
              "a debug line\nan info line\na warning line\nan error line\na trace line\n")
        << "the file gets every line";
    std::filesystem::remove(file);
  }
}

}  // namespace
