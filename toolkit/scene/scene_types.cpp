/*
 * Hands the toolkit's component, record and enumeration types to a type registry under fixed
 * names, and the cleanup of its class-level state to the engine's static resets. One public
 * function does both, starting with the resets. Each registration pairs a C++ type with a string
 * literal, so renaming or moving a class does not alter the name it is registered under. A new
 * component needs its own line here, along with its nested records, and an entry among the resets
 * if it keeps static state.
 */
#include "toolkit/scene/scene_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"
#include "toolkit/scene/anim/advanced_animator.h"
#include "toolkit/scene/anim/animator_helper_api.h"
#include "toolkit/scene/anim/state_machine_helpers.h"
#include "toolkit/scene/camera/camera_focus.h"
#include "toolkit/scene/camera/camera_input.h"
#include "toolkit/scene/events/animator_name_hash_pair.h"
#include "toolkit/scene/events/behaviour_broadcast_event_receiver.h"
#include "toolkit/scene/events/behaviour_broadcast_event_sender.h"
#include "toolkit/scene/pooling/component_cacher.h"
#include "toolkit/scene/pooling/object_pooling.h"
#include "toolkit/scene/pooling/registered_components.h"
#include "toolkit/scene/relays/behaviour_event_receiver.h"
#include "toolkit/scene/relays/collider_event_sender.h"
#include "toolkit/scene/relays/input_event_receiver.h"
#include "toolkit/scene/relays/renderer_event_receiver.h"
#include "toolkit/scene/relays/video_player_event_receiver.h"
#include "toolkit/scene/render/render_exclusive.h"
#include "toolkit/scene/render/render_targets.h"
#include "toolkit/scene/render/renderer_helpers.h"
#include "toolkit/scene/spawn/debug_log_helper.h"
#include "toolkit/scene/spawn/manager_spawner.h"
#include "toolkit/scene/spawn/scene_object_operations.h"
#include "toolkit/scene/spawn/scene_object_spawner.h"
#include "toolkit/scene/timers/count_down_timer.h"
#include "toolkit/scene/timers/custom_timer_component.h"
#include "toolkit/scene/timers/fps_counter.h"
#include "toolkit/scene/timers/timer_component.h"
#include "toolkit/scene/values/math_helpers.h"
#include "toolkit/scene/values/value_movers.h"
#include "toolkit/scene/values/value_number_filters.h"
#include "toolkit/scene/values/value_range_remap.h"

