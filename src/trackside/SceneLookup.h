#pragma once
// Finding components of the layers above by their registered type name: the track side sits
// below the gameplay flow, so it reaches the gameplay controller through named messages.
#include <string_view>

namespace engine {
class GameObject;
}

namespace trackside {

// The first active object, in hierarchy order, that carries a component registered as
// `typeName`; nullptr when there is none.
engine::GameObject* firstActiveWith(std::string_view typeName);

}  // namespace trackside
