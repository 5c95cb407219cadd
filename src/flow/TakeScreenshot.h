#pragma once
// F9 (the screenshot action, as bound) writes a numbered screenshot: screenshot1.png, screenshot2.png, ... in the platform's
// capture folder, skipping names that exist there already. The count starts again with each
// scene (a new component), so existing files are skipped, never overwritten.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace flow {

class TakeScreenshot : public engine::Component {
 public:
  void update() override;
  static std::string fileName(int number);  // "screenshot" + number + ".png"
  // The first free name from `number` on (which it moves there) in the screenshots folder.
  static std::string freeName(int& number);

  static void reflect(engine::TypeBuilder<TakeScreenshot>&) {}

 private:
  int screenshotCount = 0;  // number of the last name tried
};

}  // namespace flow
