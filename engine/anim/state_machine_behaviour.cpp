/*
 * Gives the state hooks empty default bodies, so a derived behaviour overrides just those it needs
 * and inherits no-ops for the rest.
 */
#include "engine/anim/state_machine_behaviour.h"

namespace engine {

void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateMove(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateIK(Animator&, const AnimatorStateInfo&, int) {}

} // namespace engine
