#include "toolkit/scene/scene_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"
#include "toolkit/scene/events/animator_name_hash_pair.h"
#include "toolkit/scene/events/behaviour_broadcast_event_receiver.h"
#include "toolkit/scene/events/behaviour_broadcast_event_sender.h"
#include "toolkit/scene/pooling/component_cacher.h"
#include "toolkit/scene/pooling/object_pooling.h"
#include "toolkit/scene/pooling/registered_components.h"

namespace Kestrov {

namespace {

void RegisterResets() {
    engine::StaticResets::Add("Kestrov.Pooling.ObjectPooling", [] {
        Pooling::ObjectPooling::ResetStatics();
        Pooling::ObjectPoolingInstance::ResetStatics();
    });
    engine::StaticResets::Add("Kestrov.Utilities.Pooling.ComponentCacher",
                              [] { Utilities::Pooling::ComponentCacher::ResetStatics(); });
    engine::StaticResets::Add("Kestrov.Utilities.BehaviourBroadcastEventReceiver",
                              [] { Utilities::BehaviourBroadcastEventReceiver::ResetStatics(); });
    engine::StaticResets::Add("Kestrov.Pooling.RegisteredComponents", [] { Pooling::RegisteredComponents::ResetStatics(); });
}

} // namespace

void RegisterSceneToolkitTypes(engine::TypeRegistry& registry) {
    RegisterResets();
    registry.Register<Pooling::ObjectPooling>("ObjectPooling");
    registry.Register<Pooling::ObjectPoolingInstance>("ObjectPoolingInstance");
    registry.Register<Pooling::RegisteredComponents>("RegisteredComponents");
    registry.Register<Pooling::ComponentTracker>("ComponentTracker");
    registry.RegisterEnum<Utilities::Pooling::ComponentCacheMode>("ComponentCacheMode");
    registry.Register<Utilities::Pooling::ComponentCacher>("ComponentCacher");
    registry.Register<Utilities::AnimatorNameHashPair>("AnimatorNameHashPair");
    registry.Register<Utilities::BehaviourBroadcastEventReceiver::EventDetail>(
        "BehaviourBroadcastEventReceiver.EventDetail");
    registry.Register<Utilities::BehaviourBroadcastEventReceiver>("BehaviourBroadcastEventReceiver");
    registry.Register<Utilities::BehaviourBroadcastEventSender>("BehaviourBroadcastEventSender");
}

} // namespace Kestrov
