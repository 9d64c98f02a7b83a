// The saved record through FileSaveStore in a temporary folder: round trip, a
// missing record, unreadable records kept aside, a failed save that leaves the
// old record whole; and the check of web addresses before the browser opens one.

#include "Fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "engine/core/SaveRecord.h"
#include "tests/TestNames.h"

namespace tarvex::coretest {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class Saves : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::temp_directory_path() / ("tarvex-core-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder);
        store = std::make_unique<FileSaveStore>(folder.string());
        freshEngine();
    }
    void TearDown() override {
        CoreTest::TearDown();
        fs::remove_all(folder);
    }
    // A new run of the game: game attributes back at their defaults.
    void freshEngine() {
        rebuild(store.get());
        start();
    }
    // Saves, and checks the completion came within the call.
    bool save() {
        std::optional<bool> result;
        Script::saveGame("mySave", [&](bool ok) { result = ok; });
        EXPECT_TRUE(result.has_value()) << "the completion runs within the call";
        return result.value_or(false);
    }
    bool load() {
        int calls = 0;
        bool result = false;
        Script::loadGame("mySave", [&](bool ok) {
            ++calls;
            result = ok;
        });
        EXPECT_EQ(calls, 1) << "the completion runs once, within the call";
        return result;
    }
    fs::path record() const { return folder / "mySave.sol"; }

    fs::path folder;
    std::unique_ptr<FileSaveStore> store;
};

TEST_F(Saves, NumbersAndBooleansComeBackExactly) {
    Engine::setGameAttribute("Lives", 2);
    Engine::setGameAttribute("volume", 0.1 + 0.2);
    Engine::setGameAttribute("1player", false);
    Engine::setGameAttribute("Player 2 X", -1.5e300);
    Engine::setGameAttribute("New % name\t1", 42);
    Engine::setGameAttribute("Name", "a text is not saved");
    ASSERT_TRUE(save());

    freshEngine();
    ASSERT_EQ(Engine::getGameAttribute("Lives"), Value(3));
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(2));
    EXPECT_EQ(Engine::getGameAttribute("volume"), Value(0.1 + 0.2));
    EXPECT_TRUE(Engine::getGameAttribute("1player").isFalse());
    EXPECT_EQ(Engine::getGameAttribute("Player 2 X"), Value(-1.5e300));
    EXPECT_EQ(Engine::getGameAttribute("New % name\t1"), Value(42));
    EXPECT_EQ(Engine::getGameAttribute("Name"), Value("nobody"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Saves, AMissingRecordLeavesTheDefaultsAndSucceeds) {
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(3));
    EXPECT_EQ(Engine::getGameAttribute("volume"), Value(7));
    EXPECT_TRUE(logLines.empty());
}

struct CorruptCase {
    const char* name;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const CorruptCase& c) { return os << c.name; }

class UnreadableRecord : public Saves, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(UnreadableRecord, IsReportedKeptAsideAndCountsAsEmpty) {
    const std::string& bad = GetParam().text;
    fs::create_directories(folder);
    writeFile(record(), bad);

    EXPECT_TRUE(load()) << "an unreadable record still completes with success";
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(3));
    EXPECT_FALSE(logLines.empty()) << "the unreadable record is reported";
    bool namesIt = false;
    for (const auto& l : logLines) namesIt = namesIt || l.find("mySave") != std::string::npos;
    EXPECT_TRUE(namesIt);

    const fs::path aside = folder / "mySave.sol.unreadable";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readFile(aside), bad);

    Engine::setGameAttribute("Lives", 1);
    ASSERT_TRUE(save());
    EXPECT_EQ(readFile(aside), bad) << "the next save does not destroy it";
    freshEngine();
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(1));
}

INSTANTIATE_TEST_SUITE_P(
    Records, UnreadableRecord,
    ::testing::Values(CorruptCase{"empty file", ""}, CorruptCase{"not a record", "garbage\n"},
                      CorruptCase{"cut in an entry", "tarvex-record 1\nn Lives 2\nn Hea"},
                      CorruptCase{"bad number", "tarvex-record 1\nn Lives 2x\n"},
                      CorruptCase{"bad boolean", "tarvex-record 1\nb 1player yes\n"},
                      CorruptCase{"a kind we do not take", "tarvex-record 1\nt Name bob\n"},
                      CorruptCase{"not a finite number", "tarvex-record 1\nn Lives nan\n"}),
    testnames::ByName());

// The record is written beside the old one and renamed over it, so a save that
// cannot be finished leaves the old record as it was.
TEST_F(Saves, AFailedSaveLeavesTheOldRecordWhole) {
    Engine::setGameAttribute("Lives", 2);
    ASSERT_TRUE(save());
    const std::string before = readFile(record());

    Engine::setGameAttribute("Lives", 1);
    fs::create_directory(folder / "mySave.sol.tmp");  // the temporary file cannot be written
    EXPECT_FALSE(save());
    EXPECT_FALSE(logLines.empty()) << "the failure is reported";
    EXPECT_EQ(readFile(record()), before);

    freshEngine();
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(2));
}

TEST_F(Saves, NoSaveStorageReportsAFailure) {
    rebuild(nullptr);
    start();
    EXPECT_FALSE(save());
    EXPECT_FALSE(logLines.empty());
    EXPECT_TRUE(load());
}

// --- web addresses -------------------------------------------------------------------------

struct UrlCase {
    std::string url;
    bool safe;
};

std::ostream& operator<<(std::ostream& os, const UrlCase& c) { return os << '"' << c.url.substr(0, 60) << '"'; }

class WebAddress : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebAddress, OnlyAbsoluteHttpAddressesWithAHost) {
    EXPECT_EQ(isSafeWebAddress(GetParam().url), GetParam().safe) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddress,
    ::testing::Values(UrlCase{"https://example.com", true}, UrlCase{"http://example.com/path?q=1#top", true},
                      UrlCase{"HTTPS://Example.COM/share?url=a%20b&text=", true},
                      UrlCase{"https://example.com:8080/", true}, UrlCase{"https://127.0.0.1/", true},
                      UrlCase{"", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com/", false},
                      UrlCase{"example.com", false}, UrlCase{"https:example.com", false},
                      UrlCase{"https://", false}, UrlCase{"https:///path", false},
                      UrlCase{"https://:8080/", false}, UrlCase{"https://?q", false},
                      UrlCase{"https://example.com/\nrm", false}, UrlCase{"https://example.com/\r", false},
                      UrlCase{"https://exa mple.com", false}, UrlCase{"https://example.com/a\tb", false},
                      UrlCase{"https://user@evil.example/", false},
                      UrlCase{"https://example.com/" + std::string(3000, 'a'), false}),
    // The addresses alone are not all distinct once cut to letters and digits.
    [](const auto& info) {
        return std::to_string(info.index) + "_" + testnames::testName(info.param.url.substr(0, 40)) +
               (info.param.safe ? "_opens" : "_refused");
    });

class OpenUrl : public CoreTest {};

TEST_F(OpenUrl, OnlyCheckedAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    engine_.reset();
    EngineDevices devices;
    devices.openUrl = [&](const std::string& url) { opened.push_back(url); };
    engine_ = std::make_unique<Engine>(data, devices);
    Script::openURLInBrowser("file:///etc/passwd");
    Script::openURLInBrowser("https://example.com/share?url=x");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/share?url=x"});
    EXPECT_FALSE(logLines.empty()) << "the refusal is reported";
}

}  // namespace
}  // namespace tarvex::coretest
