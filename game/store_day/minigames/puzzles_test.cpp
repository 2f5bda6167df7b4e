// The repair dial and the wiring puzzle, played by injected taps and drags.

#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/level/level_test_fixture.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Base for the tests of both puzzles. Which zone an arc gets changes from one deal to the next, so
// the helpers read the arcs' present states instead of relying on fixed indices.
class PuzzleTest : public LevelTest {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        LevelTest::RegisterTypes(registry);
        // Camera stands for the whole set of render types: when the base fixture has already
        // registered it, the set is not registered a second time.
        if (registry.Find<engine::Camera>() == nullptr)
            engine::RegisterRenderTypes(registry);
    }

    // A dial of `arcs` arcs with a pointer, not yet set up (its first frame sets it up).
    Ref<UIRepairScalePuzzle> MakeDial(int arcs) {
        const Ref<SceneObject> object = SceneObject::Create("Dial");
        // Stays inactive until arcs, pointer and text are attached, so the dial does not start up
        // half-built.
        object->SetActive(false);
        const Ref<UIRepairScalePuzzle> dial = object->AddComponent<UIRepairScalePuzzle>();
        for (int i = 0; i < arcs; ++i) {
            const Ref<SceneObject> arcObject = SceneObject::Create("Arc" + std::to_string(i), object->transform());
            const Ref<UIArcRadial> arc = arcObject->AddComponent<UIArcRadial>();
            arc->highlightVisualIMG = arcObject->AddComponent<engine::Image>();
            arc->safeZoneColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
            arc->deadZoneColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
            dial->UiArcRadials().push_back(arc);
        }
        dial->Pointer = Ref<engine::Transform>(SceneObject::Create("Pointer", object->transform())->transform());
        const Ref<SceneObject> text = SceneObject::Create("Progress", object->transform());
        dial->SetTextProgress(text->AddComponent<engine::Text>());
        object->SetActive(true);
        return dial;
    }

    // Sets the local rotation about z. Tests read it back through GetObjectRotation, which gives
    // signed degrees: -30 comes back as -30, not 330.
    static void PointAt(UIRepairScalePuzzle& dial, float degrees) {
        dial.Pointer->SetLocalEulerAngles(Vector3(0.0f, 0.0f, degrees));
    }
    // The middle of the first arc in `state`.
    static float MiddleOf(const UIRepairScalePuzzle& dial, ScaleArcState state) {
        for (const Ref<UIArcRadial>& arc : const_cast<UIRepairScalePuzzle&>(dial).UiArcRadials())
            if (arc->ArcState() == state)
                return (arc->ArcLeftEdge() + arc->ArcRightEdge()) * 0.5f;
        ADD_FAILURE() << "no arc in that state";
        return 0.0f;
    }
    // Sets the pointer to an angle hit only by arcs in `state` (the tolerance widens every arc by 10
    // degrees), or returns false when no such angle exists in this deal.
    static bool AimAtOnly(UIRepairScalePuzzle& dial, ScaleArcState state) {
        // Tries whole degrees from -60 upwards, the span that twelve arcs tile, and takes the
        // first that fits. With only [0, 10] dangerous and [10, 20] safe, a tolerance of 10 makes
        // them reach -10 to 20 and 0 to 30, so the first angle that hits safe alone is 21.
        for (float angle = -60.0f; angle <= 60.0f; angle += 1.0f) {
            bool wanted = false;
            bool other = false;
            for (const Ref<UIArcRadial>& arc : dial.UiArcRadials()) {
                if (!UIRepairScalePuzzle::IsAngleInArc(angle, arc.TryGet(), dial.AngleGain()))
                    continue;
                wanted = wanted || arc->ArcState() == state;
                // Arcs without a zone do not spoil an angle, as a tap on them has no effect; only
                // an arc of the opposite zone does.
                other = other || (arc->ArcState() != state && arc->ArcState() != ScaleArcState::None);
            }
            if (wanted && !other) {
                PointAt(dial, angle);
                return true;
            }
        }
        return false;
    }
    // The spot is arbitrary: the outcome of a tap follows from the pointer's angle, which a test
    // sets beforehand.
    void TapScreen() { Tap(Vector2(5.0f, 5.0f)); }
};

