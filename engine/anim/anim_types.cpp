/*
 * Enters the animation enums, records and players into the caller's TypeRegistry, each under a
 * string equal to its C++ type name, and keeps no state of its own.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animation_state.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_graph.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/video_player.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    registry.RegisterEnum<AnimatorParameterType>("AnimatorParameterType");
    registry.RegisterEnum<AnimatorConditionMode>("AnimatorConditionMode");
    registry.RegisterEnum<AnimatorUpdateMode>("AnimatorUpdateMode");
    // The order runs from parts to wholes: conditions before the transitions that hold them, then
    // states, layers and the graph that contains them all.
    registry.Register<AnimatorParameterDef>("AnimatorParameterDef");
    registry.Register<AnimatorConditionDef>("AnimatorConditionDef");
    registry.Register<AnimatorTransitionDef>("AnimatorTransitionDef");
    registry.Register<AnimatorStateDef>("AnimatorStateDef");
    registry.Register<AnimatorLayerDef>("AnimatorLayerDef");
    registry.Register<AnimatorGraph>("AnimatorGraph");
    registry.Register<SkeletonAnimationClip>("SkeletonAnimationClip");
    registry.Register<Animator>("Animator");
    registry.Register<VideoPlayer>("VideoPlayer");
    registry.Register<SkeletonAnimation>("SkeletonAnimation");
}

} // namespace engine
