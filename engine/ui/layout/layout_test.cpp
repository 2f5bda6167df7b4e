/*
 * Checks layout groups and fitters end to end: each test builds a small canvas scene, configures
 * components, advances it with Step or Frames, and compares the resulting world corners with
 * hand-computed places. The fixture supplies one 400 x 100 group with three children whose
 * preferred sizes differ from their starting rects. Two tests are tables of cases run in a loop on
 * that shared scene, so each case has to remove or disable what it added before the next one runs.
 */
#include "engine/ui/layout/aspect_ratio_fitter.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// A child's place inside its group: left edge and top edge measured from the group's top-left
// corner, and its size (pixels: the overlay canvas has scale 1).
struct Placed {
    float x, top, width, height;
};

// Provides the canvas, the group and its three children, and measures a child relative to a group.
// Each test gets a fresh instance, so changes to the scene last for one test.
class LayoutTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        _canvas = MakeOverlay();
        _group = MakeRect(_canvas->transform(), "Group", Rect(0, 0, 400, 100), false);
        for (int i = 0; i < 3; ++i) {
            // The starting size of 80 x 20 differs from every preferred size below, so a result
            // shows whether the group controlled the size or left it alone.
            Ref<SceneObject> child = MakeRect(_group->transform(), "Child" + std::to_string(i), Rect(0, 0, 80, 20));
            Ref<LayoutElement> element = child->AddComponent<LayoutElement>();
            // The middle child is wider, so children placed in the wrong order would give
            // different numbers. Minimum and flexible sizes stay unset.
            element->SetPreferredWidth(i == 1 ? 100.0f : 50.0f);
            element->SetPreferredHeight(30.0f);
            _children.push_back(child);
        }
    }

    static Placed PlaceIn(const SceneObject& object, const RectTransform& group) {
        const auto& rect = static_cast<const RectTransform&>(object.transform());
        const auto corners = rect.GetWorldCorners();
        const auto groupCorners = group.GetWorldCorners();
        // World y points up, so the top offset is the group's top edge minus the child's: a child
        // 5 below the top gives 5, not -5. Corner 0 is the lower left, 1 the upper left and 2 the
        // upper right.
        return {corners[0].x - groupCorners[1].x, groupCorners[1].y - corners[1].y, corners[2].x - corners[0].x,
                corners[1].y - corners[0].y};
    }

    RectTransform& groupRect() { return static_cast<RectTransform&>(_group->transform()); }

    Ref<Canvas> _canvas;
    Ref<SceneObject> _group;
    std::vector<Ref<SceneObject>> _children;
};

void Padded(LayoutGroup& group) {
    // 20 in total across and 10 down, the padding figures that the expected values below are built
    // from.
    group.SetPadding(RectOffset{10, 10, 5, 5});
}

