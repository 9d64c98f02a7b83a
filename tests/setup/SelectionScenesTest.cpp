// The scene scripts of the two selection screens: the title, the level name and
// the temper drawn in their places, the temper seeded by the match mode and
// stepped by its arrow boxes and keys under its half-second lock, the temper row
// greyed without a computer opponent, and "Escape" back to the main menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectionGame.h"

namespace tarvex::test {
namespace {

// The texts other than the controller's "lives" label.
std::vector<Text> sceneTexts(const SelectionGame& game) {
    // The controller's label is drawn by the same listeners. Leaving it out lets the tests count
    // and index the scene scripts' own texts.
    std::vector<Text> out;
    for (const auto& t : game.texts())
        if (t.text != "lives") out.push_back(t);
    return out;
}

// The temper name drawn, or "" when none is.
std::string temperShown(const SelectionGame& game) {
    for (const auto& t : sceneTexts(game))
        if (t.y == 340) return t.text;
    return "";
}

// Texts are compared in drawing order: title, level name, then the temper if there is one. Solo
// endless has no computer player, yet its temper is still drawn.
TEST(SelectionScenes, DrawTheTitleTheLevelNameAndOnTheOnePlayerScreenTheTemper) {
    struct Case {
        Mode mode;
        const char* temper;  // nullptr: none drawn
    };
    const Case cases[] = {
        {Mode::TwoPlayerVersus, nullptr},
        {Mode::TwoPlayerEndless, nullptr},
        {Mode::VersusComputer, "Split"},
        {Mode::SoloEndless, "Timid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(flagsOf(c.mode).name);
        SelectionGame game(c.mode);
        // widthOf returns -1 without the font, which would merely shift the expected x by half a
        // pixel, so the font is checked first.
        ASSERT_TRUE(game.engine().font(font::kTitle));
        struct Expected {
            std::string text;
            double centre, y;
        };
        std::vector<Expected> expected = {{"Scene Selection", 416, 30}, {"Waterfall", 416, 260}};
        if (c.temper) expected.push_back({c.temper, 618, 340});
        auto drawn = sceneTexts(game);
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].text, expected[i].text);
            EXPECT_DOUBLE_EQ(drawn[i].x, expected[i].centre - game.widthOf(expected[i].text) / 2) << drawn[i].text;
            EXPECT_EQ(drawn[i].y, expected[i].y) << drawn[i].text;
            EXPECT_EQ(drawn[i].font, font::kTitle);
        }
    }
}

TEST(SelectionScenes, NameTheLevelThatTheLevelPictureShows) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Waterfall"}, {"2", "Tomb"}, {"3", "Future"}, {"4", "Pyramid"}, {"5", "Castle"}, {"spare6", nullptr}};
    for (Mode mode : {Mode::TwoPlayerVersus, Mode::VersusComputer}) {
        SelectionGame game(mode);
        for (const auto& [animation, name] : cases) {
            SCOPED_TRACE(testing::Message() << flagsOf(mode).name << ", picture " << animation);
            // The animation is set directly, without a slide, so the name is shown to follow the
            // picture and not the controller's chosen level. No step is needed, as each call of
            // texts() runs the drawing again.
            Script::getActor(pic::kLevel)->setAnimation(std::string(animation));
            std::string shown;
            for (const auto& t : sceneTexts(game))
                if (t.y == 260) shown = t.text;
            // "spare6" has no name and must draw nothing at y 260, which leaves shown empty. The
            // conditional keeps the null pointer out of the string comparison.
            EXPECT_EQ(shown, name ? name : "");
        }
    }
}

TEST(SelectionScenes, TheLevelNameChangesAtTheSwapOfALevelSlide) {
    SelectionGame game(Mode::TwoPlayerVersus);
    game.taps({"Down"});
    game.tap("right");
    auto levelName = [&] {
        for (const auto& t : sceneTexts(game))
            if (t.y == 260) return t.text;
        return std::string();
    };
    // The tap was t 1, so 25 more steps reach t 26, the last one before the swap on t 27.
    game.step(25);  // t 26
    EXPECT_EQ(levelName(), "Waterfall");
    game.step();
    EXPECT_EQ(levelName(), "Tomb");
}

