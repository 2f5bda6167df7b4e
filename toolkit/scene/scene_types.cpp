#include "toolkit/scene/scene_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"
#include "toolkit/scene/pooling/object_pooling.h"

namespace Kestrov {

namespace {

void RegisterResets() {
    engine::StaticResets::Add("Kestrov.Pooling.ObjectPooling", [] {
        Pooling::ObjectPooling::ResetStatics();
        Pooling::ObjectPoolingInstance::ResetStatics();
    });
}

} // namespace

void RegisterSceneToolkitTypes(engine::TypeRegistry& registry) {
    RegisterResets();
    registry.Register<Pooling::ObjectPooling>("ObjectPooling");
    registry.Register<Pooling::ObjectPoolingInstance>("ObjectPoolingInstance");
}

} // namespace Kestrov
