// The saved record through FileSaveStore in a temporary folder: round trip, a
// missing record, unreadable records kept aside (each under a name of its own),
// records that are no regular file, hand-edited line ends, a failed save that
// leaves the old record whole, links planted at the temporary names; and the
// check of web addresses before the browser opens one.

#include "Fixture.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/SaveRecord.h"
#include "tests/TestNames.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace tarvex::coretest {
namespace {

namespace fs = std::filesystem;

using testsupport::readText;
using testsupport::writeText;

// Each test gets a temporary folder and one store that outlives engine rebuilds. The usual path is
// to set attributes, save(), freshEngine(), load(), then compare, so a value that differs from its
// default after load() can only have come from the disk.
class Saves : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The store must exist before freshEngine(), which hands its raw pointer to the engine;
        // ownership stays with the fixture.
        store = std::make_unique<FileSaveStore>(folder.string());
        freshEngine();
    }
    // A new run of the game: game attributes back at their defaults.
    void freshEngine() {
        rebuild(store.get());
        start();
    }
    // Saves, and checks the completion came within the call.
    bool save() {
        // The optional tells "completion not run" from "completion reported false". Both return
        // false, so an ASSERT_TRUE(save()) stops the test in either case.
        std::optional<bool> result;
        // The completion writes to a local by reference, which holds only while it runs within the
        // call; a later one would write to a variable that is gone.
        Script::saveGame("mySave", [&](bool ok) { result = ok; });
        EXPECT_TRUE(result.has_value()) << "the completion runs within the call";
        return result.value_or(false);
    }
    bool load() {
        // A counter rather than a flag, so a completion that runs twice fails as well as one that
        // does not run.
        int calls = 0;
        bool result = false;
        Script::loadGame("mySave", [&](bool ok) {
            ++calls;
            result = ok;
        });
        EXPECT_EQ(calls, 1) << "the completion runs once, within the call";
        return result;
    }
    // Must match the file name FileSaveStore derives from "mySave", because tests write, read and
    // look for the record directly at this path.
    fs::path record() const { return folder / "mySave.sol"; }

    // Has to stay declared before folder: members are initialised in declaration order and folder
    // is built from temp.
    testsupport::TempDir temp{"tarvex-core-saves"};
    // Since the folder does not exist at first, tests that plant a record by hand call
    // create_directories before writing.
    const fs::path folder = temp / "records";  // made by the first save
    std::unique_ptr<FileSaveStore> store;
};

TEST_F(Saves, NumbersAndBooleansComeBackExactly) {
    Engine::setGameAttribute("Lives", 2);
    Engine::setGameAttribute("volume", 0.1 + 0.2);
    Engine::setGameAttribute("1player", false);
    Engine::setGameAttribute("Player 2 X", -1.5e300);
    Engine::setGameAttribute("smallest", 4.9406564584124654e-324);
    Engine::setGameAttribute("largest", 1.7976931348623157e308);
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
    EXPECT_EQ(Engine::getGameAttribute("smallest"), Value(4.9406564584124654e-324));
    EXPECT_EQ(Engine::getGameAttribute("largest"), Value(1.7976931348623157e308));
    EXPECT_EQ(Engine::getGameAttribute("New % name\t1"), Value(42));
    EXPECT_EQ(Engine::getGameAttribute("Name"), Value("nobody"));
    EXPECT_TRUE(logLines.empty());
    const std::string text = readText(record());
    EXPECT_EQ(text.rfind("tarvex-record 2\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "\nend\n") << text;
}

// A first run has no record yet, so this must look like a normal start: success, defaults and
// nothing in the log.
TEST_F(Saves, AMissingRecordLeavesTheDefaultsAndSucceeds) {
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(3));
    EXPECT_EQ(Engine::getGameAttribute("volume"), Value(7));
    EXPECT_TRUE(logLines.empty());
}

struct CorruptCase {
    const char* name;
    std::string text;
    std::string message;  // part of the report: where and what
};

std::ostream& operator<<(std::ostream& os, const CorruptCase& c) { return os << c.name; }

// Saves already brings in the test base class, so the parameter comes through WithParamInterface;
// TestWithParam would add a second copy of that base.
class UnreadableRecord : public Saves, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(UnreadableRecord, IsReportedKeptAsideAndCountsAsEmpty) {
    const std::string& bad = GetParam().text;
    fs::create_directories(folder);
    writeText(record(), bad);

    EXPECT_TRUE(load()) << "an unreadable record still completes with success";
    // Some cases hold a good "n Lives 2" before the bad line. Expecting the default 3 shows that a
    // record is taken whole or not at all.
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(3));
    EXPECT_FALSE(logLines.empty()) << "the unreadable record is reported";
    EXPECT_TRUE(logHas("mySave.sol:" + GetParam().message)) << (logLines.empty() ? "" : logLines[0]);
    // Text quoted from the record must not carry raw line breaks or escape bytes into the log,
    // where they could split a report or control a terminal.
    for (const auto& l : logLines) EXPECT_EQ(l.find_first_of("\r\n\x1b"), std::string::npos) << l;

    const fs::path aside = folder / "mySave.sol.unreadable";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readText(aside), bad);

    // 1 differs from the default 3 and from the 2 in the bad records, so the last check can only
    // pass on the newly saved record.
    Engine::setGameAttribute("Lives", 1);
    ASSERT_TRUE(save());
    EXPECT_EQ(readText(aside), bad) << "the next save does not destroy it";
    freshEngine();
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(1));
}

