/*
 * Enters the toolkit's components, nested records and enums in a type registry, each under a fixed
 * string name. Along the way it hands StaticResets a callback for each of several classes with
 * static state. A separate function queues the transform proxies' start-up hook, so filling a
 * registry, as the test fixture does, doesn't queue it. Within a group, nested records and enums
 * mostly come before the class that contains them.
 */
#include "toolkit/ui/ui_toolkit_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime/load_hooks.h"
#include "engine/runtime/static_reset.h"
#include "toolkit/ui/clickable/clickable.h"
#include "toolkit/ui/dialogs/modal_dialog_manager.h"
#include "toolkit/ui/display/animator_playback.h"
#include "toolkit/ui/display/color_changers.h"
#include "toolkit/ui/display/event_invokers.h"
#include "toolkit/ui/display/sprite_widgets.h"
#include "toolkit/ui/display/value_to_ui_text.h"
#include "toolkit/ui/display/visibility_checkers.h"
#include "toolkit/ui/layout/copy_rect_transform_lerp.h"
#include "toolkit/ui/layout/layout_helpers.h"
#include "toolkit/ui/logic/logic_gate_data.h"
#include "toolkit/ui/logic/logic_gate_group.h"
#include "toolkit/ui/physics/collider_sensor.h"
#include "toolkit/ui/physics/rigidbody_force_helper.h"
#include "toolkit/ui/pointer/custom_event_trigger.h"
#include "toolkit/ui/pointer/drag_buffer.h"
#include "toolkit/ui/pointer/ui_buffer.h"
#include "toolkit/ui/pointer/ui_multi_touch_to_single_touch.h"
#include "toolkit/ui/pointer/ui_pointer_event_forwarder.h"
#include "toolkit/ui/pointer/ui_pointer_event_receiver.h"
#include "toolkit/ui/selection/input_field_validator.h"
#include "toolkit/ui/selection/keyboard_selectable_group.h"
#include "toolkit/ui/selection/scroll_rect_auto_scroll_selected.h"
#include "toolkit/ui/selection/ui_selection_restrict.h"
#include "toolkit/ui/statements/switch_statement.h"
#include "toolkit/ui/statements/switch_statement_float.h"
#include "toolkit/ui/statements/switch_statement_group.h"
#include "toolkit/ui/transform/copy_transform_lerp_array.h"
#include "toolkit/ui/transform/transform_exposed_utilities.h"
#include "toolkit/ui/transform_proxy/transform_proxy_receiver.h"
#include "toolkit/ui/update_mode.h"

