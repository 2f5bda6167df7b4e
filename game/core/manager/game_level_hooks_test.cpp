/*
 * Checks which level the hooks report and when they say a day is in play. A fake level, whose
 * state the tests set directly, is put on a scene object and passed to SetInstance; it then goes
 * away either by destruction or by clearing the instance.
 */
#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Velmont::Stockvale {
namespace {

// Both bases are needed: the scene can own and destroy it as a Behaviour, and the hooks see it as
// an IGameLevel.
class FakeLevel : public engine::Behaviour, public IGameLevel {
public:
    GameState CurrentGameState() const override { return state; }
    std::int32_t CustomerBuyerCount() const override { return 0; }
    void StopGame() override {}

    GameState state = GameState::NotStarted;
};

using GameLevelHooksTest = Velmont::testing::PanelWorldTest;

TEST_F(GameLevelHooksTest, WithoutALevelNothingIsInPlay) {
    EXPECT_FALSE(GameLevelHooks::Instance().IsSet());
    EXPECT_FALSE(GameLevelHooks::IsInMiddleOfPlaying());
}

TEST_F(GameLevelHooksTest, InMiddleOfPlayingOnlyWhileALiveLevelIsStartedOrPaused) {
    engine::Ref<FakeLevel> level = engine::SceneObject::Create("Level")->AddComponent<FakeLevel>();
    GameLevelHooks::SetInstance(level);
    ASSERT_EQ(GameLevelHooks::Instance(), level);

    struct Case {
        GameState state;
        bool inPlay;
    };
    const Case cases[] = {
        {GameState::NotStarted, false},  {GameState::Started, true}, {GameState::Paused, true},
        {GameState::Win, false},         {GameState::Lose, false},   {GameState::Finished, false},
        {GameState::Interrupted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        level->state = c.state;
        EXPECT_EQ(GameLevelHooks::IsInMiddleOfPlaying(), c.inPlay);
    }

    // The state is set back to Started before the level is destroyed, so the false answers below
    // can come only from the destruction and not from the state.
    level->state = GameState::Started;
    engine::Object::DestroyImmediate(level->sceneObject());
    EXPECT_FALSE(GameLevelHooks::Instance().IsSet()) << "a destroyed level counts as none";
    EXPECT_FALSE(GameLevelHooks::IsInMiddleOfPlaying());
}

TEST_F(GameLevelHooksTest, ClearingTheInstanceEndsPlay) {
    engine::Ref<FakeLevel> level = engine::SceneObject::Create("Level")->AddComponent<FakeLevel>();
    // Paused counts as in play, so the change to false after SetInstance(nullptr) is due to the
    // clearing alone.
    level->state = GameState::Paused;
    GameLevelHooks::SetInstance(level);
    ASSERT_TRUE(GameLevelHooks::IsInMiddleOfPlaying());
    GameLevelHooks::SetInstance(nullptr);
    EXPECT_FALSE(GameLevelHooks::Instance().IsSet());
    EXPECT_FALSE(GameLevelHooks::IsInMiddleOfPlaying());
}

} // namespace
} // namespace Velmont::Stockvale