INSTANTIATE_TEST_SUITE_P(
    Records, UnreadableRecord,
    ::testing::Values(CorruptCase{"empty file", "", "1: not a saved record"},
                      CorruptCase{"not a record", "garbage\n", "1: not a saved record"},
                      CorruptCase{"a version this build does not know", "tarvex-record 3\nn Lives 2\nend\n",
                                  "1: not a saved record"},
                      CorruptCase{"larger than a record holds", "tarvex-record 2\n" + std::string(1 << 20, '\n'),
                                  " 1048592 bytes, more than a saved record holds (at most 1048576); not read"}),
    testnames::ByName());

// A record with entries that cannot be read: each bad entry is reported and left
// out, the good ones are read. The record as it was is kept aside, and what was
// read is written back in its place, so the next start reads it without a word.
struct PartCase {
    const char* name;
    std::string text;
    std::string message;  // part of the report: where and what
    double lives;         // read, or 3 (the default) when its entry was left out
    double volume;        // read, or 7 (the default)
};

std::ostream& operator<<(std::ostream& os, const PartCase& c) { return os << c.name; }

class RecordReadInPart : public Saves, public ::testing::WithParamInterface<PartCase> {};

TEST_P(RecordReadInPart, ReportsTheBadEntriesAndReadsTheOthers) {
    const PartCase& c = GetParam();
    fs::create_directories(folder);
    writeText(record(), c.text);

    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(c.lives));
    EXPECT_EQ(Engine::getGameAttribute("volume"), Value(c.volume));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logHas("mySave.sol:" + c.message)) << logLines[0];
    EXPECT_EQ(logLines[0].find_first_of("\r\n\x1b"), std::string::npos) << logLines[0];
    const fs::path aside = folder / "mySave.sol.unreadable";
    EXPECT_TRUE(logHas("kept as " + aside.string())) << logLines[0];
    EXPECT_EQ(readText(aside), c.text);

    freshEngine();
    logLines.clear();
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(c.lives));
    EXPECT_EQ(Engine::getGameAttribute("volume"), Value(c.volume));
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordReadInPart,
    ::testing::Values(
        PartCase{"not a finite number", "tarvex-record 1\nn Lives nan\nn volume 4\n",
                 "2: bad number in \"n Lives nan\"", 3, 4},
        PartCase{"infinity", "tarvex-record 2\nn volume 4\nn Lives -inf\nend\n", "3: bad number in \"n Lives -inf\"",
                 3, 4},
        PartCase{"beyond a double", "tarvex-record 2\nn volume 4\nn Lives 1e400\nend\n",
                 "3: bad number in \"n Lives 1e400\"", 3, 4},
        PartCase{"hexadecimal", "tarvex-record 1\nn volume 0x8\nn Lives 2\n", "2: bad number in \"n volume 0x8\"", 2,
                 7},
        PartCase{"hexadecimal with an exponent", "tarvex-record 2\nn volume 0x1p3\nn Lives 2\nend\n",
                 "2: bad number in \"n volume 0x1p3\"", 2, 7},
        PartCase{"a number and more", "tarvex-record 1\nn Lives 2x\nn volume 4\n", "2: bad number in \"n Lives 2x\"", 3,
                 4},
        PartCase{"bad boolean", "tarvex-record 1\nb 1player yes\nn Lives 2\nn volume 4\n",
                 "2: bad boolean in \"b 1player yes\"", 2, 4},
        PartCase{"a kind we do not take", "tarvex-record 1\nn Lives 2\nt Name bob\nn volume 4\n",
                 "3: unknown entry kind in \"t Name bob\"", 2, 4},
        PartCase{"bad name", "tarvex-record 1\nn Lives%G 2\nn volume 4\n", "2: bad name in \"n Lives%G 2\"", 3, 4},
        PartCase{"too many fields", "tarvex-record 1\nn Lives 2 3\nn volume 4\n", "2: bad entry in \"n Lives 2 3\"", 3,
                 4},
        PartCase{"cut in an entry, version 1", "tarvex-record 1\nn Lives 2\nn Hea", "3: bad entry in \"n Hea\"", 2, 7},
        PartCase{"a bad entry after good ones, Windows line ends",
                 "tarvex-record 1\r\nn Lives 2\r\nn volume\r\nb 1player false\r\n", "3: bad entry in \"n volume\"", 2,
                 7},
        PartCase{"control characters in a bad entry are escaped",
                 "tarvex-record 1\nn volume 4\nn Lives 2\x1b[2J\rx\n", "3: bad entry in \"n Lives 2\\x1b[2J\\rx\"", 3, 4},
        // Version 2 ends with its end line: without it, the record was cut short.
        PartCase{"cut in its last entry", "tarvex-record 2\nn Lives 2\nn volume 1",
                 "3: cut short: no end line, and this last entry is cut off; left out in \"n volume 1\"", 2, 7},
        PartCase{"cut after a line", "tarvex-record 2\nn Lives 2\nn volume 10\n",
                 "3: cut short: no end line after the last entry", 2, 10},
        PartCase{"cut after its first line", "tarvex-record 2\n", "1: cut short: no end line after the last entry", 3,
                 7},
        PartCase{"cut in its first line's line end", "tarvex-record 2\r", "1: cut short: no end line after the last entry",
                 3, 7},
        PartCase{"the first five faults named, the others counted",
                 "tarvex-record 1\nn Lives 2\n" + [] {
                     std::string bad;
                     for (int i = 0; i < 8; ++i) bad += "n x" + std::to_string(i) + " nan\n";
                     return bad;
                 }() + "n volume 4\n",
                 "7: bad number in \"n x4 nan\"; and 3 more", 2, 4},
        PartCase{"text after the end line", "tarvex-record 2\nn Lives 2\nend\n\nn volume 1\n",
                 "5: text after the end line; left out in \"n volume 1\"", 2, 7}),
    testnames::ByName());