TEST_F(PuzzleTest, TwelveArcsTileTheDialAndATapAtThreeDegreesHitsThreeOfThem) {
    const Ref<UIRepairScalePuzzle> dial = MakeDial(12);
    Step();
    // Each arc spans 10 degrees, 120 shared by twelve. Arcs 0 to 5 run from 0 down to -60 and arcs
    // 6 to 11 from 0 up to 60; in both halves the left edge is the larger angle, and it is also
    // the arc's own rotation.
    const std::vector<std::pair<float, float>> edges = {{0, -10},   {-10, -20}, {-20, -30}, {-30, -40},
                                                        {-40, -50}, {-50, -60}, {10, 0},    {20, 10},
                                                        {30, 20},   {40, 30},   {50, 40},   {60, 50}};
    std::vector<int> hit;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const UIArcRadial& arc = *dial->UiArcRadials()[i];
        EXPECT_EQ(arc.ArcLeftEdge(), edges[i].first) << i;
        EXPECT_EQ(arc.ArcRightEdge(), edges[i].second) << i;
        EXPECT_NEAR(UIRepairScalePuzzle::GetObjectRotation(arc.transform()), edges[i].first, 1e-3f) << i;
        if (UIRepairScalePuzzle::IsAngleInArc(3.0f, &arc, 10.0f))
            hit.push_back(static_cast<int>(i));
    }
    // With a tolerance of 10, arc 0 reaches from -20 to 10, arc 6 from -10 to 20 and arc 7 from 0
    // to 30, so all three contain 3. Arc 1 ends at 0 even when widened and misses.
    EXPECT_EQ(hit, (std::vector<int>{0, 6, 7}));
    // A null arc counts as not hit, so callers may pass one.
    EXPECT_FALSE(UIRepairScalePuzzle::IsAngleInArc(3.0f, nullptr, 10.0f));
    // The edges may come in either order. Both calls describe the arc from -10 to 0, widened to
    // -20: the bound itself still hits, half a degree beyond it does not.
    EXPECT_TRUE(UIRepairScalePuzzle::IsAngleInArc(-20.0f, -10.0f, 0.0f, 10.0f));
    EXPECT_FALSE(UIRepairScalePuzzle::IsAngleInArc(-20.5f, 0.0f, -10.0f, 10.0f));
}

TEST_F(PuzzleTest, ZonesAndRoundsAreDealtByLevel) {
    struct Row {
        std::int32_t dayLevel;
        std::set<int> safe, dangerous, rounds;
    };
    // Each set must match exactly what the draws produce, so a count that should not occur fails
    // the test, and so does one that never turns up. Neighbouring rows sit on either side of a
    // change: dangerous arcs go from {2} at level 14 to {2, 3} at 15, and to {3, 4} between 29 and
    // 30.
    const std::vector<Row> rows = {{10, {2, 3}, {2}, {3}},         {14, {2, 3}, {2}, {3}},
                                   {15, {2, 3}, {2, 3}, {3}},      {29, {2, 3}, {2, 3}, {3, 4}},
                                   {30, {2, 3}, {3, 4}, {3, 4}},   {40, {2, 3}, {3, 4}, {4, 5, 6}},
                                   {50, {1, 2}, {3, 4}, {4, 5, 6}}};
    SetFinalLevel(0);
    AddManagerAndInitialize();
    const Ref<UIRepairScalePuzzle> dial = MakeDial(12);
    Step();
    for (const Row& row : rows) {
        // The stored level is one below the row's day level: the row for level 15 stores 14.
        GameManager::GlobalPlayerData().SetTutorialLevel(row.dayLevel - 1);
        std::set<int> safe, dangerous, rounds;
        // Enough draws to make a missing outcome practically impossible. If the three round counts
        // at level 40 were equally likely, a given one would stay unseen with a chance of
        // (2/3)^200, around 1e-35.
        for (int draw = 0; draw < 200; ++draw) {
            // Deals again on the same dial, so Setup must replace the earlier zones: any left over
            // would push the sums past the expected sets.
            dial->Setup();
            int s = 0, d = 0;
            for (const Ref<UIArcRadial>& arc : dial->UiArcRadials()) {
                s += arc->IsSafeZone() ? 1 : 0;
                d += arc->IsDeadZone() ? 1 : 0;
            }
            safe.insert(s);
            dangerous.insert(d);
            rounds.insert(dial->GameCount());
            EXPECT_EQ(dial->CurrentGameCount(), 0);
        }
        EXPECT_EQ(safe, row.safe) << "level " << row.dayLevel;
        EXPECT_EQ(dangerous, row.dangerous) << "level " << row.dayLevel;
        EXPECT_EQ(rounds, row.rounds) << "level " << row.dayLevel;
    }
}

