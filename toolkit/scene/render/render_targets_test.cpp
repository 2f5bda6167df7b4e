/*
 * Exercises the render helpers in a scene: texture sizing, both camera-to-texture components,
 * renderers limited to chosen cameras, property blocks, resolution matching and particle emission.
 * A test typically creates scene objects, adds the component, triggers renders or frames and then
 * checks event counts, references and stored state. Two tests fill their component's list while
 * its object is inactive, so that enabling finds the list complete.
 */
#include "engine/assets/render_texture.h"
#include "engine/input/display.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/scene/render/render_exclusive.h"
#include "toolkit/scene/render/render_targets.h"
#include "toolkit/scene/render/renderer_helpers.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2Int;
using Kestrov::Utilities::BitDepth;
using Kestrov::Utilities::CameraToRT;
using Kestrov::Utilities::PerRendererDataSender;
using Kestrov::Utilities::RenderResolution;
using Kestrov::Utilities::RenderTextureSize;
using Kestrov::Utilities::RenderToRT;
using Kestrov::Utilities::ResolutionDetection;
using Kestrov::Utilities::CameraUtils::RenderExclusiveByCamera;
using Kestrov::Utilities::CameraUtils::RenderExclusiveByCameraTag;
using Kestrov::Utilities::ParticlesSystemHelper::ParticleEmissionModuleExposed;

class RenderTargetsTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    // Each camera gets a scene object of its own, through which a test can set a tag or add a
    // component beside it.
    Ref<engine::Camera> MakeCamera(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<engine::Camera>();
    }
};

TEST_F(RenderTargetsTest, TextureSizeFollowsThePresetDownScaleAndAspect) {
    struct Case {
        RenderResolution preset;
        int downScale;
        float aspect;
        Vector2Int size;
    };
    // The camera is sent to display 1, whose size is set here, so the Native case has known
    // numbers: 1080 / 4 = 270 and 2400 / 4 = 600.
    engine::Display::SetAdditionalDisplaysForTesting({{1080, 2400}});
    const auto camera = MakeCamera("Eye");
    camera->SetTargetDisplay(1);
    // x512 at 2 is 256 high and 1.5 x 256 = 384 wide; x64 at 8 would be 8 and is held at 16; x128
    // has 0 for both scale and aspect, and each counts as 1.
    for (const Case c :
         {Case{RenderResolution::x512, 2, 1.5f, {384, 256}}, Case{RenderResolution::x64, 8, 1, {16, 16}},
          Case{RenderResolution::Native, 4, 1, {270, 600}}, Case{RenderResolution::x128, 0, 0, {128, 128}}}) {
        // Copies are needed because the function takes both values by non-const reference and c is
        // const.
        int downScale = c.downScale;
        float aspect = c.aspect;
        const Vector2Int size = RenderTextureSize(c.preset, downScale, aspect, camera.TryGet());
        EXPECT_EQ(size.x, c.size.x) << static_cast<int>(c.preset);
        EXPECT_EQ(size.y, c.size.y) << static_cast<int>(c.preset);
    }
}

TEST_F(RenderTargetsTest, CameraToRTRendersOncePerFrameUnlessForced) {
    const auto camera = MakeCamera("Eye");
    // Placed on the camera's own object, so OnEnable finds the camera through GetComponent without
    // SetCam.
    const auto target = camera->sceneObject().AddComponent<CameraToRT>();
    EXPECT_FALSE(camera->enabled()); // renders on request only
    target->renderResolution = RenderResolution::x256;
    int completed = 0;
    std::vector<Ref<engine::RenderTexture>> textures;
    target->OnRenderCompleted().AddListener([&](Ref<engine::RenderTexture> t) {
        ++completed;
        textures.push_back(t);
        target->RenderFrame(true); // a nested request does not raise again
    });
    const Ref<engine::RenderTexture> first = target->RenderedFrame();
    // The frame number has not moved, so this call draws nothing itself, yet it raises the event
    // again. That is why two completions are expected.
    target->RenderedFrame();
    ASSERT_TRUE(first.IsAlive());
    // With the default down-scale and aspect of 1, x256 gives 256 x 256.
    EXPECT_EQ(first->width(), 256);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(first->renderCount(), 3); // the first request and the two nested forced renders
    // One clear for each render, as clearing is on by default.
    EXPECT_EQ(first->clearCount(), 3);
    EXPECT_EQ(camera->targetTexture(), first);
    target->renderDepth = BitDepth::Depth24;
    target->RenderFrame(true);
    EXPECT_FALSE(first.IsAlive()); // recreated with the new depth
    EXPECT_EQ(camera->targetTexture()->depth(), 24);
    // OnDisable flushes the texture, which must also take it off the camera.
    target->SetEnabled(false);
    EXPECT_FALSE(camera->targetTexture().IsSet());
}

