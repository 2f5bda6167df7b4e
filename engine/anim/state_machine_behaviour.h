#pragma once
// StateMachineBehaviour: code attached to a state of an animator's layer (Animator::AddStateBehaviour).
// The animator calls it when the state is entered, every advance while it is current (update, then
// the root-motion pass (move) and the inverse-kinematics pass (IK)), and when it is left, each time
// with the animator, the state's information and the layer index.
//
// Choices:
// - Transitions are instant, so a state change calls exit on the old state's behaviours, then enter
//   on the new state's; an animator that is disabled or rebuilt calls nothing.
// - Behaviours are shared: the animator holds them by shared_ptr.

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateMove(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateIK(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
};

} // namespace engine