TEST_F(PuzzleTest, WithoutAnInitialisedManagerTheDefaultRoundCountHolds) {
    const Ref<UIRepairScalePuzzle> dial = MakeDial(6);
    // Has to come before the first frame, which sets the dial up. No manager is added in this
    // test, so no level can supply another count.
    dial->SetDefaultGameCount(5);
    Step();
    EXPECT_EQ(dial->GameCount(), 5);
    EXPECT_FALSE(dial->IsGameWon());
}

TEST_F(PuzzleTest, SafeTapsWinDangerousTapsResetAndTheWonDialStops) {
    SetFinalLevel(9);
    AddManagerAndInitialize();
    const Ref<UIRepairScalePuzzle> dial = MakeDial(12);
    Step();
    // Stops the test here if the deal differs, because the steps below count up to three rounds
    // and expect the label 3/3.
    ASSERT_EQ(dial->GameCount(), 3);

    // A tap on no zone changes nothing, not even the pointer.
    for (const Ref<UIArcRadial>& arc : dial->UiArcRadials())
        arc->SetArcState(ScaleArcState::None);
    // With every zone cleared, whichever arcs lie under -30 are neutral.
    PointAt(*dial, -30.0f);
    TapScreen();
    EXPECT_EQ(dial->CurrentGameCount(), 0);
    EXPECT_NEAR(UIRepairScalePuzzle::GetObjectRotation(*dial->Pointer), -30.0f, 0.1f);

    // Hitting a safe and a dangerous arc at once counts as safe; the pointer restarts at +60.
    dial->UiArcRadials()[6]->SetArcState(ScaleArcState::Dangerous); // [0, 10]
    dial->UiArcRadials()[7]->SetArcState(ScaleArcState::Safe);      // [10, 20]
    // 5 lies inside arc 6 and is 5 degrees short of arc 7, within the tolerance of 10, so the tap
    // hits both.
    PointAt(*dial, 5.0f);
    TapScreen();
    EXPECT_EQ(dial->CurrentGameCount(), 1);
    EXPECT_EQ(dial->moveDirection, -1.0f);
    EXPECT_NEAR(UIRepairScalePuzzle::GetObjectRotation(*dial->Pointer), 60.0f, 0.1f);

    // Looks up the zones as they are now, so this holds whether or not the last hit dealt new
    // ones. It is an assert because a tap without a proper aim would prove nothing.
    ASSERT_TRUE(AimAtOnly(*dial, ScaleArcState::Safe));
    TapScreen();
    EXPECT_EQ(dial->CurrentGameCount(), 2);
    ASSERT_TRUE(AimAtOnly(*dial, ScaleArcState::Dangerous));
    TapScreen();
    // One dangerous hit loses all the rounds won so far, here two, and not just the last.
    EXPECT_EQ(dial->CurrentGameCount(), 0);

    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(AimAtOnly(*dial, ScaleArcState::Safe));
        TapScreen();
        EXPECT_EQ(dial->CurrentGameCount(), round);
    }
    EXPECT_TRUE(dial->IsGameWon());
    // The label is read after one more frame, which gives the dial time to refresh it.
    Step();
    EXPECT_EQ(dial->TextProgress()->text(), "3/3");

    // Won: the pointer stands still and taps are ignored.
    dial->SetPointerSpeed(90.0f);
    ASSERT_TRUE(AimAtOnly(*dial, ScaleArcState::Dangerous));
    const float aimed = UIRepairScalePuzzle::GetObjectRotation(*dial->Pointer);
    TapScreen();
    Run(1.0);
    EXPECT_EQ(dial->CurrentGameCount(), 3);
    EXPECT_NEAR(UIRepairScalePuzzle::GetObjectRotation(*dial->Pointer), aimed, 1e-3f);
}

