// Outside values in log lines: whatever they hold, a logged line stays one line
// and sends no control character to the terminal.

#include "Fixture.h"

#include <ostream>

namespace tarvex::coretest {
namespace {

// One value with both of its expected forms. The strings are std::string so that a value can
// contain a NUL byte.
struct EscapeCase {
    const char* name;
    std::string value;
    std::string escaped;  // Log::escape
    std::string quoted;   // Log::quote, cut at 12 bytes
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class LogEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscape, ControlCharactersBecomeEscapes) {
    EXPECT_EQ(Log::escape(GetParam().value), GetParam().escaped);
    EXPECT_EQ(Log::quote(GetParam().value, 12), GetParam().quoted);
}

// The length 6 is given because the literal would otherwise end at its NUL. The literal with "1m"
// is split since the hex escape before it would take in the 1 as another digit.
INSTANTIATE_TEST_SUITE_P(
    Values, LogEscape,
    ::testing::Values(EscapeCase{"plain", "https://a.b/", "https://a.b/", "\"https://a.b/\""},
                      EscapeCase{"line_ends", "a\nb\r\nc", "a\\nb\\r\\nc", "\"a\\nb\\r\\nc\""},
                      EscapeCase{"tab_escape_and_nul", std::string("\t\x1b[2J\0", 6), "\\t\\x1b[2J\\x00",
                                 "\"\\t\\x1b[2J\\x00\""},
                      EscapeCase{"delete_and_c1_controls", "x\x7f\xc2\x9b" "1m\xc2\xa0", "x\\x7f\\u009b1m\xc2\xa0",
                                 "\"x\\x7f\\u009b1m\xc2\xa0\""},
                      EscapeCase{"quotes_and_backslashes_only_when_quoted", "say \"\\\"", "say \"\\\"",
                                 "\"say \\\"\\\\\\\"\""},
                      EscapeCase{"long_values_are_cut_when_quoted", "0123456789abcdef", "0123456789abcdef",
                                 "\"0123456789ab\"..."}),
    [](const auto& info) { return std::string(info.param.name); });

class LogLines : public CoreTest {};

// The address carries a line break followed by text that looks like a log line of its own.
TEST_F(LogLines, ARefusedWebAddressIsLoggedOnOneLineWithItsControlCharactersEscaped) {
    start();
    Script::openURLInBrowser("javascript:x\nInfo: all is well\x1b[2J");
    ASSERT_EQ(logLines.size(), 1u);
    // Searches for the quoted address only, so the wording around it may change.
    EXPECT_NE(logLines[0].find("\"javascript:x\\nInfo: all is well\\x1b[2J\""), std::string::npos) << logLines[0];
}

TEST_F(LogLines, EveryLineGoesOutAsOneLine) {
    // The line break and the escape character are passed in raw, so the escaping has to happen in
    // the logging itself and not at the caller. The single quotes stay as they are.
    Log::error(std::string("Could not load scene 1: scene-1.xml:3: bad value 'a\nb\x1b'"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "Could not load scene 1: scene-1.xml:3: bad value 'a\\nb\\x1b'");
}

}  // namespace
}  // namespace tarvex::coretest
