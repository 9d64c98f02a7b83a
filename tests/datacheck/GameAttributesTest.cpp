// The scripts' list of game attributes (scripts/registry/GameAttributes.h) against
// the game data's (assets/data/game.xml): the same names in the same order, each of
// the kind the list gives, and no name twice.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/data/XmlGameData.h"
#include "launch/Game.h"
#include "scripts/registry/GameAttributes.h"

namespace tarvex::datacheck {
namespace {

namespace attr = ::scripts::ids::attr;

const char* kindName(DataValue::Type type) {
    switch (type) {
        case DataValue::Type::Number: return "number";
        case DataValue::Type::Boolean: return "boolean";
        default: return "another kind";
    }
}

const char* kindName(attr::Kind kind) { return kind == attr::Kind::Number ? "number" : "boolean"; }

TEST(GameAttributes, TheScriptsListIsGameXmlsNamesAndKinds) {
    const GameDef& game = launch::gameDataIn(TARVEX_GAME_DATA_DIR).game();
    ASSERT_EQ(std::size(attr::kAll), game.attributes.size()) << "game.xml and GameAttributes.h list different numbers";
    std::set<std::string> seen;
    for (size_t i = 0; i < game.attributes.size(); ++i) {
        const GameAttributeDef& data = game.attributes[i];
        const attr::GameAttribute& listed = attr::kAll[i];
        SCOPED_TRACE("game attribute " + std::to_string(i + 1) + " \"" + data.name + "\"");
        EXPECT_EQ(std::string(listed.name), data.name);
        EXPECT_STREQ(kindName(listed.kind), kindName(data.value.type));
        EXPECT_TRUE(seen.insert(data.name).second) << "twice";
    }
}

}  // namespace
}  // namespace tarvex::datacheck