TEST_F(PuzzleTest, ThePointerSwingsBetweenItsLimitsOnScaledTime) {
    const Ref<UIRepairScalePuzzle> dial = MakeDial(12);
    // There is no manager here, so this default is the round count. With three rounds open the
    // dial is not won; a won dial would hold its pointer still.
    dial->SetDefaultGameCount(3);
    dial->SetPointerSpeed(60.0f);
    Step();
    float lowest = 0.0f, highest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Step(0.02);
        const float angle = UIRepairScalePuzzle::GetObjectRotation(*dial->Pointer);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    // 6 s at 60 degrees a second: out to +60, back to -60 and out again; one frame (1.2 degrees) of
    // overshoot before it turns.
    EXPECT_GT(highest, 59.0f);
    // 61.3 is the limit of 60 plus one frame of 1.2 degrees and 0.1 for rounding. The lower bound
    // of 59 is loose because the angle is sampled only once a frame.
    EXPECT_LE(highest, 61.3f);
    EXPECT_LT(lowest, -59.0f);
    EXPECT_GE(lowest, -61.3f);

    // At time scale 0 it stands still.
    SetTimeScale(0.0f);
    const float before = UIRepairScalePuzzle::GetObjectRotation(*dial->Pointer);
    Run(1.0);
    EXPECT_EQ(UIRepairScalePuzzle::GetObjectRotation(*dial->Pointer), before);
}

// --- Wiring ---