namespace Kestrov {

// Names are written out as literals instead of being derived from the C++ type, so renaming or
// moving a class leaves its registered name unchanged. A new type needs its own line here, with a
// name no other entry uses.
void RegisterUiToolkitTypes(engine::TypeRegistry& registry) {
    using namespace Utilities::Ui;
    // Static state outlives any one registry or world, so the class passes its reset to
    // StaticResets under a label. The lambda captures nothing and can therefore run at any later
    // time.
    engine::StaticResets::Add("Kestrov.Ui.DragBuffer", [] { DragBuffer::ResetForTesting(); });
    registry.Register<DragBuffer>("DragBuffer");
    registry.Register<UIMultiTouchToSingleTouch>("UIMultiTouchToSingleTouch");
    registry.Register<UIPointerEventReceiver>("UIPointerEventReceiver");
    registry.Register<SimpleGesture::TwoFingerTracking>("TwoFingerTracking");
    registry.Register<UIPointerTracker>("UIPointerTracker");
    // The leading :: picks the class declared in the global namespace. The registered name carries
    // no trace of that, and KeyboardSelectableGroup below is treated the same way.
    registry.Register<::UIPointerEventForwarder>("UIPointerEventForwarder");
    registry.Register<CustomEventTrigger>("CustomEventTrigger");
    registry.Register<UIBuffer>("UIBuffer");
    // This reset sits ahead of the selection types, but it only stores a callback and does not
    // depend on their registration.
    engine::StaticResets::Add("Kestrov.Ui.UISelectionRestrict", [] { UISelectionRestrict::ResetForTesting(); });
    registry.Register<::KeyboardSelectableGroup>("KeyboardSelectableGroup");
    registry.Register<UISelectionRestrict>("UISelectionRestrict");
    registry.Register<ScrollRectAutoScrollSelected>("ScrollRectAutoScrollSelected");
    // Nested types get the owner's name and a dot in front, so a short name such as WhenToCheck
    // can't clash with the same name in another class.
    registry.RegisterEnum<InputFieldValidator::WhenToCheck>("InputFieldValidator.WhenToCheck");
    registry.Register<InputFieldValidator>("InputFieldValidator");
    registry.Register<InputFieldValidatorGroup>("InputFieldValidatorGroup");
    // This group runs from the inside out: each filter record, then the collection named after it,
    // then the collection of filters as a whole, and finally the component.
    registry.RegisterEnum<ValueToUIText::NumberProcessor>("ValueToUIText.NumberProcessor");
    registry.Register<ValueToUIText::StringFilterCollection::StringFilter>(
        "ValueToUIText.StringFilterCollection.StringFilter");
    registry.Register<ValueToUIText::StringFilterCollection>("ValueToUIText.StringFilterCollection");
    registry.Register<ValueToUIText::NumberFiltersCollection::NumericFilter>(
        "ValueToUIText.NumberFiltersCollection.NumericFilter");
    registry.Register<ValueToUIText::NumberFiltersCollection>("ValueToUIText.NumberFiltersCollection");
    registry.Register<ValueToUIText::BooleanFiltersCollection::BooleanFilter>(
        "ValueToUIText.BooleanFiltersCollection.BooleanFilter");
    registry.Register<ValueToUIText::BooleanFiltersCollection>("ValueToUIText.BooleanFiltersCollection");
    // The string repeats the spelling of the C++ identifier. The two are independent, so changing
    // one does not change the other.
    registry.Register<ValueToUIText::ValueFilterColletion>("ValueToUIText.ValueFilterColletion");
    registry.Register<ValueToUIText>("ValueToUIText");
    registry.Register<ColorChangerHelper>("ColorChangerHelper");
    // The registered path is longer than the C++ one: the code reaches StoredGradient directly,
    // yet its name is placed under GradientColorChanger. Take the string from here rather than
    // working it out from the C++ nesting.
    registry.Register<StoredGradient::ColorKey>("GradientColorChanger.StoredGradient.ColorKey");
    registry.Register<StoredGradient::AlphaKey>("GradientColorChanger.StoredGradient.AlphaKey");
    registry.Register<StoredGradient>("GradientColorChanger.StoredGradient");
    registry.Register<GradientColorChanger>("GradientColorChanger");
    registry.Register<GraphicColorChanger>("GraphicColorChanger");
    // Spelled out in full because no using directive in this function opens this namespace. The
    // EngineComponent opened near the end belongs to TransformUtilities.
    registry.Register<Utilities::SpriteRenderingUtilities::EngineComponent::SpriteRendererExposedUtilies>(
        "SpriteRendererExposedUtilies");
    registry.RegisterEnum<SimpleImageAnimator::PlayControl>("SimpleImageAnimator.PlayControl");
    registry.Register<SimpleImageAnimator>("SimpleImageAnimator");
    registry.Register<CopyRectTransform>("CopyRectTransform");
    registry.Register<GraphicScreenMover>("GraphicScreenMover");
    registry.Register<LayoutGroupHelpers>("LayoutGroupHelpers");
    registry.Register<RectTransformToTransform>("RectTransformToTransform");
    registry.Register<SafeAreaAspectRatio>("SafeAreaAspectRatio");
    // These three are qualified because they belong to Utilities itself, while CopyRectTransform
    // above is found without a qualifier.
    registry.Register<Utilities::CopyRectTransformLerp>("CopyRectTransformLerp");
    registry.Register<Utilities::CopyRectTransformInterpolate>("CopyRectTransformInterpolate");
    registry.Register<Utilities::CopyRectTransformLerpArray>("CopyRectTransformLerpArray");
    registry.Register<UIVisibilityChecker>("UIVisibilityChecker");
    registry.Register<UIVisibilityCheckerCanvasRenderer>("UIVisibilityCheckerCanvasRenderer");
    registry.Register<UIVisibilityCheckerImage>("UIVisibilityCheckerImage");
    registry.Register<BooleanEventInvoker>("BooleanEventInvoker");
    registry.Register<ToggleEventInvoker>("ToggleEventInvoker");
    registry.Register<Extension::TextWithEvents>("TextWithEvents");
    registry.Register<Kestrov::Playable::AnimatorPlaybackAssets>("AnimatorPlaybackAssets");

    using namespace Utilities::ClickableObjectSystem;
    // Using directives add up until the end of the function, so from here on the names of both
    // namespaces are visible. A name declared in two opened namespaces would be ambiguous and need
    // qualifying.
    engine::StaticResets::Add("Kestrov.Clickable", [] { Clickable::ResetForTesting(); });
    registry.Register<Clickable>("Clickable");
    registry.Register<ClickableObject::ObjectComponentGroup>("ClickableObject.ObjectComponentGroup");
    registry.Register<ClickableObject>("ClickableObject");
    registry.Register<ClickableObjectDebugger>("ClickableObjectDebugger");

    // The physics types are qualified instead of opening their namespace, which keeps its names
    // out of the lookups below.
    registry.Register<Utilities::Physics::ColliderSensor>("ColliderSensor");
    registry.Register<Utilities::Physics::ColliderSensorGroup>("ColliderSensorGroup");
    registry.Register<Utilities::Physics::RigidbodyForceHelper>("RigidbodyForceHelper");

    using namespace ModalDialogSystem;
    // The label is what tells this reset from the others, as every callback has the same shape.
    engine::StaticResets::Add("Kestrov.ModalDialogManager", [] { ModalDialogManager::ResetForTesting(); });
    // Both dialog enums go in before the dialog types that follow.
    registry.RegisterEnum<DialogType>("DialogType");
    registry.RegisterEnum<ButtonType>("ButtonType");
    registry.Register<ModalDialog::DialogTypeEvent>("ModalDialog.DialogTypeEvent");
    registry.Register<ModalDialog>("ModalDialog");
    registry.Register<ModalDialogManager>("ModalDialogManager");
    // The tester component is registered with the rest, so every registry filled by this function
    // knows it.
    registry.Register<Testing::ModalDialogTester>("ModalDialogTester");

    using namespace Utilities::ProgrammingStatement;
    // UpdateMode sits in Utilities, which is not opened here, hence the qualifier. Its values are
    // stored as numbers, with AnimatePhysics as 1 for example, so the order of its enumerators
    // must stay as it is.
    registry.RegisterEnum<Utilities::UpdateMode>("UpdateMode");
    registry.Register<SwitchStatementBase>("SwitchStatementBase");
    // Two different records are both called SwitchCase in C++. The owner prefix keeps them apart
    // as SwitchStatement.SwitchCase and SwitchStatementFloat.SwitchCase.
    registry.Register<SwitchStatement::SwitchCase>("SwitchStatement.SwitchCase");
    registry.Register<SwitchStatement>("SwitchStatement");
    registry.Register<SwitchStatementFloat::SwitchCase>("SwitchStatementFloat.SwitchCase");
    registry.Register<SwitchStatementFloat>("SwitchStatementFloat");
    registry.Register<SwitchStatementGroup>("SwitchStatementGroup");

    using namespace Utilities::LogicGate;
    // The base goes in first and the concrete gates later, the same order as for the switch
    // statements above.
    registry.Register<LogicGateBase>("LogicGateBase");
    registry.Register<LogicGateData::Gate>("LogicGateData.Gate");
    registry.Register<LogicGateData>("LogicGateData");
    registry.Register<LogicGateAnd>("LogicGateAnd");
    registry.Register<LogicGateOr>("LogicGateOr");
    registry.Register<LogicGateGroup>("LogicGateGroup");

    using namespace Utilities::TransformProxy;
    // Proxies are looked up by global key through static functions such as GetProxies, so keys set
    // in one world could otherwise still be found in the next.
    engine::StaticResets::Add("Kestrov.TransformProxy", [] { TransformProxyBase::ResetForTesting(); });
    // TrackingMode comes first because the details record has three fields of this type, for
    // position, rotation and scale.
    registry.RegisterEnum<TrackingMode>("TrackingMode");
    // TrackingInfo is the base of the receiver's TrackingDetails, and TransformProxyBase that of
    // TransformProxyReceiver. Keep both ahead of the types built on them.
    registry.Register<TrackingInfo>("TrackingInfo");
    registry.Register<TransformProxyBase>("TransformProxyBase");
    registry.Register<TransformProxyTracker>("TransformProxyTracker");
    registry.RegisterEnum<TransformProxyReceiver::AutoFindParentMode>("TransformProxyReceiver.AutoFindParentMode");
    registry.Register<TransformProxyReceiver::TrackingDetails>("TransformProxyReceiver.TrackingDetails");
    registry.Register<TransformProxyReceiver>("TransformProxyReceiver");

    using namespace Utilities::TransformUtilities::EngineComponent;
    // The last group needs no qualifiers, thanks to the directive above it, and its names are
    // registered without their namespace.
    registry.Register<TransformExposedUtilities>("TransformExposedUtilities");
    registry.Register<TransformPositionUtilities>("TransformPositionUtilities");
    registry.Register<TransformRotationUtilities>("TransformRotationUtilities");
    registry.Register<TransformScaleUtilities>("TransformScaleUtilities");
    registry.Register<TransformTranslationUtilities>("TransformTranslationUtilities");
    registry.Register<CopyTransformLerpArray>("CopyTransformLerpArray");
}

} // namespace Kestrov

namespace Kestrov {

// Only queues the hook: Init runs later, when the BeforeFirstScene stage is reached. Calling this
// after that stage would be too late for the first scene. The thread that runs Init is the one
// taken as the main thread, so the stage has to run there.
void RegisterUiToolkitLoadHooks() {
    engine::LoadHooks::Register(
        engine::LoadStage::BeforeFirstScene, [] { Utilities::TransformProxy::TrackingInfo::Init(); },
        "Kestrov.TrackingInfo.Init");
}

} // namespace Kestrov
