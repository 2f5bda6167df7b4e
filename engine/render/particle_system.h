#pragma once
// ParticleSystem: a particle emitter's settings. The engine simulates no particles yet (drawing comes
// with the desktop backend); what code reads and changes today is the emission module: whether it
// emits, and its rates over time and over distance as min-max curves.

#include "engine/math/min_max_curve.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    static constexpr bool kDisallowMultiple = true;

    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};
        MinMaxCurve rateOverDistance{0.0f};
    };

    ParticleSystem();
    ~ParticleSystem() override;
    static void Reflect(TypeBuilder<ParticleSystem>& type);

    EmissionModule& emission() noexcept { return _emission; }
    const EmissionModule& emission() const noexcept { return _emission; }

private:
    EmissionModule _emission;
};

} // namespace engine
