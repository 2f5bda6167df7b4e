#include "engine/physics3d/physics3d.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Base<Behaviour>().Field("_isTrigger", &Collider::_isTrigger);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 half = size * 0.5f;
    Bounds box(t.TransformPoint(center - half), Vector3::zero);
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                             center.z + ((i & 4) ? half.z : -half.z));
        box.Encapsulate(t.TransformPoint(corner));
    }
    return box;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

Bounds SphereCollider::bounds() const {
    const Vector3 scale = transform().lossyScale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const float r = radius * largest;
    return Bounds(transform().TransformPoint(center), Vector3(2 * r, 2 * r, 2 * r));
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Base<Component>().Field("velocity", &Rigidbody::velocity).Field("mass", &Rigidbody::mass);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    const float step = Time::fixedDeltaTime();
    switch (mode) {
    case ForceMode::Force:
        velocity += force / mass * step;
        break;
    case ForceMode::Acceleration:
        velocity += force * step;
        break;
    case ForceMode::Impulse:
        velocity += force / mass;
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
}

namespace {
template <class H, class Call>
void Deliver(Collider& self, Call call) {
    std::vector<SceneObject*> targets{&self.sceneObject()};
    if (const Ref<Rigidbody> body = self.attachedRigidbody(); body.IsAlive() && &body->sceneObject() != targets[0])
        targets.push_back(&body->sceneObject());
    for (SceneObject* target : targets) {
        for (const Ref<H>& handler : target->GetComponents<H>()) {
            if (H* h = handler.TryGet())
                call(*h);
        }
    }
}
} // namespace

void Physics3D::SendTriggerEnter(Collider& self, Collider& other) {
    Deliver<ITriggerHandler3D>(self, [&other](ITriggerHandler3D& h) { h.OnTriggerEnter(other); });
}
void Physics3D::SendTriggerExit(Collider& self, Collider& other) {
    Deliver<ITriggerHandler3D>(self, [&other](ITriggerHandler3D& h) { h.OnTriggerExit(other); });
}
void Physics3D::SendCollisionEnter(Collider& self, Collider& other) {
    Collision collision(&other);
    Deliver<ICollisionHandler3D>(self, [&collision](ICollisionHandler3D& h) { h.OnCollisionEnter(collision); });
}
void Physics3D::SendCollisionExit(Collider& self, Collider& other) {
    Collision collision(&other);
    Deliver<ICollisionHandler3D>(self, [&collision](ICollisionHandler3D& h) { h.OnCollisionExit(collision); });
}

void RegisterPhysics3DTypes(TypeRegistry& registry) {
    registry.RegisterEnum<ForceMode>("ForceMode");
    registry.Register<Collider>("Collider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

} // namespace engine
