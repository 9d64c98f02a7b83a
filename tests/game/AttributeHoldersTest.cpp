// The behaviours that only hold attributes: they are made with their defaults
// where the game data puts them, and do nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "GameIds.h"

namespace tarvex::test {
namespace {

// One expected row: `display` is translated to a name that must equal `internal`, and the
// attribute stored under `internal` must equal `value`.
struct Held {
    const char* display;
    const char* internal;
    Value value;
};

void expectHolds(const Script* s, const std::vector<Held>& held) {
    // A failure here returns from this helper only, before `s` is dereferenced; the calling test
    // carries on.
    ASSERT_NE(s, nullptr);
    for (const Held& h : held) {
        SCOPED_TRACE(h.display);
        EXPECT_EQ(s->internalName(h.display), h.internal);
        // Reads by the expected name, not the translated one, so a wrong translation does not
        // disturb the value check.
        EXPECT_EQ(s->getAttribute(h.internal), h.value);
    }
}

TEST(AttributeHolders, TheControlsScreensTwoHoldTheirDefaults) {
    GameHarness game;
    game.startScene(scene::kControls);
    game.step(10);
    expectHolds(game.engine().sceneBehaviour("gamepadcontrols"), {{"input", "_input", ""}});
    expectHolds(game.engine().sceneBehaviour("changekeys"), {{"Y", "_Y", Value()}});
    // The message is built only on failure, so `front()` is never called on an empty log.
    EXPECT_TRUE(game.log().empty()) << game.log().front();
}

TEST(AttributeHolders, TheSparePlankHoldsAPlatformsAttributes) {
    GameHarness game;
    game.startMatch(scene::kLevel1Multiplayer);
    Actor* spare = Script::createRecycledActor(Script::getActorType(type::kSparePlank), 400, 100, Script::MIDDLE);
    ASSERT_NE(spare, nullptr);
    game.step(10);
    // Internal names are an underscore plus the display name without spaces or punctuation:
    // "Colliding?" becomes "_Colliding".
    expectHolds(spare->getBehaviour("PlatformAttributes"),
                {{"Player Actor Type", "_PlayerActorType", Value()}, {"Player Actor", "_PlayerActor", Value()},
                 {"Player Feet Position", "_PlayerFeetPosition", 0}, {"Colliding?", "_Colliding", false},
                 {"Collided?", "_Collided", false}, {"OnGround", "_OnGround", false}, {"Jump Force", "_JumpForce", 25},
                 {"Up", "_Up", Value()}, {"JumpSpeed", "_JumpSpeed", 0}, {"dropping", "_dropping", false},
                 {"Platform Solid Animation", "_PlatformSolidAnimation", Value()},
                 {"Platform Pass Through Animation", "_PlatformPassThroughAnimation", Value()}});
    EXPECT_EQ(spare->getAnimation(), "solid") << "it changes nothing";
    // Still at its creation height after ten steps, so neither physics nor the behaviour has moved
    // it.
    EXPECT_DOUBLE_EQ(spare->getYExact(), 100);
}

}  // namespace
}  // namespace tarvex::test
