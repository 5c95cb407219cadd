/*
 * Saves a capture under the first unused number when the screenshot action goes down.
 */
#include "flow/TakeScreenshot.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"

namespace flow {

std::string TakeScreenshot::fileName(int number) { return "screenshot" + std::to_string(number) + ".png"; }

void TakeScreenshot::update() {
  if (!engine::Engine::current().bindings().down(engine::Action::Screenshot, engine::Input::instance())) return;
  // Passed by reference: with numbers 1 and 2 taken, the first press moves the count from 0 to 3.
  engine::Platform::captureScreenshot(freeName(++screenshotCount));
}

std::string TakeScreenshot::freeName(int& number) {
  while (engine::Platform::fileExists(fileName(number))) ++number;
  return fileName(number);
}

}  // namespace flow
