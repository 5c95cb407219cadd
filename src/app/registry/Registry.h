#pragma once
namespace app {
// Registers every component type of the engine and of the game with engine::Registry::global().
// Safe to call more than once.
void registerAllTypes();
}  // namespace app
