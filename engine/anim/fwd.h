/*
 * Names the animation types without defining them, so that code which merely points or refers to
 * them need not include their full headers.
 */
#pragma once
// Forward declarations of engine/anim.

namespace engine {

struct AnimatorGraph;
struct AnimatorStateInfo;
class Animator;
class AnimationState;
class TrackEntry;
class AnimationStateComponent;
class SkeletonAnimation;
struct SkeletonAnimationClip;
struct AnimationEvent;
class StateMachineBehaviour;
class VideoPlayer;
class AnimationClip;
class RuntimeAnimatorController;
class AnimatorOverrideController;
class AvatarMask;
class Playable;
class PlayableGraph;

} // namespace engine
