#pragma once
// MyScripts ("scripts.MyScripts"): a holder of a behaviour script and of the game
// registry, both empty. Nothing in the game creates or reads it; it is only a
// registered class.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Script.h"
#include "engine/startup/Reflect.h"
#include "scripts/registry/MyAssets.h"

namespace scripts {

class MyScripts : public tarvex::Object {
public:
    std::shared_ptr<tarvex::Script> s;
    std::shared_ptr<MyAssets> a;

    // "s" and "a", which read as nothing while empty.
    std::optional<tarvex::Field> field(const std::string& name) override;
};

}  // namespace scripts
