#pragma once
// How core reaches the running Engine's parts without including the runtime that sits above
// it: declared here, defined in runtime/Engine.cpp. All answer nullptr when no engine runs
// (tools, a test between engines) or while it is torn down.
namespace engine {

class SceneManager;
struct TimeState;
class RandomSource;
struct NoticeState;

namespace link {
SceneManager* scenes();
TimeState* time();
RandomSource* random();
NoticeState* notice();
}  // namespace link

}  // namespace engine