// A 3 x 3 grid of 100-pixel cells on an overlay canvas; row 0 is the top row.
class WiringTest : public PuzzleTest {
protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // Injected presses reach the cells through this event system and the raycaster on the
        // canvas; both are needed for any drag to register.
        SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        const Ref<SceneObject> canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        const Ref<SceneObject> grid = SceneObject::Create("Grid", canvas->transform());
        // The grid starts at the canvas origin, so a pixel in the grid is also a screen position.
        // Centre depends on this.
        SetRect(grid, 0, 0, 300, 300);
        grid->AddComponent<engine::Image>();
        // Inactive until its size and all nine cells are in place, so the puzzle does not start
        // with an incomplete grid.
        grid->SetActive(false);
        _puzzle = grid->AddComponent<UIElectronicPuzzle>();
        _puzzle->rows = 3;
        _puzzle->columns = 3;
        for (int i = 0; i < 9; ++i) {
            const Ref<SceneObject> object = SceneObject::Create("Cell" + std::to_string(i), grid->transform());
            // Rows count downwards while y grows upwards, hence the subtraction: cell 5 is column
            // 2, row 1, and gets its lower left corner at (200, 100).
            SetRect(object, 100.0f * static_cast<float>(i % 3), 200.0f - 100.0f * static_cast<float>(i / 3), 100, 100);
            object->AddComponent<engine::Image>();
            const Ref<UIElectronicCell> cell = object->AddComponent<UIElectronicCell>();
            cell->connectedVisual = Child(object, "Connected");
            cell->completedVisual = Child(object, "Completed");
            // The index is the side the wire leaves by: 0 left, 1 up, 2 right, 3 down. WireShown
            // takes the same numbers.
            for (int d = 0; d < 4; ++d)
                cell->wireConnectedVisuals[static_cast<std::size_t>(d)] = Child(object, "Wire" + std::to_string(d));
            _puzzle->uiElectronicCells.push_back(cell);
        }
        grid->SetActive(true);
        // Tests choose their terminals only after this frame, so they also rely on the puzzle
        // reading cell types later than its own start.
        Step();
    }

    // With anchors and pivot at zero, the size delta is the plain size and the position is the
    // offset between the lower left corners of parent and child.
    static void SetRect(const Ref<SceneObject>& object, float x, float y, float w, float h) {
        const Ref<engine::RectTransform> rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin(Vector2::zero);
        rect->SetAnchorMax(Vector2::zero);
        rect->SetPivot(Vector2::zero);
        rect->SetSizeDelta(Vector2(w, h));
        rect->SetAnchoredPosition(Vector2(x, y));
    }
    // A hidden visual that takes no pointer.
    static Ref<engine::Image> Child(const Ref<SceneObject>& parent, const std::string& name) {
        const Ref<SceneObject> object = SceneObject::Create(name, parent->transform());
        const Ref<engine::Image> image = object->AddComponent<engine::Image>();
        // The visuals are children of their cell, drawn over its image; as raycast targets they
        // could be hit in its place.
        image->SetRaycastTarget(false);
        return image;
    }

    UIElectronicCell& Cell(int i) { return *_puzzle->uiElectronicCells[static_cast<std::size_t>(i)]; }
    // Turns a cell into an end point of a circuit. Two cells given the same colour form the pair a
    // path has to join.
    void Terminal(int i, const engine::Color& colour) {
        Cell(i).electronicCellType = ElectronicCellType::Circuit;
        Cell(i).circuitColorID = colour;
    }
    // The colour is set before activation, so the lamp already has it when first enabled. Nothing
    // ties the lamp to the puzzle except this colour: it is neither a child of the grid nor
    // assigned to it.
    Ref<UIElectronicLight> Lamp(const engine::Color& colour) {
        const Ref<SceneObject> object = SceneObject::Create("Lamp");
        object->SetActive(false);
        const Ref<UIElectronicLight> lamp = object->AddComponent<UIElectronicLight>();
        lamp->SetCircuitColorID(colour);
        object->SetActive(true);
        return lamp;
    }
    // Must agree with the layout in SetUp: cell 5 has its corner at (200, 100) and its centre at
    // (250, 150).
    static Vector2 Centre(int i) {
        return Vector2(100.0f * static_cast<float>(i % 3) + 50.0f, 250.0f - 100.0f * static_cast<float>(i / 3));
    }
    // Presses on the first cell, drags through the others (a frame each), and releases when asked.
    void Trace(const std::vector<int>& cells, bool release = true) {
        Press(Centre(cells.front()));
        // Every position gets its own frame so that the event system sees each cell entered; two
        // moves in one frame could lose the first. The list must hold at least the cell to press
        // on.
        Step();
        for (std::size_t k = 1; k < cells.size(); ++k) {
            Move(Centre(cells[k]));
            Step();
        }
        // Without the release the drag stays open, so a test can look at an unfinished path or
        // carry on with Move. It then has to release by itself.
        if (release) {
            Release();
            Step();
        }
    }
    // Converts the path of a terminal into grid indices by comparing references, keeping the
    // path's order. A terminal without a path gives an empty list.
    std::vector<int> PathIndices(int terminal) {
        std::vector<int> out;
        for (const Ref<UIElectronicCell>& cell :
             _puzzle->PathOf(_puzzle->uiElectronicCells[static_cast<std::size_t>(terminal)]))
            for (int i = 0; i < 9; ++i)
                if (cell == _puzzle->uiElectronicCells[static_cast<std::size_t>(i)])
                    out.push_back(i);
        return out;
    }
    bool WireShown(int cell, int direction) {
        return Cell(cell).wireConnectedVisuals[static_cast<std::size_t>(direction)]->enabled();
    }

    const engine::Color red = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    const engine::Color blue = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    Ref<UIElectronicPuzzle> _puzzle;
    // Outlives the test body: the cells clean up, and turn lamps off, when the world ends.
    std::vector<bool> _redStates;
};

