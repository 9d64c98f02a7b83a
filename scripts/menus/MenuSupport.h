#pragma once
// What the menu screens share beyond the front end's (scripts/ui): the channel
// volumes from the two volume settings.

#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts::menus {

// The music channel from "volume", the effects channels (both players' shots and
// the grenades) from "sfx", each setting being steps of 0 to 10; a missing value or
// one that is not a number gives 0.
inline void applyChannelVolumes() {
    using tarvex::Engine;
    using tarvex::Script;
    Script::setVolumeForChannel(Script::asNumber(Engine::getGameAttribute(ids::attr::kVolume)) * 10 / 100, ids::channel::kMusic);
    for (int channel : ids::channel::kEffects)
        Script::setVolumeForChannel(Script::asNumber(Engine::getGameAttribute(ids::attr::kSfx)) * 10 / 100, channel);
}

}  // namespace scripts::menus
