#pragma once
// One registering function per source folder, each in its own file beside this one, so that a
// change to one folder's headers recompiles one small file. registerAllTypes() (Registry.cpp)
// calls them in the one order of the list.
namespace engine {
class Registry;
}

namespace app {

void registerEngineTypes(engine::Registry& r);  // EngineTypes.cpp
void registerDrivingTypes(engine::Registry& r);  // DrivingTypes.cpp
void registerLevelTypes(engine::Registry& r);  // LevelTypes.cpp
void registerPassengersTypes(engine::Registry& r);  // PassengersTypes.cpp
void registerStationsTypes(engine::Registry& r);  // StationsTypes.cpp
void registerTracksideTypes(engine::Registry& r);  // TracksideTypes.cpp
void registerFlowTypes(engine::Registry& r);  // FlowTypes.cpp
void registerDriversTypes(engine::Registry& r);  // DriversTypes.cpp
void registerMenusTypes(engine::Registry& r);  // MenusTypes.cpp
void registerAdsTypes(engine::Registry& r);  // AdsTypes.cpp

}  // namespace app