namespace Kestrov {

namespace {

// Adds eight named resets that cover nine classes, each of which is also registered as a type
// below. The lambdas capture nothing, so they depend on no particular registry or world and can
// run long after this function returns.
void RegisterResets() {
    // One entry clears both pooling classes, so the two are reset together and in this order.
    engine::StaticResets::Add("Kestrov.Pooling.ObjectPooling", [] {
        Pooling::ObjectPooling::ResetStatics();
        Pooling::ObjectPoolingInstance::ResetStatics();
    });
    // The keys spell out the full namespace, unlike the short type names used for registration.
    // This keeps the component cacher, from Utilities::Pooling, visibly apart from the classes in
    // the Kestrov-level Pooling namespace.
    engine::StaticResets::Add("Kestrov.Utilities.Pooling.ComponentCacher",
                              [] { Utilities::Pooling::ComponentCacher::ResetStatics(); });
    engine::StaticResets::Add("Kestrov.Utilities.BehaviourBroadcastEventReceiver",
                              [] { Utilities::BehaviourBroadcastEventReceiver::ResetStatics(); });
    engine::StaticResets::Add("Kestrov.Utilities.ManagerSpawner", [] { Utilities::ManagerSpawner::ResetStatics(); });
    // Of the timer classes registered below, only this one has a static reset.
    engine::StaticResets::Add("Kestrov.Utilities.CustomTimerComponent",
                              [] { Utilities::CustomTimerComponent::ResetStatics(); });
    engine::StaticResets::Add("Kestrov.Utilities.CameraFollow", [] { Utilities::CameraFollow::ResetStatics(); });
    engine::StaticResets::Add("Kestrov.Utilities.AnimatorStateManager",
                              [] { Utilities::AnimatorStateManager::ResetStatics(); });
    engine::StaticResets::Add("Kestrov.Pooling.RegisteredComponents",
                              [] { Pooling::RegisteredComponents::ResetStatics(); });
}

} // namespace

// Fills the given registry and, as a side effect outside it, adds the static resets. Calling it
// for another registry therefore adds the same reset keys again.
void RegisterSceneToolkitTypes(engine::TypeRegistry& registry) {
    RegisterResets();
    // These come from Kestrov::Pooling, while ComponentCacher below comes from
    // Kestrov::Utilities::Pooling. The registered names leave the namespace out, so a new class
    // must not reuse a short name already taken in another namespace.
    registry.Register<Pooling::ObjectPooling>("ObjectPooling");
    registry.Register<Pooling::ObjectPoolingInstance>("ObjectPoolingInstance");
    registry.Register<Pooling::RegisteredComponents>("RegisteredComponents");
    registry.Register<Pooling::ComponentTracker>("ComponentTracker");
    // An enumeration goes through RegisterEnum instead of Register; it is listed ahead of the
    // component it is named after.
    registry.RegisterEnum<Utilities::Pooling::ComponentCacheMode>("ComponentCacheMode");
    registry.Register<Utilities::Pooling::ComponentCacher>("ComponentCacher");
    registry.Register<Utilities::AnimatorNameHashPair>("AnimatorNameHashPair");
    // Nested records are registered as types of their own, with a dotted owner.record name, and
    // are listed before their owner. New nested records should follow the same pattern.
    registry.Register<Utilities::BehaviourBroadcastEventReceiver::EventDetail>(
        "BehaviourBroadcastEventReceiver.EventDetail");
    registry.Register<Utilities::BehaviourBroadcastEventReceiver>("BehaviourBroadcastEventReceiver");
    registry.Register<Utilities::BehaviourBroadcastEventSender>("BehaviourBroadcastEventSender");
    registry.Register<Utilities::SceneObjectSpawner::SpawningData>("SceneObjectSpawner.SpawningData");
    registry.Register<Utilities::SceneObjectSpawner>("SceneObjectSpawner");
    registry.Register<Utilities::ManagerSpawner::SpawnOptions>("ManagerSpawner.SpawnOptions");
    registry.Register<Utilities::ManagerSpawner>("ManagerSpawner");
    registry.Register<Utilities::SceneObjectOperations>("SceneObjectOperations");
    registry.Register<Utilities::ObjectMethods>("ObjectMethods");
    registry.Register<Utilities::DebugLogHelper>("DebugLogHelper");
    registry.Register<Utilities::BehaviourEventReceiver>("BehaviourEventReceiver");
    // The record belongs to the advanced receiver, not to the plain BehaviourEventReceiver
    // registered just above, which has no nested record here.
    registry.Register<Utilities::BehaviourAdvancedEventReceiver::EventConfiguration>(
        "BehaviourAdvancedEventReceiver.EventConfiguration");
    registry.Register<Utilities::BehaviourAdvancedEventReceiver>("BehaviourAdvancedEventReceiver");
    registry.Register<Utilities::ColliderEventSender>("ColliderEventSender");
    registry.Register<Utilities::RendererEventReceiver>("RendererEventReceiver");
    registry.Register<Utilities::InputEventReceiver::KeyEvent>("InputEventReceiver.KeyEvent");
    registry.Register<Utilities::InputEventReceiver>("InputEventReceiver");
    registry.Register<Utilities::InputManagerEventReceiver::InputButton>("InputManagerEventReceiver.InputButton");
    registry.Register<Utilities::InputManagerEventReceiver>("InputManagerEventReceiver");
    // The C++ class sits in the EngineCompEx namespace, which the registered name omits.
    registry.Register<Utilities::EngineCompEx::VideoPlayerEventReceiver>("VideoPlayerEventReceiver");
    registry.Register<Utilities::CountDownTimer>("CountDownTimer");
    registry.Register<Utilities::TimerComponent>("TimerComponent");
    registry.Register<Utilities::SinCosTimerComponent>("SinCosTimerComponent");
    registry.Register<Utilities::CustomTimerComponent>("CustomTimerComponent");
    registry.Register<Utilities::CustomSinCosTimerComponent>("CustomSinCosTimerComponent");
    registry.Register<Utilities::FPSCounter>("FPSCounter");
    registry.Register<Utilities::MoveToValueByCurve>("MoveToValueByCurve");
    registry.Register<Utilities::MoveTowardValue>("MoveTowardValue");
    registry.Register<Utilities::RangedMoveTowardValue>("RangedMoveTowardValue");
    registry.Register<Utilities::ValueLerp>("ValueLerp");
    registry.Register<Utilities::WeightedValues::ValueData>("WeightedValues.ValueData");
    registry.Register<Utilities::WeightedValues>("WeightedValues");
    // All four filter records precede the component that owns them, and each concrete filter is
    // registered separately, so a filter for another number type needs its own line.
    registry.Register<Utilities::ValueNumberFilters::NumericFilter>("ValueNumberFilters.NumericFilter");
    registry.Register<Utilities::ValueNumberFilters::IntFilter>("ValueNumberFilters.IntFilter");
    registry.Register<Utilities::ValueNumberFilters::FloatFilter>("ValueNumberFilters.FloatFilter");
    registry.Register<Utilities::ValueNumberFilters::DoubleFilter>("ValueNumberFilters.DoubleFilter");
    registry.Register<Utilities::ValueNumberFilters>("ValueNumberFilters");
    registry.Register<Utilities::ValueRangeRemap>("ValueRangeRemap");
    // The Maths namespace is left out of the registered name as well.
    registry.Register<Utilities::Maths::CachedVector3>("CachedVector3");
    registry.Register<Utilities::CameraFocus::FocusInfo>("CameraFocus.FocusInfo");
    registry.Register<Utilities::CameraFocus>("CameraFocus");
    registry.Register<Utilities::CameraFollow>("CameraFollow");
    registry.Register<Utilities::TouchesToCameraZoom>("TouchesToCameraZoom");
    registry.Register<Utilities::ScreenToTranslation>("ScreenToTranslation");
    registry.Register<Utilities::BillboardRendering>("BillboardRendering");
    registry.Register<Utilities::CameraToRT>("CameraToRT");
    registry.Register<Utilities::RenderToRT>("RenderToRT");
    // The three exclusive-render classes live in CameraUtils, while CameraToRT and RenderToRT
    // above sit directly in Utilities; the registered names do not show the difference.
    registry.Register<Utilities::CameraUtils::RenderExclusive>("RenderExclusive");
    registry.Register<Utilities::CameraUtils::RenderExclusiveByCamera>("RenderExclusiveByCamera");
    registry.Register<Utilities::CameraUtils::RenderExclusiveByCameraTag>("RenderExclusiveByCameraTag");
    // Each record type of the sender is registered separately, because their Reflect functions
    // bind different fields. Adding another kind of block means a line here as well as a list in
    // the sender.
    registry.Register<Utilities::PerRendererDataSender::FloatBlock>("PerRendererDataSender.FloatBlock");
    registry.Register<Utilities::PerRendererDataSender::IntBlock>("PerRendererDataSender.IntBlock");
    registry.Register<Utilities::PerRendererDataSender::Vector4Block>("PerRendererDataSender.Vector4Block");
    registry.Register<Utilities::PerRendererDataSender::ColorBlock>("PerRendererDataSender.ColorBlock");
    registry.Register<Utilities::PerRendererDataSender::TextureBlock>("PerRendererDataSender.TextureBlock");
    registry.Register<Utilities::PerRendererDataSender::RangeBlock>("PerRendererDataSender.RangeBlock");
    registry.Register<Utilities::PerRendererDataSender>("PerRendererDataSender");
    registry.Register<Utilities::ResolutionDetection::ResolutionDetail>("ResolutionDetection.ResolutionDetail");
    registry.Register<Utilities::ResolutionDetection>("ResolutionDetection");
    // The shared base is registered before the emission component, whose Reflect names it as its
    // base type. Another module component derived from it belongs after this line.
    registry.Register<Utilities::ParticlesSystemHelper::ParticleSystemExposedModules>("ParticleSystemExposedModules");
    registry.Register<Utilities::ParticlesSystemHelper::ParticleEmissionModuleExposed>("ParticleEmissionModuleExposed");
    registry.Register<Utilities::AnimatorHelperAPI::ParameterRemap>("AnimatorHelperAPI.ParameterRemap");
    registry.Register<Utilities::AnimatorHelperAPI>("AnimatorHelperAPI");
    // The dotted name suggests a nested record, but LayerProperties is declared beside
    // AdvancedAnimator in the Animation namespace. The string follows the naming pattern for
    // records, not the C++ scope, so it should not be derived from the type.
    registry.Register<Utilities::Animation::LayerProperties>("AdvancedAnimator.LayerProperties");
    registry.Register<Utilities::Animation::AdvancedAnimator>("AdvancedAnimator");
    registry.Register<Utilities::AnimatorStateManager>("AnimatorStateManager");
    registry.Register<Utilities::StateMachineInfo>("StateMachineInfo");
    registry.Register<Utilities::StateMachineEventsReceiver>("StateMachineEventsReceiver");
    // Listed from the innermost record outward: the serialized event, then the sending info, then
    // the sender component itself.
    registry.Register<Utilities::StateMachineEventsSender::SerializedAnimEvent>(
        "StateMachineEventsSender.SerializedAnimEvent");
    registry.Register<Utilities::StateMachineEventsSender::SendingInfo>("StateMachineEventsSender.SendingInfo");
    registry.Register<Utilities::StateMachineEventsSender>("StateMachineEventsSender");
}

} // namespace Kestrov
