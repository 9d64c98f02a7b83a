// The link and share buttons of the main menu (scene actors 11 and 12): their
// pictures and when their action runs, the addresses they open, and the web
// address check on the way to the browser.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "WiredGame.h"

namespace tarvex::test {
namespace {

// Drives the two buttons through a WiredGame and judges them by the pages its platform records as
// opened. Pointer and mouse changes take effect in the next game.step, so the state tests step
// after each event. The address tests skip the pointer: they set the behaviour's values and shout
// its action event. The record of pages grows through a whole test, so the tests compare sizes
// before and after or look at the last entry.
constexpr int kLinkButton = 11;
constexpr int kShareButton = 12;

class MenuButtons : public ::testing::Test {
protected:
    // Must stay above game, which is built from its path. Members are destroyed in reverse order,
    // so the folder outlives the game.
    TempDir folder;
    WiredGame game{folder.path()};

    void SetUp() override {
        game.startScene(scene::kMenu);
        // Gives the tests a known start: no button is under the pointer, so none begins in its
        // hover state.
        pointAt(300, 10);  // over nothing
        game.step();
    }
    const std::vector<std::string>& opened() { return game.platform().openedPages; }
    std::string setting(const char* name) { return game.engine().game().settings.at(name); }
};

// One step for each: 'o' pointer onto the button, 'x' pointer off it, 'd' button
// down, 'u' button up, 'c' down and up (a click shorter than a step), '.' nothing.
struct StateCase {
    // The animation and the down flag are those after the last event; actions counts the pages
    // opened over the whole string.
    const char* what;
    const char* events;
    const char* animation;
    bool down;
    size_t actions;
};

TEST_F(MenuButtons, ActOnlyOnAPressAndReleaseOverThemWithoutLeavingInBetween) {
    // In "odxou" the pointer leaves while the button is down, which drops the press: the later
    // release over the button ends in hover with no action. In "oc." the press and release fall
    // into one step, and the '.' adds a step before the result is read.
    const StateCase cases[] = {
        {"hover", "o", "hover", false, 0},
        {"hover and leave", "ox", "normal", false, 0},
        {"pressed", "od", "pressed", true, 0},
        {"press and release", "odu", "hover", false, 1},
        {"off and back on before the release", "odxou", "hover", false, 0},
        {"press elsewhere, release over it", "doux", "normal", false, 0},
        {"press elsewhere, release over it, stay", "dou", "hover", false, 0},
        {"two presses", "odudu", "hover", false, 2},
        {"a release with no press", "ou", "hover", false, 0},
        {"a click within one step", "oc.", "hover", false, 1},
        {"three quick clicks", "oc.c.c.", "hover", false, 3},
    };
    for (int id : {kLinkButton, kShareButton}) {
        Actor* button = Script::getActor(id);
        ASSERT_TRUE(button);
        const char* behaviour = id == kLinkButton ? "OpenURLButton" : "ShareButton";
        for (const auto& c : cases) {
            size_t before = opened().size();
            for (const char* e = c.events; *e; ++e) {
                switch (*e) {
                case 'o': pointAt(button); break;
                case 'x': pointAt(300, 10); break;
                case 'd': Input::mouseButton(true); break;
                case 'u': Input::mouseButton(false); break;
                case 'c':
                    Input::mouseButton(true);
                    Input::mouseButton(false);
                    break;
                }
                game.step();
            }
            EXPECT_EQ(button->getAnimation(), c.animation) << behaviour << ": " << c.what;
            EXPECT_EQ(button->getValue(behaviour, "_Down"), Value(c.down)) << behaviour << ": " << c.what;
            EXPECT_EQ(opened().size() - before, c.actions) << behaviour << ": " << c.what;
            // Brings the button back to rest for the next case, since some cases end pressed or
            // hovering. The page count is taken anew after this, so nothing done here counts
            // towards a case.
            Input::mouseButton(false);
            pointAt(300, 10);
            game.step(2);
        }
        EXPECT_TRUE(button->isAnchoredToScreen());
    }
}

TEST_F(MenuButtons, TheLinkButtonOpensTheGamesPage) {
    clickOn(game, Script::getActor(kLinkButton));
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], setting("linkURL"));
}