TEST_F(RenderTargetsTest, RenderToRTRedirectsOnlyItsActiveCamera) {
    const auto mine = MakeCamera("Mine");
    const auto other = MakeCamera("Other");
    const engine::Ref<engine::Shader> shader;
    // The component sits on an object without a camera, so its active camera has to be given
    // explicitly.
    const auto redirect = SceneObject::Create("Redirect")->AddComponent<RenderToRT>();
    redirect->SetActiveCamera(mine);
    redirect->renderResolution = RenderResolution::x128;
    int completed = 0;
    redirect->OnRenderCompleted().AddListener([&](Ref<engine::RenderTexture>) { ++completed; });
    // BeforeRender compares the rendering camera with the active one and returns, so this camera
    // gets no target and no event is raised.
    other->Render();
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(other->targetTexture().IsSet());
    Step(); // the draw step renders both cameras
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(mine->targetTexture().IsAlive());
    // The texture is named after the component's type, taken from the type cache.
    EXPECT_EQ(mine->targetTexture()->name(), "RenderToRT");
    EXPECT_EQ(mine->targetTexture()->height(), 128);
    // RenderToRT has no once-per-frame check, so a direct render counts as a further completion.
    mine->Render();
    EXPECT_EQ(completed, 2);
    redirect->SetEnabled(false);
    EXPECT_FALSE(mine->targetTexture().IsSet());
}

TEST_F(RenderTargetsTest, ExclusiveRenderersShowOnlyToTaggedCameras) {
    const auto tagged = MakeCamera("Main");
    tagged->sceneObject().SetTag("MainCamera");
    const auto plain = MakeCamera("Plain");
    const Ref<engine::MeshRenderer> hidden = SceneObject::Create("Hidden")->AddComponent<engine::MeshRenderer>();
    hidden->transform().SetPosition({0, 0, 10}); // in front of both cameras
    // Starting disabled makes the two states distinct: true can only come from BeforeCull, and
    // false afterwards only from the restore.
    hidden->SetEnabled(false);
    const Ref<SceneObject> holder = SceneObject::Create("Exclusive");
    // Inactive until the list is filled, so that OnEnable caches the renderer's disabled flag;
    // AfterRender restores only renderers that have an entry.
    holder->SetActive(false);
    const auto exclusive = holder->AddComponent<RenderExclusiveByCameraTag>();
    exclusive->ListRenderers() = {hidden};
    holder->SetActive(true);
    std::vector<std::pair<std::string, bool>> seen;
    // Notes which camera draws the renderer and whether it is enabled at that moment; the
    // subscription is held in watch until the test ends.
    const auto watch = hidden->willRenderObject().Subscribe(
        [&](engine::Camera& camera) { seen.emplace_back(camera.name(), hidden->enabled()); });
    tagged->Render();
    plain->Render();
    // Nothing is noted for the second camera, because the renderer is disabled before that camera
    // culls.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Main", true}}));
    EXPECT_FALSE(hidden->enabled()); // its cached state comes back after each render
    std::string untagged = "Untagged";
    exclusive->SetCameraTag(&untagged);
    // This camera was never given a tag, and the "Untagged" setting accepts it.
    EXPECT_TRUE(exclusive->IsTargetCamera(plain.TryGet()));
    EXPECT_FALSE(exclusive->IsTargetCamera(tagged.TryGet()));
    // A null pointer is stored as an empty string, which selects untagged cameras just as
    // "Untagged" does.
    exclusive->SetCameraTag(nullptr);
    EXPECT_EQ(exclusive->CameraTag(), "");
    EXPECT_TRUE(exclusive->IsTargetCamera(plain.TryGet()));
}

TEST_F(RenderTargetsTest, DestroyedExclusiveRendererIsDroppedInPlay) {
    const auto camera = MakeCamera("Eye");
    const auto exclusive = SceneObject::Create("Exclusive")->AddComponent<RenderExclusiveByCamera>();
    exclusive->SetTargetCamera(camera);
    const Ref<engine::MeshRenderer> a = SceneObject::Create("A")->AddComponent<engine::MeshRenderer>();
    const Ref<engine::MeshRenderer> b = SceneObject::Create("B")->AddComponent<engine::MeshRenderer>();
    exclusive->ListRenderers() = {a, b};
    // The reference must already be dead when the camera renders, so the object is destroyed
    // immediately.
    engine::Object::DestroyImmediate(&a->sceneObject());
    camera->Render();
    // The dead entry was in slot 0; after its erase b moved there and was examined at the same
    // index, so it survives.
    EXPECT_EQ(exclusive->ListRenderers(), std::vector<Ref<engine::Renderer>>{b});
}

