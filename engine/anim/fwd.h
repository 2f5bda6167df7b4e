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

} // namespace engine
