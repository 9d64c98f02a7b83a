// The information screens on their real scenes: the texts the credits and scores
// screens draw, and every way back from them, from the controls screen and from
// the tutorial scenes' back button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../game/GameHarness.h"
#include "MenuTestSupport.h"

namespace tarvex::test {
namespace {

// Checks the screens from two sides: what they draw, and which scene their presses lead to. For
// drawing, drawnTexts runs the listeners into a fresh G and returns the texts in drawing order,
// and widthIn gives the width from which the expected left edge is worked out. For presses, a test
// sends input, steps the game and asks switchingTo for the scene on its way, with -1 for none. The
// fade lengths are read from the transition after a switch has been seen to begin.
struct Text {
    std::string text;
    double x, y;
};

// Commands that are not text are skipped. A text in another font fails the test but is still
// returned, so the caller's comparisons also run.
std::vector<Text> drawnTexts(Engine& e, int fontId) {
    G g;
    e.runDrawingListeners(g);
    std::vector<Text> out;
    for (const auto& c : g.commands()) {
        if (c.kind != DrawCommand::Kind::Text) continue;
        EXPECT_TRUE(c.font && c.font->id == fontId) << c.text << " in font " << (c.font ? c.font->id : -1);
        out.push_back({c.text, c.x, c.y});
    }
    return out;
}

// Divided by the engine's scale to match the units of the drawn x. A missing font gives -1, so
// callers first assert that the font is there.
double widthIn(Engine& e, int fontId, const std::string& text) {
    auto font = e.font(fontId);
    return font ? font->getTextWidth(text) / Engine::SCALE : -1;
}

TEST(CreditsScreen, DrawsEachCreditLineCentredOnItsColumn) {
    GameHarness game;
    game.startScene(scene::kCredits);
    ASSERT_TRUE(game.engine().font(font::kCredits)) << "the credits font";
    const std::pair<const char*, double> lines[] = {
        {"Arlen Voss", 180}, {"Art and Concept", 200},       {"Tobin Marsh", 240}, {"Programming", 260},
        {"Ezra Colt", 300},  {"Music", 320}, {"In Collaboration With", 360}, {"Quillmoor", 380},
    };
    auto drawn = drawnTexts(game.engine(), font::kCredits);
    // Fatal, because the loop indexes lines by the number of drawn texts.
    ASSERT_EQ(drawn.size(), std::size(lines));
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].text, lines[i].first);
        EXPECT_DOUBLE_EQ(drawn[i].y, lines[i].second) << lines[i].first;
        EXPECT_DOUBLE_EQ(drawn[i].x + widthIn(game.engine(), 275, lines[i].first) / 2, 440) << lines[i].first;
    }
    // Proves that the measured width takes part: if all widths came out equal, every line would
    // start at the same x and the check above could still pass.
    EXPECT_NE(drawn[0].x, drawn[2].x) << "lines of other widths start elsewhere";
    game.step(30);
    EXPECT_EQ(drawnTexts(game.engine(), font::kCredits).size(), std::size(lines)) << "every frame the same";
}

TEST(ScoresScreen, DrawsTheHeadersAndComingSoonWithKillsPlacedByItsFirstLetter) {
    GameHarness game;
    game.startScene(scene::kScores);
    Engine& e = game.engine();
    ASSERT_TRUE(e.font(font::kScore)) << "the score font";
    auto drawn = drawnTexts(e, font::kScore);
    ASSERT_EQ(drawn.size(), 5u);
    struct Expected {
        const char* text;
        double centre, y;
        // The text whose half width is taken from the centre to get x; it differs from the drawn
        // text for Kills alone.
        const char* measured;
    };
    const Expected expected[] = {
        {"W", 440, 140, "W"},      {"L", 540, 140, "L"},
        {"NAME", 250, 140, "NAME"}, {"Kills", 620, 140, "K"},
        {"Coming Soon", 450, 250, "Coming Soon"},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_DOUBLE_EQ(drawn[i].y, expected[i].y) << expected[i].text;
        EXPECT_DOUBLE_EQ(drawn[i].x, expected[i].centre - widthIn(e, 274, expected[i].measured) / 2)
            << expected[i].text;
    }
    // If K were 10 wide and Kills 40, the text would start at 615 rather than 600.
    EXPECT_GT(drawn[3].x, 620 - widthIn(e, font::kScore, "Kills") / 2) << "further right than a centred Kills";
}

enum class Act { KeyPress, MouseAnywhere, MouseOnActor1 };

struct WayBack {
    const char* what;
    int scene;
    Act act;
    int key;     // for KeyPress
    int target;  // -1: stays
};

