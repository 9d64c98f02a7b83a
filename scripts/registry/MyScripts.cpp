/*
 * Registers a factory for the class during static initialisation and looks up its two pointers by
 * name.
 */
#include "scripts/registry/MyScripts.h"

namespace scripts {

using namespace tarvex;

namespace {
const bool kRegistered = Reflect::define("scripts.MyScripts", [](ClassInfo& c) {
    c.constructor([] { return std::make_shared<MyScripts>(); });
});
}  // namespace

std::optional<Field> MyScripts::field(const std::string& name) {
    (void)kRegistered;
    if (name == "s" || name == "a") {
        Field f;
        // A set pointer yields only this marker text; a null one keeps the default value, unlike
        // an unknown name, which gives nullopt.
        if ((name == "s" && s) || (name == "a" && a)) f.value = Value("[object]");
        return f;
    }
    return std::nullopt;
}

}  // namespace scripts