// The end line may lack its line end, as a text editor may leave it.
TEST_F(Saves, AnEndLineWithoutItsLineEndReadsTheSame) {
    fs::create_directories(folder);
    writeText(record(), "tarvex-record 2\r\nn Lives 2\r\nn volume 4.5e0\r\nend");
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(2));
    EXPECT_EQ(Engine::getGameAttribute("volume"), Value(4.5));
    EXPECT_TRUE(logLines.empty()) << logLines[0];
    EXPECT_TRUE(fs::exists(record())) << "kept in place";
}

// A record of the largest size read is read; one byte more is refused unread.
TEST_F(Saves, ARecordAtTheSizeLimitIsRead) {
    fs::create_directories(folder);
    std::string text = "tarvex-record 2\nn Lives 2\nend\n";
    text.insert(text.size() - 4, std::string((1 << 20) - text.size(), '\n'));
    ASSERT_EQ(text.size(), 1u << 20);
    writeText(record(), text);
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(2));
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

// Every unreadable record is kept, each under a name of its own: a later one
// never replaces the copy of an earlier one.
TEST_F(Saves, EachUnreadableRecordIsKeptUnderAFreshName) {
    // The first copy has no number and later ones count from 2.
    const char* kept[] = {"mySave.sol.unreadable", "mySave.sol.unreadable-2", "mySave.sol.unreadable-3"};
    fs::create_directories(folder);
    for (int i = 0; i < 3; ++i) {
        const std::string bad = "garbage " + std::to_string(i) + "\n";
        writeText(record(), bad);
        EXPECT_TRUE(load());
        ASSERT_TRUE(fs::exists(folder / kept[i])) << kept[i];
        EXPECT_TRUE(logHas(std::string("kept as ") + (folder / kept[i]).string()));
        // The record is moved, not copied, so its place is free for the next round's bad record.
        EXPECT_FALSE(fs::exists(record()));
    }
    // Checked again after all three rounds, because a later round overwriting an earlier copy
    // would not show inside the loop.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(readText(folder / kept[i]), "garbage " + std::to_string(i) + "\n");
}

