/*
 * Runs a layout pass in two stages: Gather flattens the active rect subtree into a parent-first
 * list, then RunPasses walks that list backwards to compute inputs and forwards to set sizes, once
 * per axis. The list holds bare pointers into the scene, so it is valid just while no object or
 * component goes away. Rebuild brackets both stages with LayoutUtility's BeginPass and EndPass.
 */
#include "engine/ui/layout/layout_rebuilder.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/layout/layout_utility.h"

#include <vector>

namespace engine {

namespace {

// One object of the subtree, with its running layout components looked up once per pass.
struct Node {
    SceneObject* object;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> selfControllers;
    std::vector<ILayoutController*> groupControllers;
};

// Pre-order: parents before their children, children in sibling order.
void Gather(SceneObject& object, std::vector<Node>& nodes) {
    // Returning here cuts off the whole branch: a rect below an inactive or non-rect object is not
    // laid out in this pass.
    if (!object.ActiveInHierarchy() || dynamic_cast<RectTransform*>(&object.transform()) == nullptr)
        return;
    Node node{&object, LayoutUtility::ElementsOf(object), {}, {}};
    // Component 0 is the transform.
    for (int i = 1; i < object.componentCount(); ++i) {
        Component& component = object.GetComponentAtIndex(i);
        auto* controller = dynamic_cast<ILayoutController*>(&component);
        const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
        // A controller that is not a Behaviour has no enabled state to test, so it takes part.
        if (controller == nullptr || (behaviour != nullptr && !behaviour->isActiveAndEnabled()))
            continue;
        if (dynamic_cast<ILayoutSelfController*>(controller) != nullptr)
            node.selfControllers.push_back(controller);
        else
            node.groupControllers.push_back(controller);
    }
    // Pushed before the recursion, which is what makes the order parent-first. The recursion may
    // reallocate the vector, so no reference to this node is kept.
    nodes.push_back(std::move(node));
    for (int i = 0; i < object.ChildCount(); ++i)
        Gather(object.ChildAt(i), nodes);
}

void RunPasses(std::vector<Node>& nodes) {
    // The axis is the outer loop so that all widths are final before any vertical input is
    // computed.
    for (int axis = 0; axis < 2; ++axis) {
        // Children before parents: the reverse of pre-order ends every subtree before its root.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            for (ILayoutElement* element : it->elements) {
                if (axis == 0)
                    element->CalculateLayoutInputHorizontal();
                else
                    element->CalculateLayoutInputVertical();
            }
        }
        for (Node& node : nodes) {
            // Self controllers go first so that a group on the same object shares out the size its
            // fitter has just set.
            for (const auto* list : {&node.selfControllers, &node.groupControllers}) {
                for (ILayoutController* controller : *list) {
                    if (axis == 0)
                        controller->SetLayoutHorizontal();
                    else
                        controller->SetLayoutVertical();
                }
            }
        }
    }
}

} // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    LayoutUtility::BeginPass();
    try {
        std::vector<Node> nodes;
        Gather(root.sceneObject(), nodes);
        RunPasses(nodes);
    } catch (...) {
        // EndPass has to match BeginPass on the failing path as well; the exception then goes on
        // to the caller.
        LayoutUtility::EndPass();
        throw;
    }
    LayoutUtility::EndPass();
}

} // namespace engine
