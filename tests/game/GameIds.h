#pragma once
// The game's names for its numbers (scripts/registry/GameIds.h), as the game tests
// write them: scene::kMenu, type::kCrate, group::kP1Fighters, sound::kLevelMusic,
// channel::kMusic, font::kTitle.

#include "scripts/registry/GameIds.h"

namespace tarvex::test {

namespace scene = ::scripts::ids::scene;
namespace type = ::scripts::ids::type;
namespace group = ::scripts::ids::group;
namespace sound = ::scripts::ids::sound;
namespace channel = ::scripts::ids::channel;
namespace font = ::scripts::ids::font;

}  // namespace tarvex::test
