// The fighter tiles of the two-player selection screen: all greyed at the start;
// a click makes a tile its player's pick (ungreyed and marked, the previous pick
// greyed again), writes the fighter whose portrait it is into the controller and
// shows it in the player's fighter picture; the picked fighter is the one that
// starts and the one a later slide goes on from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectionGame.h"

namespace tarvex::test {
namespace {

constexpr int kFirstTile[] = {0, 20, 30};  // by player: scene actors 20-29 and 30-39

// The fighter each tile's portrait type stands for.
int choiceOfPortrait(int type) {
    const int portraits[] = {type::kPortrait1, type::kPortrait2, type::kPortrait3, type::kPortrait4,
                             type::kPortrait5, type::kPortrait6, type::kPortrait7, type::kPortrait8,
                             type::kPortrait9, type::kPortrait10};
    for (int n = 1; n <= 10; ++n)
        if (portraits[n - 1] == type) return n;
    return 0;
}

Actor* tile(int player, int slot) { return Script::getActor(kFirstTile[player] + slot); }

bool greyed(const Actor* a) {
    return a->tint() && a->tint()->colour == 0x999999 && a->tint()->amount == 1.0;
}

bool marked(const Actor* a, int player) {
    return a->getValue("player1choice", player == 1 ? "_player1" : "_player2").isTrue();
}

// "g" greyed, "p" the ungreyed pick, "u" ungreyed without a mark, one letter a tile.
std::string tilesOf(int player) {
    std::string s;
    for (int slot = 0; slot < 10; ++slot) {
        Actor* a = tile(player, slot);
        s += marked(a, player) ? (greyed(a) ? '!' : 'p') : (greyed(a) ? 'g' : 'u');
    }
    return s;
}

const std::string kAllGrey = "gggggggggg";

TEST(FighterTiles, StartGreyedAndUnpickedWhateverTheControllerHolds) {
    SelectionGame game(Mode::TwoPlayerVersus);
    EXPECT_EQ(game.live(type::kPortrait1).size() + game.live(type::kPortrait2).size(), 4u);
    EXPECT_EQ(tilesOf(1), kAllGrey);
    EXPECT_EQ(tilesOf(2), kAllGrey);
    for (int player : {1, 2})
        for (int slot = 0; slot < 10; ++slot) EXPECT_FALSE(marked(tile(player, slot), 3 - player));
    EXPECT_EQ(game.number("_player1"), 1);
    EXPECT_EQ(game.number("_player2"), 2);
}

TEST(FighterTiles, EachTilePicksTheFighterWhosePortraitItIsAndShowsItInThePicture) {
    SelectionGame game(Mode::TwoPlayerEndless);
    for (int player : {1, 2}) {
        for (int slot = 0; slot < 10; ++slot) {
            Actor* t = tile(player, slot);
            int expected = choiceOfPortrait(t->getType()->ID());
            SCOPED_TRACE(testing::Message() << "player " << player << " tile of type " << t->getType()->ID());
            EXPECT_EQ(expected, slot + 1) << "the tiles stand in the order of the fighters";
            clickOn(game, t);
            EXPECT_EQ(game.number(player == 1 ? "_player1" : "_player2"), expected);
            EXPECT_EQ(animationOf(player == 1 ? pic::kPlayer1 : pic::kPlayer2),
                      std::to_string(expected));
            std::string set = kAllGrey;
            set[slot] = 'p';
            EXPECT_EQ(tilesOf(player), set);
            if (player == 1) {
                EXPECT_EQ(tilesOf(2), kAllGrey) << "player 2's tiles are untouched";
            } else {
                EXPECT_EQ(tilesOf(1), "gggggggggp") << "player 1's last pick stays";
            }
        }
    }
}

TEST(FighterTiles, ClickingThePickAgainKeepsItAndWritesItAgain) {
    SelectionGame game(Mode::TwoPlayerVersus);
    Actor* third = tile(1, 2);
    clickOn(game, third);
    ASSERT_EQ(game.number("_player1"), 3);
    Script::setValueForScene("Sceneselect", "_player1", 7);
    clickOn(game, third);
    EXPECT_EQ(game.number("_player1"), 3);
    EXPECT_EQ(tilesOf(1), "ggpggggggg");
}

TEST(FighterTiles, APressOverATileReleasedElsewherePicksNothing) {
    SelectionGame game(Mode::TwoPlayerVersus);
    Actor* t = tile(2, 4);
    Input::mouseMove(t->getX() + 20, t->getY() + 20);
    game.step();
    Input::mouseButton(true);
    game.step();
    Input::mouseMove(t->getX() + 20, t->getY() - 30);
    game.step();
    Input::mouseButton(false);
    game.step();
    EXPECT_EQ(tilesOf(2), kAllGrey);
    EXPECT_EQ(game.number("_player2"), 2);
    EXPECT_EQ(animationOf(pic::kPlayer2), "2");
}

TEST(FighterTiles, ThePickedFightersAreTheOnesThatStart) {
    SelectionGame game(Mode::TwoPlayerVersus);
    clickOn(game, tile(1, 3));  // fighter 4
    clickOn(game, tile(2, 7));  // fighter 8
    clickOn(game, tile(2, 1));  // fighter 2, player 2's last pick
    game.tap("Enter");
    game.step(149);  // to the end of the fade-out, before the fighters fall
    ASSERT_EQ(game.engine().currentSceneId(), scene::kLevel1Multiplayer);
    struct Expected {
        int type;
        double x, y;
    };
    const Expected expected[] = {{type::kFighter4P1, 70, 50},
                                 {type::kPortrait4, 0, 0},
                                 {type::kFighter2P2, 725, 50},
                                 {type::kPortrait2, 788, 0}};
    for (const auto& e : expected) {
        auto made = game.live(e.type);
        bool found = false;
        for (Actor* a : made) found = found || (a->getID() == -1 && a->getXExact() == e.x && a->getYExact() == e.y);
        EXPECT_TRUE(found) << "type " << e.type << " at (" << e.x << ", " << e.y << ")";
    }
}

TEST(FighterTiles, ALaterSlideGoesOnFromThePickAndLeavesTheTilesAsTheyAre) {
    SelectionGame game(Mode::TwoPlayerVersus);
    clickOn(game, tile(1, 6));  // fighter 7
    clickOn(game, tile(2, 0));  // fighter 1
    game.taps({"Down", "Down", "right", "Down", "left"});
    EXPECT_EQ(animationOf(pic::kPlayer1), "8");
    EXPECT_EQ(game.number("_player1"), 8);
    EXPECT_EQ(animationOf(pic::kPlayer2), "10");
    EXPECT_EQ(game.number("_player2"), 10);
    EXPECT_EQ(tilesOf(1), "ggggggpggg") << "the slide does not move the mark";
    EXPECT_EQ(tilesOf(2), "pggggggggg");
}

}  // namespace
}  // namespace tarvex::test