// A text editor's byte-order mark and Windows line ends read as the same record.
TEST_F(Saves, HandEditedLineEndsAndAByteOrderMarkReadTheSame) {
    // The empty string makes a blank line between entries, which must be skipped without a report.
    const std::string body[] = {"tarvex-record 1", "n Lives 2", "b 1player false", "", "n volume 4.5"};
    struct Case {
        const char* name;
        const char* bom;
        const char* eol;
        // Separate from eol so that one case can end without any line break after "n volume 4.5".
        const char* lastEol;
    };
    for (const Case& c : {Case{"LF", "", "\n", "\n"}, Case{"CRLF", "", "\r\n", "\r\n"},
                          Case{"BOM", "\xEF\xBB\xBF", "\n", "\n"}, Case{"BOM and CRLF", "\xEF\xBB\xBF", "\r\n", "\r\n"},
                          Case{"CRLF, none after the last line", "", "\r\n", ""}}) {
        SCOPED_TRACE(c.name);
        std::string text = c.bom;
        // Each line gets eol except the last: with five lines, i = 4 gives i + 1 = 5, which is not
        // below 5, so lastEol is added.
        for (size_t i = 0; i < std::size(body); ++i) text += body[i] + (i + 1 < std::size(body) ? c.eol : c.lastEol);
        fs::create_directories(folder);
        writeText(record(), text);
        // Without a new engine, values loaded in the previous round would let this one pass even
        // if nothing was read.
        freshEngine();
        logLines.clear();
        EXPECT_TRUE(load());
        EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(2));
        EXPECT_TRUE(Engine::getGameAttribute("1player").isFalse());
        EXPECT_EQ(Engine::getGameAttribute("volume"), Value(4.5));
        // Indexing the log is fine here: the message is only built when the check fails, and then
        // the log has at least one line.
        EXPECT_TRUE(logLines.empty()) << logLines[0];
        EXPECT_TRUE(fs::exists(record())) << "kept in place";
    }
}