// Grid indices:  0 1 2
//                3 4 5
//                6 7 8
TEST_F(WiringTest, OrthogonalNeighboursOfTheTerminalsColourConnectAndLightTheLamp) {
    Terminal(0, red);
    Terminal(8, red);
    Terminal(2, blue);
    Terminal(6, blue);
    const Ref<UIElectronicLight> redLamp = Lamp(red);
    const Ref<UIElectronicLight> blueLamp = Lamp(blue);
    // Records every change of the lamp, which lets the end of the test tell a steady lamp from one
    // that went off and on again.
    redLamp->OnStateOn().OnEvent.AddListener([this](bool on) { _redStates.push_back(on); });

    // Diagonal: nothing; a terminal of another colour: nothing.
    Trace({0, 4}, false);
    // The press alone puts the terminal on its path, so the refused diagonal leaves just that
    // cell.
    EXPECT_EQ(PathIndices(0), (std::vector<int>{0}));
    // The same drag goes on: the refused cell did not break it, and 1 is a neighbour of 0, still
    // the path's last cell.
    Move(Centre(1));
    Step();
    Move(Centre(2));
    Step();
    EXPECT_EQ(PathIndices(0), (std::vector<int>{0, 1}));
    EXPECT_FALSE(Cell(2).IsConnected());
    Release();
    Step();
    // Letting go before the other end is reached clears the whole path, its starting terminal
    // included.
    EXPECT_EQ(PathIndices(0), std::vector<int>{});
    EXPECT_FALSE(Cell(1).IsConnected());
    EXPECT_FALSE(Cell(1).connectedVisual->enabled());

    Trace({0, 3, 4, 5, 8});
    EXPECT_EQ(PathIndices(0), (std::vector<int>{0, 3, 4, 5, 8}));
    // A finished path can be looked up from both ends and keeps the order in which it was drawn.
    EXPECT_EQ(PathIndices(8), (std::vector<int>{0, 3, 4, 5, 8}));
    EXPECT_TRUE(Cell(0).IsCompleted());
    EXPECT_TRUE(Cell(8).IsCompleted());
    EXPECT_TRUE(redLamp->IsOn());
    EXPECT_FALSE(blueLamp->IsOn());
    // The red pair is joined but the blue one is not, and every pair is needed.
    EXPECT_FALSE(_puzzle->CheckGameComplete());
    // Wires: 0 down, 3 up and right, 4 left and right, 5 left and down, 8 up, in the path's colour.
    EXPECT_TRUE(WireShown(0, 3));
    EXPECT_TRUE(WireShown(3, 1) && WireShown(3, 2));
    EXPECT_TRUE(WireShown(4, 0) && WireShown(4, 2));
    EXPECT_TRUE(WireShown(5, 0) && WireShown(5, 3));
    EXPECT_TRUE(WireShown(8, 1));
    EXPECT_EQ(Cell(4).CircuitColorID(), red);

    // The blue path cannot cross the red one; around it is no way, so blue stays unfinished.
    Trace({6, 7, 4}, false);
    EXPECT_EQ(PathIndices(6), (std::vector<int>{6, 7}));
    Release();
    Step();
    EXPECT_FALSE(_puzzle->CheckGameComplete());
    // A single entry: the abandoned first drag never lit the lamp, and the failed blue attempt did
    // not disturb it.
    EXPECT_EQ(_redStates, (std::vector<bool>{true}));
}

