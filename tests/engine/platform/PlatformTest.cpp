/*
 * Checks the platform services with and without hooks installed: vibration, screenshots, opening
 * addresses, file tests and quitting. Hooks, allowed addresses and the capture folder are set
 * through static calls and outlast a test, so the tests that set them put them back at the end.
 * The quit test is different in that it needs a live Engine to receive the request.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(Platform, HeadlessServicesOnlyLog) {
  Platform::clearHooks();
  LogCapture cap;
  Platform::vibrate();
  EXPECT_TRUE(cap.contains("vibrate"));
  EXPECT_FALSE(Platform::captureScreenshot("screenshot1.png"));
  EXPECT_TRUE(cap.contains("screenshot1.png"));
}

TEST(Platform, OpenUrlOnlyOpensTheBuildAddresses) {
  Platform::clearHooks();
  Platform::setAllowedUrls({"https://example.org/privacy"});
  std::vector<std::string> opened;
  Platform::Hooks h;
  h.openUrl = [&](const std::string& u) {
    opened.push_back(u);
    return true;
  };
  Platform::setHooks(h);
  LogCapture cap;
  EXPECT_TRUE(Platform::openUrl("https://example.org/privacy"));
  EXPECT_FALSE(Platform::openUrl("file:///etc/passwd"));
  EXPECT_FALSE(Platform::openUrl(""));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
  // The file address and the empty one are each logged as refused, and neither reaches the hook.
  EXPECT_EQ(cap.count("refused"), 2);
  // The hook refers to the local `opened`, so it must be removed before the test returns.
  Platform::clearHooks();
  Platform::setAllowedUrls({});
}

TEST(Platform, ExistenceTestAndCaptureAgreeOnTheFolder) {
  const auto dir = std::filesystem::temp_directory_path() / "nextstop_platform_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "screenshot1.png") << "x";
  Platform::setCaptureFolder(dir.string());
  std::string captured;
  Platform::Hooks h;
  h.capture = [&](const std::string& f) {
    captured = f;
    return true;
  };
  Platform::setHooks(h);
  EXPECT_TRUE(Platform::fileExists("screenshot1.png"));
  EXPECT_FALSE(Platform::fileExists("screenshot2.png"));
  EXPECT_TRUE(Platform::captureScreenshot("screenshot2.png"));
  // The hook receives the full path inside the capture folder, not the bare name the caller
  // passed.
  EXPECT_EQ(captured, (dir / "screenshot2.png").string());
  Platform::clearHooks();
  Platform::setCaptureFolder("");
  std::filesystem::remove_all(dir);
}

TEST(Platform, QuitAsksTheEngineToStop) {
  Engine e;
  EXPECT_FALSE(e.quitRequested());
  Platform::quit();
  EXPECT_TRUE(e.quitRequested());
}

}  // namespace