TEST_F(MenuButtons, TheShareButtonOpensTheSharePageWithItsValuesPercentEncoded) {
    clickOn(game, Script::getActor(kShareButton));
    ASSERT_EQ(opened().size(), 1u);
    // The encoding covers the two values but not the '?', '&' and '=' that join them. A space
    // becomes %20, not '+'.
    const std::string expected = setting("sharePageURL") +
                                 "?url=https%3A%2F%2Ftarvex022916.example.org%2F"
                                 "&text=Come%20and%20fight%20me%20in%20Tarvex022916%3A";
    EXPECT_EQ(opened()[0], expected);
    EXPECT_EQ(Script::getActor(kShareButton)->getValue("ShareButton", "_URL"), Value(expected));
}

struct ShareCase {
    const char* urlToShare;
    const char* text;
    const char* query;
};

TEST_F(MenuButtons, ShareValuesKeepOnlyLettersDigitsAndDashUnderscoreDot) {
    // Encoding goes byte by byte: the two bytes C3 A9 of one letter become %C3%A9. A '%' in the
    // text becomes %25, and an empty text still leaves "&text=" in the query.
    const ShareCase cases[] = {
        {"AZaz09-_.", "Find the fun:", "?url=AZaz09-_.&text=Find%20the%20fun%3A"},
        {"a b", "", "?url=a%20b&text="},
        {"x", "\xC3\xA9~&=?#+%/", "?url=x&text=%C3%A9%7E%26%3D%3F%23%2B%25%2F"},
        {"http://h/p?q=1&r", "tab\there", "?url=http%3A%2F%2Fh%2Fp%3Fq%3D1%26r&text=tab%09here"},
    };
    Actor* share = Script::getActor(kShareButton);
    for (const auto& c : cases) {
        share->setValue("ShareButton", "_URLtoShare", Value(c.urlToShare));
        share->setValue("ShareButton", "_Text", Value(c.text));
        // Shows that the action builds the address afresh from the two values: an old _URL is
        // neither opened nor kept.
        share->setValue("ShareButton", "_URL", Value("https://overwritten.example/"));
        share->shout("_customEvent_Action");
        ASSERT_FALSE(opened().empty()) << c.query;
        EXPECT_EQ(opened().back(), setting("sharePageURL") + c.query);
        EXPECT_EQ(share->getValue("ShareButton", "_URL"), Value(setting("sharePageURL") + c.query));
    }
}

TEST_F(MenuButtons, OnlyWebAddressesReachTheBrowser) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme may be in capitals, and an accepted address is opened exactly as written. Refused
    // are other schemes, an empty address, one with no host, one with a space and one with a user
    // name before the host.
    const Case cases[] = {
        {"https://example.org/page", true},  {"http://example.org", true},   {"HTTPS://EXAMPLE.ORG/", true},
        {"javascript:alert(1)", false},      {"file:///etc/passwd", false},  {"", false},
        {"https://", false},                 {"ftp://example.org/", false},  {"https://ex ample.org/", false},
        {"https://user@example.org/", false},
    };
    Actor* link = Script::getActor(kLinkButton);
    for (const auto& c : cases) {
        // A refused address must leave the record as it was; looking at the last page alone would
        // not show that.
        size_t before = opened().size();
        link->setValue("OpenURLButton", "_URL", Value(c.url));
        link->shout("_customEvent_Action");
        EXPECT_EQ(opened().size() - before, c.opens ? 1u : 0u) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened().back(), c.url);
        }
    }
    EXPECT_TRUE(logHas(game.log(), "Refused to open the address \"javascript:alert(1)\""));
}

}  // namespace
}  // namespace tarvex::test