TEST(SelectionScenes, TheTemperIsSeededByTheModeAndGreyedWithoutAComputer) {
    struct Case {
        Mode mode;
        double temper;
        bool grey;
    };
    const Case cases[] = {{Mode::VersusComputer, 2, false}, {Mode::SoloEndless, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(flagsOf(c.mode).name);
        // 3 is neither mode's starting value, so finding 2 or 1 afterwards shows that entering the
        // screen wrote it. It has to be set before the game is built, since the constructor starts
        // the scene.
        GameHarness::setAttr("player2AI", 3);  // from an earlier visit: not kept
        SelectionGame game(c.mode);
        EXPECT_EQ(GameHarness::attr("player2AI"), Value(c.temper));
        auto row = game.live(type::kTemperSelector);
        ASSERT_EQ(row.size(), 1u);
        if (c.grey) {
            ASSERT_TRUE(row[0]->tint());
            EXPECT_EQ(row[0]->tint()->colour, 0x666666u);
            EXPECT_DOUBLE_EQ(row[0]->tint()->amount, 0.95);
        } else {
            EXPECT_FALSE(row[0]->tint());
        }
    }
}

// The tempers form a ring of 1 Timid, 2 Split and 3 Agro. From 2 the left arrow gives 1, 3, 2 and
// the right one 3, 1, 2, so each run wraps once and ends where it began.
TEST(SelectionScenes, TheTemperArrowsStepTheTemperRound) {
    struct Case {
        const char* arrow;
        double x;
        std::vector<std::string> shown;
    };
    const Case cases[] = {{"left", 520, {"Timid", "Agro", "Split"}}, {"right", 720, {"Agro", "Timid", "Split"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrow);
        SelectionGame game(Mode::VersusComputer);
        std::vector<std::string> shown;
        for (int i = 0; i < 3; ++i) {
            game.holdMouseAt(c.x, 350);
            SelectionGame::letGoOfMouse();
            shown.push_back(temperShown(game));
            game.run(600);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// Unlike on the start box, the edges count: x from 500 to 550 steps back and from 690 to 740
// forward, with the y limits 320 and 380 checked on the left box. Each case has a new game, so no
// lock from an earlier press can hide a result.
TEST(SelectionScenes, TheTemperArrowBoxesIncludeTheirEdges) {
    struct Case {
        double x, y, temper;  // after one press, from 2
    };
    const Case cases[] = {
        {500, 350, 1}, {550, 350, 1}, {520, 320, 1}, {520, 380, 1}, {690, 350, 3}, {740, 350, 3},
        {499, 350, 2}, {551, 350, 2}, {689, 350, 2}, {741, 350, 2}, {520, 319, 2}, {520, 381, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        SelectionGame game(Mode::VersusComputer);
        game.holdMouseAt(c.x, c.y);
        EXPECT_EQ(GameHarness::attr("player2AI"), Value(c.temper));
    }
}

// The two keys belong to the selected row. They leave the temper alone on the start row and on the
// fighter row, and act once _select is 3: from 2 to 1, then two steps up to 3.
TEST(SelectionScenes, TheTemperKeysActOnlyOnTheTemperRow) {
    SelectionGame game(Mode::VersusComputer);
    game.taps({"left", "right"});  // the start row
    EXPECT_EQ(GameHarness::attr("player2AI"), Value(2));
    game.taps({"Down", "Down"});  // player 1's fighter row
    game.taps({"left"});
    EXPECT_EQ(GameHarness::attr("player2AI"), Value(2));
    EXPECT_EQ(animationOf(pic::kPlayer1), "10") << "there the keys are the fighter's";
    game.taps({"Down"});  // the temper row
    ASSERT_EQ(game.number("_select"), 3);
    game.taps({"left"});
    EXPECT_EQ(GameHarness::attr("player2AI"), Value(1));
    game.taps({"right", "right"});
    EXPECT_EQ(GameHarness::attr("player2AI"), Value(3));
    EXPECT_EQ(temperShown(game), "Agro");
}

// Starting from 2, the result tells which input won: 1 means left alone and 3 a forward step
// alone, while 2 would mean that both cancelled out or neither acted.
TEST(SelectionScenes, OneTemperStepPerStepWhenInputsComeTogether) {
    {
        SCOPED_TRACE("left and right together");
        SelectionGame game(Mode::VersusComputer);
        game.taps({"Down", "Down", "Down"});
        game.press("left");
        game.press("right");
        game.step();
        EXPECT_EQ(GameHarness::attr("player2AI"), Value(1)) << "back";
    }
    {
        SCOPED_TRACE("a forward arrow and left together");
        SelectionGame game(Mode::VersusComputer);
        game.taps({"Down", "Down", "Down"});
        // press does not step, so the key and the mouse press reach the game together in the step
        // that holdMouseAt takes.
        game.press("left");
        game.holdMouseAt(720, 350);
        EXPECT_EQ(GameHarness::attr("player2AI"), Value(3)) << "only the arrow's step";
    }
}

TEST(SelectionScenes, ATemperInputWithin500msOfAStepIsLost) {
    struct Case {
        int stepsBetween;
        double temper;  // after a "left" then a "right"
    };
    const Case cases[] = {{49, 1}, {50, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsBetween);
        SelectionGame game(Mode::VersusComputer);
        game.taps({"Down", "Down", "Down"});
        game.tap("left");
        // The second tap takes a step of its own, hence one less here. With 49 the "right" lands
        // 490 ms after the "left" and is lost; with 50 it lands at 500 ms and brings 1 back to 2.
        game.step(c.stepsBetween - 1);
        game.tap("right");
        EXPECT_EQ(GameHarness::attr("player2AI"), Value(c.temper));
    }
    SelectionGame game(Mode::VersusComputer);
    game.holdMouseAt(520, 350);
    // The first entry is the change made as the button goes down, 2 to 1. Each 50 steps after it
    // add one more: 3 by the wrap, then 2.
    std::vector<double> tempers = {GameHarness::attr("player2AI").asNumber()};
    for (int i = 0; i < 2; ++i) {
        game.step(50);
        tempers.push_back(GameHarness::attr("player2AI").asNumber());
    }
    EXPECT_EQ(tempers, (std::vector<double>{1, 3, 2})) << "a held arrow steps every 500 ms";
}

TEST(SelectionScenes, InSoloEndlessNothingChangesTheTemper) {
    SelectionGame game(Mode::SoloEndless);
    game.taps({"Down", "Down", "Down", "left", "right"});
    ASSERT_EQ(game.number("_select"), 3) << "the row is reached all the same";
    // Had this arrow worked, 1 would have become 3 and its lock would have dropped the press that
    // follows, so the final 1 rules it out.
    game.holdMouseAt(520, 350);
    SelectionGame::letGoOfMouse();
    game.holdMouseAt(720, 350);
    SelectionGame::letGoOfMouse();
    game.run(600);
    EXPECT_EQ(GameHarness::attr("player2AI"), Value(1));
    EXPECT_EQ(temperShown(game), "Timid");
}

TEST(SelectionScenes, EscapeGoesBackToTheMenuWithShortBlackFades) {
    for (Mode mode : kAllModes) {
        SCOPED_TRACE(flagsOf(mode).name);
        SelectionGame game(mode);
        // Escape is handled by the scene script, so disabling that must silence it. The key then
        // comes up with the script enabled again, which makes the later tap a new press.
        sceneScript(game.engine())->setEnabled(false);
        game.tap("Escape");
        EXPECT_EQ(switchingTo(game.engine()), -1) << "not while disabled";
        sceneScript(game.engine())->setEnabled(true);
        game.step();  // Escape comes up
        EXPECT_EQ(switchingTo(game.engine()), -1) << "not when it comes up";

        game.tap("Escape");
        const Engine& e = game.engine();
        ASSERT_EQ(switchingTo(e), scene::kMenu);
        ASSERT_TRUE(e.transition().leave && e.transition().enter);
        EXPECT_DOUBLE_EQ(e.transition().leave->seconds, 0.2);
        EXPECT_EQ(e.transition().leave->kind, Transition::Kind::FadeOut);
        EXPECT_EQ(e.transition().leave->colour, 0x000000u);
        EXPECT_DOUBLE_EQ(e.transition().enter->seconds, 0.2);
        EXPECT_EQ(e.transition().enter->kind, Transition::Kind::FadeIn);
        EXPECT_EQ(e.transition().enter->colour, 0x000000u);
        // The tap took the first of the 20 steps in 0.2 s; 18 more make 190 ms, and the next one
        // loads the menu.
        game.step(18);
        EXPECT_EQ(e.currentSceneId(), flagsOf(mode).scene);
        game.step();
        EXPECT_EQ(e.currentSceneId(), 8);
    }
}

}  // namespace
}  // namespace tarvex::test