TEST_F(WiringTest, SteppingBackRemovesTheLastCellAndItsWire) {
    Terminal(0, red);
    Terminal(2, red);
    // Returning to the cell before the last one undoes the last step. Cell 4 leaves the path and
    // cell 3 loses its right wire but keeps the one up to 0.
    Trace({0, 3, 4, 3}, false);
    EXPECT_EQ(PathIndices(0), (std::vector<int>{0, 3}));
    EXPECT_FALSE(Cell(4).IsConnected());
    EXPECT_FALSE(WireShown(3, 2));
    EXPECT_TRUE(WireShown(3, 1));
    Move(Centre(0));
    Step();
    // Stepping back can go as far as the terminal, which stays on the path; the drag is still live
    // and takes a new route through 1 to 2.
    EXPECT_EQ(PathIndices(0), (std::vector<int>{0}));
    EXPECT_FALSE(WireShown(0, 3));
    Move(Centre(1));
    Step();
    Move(Centre(2));
    Step();
    EXPECT_TRUE(Cell(2).IsCompleted());
    Release();
    Step();
    EXPECT_TRUE(_puzzle->CheckGameComplete());
    EXPECT_FALSE(Cell(4).IsConnected()); // a complete grid may leave wire cells bare
}

TEST_F(WiringTest, APathLoopingBackToItsOwnStartDoesNotFinish) {
    Terminal(0, red);
    Terminal(8, red);
    const Ref<UIElectronicLight> lamp = Lamp(red);
    // Cell 0 is next to 3 and has the right colour, but it is the path's own start. Entering it
    // neither extends nor finishes the path, nor does it count as a step back, since the cell
    // before 3 is 4.
    Trace({0, 1, 4, 3, 0}, false);
    EXPECT_EQ(PathIndices(0), (std::vector<int>{0, 1, 4, 3}));
    EXPECT_FALSE(Cell(0).IsCompleted());
    EXPECT_FALSE(lamp->IsOn());
    // The drag is still active after the refused cell, with its terminal selected.
    EXPECT_EQ(_puzzle->SelectedCircuit(), _puzzle->uiElectronicCells[0]);
    Release();
    Step();
    EXPECT_FALSE(_puzzle->CheckGameComplete());
}

TEST_F(WiringTest, PressingAFinishedPathAgainAndReleasingCleansIt) {
    Terminal(0, red);
    Terminal(1, red);
    const Ref<UIElectronicLight> lamp = Lamp(red);
    Trace({0, 1});
    EXPECT_TRUE(_puzzle->CheckGameComplete());
    EXPECT_TRUE(lamp->IsOn());
    // Pressing an end of a finished path starts a drag from it again. Released without reaching
    // the other end, it is treated as unfinished: both ends lose their completed state and the
    // lamp goes off.
    Press(Centre(0));
    Step();
    EXPECT_EQ(_puzzle->SelectedCircuit(), _puzzle->uiElectronicCells[0]);
    Release();
    Step();
    EXPECT_FALSE(Cell(0).IsCompleted());
    EXPECT_FALSE(Cell(1).IsCompleted());
    EXPECT_FALSE(lamp->IsOn());
    EXPECT_FALSE(_puzzle->CheckGameComplete());
}

TEST_F(WiringTest, AGridWithoutTerminalsIsCompleteAtOnce) {
    // Completion asks only about terminals, so with none there is nothing left to join.
    EXPECT_TRUE(_puzzle->CheckGameComplete());
    // Cell 3 is a plain wire cell, and a drag lays wire only when it starts on a terminal.
    Trace({3, 4});
    EXPECT_FALSE(Cell(4).IsConnected());
}

} // namespace
} // namespace Velmont::Stockvale::testing
