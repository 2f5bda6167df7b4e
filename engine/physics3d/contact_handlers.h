#pragma once
// The 3D contact callbacks. Any component may implement them; the physics world raises them on every
// implementing component of the collider's scene object, then of its body's scene object when that is
// another one (see collider.h for the order).

namespace engine {

class Collider;
class Collision;

class ITriggerHandler3D {
public:
    virtual ~ITriggerHandler3D() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) = 0;
};

class ICollisionHandler3D {
public:
    virtual ~ICollisionHandler3D() = default;
    virtual void OnCollisionEnter(Collision& collision) = 0;
    virtual void OnCollisionStay(Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(Collision& collision) = 0;
};

} // namespace engine
