// The index of the script classes (scripts/README.md) against the game: its rows
// name exactly the classes the game registers and the classes the game data names
// (each actor type's event script, each scene's script, every behaviour class of the
// behaviour list, the actor types, the scenes and their actors), each row's file
// holds its class written in full, and each row's test file is there.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/data/XmlGameData.h"
#include "launch/Game.h"
#include "tests/support/Files.h"

namespace tarvex::datacheck {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = TARVEX_SOURCE_DIR;

struct IndexRow {
    std::string className;  // without "scripts."
    std::string file;       // under scripts/
    std::string test;       // under the repository
    int line = 0;
};

// The rows of the index's tables: | `Class` | `file` | what it does | `test` |
std::vector<IndexRow> readIndex() {
    const std::string text = testsupport::readText(kSource / "scripts" / "README.md");
    static const std::regex row(R"(^\| `(\w+)` \| `([^`]+)` \| [^|]+ \| `([^`]+)` \|\s*$)");
    std::vector<IndexRow> rows;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_match(line, m, row)) rows.push_back({m[1], m[2], m[3], n});
    }
    return rows;
}

std::string withoutPrefix(const std::string& fullName) {
    const std::string prefix = "scripts.";
    return fullName.rfind(prefix, 0) == 0 ? fullName.substr(prefix.size()) : "(not under scripts.) " + fullName;
}

std::set<std::string> classesTheDataNames() {
    XmlGameData& data = launch::gameDataIn(TARVEX_GAME_DATA_DIR);
    const GameDef& game = data.game();
    std::set<std::string> names;
    for (const auto& [id, type] : game.actorTypes) {
        names.insert(withoutPrefix(type.scriptClass));
        for (const BehaviourDef& b : type.behaviours) names.insert(withoutPrefix(b.className));
    }
    for (const BehaviourInfo& b : game.behaviours) names.insert(withoutPrefix(b.className));
    for (const SceneInfo& s : game.scenes) {
        names.insert("SceneEvents_" + std::to_string(s.id));
        auto scene = data.loadScene(s.id);
        for (const BehaviourDef& b : scene->behaviours) names.insert(withoutPrefix(b.className));
        for (const SceneActorDef& a : scene->actors)
            for (const BehaviourDef& b : a.behaviours) names.insert(withoutPrefix(b.className));
    }
    return names;
}

std::string listOf(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += " " + n;
    return out.empty() ? " (none)" : out;
}

std::set<std::string> minus(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<std::string> out;
    for (const auto& n : a)
        if (!b.count(n)) out.insert(n);
    return out;
}

TEST(ScriptIndex, NamesEveryRegisteredClassAndEveryClassTheDataNamesOnce) {
    std::vector<IndexRow> rows = readIndex();
    ASSERT_FALSE(rows.empty()) << "no index rows in scripts/README.md";
    std::set<std::string> indexed;
    for (const IndexRow& r : rows)
        EXPECT_TRUE(indexed.insert(r.className).second) << r.className << " has two rows (README.md:" << r.line << ")";

    std::set<std::string> registered;
    for (const std::string& n : ScriptRegistry::names()) registered.insert(withoutPrefix(n));
    const std::set<std::string> named = classesTheDataNames();

    EXPECT_EQ(listOf(minus(registered, indexed)), " (none)") << "registered, without a row in scripts/README.md";
    EXPECT_EQ(listOf(minus(indexed, registered)), " (none)") << "in scripts/README.md, but no class registers so";
    EXPECT_EQ(listOf(minus(named, indexed)), " (none)") << "named by the game data, without a row";
    EXPECT_EQ(listOf(minus(indexed, named)), " (none)") << "in scripts/README.md, but the game data never names it";
}

TEST(ScriptIndex, EachRowsFileHoldsItsClassInFullAndItsTestIsThere) {
    for (const IndexRow& r : readIndex()) {
        SCOPED_TRACE("scripts/README.md:" + std::to_string(r.line) + " " + r.className);
        const fs::path file = kSource / "scripts" / r.file;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::regex whole("\\b" + r.className + "\\b");
        EXPECT_TRUE(std::regex_search(testsupport::readText(file), whole)) << file << " does not name the class";
        EXPECT_TRUE(fs::is_regular_file(kSource / r.test)) << r.test;
        EXPECT_EQ(r.test.rfind("tests/", 0), 0u) << r.test;
    }
}

}  // namespace
}  // namespace tarvex::datacheck
