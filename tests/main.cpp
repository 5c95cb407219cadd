#include <gtest/gtest.h>

#include "app/Registry.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  app::registerAllTypes();
  engine::Log::setQuiet(true);
  return RUN_ALL_TESTS();
}
