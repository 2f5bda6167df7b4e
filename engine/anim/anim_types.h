#pragma once
// Registration of engine/anim's types: the animator graph records and enums, Animator and
// SkeletonAnimation. Register after RegisterSceneTypes.

namespace engine {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

} // namespace engine
