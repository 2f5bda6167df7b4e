/*
 * Describes the particle system to reflection as a plain Component, with no fields listed.
 */
#include "engine/render/particle_system.h"

#include "engine/reflect/type_builder.h"

namespace engine {

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Base<Component>();
}

} // namespace engine