TEST_F(RenderTargetsTest, PropertyBlockIsSentOnlyToALiveRenderer) {
    const auto sender = SceneObject::Create("Sender")->AddComponent<PerRendererDataSender>();
    PerRendererDataSender::FloatBlock gloss;
    gloss._name = "_Gloss";
    gloss._value = 0.5f;
    PerRendererDataSender::FloatBlock weights;
    weights._name = "_Weights";
    weights._isArray = true;
    weights._array = {1, 2};
    sender->ListFloatBlocks() = {gloss, weights};
    // No renderer has been assigned yet, so sending must leave the sender without a block.
    sender->SendAllFloat();
    EXPECT_FALSE(sender->HasBlock());
    const Ref<engine::MeshRenderer> renderer = sender->sceneObject().AddComponent<engine::MeshRenderer>();
    sender->SetActiveRender(renderer);
    PerRendererDataSender::ColorBlock tint;
    tint._name = "_Tint";
    tint._value = engine::Color(1, 0, 0, 1);
    sender->ListColorBlocks() = {tint};
    sender->SendAll();
    // Read back from the renderer, to check what arrived and not what the sender holds.
    engine::MaterialPropertyBlock sent;
    renderer->GetPropertyBlock(sent);
    EXPECT_FLOAT_EQ(sent.GetFloat("_Gloss"), 0.5f);
    EXPECT_EQ(sent.GetFloatArray("_Weights"), (std::vector<float>{1, 2}));
    EXPECT_EQ(sent.GetColor("_Tint"), engine::Color(1, 0, 0, 1));
}

TEST_F(RenderTargetsTest, ResolutionMatchesOnChangeOnly) {
    // This size equals none of the listed ones, so each mode has to choose a neighbour. 1920 x
    // 1080 is 80 and 20 pixels away, 2560 x 1440 is 560 and 340 away, so Nearest agrees with
    // Floor.
    engine::Screen::SetResolution(2000, 1100);
    struct Case {
        ResolutionDetection::ComparisionMode mode;
        Vector2Int expected;
    };
    for (const Case c : {Case{ResolutionDetection::ComparisionMode::Floor, {1920, 1080}},
                         Case{ResolutionDetection::ComparisionMode::Ceil, {2560, 1440}},
                         Case{ResolutionDetection::ComparisionMode::Nearest, {1920, 1080}}}) {
        const Ref<SceneObject> holder = SceneObject::Create("Detect");
        holder->SetActive(false);
        const auto detect = holder->AddComponent<ResolutionDetection>();
        detect->SetMatchMode(c.mode);
        std::vector<Vector2Int> matched;
        // Listed out of order, so that a match cannot depend on sorted input.
        for (const Vector2Int size : {Vector2Int(2560, 1440), Vector2Int(1280, 720), Vector2Int(1920, 1080)}) {
            ResolutionDetection::ResolutionDetail detail;
            detail._resolution = size;
            // The listener is added before the entry is moved into the list and has to survive
            // that move.
            detail.OnMatch().AddListener([&](Vector2Int v) { matched.push_back(v); });
            detect->ListResolutions().push_back(std::move(detail));
        }
        holder->SetActive(true);
        // The size stays the same over both frames, so a second match would show up in the count
        // below.
        Frames(2);
        ASSERT_EQ(matched.size(), 1u) << static_cast<int>(c.mode);
        EXPECT_EQ(matched[0].x, c.expected.x);
        EXPECT_EQ(matched[0].y, c.expected.y);
        // The listeners refer to this round's local vector, so the component must be gone before
        // the next round runs frames.
        engine::Object::DestroyImmediate(holder);
    }
}

TEST_F(RenderTargetsTest, EmissionFlagTouchesTheMainSystemAndRatesTouchAll) {
    const auto main = SceneObject::Create("Main")->AddComponent<engine::ParticleSystem>();
    const auto extra = SceneObject::Create("Extra")->AddComponent<engine::ParticleSystem>();
    const auto exposed = SceneObject::Create("Exposed")->AddComponent<ParticleEmissionModuleExposed>();
    // With no particle system set, the getters answer false and 0 instead of failing.
    EXPECT_FALSE(exposed->EnableEmission());
    EXPECT_EQ(exposed->RateOverLifeTimeFloat(), 0.0f);
    exposed->SetActiveParticleSystem(main);
    exposed->ListOtherParticleSystem() = {extra};
    exposed->SetEnableEmission(false);
    exposed->SetRateOverLifeTimeFloat(25.0f);
    EXPECT_FALSE(main->emission().enabled);
    // The extra system keeps its own flag, though the rate set on the exposed component does reach
    // it.
    EXPECT_TRUE(extra->emission().enabled);
    EXPECT_EQ(extra->emission().rateOverTime.constant(), 25.0f);
    EXPECT_EQ(exposed->RateOverLifeTimeFloat(), 25.0f);
}

} // namespace