TEST(InformationScreens, LeadBackOnTheirPressesAndNoOthers) {
    // Key 113 is listed for credits and for controls: it leads back from the first and does
    // nothing on the second, which answers to Escape, Enter and its button.
    const WayBack cases[] = {
        {"credits: a mouse press", scene::kCredits, Act::MouseAnywhere, 0, scene::kMenu},
        {"credits: a key no control names", scene::kCredits, Act::KeyPress, 113, scene::kMenu},
        {"credits: Escape", scene::kCredits, Act::KeyPress, 27, scene::kMenu},
        {"scores: a mouse press", scene::kScores, Act::MouseAnywhere, 0, scene::kMenu},
        {"scores: a letter", scene::kScores, Act::KeyPress, 65, scene::kMenu},
        {"scores: Escape", scene::kScores, Act::KeyPress, 27, scene::kMenu},
        {"controls: a press on its back button", scene::kControls, Act::MouseOnActor1, 0, scene::kOptions},
        {"controls: Escape", scene::kControls, Act::KeyPress, 27, scene::kOptions},
        {"controls: Enter", scene::kControls, Act::KeyPress, 13, scene::kOptions},
        {"controls: Space", scene::kControls, Act::KeyPress, 32, -1},
        {"controls: a key no control names", scene::kControls, Act::KeyPress, 113, -1},
        {"controls: a mouse press elsewhere", scene::kControls, Act::MouseAnywhere, 0, -1},
    };
    for (const auto& c : cases) {
        // A new game for each case, so a switch begun by one cannot carry over into the next.
        GameHarness game;
        game.startScene(c.scene);
        switch (c.act) {
        case Act::KeyPress: Input::keyDown(c.key); break;
        case Act::MouseAnywhere:
            // The pointer is moved one step before the press, so the press meets a pointer already
            // in place. This spot is away from the back button of the controls screen.
            pointAt(20, 20);
            game.step();
            Input::mouseButton(true);
            break;
        case Act::MouseOnActor1:
            pointAt(Script::getActor(1));
            game.step();
            Input::mouseButton(true);
            break;
        }
        game.step();  // the press itself leads back; nothing waits for the release
        EXPECT_EQ(switchingTo(game.engine()), c.target) << c.what;
        // Without a switch there may be no leave or enter to read.
        if (c.target != -1) {
            EXPECT_DOUBLE_EQ(game.engine().transition().leave->seconds, 0.2) << c.what;
            EXPECT_DOUBLE_EQ(game.engine().transition().enter->seconds, 0.2) << c.what;
            // The 0.2 seconds of leaving are 20 steps. The input is held for the first half and
            // let go in the second, so both the held press and its release happen during the
            // switch and must not start another.
            game.step(10);
            Input::keyUp(c.key);
            Input::mouseButton(false);
            game.step(10);
            EXPECT_EQ(game.engine().currentSceneId(), c.target) << c.what << ": one switch, not restarted";
        }
    }
}

TEST(InformationScreens, PressesWhileTheScreenFadesInChangeNothing) {
    for (int screen : {scene::kCredits, scene::kScores, scene::kControls}) {
        GameHarness game;
        game.startScene(scene::kMenu);
        // Enters by a real switch, so that the screen has a fade-in of 20 steps for the presses to
        // fall into. untilScene returns once the screen is current, and the input follows
        // directly.
        Script::switchScene(screen, Script::createFadeOut(0.1), Script::createFadeIn(0.2));
        untilScene(game, screen);
        tap(game, "Escape");
        pressAndRelease(game);
        EXPECT_EQ(switchingTo(game.engine()), -1) << screen;
        // Lets the fade end before the last check, so a press that was merely put off would show
        // as well.
        settle(game);
        EXPECT_EQ(game.engine().currentSceneId(), screen);
    }
}

TEST(TutorialScenes, TheBackButtonLeadsToTheMenuWhenLOrFIsReleased) {
    for (int tutorial : {scene::kTutorialSingle, scene::kTutorialMulti}) {
        for (const char* control : {"L", "F"}) {
            GameHarness game;
            game.startScene(tutorial);
            game.press(control);
            // Long enough to show that holding does nothing, however long the press; the switch
            // must then begin in the single step after the release.
            game.step(20);
            EXPECT_EQ(switchingTo(game.engine()), -1) << tutorial << " " << control << ": pressed and held";
            game.release(control);
            game.step();
            // Fatal, since the lines below read the transition of a switch that must exist.
            ASSERT_EQ(switchingTo(game.engine()), scene::kMenu) << tutorial << " " << control;
            EXPECT_DOUBLE_EQ(game.engine().transition().leave->seconds, 0.3);
            EXPECT_DOUBLE_EQ(game.engine().transition().enter->seconds, 0.1);
            EXPECT_EQ(game.engine().transition().leave->colour, 0u);
        }
    }
}

}  // namespace
}  // namespace tarvex::test
