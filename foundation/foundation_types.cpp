/*
 * Registers the foundation's stored types in one call: value wrappers, then the event group, then
 * the components, with the nested ReferencePair before its ReferenceMapper.
 */
#include "foundation/foundation_types.h"

#include "engine/reflect/type_registry.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/graphics/sprite_swapper.h"
#include "foundation/scene/motion_tracker.h"
#include "foundation/scene/reference_mapper.h"
#include "foundation/value_wrapper_types.h"

namespace Kestrov {

void RegisterFoundationTypes(engine::TypeRegistry& registry) {
    EngineExtension::RegisterValueWrapperTypes(registry);
    // The names omit the namespace but keep an enclosing class, as in
    // "ReferenceMapper.ReferencePair".
    registry.Register<Utilities::BoolEventsGroup>("BoolEventsGroup");
    registry.Register<Utilities::ReferenceMapper::ReferencePair>("ReferenceMapper.ReferencePair");
    registry.Register<Utilities::ReferenceMapper>("ReferenceMapper");
    registry.Register<Utilities::MotionTracker>("MotionTracker");
    registry.Register<Utilities::Ui::SpriteSwapper>("SpriteSwapper");
}

} // namespace Kestrov