TEST_F(LayoutTest, GroupsPlaceChildrenAsConfigured) {
    using Configure = std::function<void(SceneObject & group)>;
    auto horizontal = [](TextAnchor anchor, bool expand, bool control = true) -> Configure {
        // Captures by copy because the returned function runs later, in the loop over the cases,
        // when the parameters of the outer lambda are gone.
        return [=](SceneObject& g) {
            Ref<HorizontalLayoutGroup> h = g.AddComponent<HorizontalLayoutGroup>();
            Padded(*h);
            h->SetSpacing(5);
            h->SetChildAlignment(anchor);
            h->SetChildForceExpandWidth(expand);
            // Off in every row case, so heights stay at the preferred 30 and the vertical
            // alignment has 60 left to work with.
            h->SetChildForceExpandHeight(false);
            // Only the width is released here; the height remains controlled, so even the
            // uncontrolled row shows 30 instead of the starting 20.
            h->SetChildControlWidth(control);
        };
    };
    struct Case {
        const char* name;
        Configure configure;
        std::vector<Placed> expected;
    };
    // 400 less padding 20, two gaps of 5 and 200 of preferred widths leaves 170. Force expand
    // counts each child as flexible 1, so each gains about 56.67, and the second child starts at
    // 10 + 50 + 56.67 + 5.
    const float third = 170.0f / 3.0f; // the surplus shared by three flexible children
    // The uncontrolled row has to stay first: the later cases overwrite the children's widths, and
    // destroying a group does not bring the 80 back.
    const Case cases[] = {
        // Without control of the width the children keep their own 80.
        {"row, sizes left alone",
         horizontal(TextAnchor::UpperLeft, false, false),
         {{10, 5, 80, 30}, {95, 5, 80, 30}, {180, 5, 80, 30}}},
        {"row, upper left",
         horizontal(TextAnchor::UpperLeft, false),
         {{10, 5, 50, 30}, {65, 5, 100, 30}, {170, 5, 50, 30}}},
        // 230 of 400 used: the block moves by half the 170 left, and by half of the 60 below.
        {"row, centred",
         horizontal(TextAnchor::MiddleCenter, false),
         {{95, 35, 50, 30}, {150, 35, 100, 30}, {255, 35, 50, 30}}},
        {"row, lower right",
         horizontal(TextAnchor::LowerRight, false),
         {{180, 65, 50, 30}, {235, 65, 100, 30}, {340, 65, 50, 30}}},
        {"row, force expand",
         horizontal(TextAnchor::UpperLeft, true),
         {{10, 5, 50 + third, 30}, {65 + third, 5, 100 + third, 30}, {170 + 2 * third, 5, 50 + third, 30}}},
        {"column",
         [](SceneObject& g) {
             Ref<VerticalLayoutGroup> v = g.AddComponent<VerticalLayoutGroup>();
             Padded(*v);
             // The 20 in the fraction below is padding 10 plus two of these gaps. It gives 80 /
             // 90, so each height is 30 * 80 / 90, about 26.67.
             v->SetSpacing(5);
             v->SetChildForceExpandWidth(false);
             v->SetChildForceExpandHeight(false);
         },
         // 110 preferred in 100: each child lerps from its minimum (0) to 30 by (100 - 20) / (110 - 20).
         {{10, 5, 50, 80.0f / 3}, {10, 10 + 80.0f / 3, 100, 80.0f / 3}, {10, 15 + 160.0f / 3, 50, 80.0f / 3}}},
        // (400 - 20 + 10) / 110 gives 3 columns of 100 x 40 cells, 10 apart, inside padding 10.
        {"grid, flexible",
         [](SceneObject& g) {
             Ref<GridLayoutGroup> grid = g.AddComponent<GridLayoutGroup>();
             grid->SetPadding(RectOffset{10, 10, 10, 10});
             grid->SetCellSize(Vector2(100, 40));
             grid->SetSpacing(Vector2(10, 10));
         },
         {{10, 10, 100, 40}, {120, 10, 100, 40}, {230, 10, 100, 40}}},
        {"grid, two columns from the lower right",
         [](SceneObject& g) {
             Ref<GridLayoutGroup> grid = g.AddComponent<GridLayoutGroup>();
             grid->SetCellSize(Vector2(100, 40));
             // Filling starts at the lower right: child 0 takes (100, 40), child 1 goes to its
             // left at (0, 40) and child 2 opens the row above at (100, 0). The 200 x 80 block
             // itself stays at the upper left, as the alignment is not changed.
             grid->SetStartCorner(GridCorner::LowerRight);
             grid->SetConstraint(GridConstraint::FixedColumnCount);
             grid->SetConstraintCount(2);
         },
         {{100, 40, 100, 40}, {0, 40, 100, 40}, {100, 0, 100, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.configure(*_group);
        // Placement is read after this step, because the group setters above just store their
        // values.
        Step();
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            const Placed got = PlaceIn(*_children[i], groupRect());
            // A tolerance is needed, since thirds such as 170 / 3 have no exact float value.
            EXPECT_NEAR(got.x, c.expected[i].x, 1e-3f);
            EXPECT_NEAR(got.top, c.expected[i].top, 1e-3f);
            EXPECT_NEAR(got.width, c.expected[i].width, 1e-3f);
            EXPECT_NEAR(got.height, c.expected[i].height, 1e-3f);
        }
        // Every case adds its group to the same object. One left behind would place the same
        // children again in the next case, so it is destroyed at once, looked up by the base class
        // to cover rows, columns and grids alike.
        for (const Ref<LayoutGroup>& group : _group->GetComponents<LayoutGroup>())
            Object::DestroyImmediate(group);
    }
}

TEST_F(LayoutTest, FittersSizeTheirOwnRect) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& group)> configure;
        Vector2 size;
        Vector2 centre; // in the parent's space (the canvas: pixels)
    };
    const Case cases[] = {
        // Preferred: padding 20 + 50 + 100 + 50 + two spacings of 5 wide, 10 + 30 high.
        {"content size, preferred",
         [](SceneObject& g) {
             Ref<HorizontalLayoutGroup> h = g.AddComponent<HorizontalLayoutGroup>();
             Padded(*h);
             h->SetSpacing(5);
             h->SetChildForceExpandWidth(false);
             h->SetChildForceExpandHeight(false);
             // The fitter takes its size from what the group on the same object reports as
             // preferred: 230 x 40. The expected centre (115, 20) is half of that, so the lower
             // left corner stays at the origin.
             Ref<ContentSizeFitter> fitter = g.AddComponent<ContentSizeFitter>();
             fitter->SetHorizontalFit(FitMode::PreferredSize);
             fitter->SetVerticalFit(FitMode::PreferredSize);
         },
         {230, 40},
         {115, 20}},
        {"aspect, width controls height",
         [](SceneObject& g) {
             Ref<AspectRatioFitter> fitter = g.AddComponent<AspectRatioFitter>();
             fitter->SetAspectMode(AspectMode::WidthControlsHeight);
             // The width stays 400 and the height follows as 400 / 2 = 200, replacing the starting
             // 100.
             fitter->SetAspectRatio(2);
         },
         {400, 200},
         {200, 100}},
        // Inside the 1080 x 1920 canvas a square fits by the width, centred.
        {"aspect, fit in parent",
         [](SceneObject& g) {
             // Here the starting 400 x 100 rect counts for nothing: both size and position come
             // from the parent.
             Ref<AspectRatioFitter> fitter = g.AddComponent<AspectRatioFitter>();
             fitter->SetAspectMode(AspectMode::FitInParent);
             fitter->SetAspectRatio(1);
         },
         {1080, 1080},
         {540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<SceneObject> group = MakeRect(_canvas->transform(), c.name, Rect(0, 0, 400, 100), false);
        // The same three children move from case to case, which gives the content size case its
        // 50, 100 and 50 to add up.
        for (const Ref<SceneObject>& child : _children)
            child->transform().SetParent(&group->transform(), false);
        c.configure(*group);
        Step();
        const auto& rect = static_cast<const RectTransform&>(group->transform());
        const auto corners = rect.GetWorldCorners();
        EXPECT_NEAR(corners[2].x - corners[0].x, c.size.x, 1e-3f);
        EXPECT_NEAR(corners[2].y - corners[0].y, c.size.y, 1e-3f);
        EXPECT_NEAR((corners[0].x + corners[2].x) / 2, c.centre.x, 1e-3f);
        EXPECT_NEAR((corners[0].y + corners[2].y) / 2, c.centre.y, 1e-3f);
        // An inactive object is skipped by later passes, so this case's components no longer run
        // while the next one is measured.
        group->SetActive(false);
    }
}

// Guards against layout feeding on its own output: the pass writes sizes back into the children,
// and those must not alter the next pass.
TEST_F(LayoutTest, TheSameSceneGivesTheSameLayoutEveryFrame) {
    Ref<HorizontalLayoutGroup> h = _group->AddComponent<HorizontalLayoutGroup>();
    // With no padding or spacing, 200 is shared by three children, about 66.67 each, a rounded
    // value that would show any drift.
    h->SetChildForceExpandWidth(true);
    Step();
    // The last child is measured because its position includes the sizes of both children before
    // it.
    const Placed first = PlaceIn(*_children[2], groupRect());
    Frames(3);
    const Placed later = PlaceIn(*_children[2], groupRect());
    // Exact equality is intended: the same arithmetic on the same inputs has to give the same
    // floats, so a tolerance would hide slow drift.
    EXPECT_EQ(first.x, later.x);
    EXPECT_EQ(first.width, later.width);
}

} // namespace
} // namespace engine