// Anything but a regular file in the record's place is reported and kept aside
// like an unreadable record, without being opened for reading: a named pipe
// would block the start until something wrote to it.
struct NotAFileCase {
    // Used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(const fs::path& record)> make;
    // What the report says after the record's path. There is no line number, as nothing is read
    // from the record.
    const char* kind;
};
// GoogleTest finds this by argument lookup and prints the case by name instead of dumping its
// bytes.
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class NotARegularFile : public Saves, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotARegularFile, IsReportedKeptAsideAndNeverBlocks) {
    using namespace std::chrono_literals;
    fs::create_directories(folder);
    GetParam().make(record());
    // Loading on another thread turns a blocked read into a failed check after five seconds
    // instead of a test run that hangs.
    auto loading = std::async(std::launch::async, [this] { return load(); });
    if (loading.wait_for(5s) != std::future_status::ready) {
        ADD_FAILURE() << "the load blocked";
        // Opening the write end lets a waiting reader go on, and closing it gives that reader end
        // of file, so get() below can return. With O_NONBLOCK the open fails at once if no reader
        // is there, rather than blocking in turn.
        int fd = ::open(record().c_str(), O_WRONLY | O_NONBLOCK);  // frees a reader waiting on a pipe
        if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(loading.get());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(3));
    EXPECT_TRUE(logHas(record().string() + ": " + GetParam().kind)) << (logLines.empty() ? "" : logLines[0]);
    struct stat st {};
    // lstat looks at the entry itself. A check that follows links would judge the target, and for
    // the link cases it is the link that has to move.
    EXPECT_NE(::lstat(record().c_str(), &st), 0) << "moved out of the record's place";
    EXPECT_EQ(::lstat((folder / "mySave.sol.unreadable").c_str(), &st), 0) << "kept aside";

    Engine::setGameAttribute("Lives", 1);
    ASSERT_TRUE(save());
    freshEngine();
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(1));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    ::testing::Values(NotAFileCase{"named_pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                   "a named pipe"},
                      NotAFileCase{"link_to_a_named_pipe",
                                   [](const fs::path& p) {
                                       ASSERT_EQ(::mkfifo((p.string() + "-pipe").c_str(), 0600), 0);
                                       // The report names what the link leads to, so this case
                                       // expects the same "a named pipe" as the plain pipe.
                                       fs::create_symlink(p.string() + "-pipe", p);
                                   },
                                   "a named pipe"},
                      NotAFileCase{"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "a device"},
                      NotAFileCase{"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The record is written beside the old one and renamed over it, so a save that
// cannot be finished leaves the old record as it was.
TEST_F(Saves, AFailedSaveLeavesTheOldRecordWhole) {
    Engine::setGameAttribute("Lives", 2);
    ASSERT_TRUE(save());
    const std::string before = readText(record());

    Engine::setGameAttribute("Lives", 1);
    // A folder at each name the store may try blocks the creation of a file there. The first save
    // has already made the parent folder.
    for (const auto& tmp : store->temporaryPaths("mySave")) fs::create_directory(tmp);  // none can be made
    EXPECT_FALSE(save());
    EXPECT_FALSE(logLines.empty()) << "the failure is reported";
    EXPECT_EQ(readText(record()), before);

    // The running engine still holds the unsaved 1; a new one shows that the record on disk still
    // gives 2.
    freshEngine();
    EXPECT_TRUE(load());
    EXPECT_EQ(Engine::getGameAttribute("Lives"), Value(2));
}

// The temporary file is always a new one of the store's own, made readable by
// the user only: a link planted at a name the store may use is never followed,
// so the file it points to stays as it was.
TEST_F(Saves, LinksPlantedAtTheTemporaryNamesAreNeverFollowed) {
    struct Case {
        const char* name;
        size_t planted;  // links at the first n temporary names
        bool saves;
    };
    const std::vector<std::string> names = store->temporaryPaths("mySave");
    // With a single name, "all but the last" would plant no link and the case would test nothing.
    ASSERT_GE(names.size(), 2u);
    for (const Case& c : {Case{"at the first name", 1, true}, Case{"at all names but the last", names.size() - 1, true},
                          Case{"at every name", names.size(), false}}) {
        SCOPED_TRACE(c.name);
        // Clears the links, target and record of the previous round, so each case starts with free
        // temporary names.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::setGameAttribute("Lives", 2);
        ASSERT_TRUE(save());
        const std::string before = readText(record());
        const fs::path target = folder / "precious";
        writeText(target, "precious\n");
        for (size_t i = 0; i < c.planted; ++i) fs::create_symlink(target, names[i]);
        fs::create_symlink(target, folder / "mySave.sol.tmp");  // the name of older versions

        Engine::setGameAttribute("Lives", 1);
        logLines.clear();
        EXPECT_EQ(save(), c.saves);
        EXPECT_EQ(readText(target), "precious\n");
        // The store has to step past a taken name, neither replacing nor removing what is there.
        for (size_t i = 0; i < c.planted; ++i) EXPECT_TRUE(fs::is_symlink(names[i])) << names[i];
        if (c.saves) {
            EXPECT_NE(readText(record()), before);
            // Mode 0600: the record gets its permissions from the temporary file that is renamed
            // over it.
            EXPECT_EQ(fs::status(record()).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
            // The name that was used is gone through the rename, and the names after it must not
            // exist either.
            for (size_t i = c.planted; i < names.size(); ++i)
                EXPECT_FALSE(fs::exists(names[i])) << "nothing left behind";
        } else {
            EXPECT_FALSE(logLines.empty()) << "the failure is reported";
            EXPECT_EQ(readText(record()), before);
        }
    }
    // rfind with position 0 tests for a prefix. The temporary file must share the record's folder
    // because a rename replaces a file in one step only within one file system.
    for (const auto& n : names)
        EXPECT_EQ(n.rfind((folder / "mySave.sol.tmp-").string(), 0), 0u) << "in the same folder";
}

TEST_F(Saves, NoSaveStorageReportsAFailure) {
    // With no store, saving fails and is reported, while loading succeeds just as it does for a
    // missing record.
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

// Cut to 60 characters so that the address of over 3000 characters does not flood the output.
std::ostream& operator<<(std::ostream& os, const UrlCase& c) { return os << '"' << c.url.substr(0, 60) << '"'; }

class WebAddress : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebAddress, OnlyAbsoluteHttpAddressesWithAHost) {
    EXPECT_EQ(isSafeWebAddress(GetParam().url), GetParam().safe) << GetParam().url;
}

// The scheme may be in capitals and a port or a numeric host is accepted. Refused are other
// schemes, an empty host (also one with just a port or query after it), spaces and control
// characters anywhere, a user part before the host, and an address of 3020 characters.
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
    // Destroys the old engine before the new one is built. Assignment alone would construct the
    // second while the first still exists.
    engine_.reset();
    EngineDevices devices;
    // Stands in for the browser and records what reaches it; opened must outlive the calls below,
    // as it is held by reference.
    devices.openUrl = [&](const std::string& url) { opened.push_back(url); };
    engine_ = std::make_unique<Engine>(data, devices);
    Script::openURLInBrowser("file:///etc/passwd");
    Script::openURLInBrowser("https://example.com/share?url=x");
    // Comparing the whole list shows both that the file address was held back and that the
    // accepted one arrived once and unchanged.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/share?url=x"});
    EXPECT_FALSE(logLines.empty()) << "the refusal is reported";
}

}  // namespace
}  // namespace tarvex::coretest
