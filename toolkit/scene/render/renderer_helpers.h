/*
 * Declares scene components whose settings live in reflected fields and whose list accessors
 * return mutable references, so callers edit the entries in place. Such edits raise no
 * notification: renderer values take effect at the next Send call, and resolution entries at the
 * next change of size. The particle classes split into a base that holds the target systems and a
 * subclass that adds the properties for one module.
 */
#pragma once
// Renderer helpers: PerRendererDataSender writes named float, int, vector, colour and texture values
// into one material property block of a renderer; ResolutionDetection raises the matching entry's
// event when the screen's (or a display's) resolution changes; ParticleEmissionModuleExposed exposes a
// particle system's emission flag and rates as properties scene data can bind to.

#include "engine/assets/material_property_block.h"
#include "engine/assets/texture.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/typed_events.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

// Holds one list per value kind, a target renderer and the block the lists are written into. Edit
// the lists, then call a Send method; nothing is sent on its own when an entry changes.
class PerRendererDataSender : public engine::Behaviour {
public:
    // Common view of the records that gives access to the property name alone. The value types
    // differ, so the lists store the concrete records by value rather than through this base.
    class IBlock {
    public:
        virtual ~IBlock() = default;
        virtual const std::string& Name() const = 0;
    };
    struct FloatBlock : IBlock {
        std::string _name;
        // Selects _array when true and _value when false.
        bool _isArray = false;
        float _value = 0.0f;
        std::vector<float> _array;
        const std::string& Name() const override { return _name; }
        static void Reflect(engine::TypeBuilder<FloatBlock>& type);
    };
    struct IntBlock : IBlock {
        std::string _name;
        std::int32_t _value = 0;
        const std::string& Name() const override { return _name; }
        static void Reflect(engine::TypeBuilder<IntBlock>& type);
    };
    struct Vector4Block : IBlock {
        std::string _name;
        bool _isArray = false;
        engine::Vector4 _value;
        std::vector<engine::Vector4> _array;
        const std::string& Name() const override { return _name; }
        static void Reflect(engine::TypeBuilder<Vector4Block>& type);
    };
    struct ColorBlock : IBlock {
        std::string _name;
        engine::Color _value;
        const std::string& Name() const override { return _name; }
        static void Reflect(engine::TypeBuilder<ColorBlock>& type);
    };
    struct TextureBlock : IBlock {
        std::string _name;
        engine::Ref<engine::Texture> _value;
        const std::string& Name() const override { return _name; }
        static void Reflect(engine::TypeBuilder<TextureBlock>& type);
    };
    // A named pair meant to be set through SetValue, because assigning _value directly skips the
    // ordering.
    struct RangeBlock : IBlock {
        std::string _name;
        engine::Vector2 _value;
        const std::string& Name() const override { return _name; }
        // Stores the smaller component first.
        void SetValue(engine::Vector2 value);
        static void Reflect(engine::TypeBuilder<RangeBlock>& type);
    };

    static void Reflect(engine::TypeBuilder<PerRendererDataSender>& type);

    const engine::Ref<engine::Renderer>& ActiveRender() const noexcept { return _activeRenderer; }
    void SetActiveRender(const engine::Ref<engine::Renderer>& renderer);
    std::vector<FloatBlock>& ListFloatBlocks() noexcept { return _listFloatBlocks; }
    std::vector<IntBlock>& ListIntBlocks() noexcept { return _listIntBlocks; }
    std::vector<Vector4Block>& ListVector4Blocks() noexcept { return _listVector4Blocks; }
    std::vector<ColorBlock>& ListColorBlocks() noexcept { return _listColorBlocks; }
    std::vector<TextureBlock>& ListTextureBlocks() noexcept { return _listTextureBlock; }
    // Turns true at the first Prepare call, or at the first Send call made with a renderer set,
    // and stays true from then on.
    bool HasBlock() const noexcept { return block.has_value(); }

    // The Prepare methods only write list entries into the block and need no renderer; the
    // matching Send methods prepare and then hand the block over.
    void PrepareAllFloat();
    void PrepareAllInt();
    void PrepareAllVector();
    void PrepareAllColor();
    void PrepareAllTexture();
    void SendAllFloat();
    void SendAllInt();
    void SendAllVector();
    void SendAllColor();
    void SendAllTexture();
    void SendAll();

protected:
    void OnValidate() override;

private:
    // Returns the block, creating it if needed.
    engine::MaterialPropertyBlock& PropertyBlock();
    template <void (PerRendererDataSender::*Prepare)()>
    void SendOne();

    engine::Ref<engine::Renderer> _activeRenderer;
    std::vector<FloatBlock> _listFloatBlocks;
    std::vector<IntBlock> _listIntBlocks;
    std::vector<Vector4Block> _listVector4Blocks;
    std::vector<ColorBlock> _listColorBlocks;
    std::vector<TextureBlock> _listTextureBlock;
    // Empty until first needed; deliberately absent from Reflect, so it is not part of the
    // component's reflected fields.
    std::optional<engine::MaterialPropertyBlock> block;
};

// Watches one display or the screen and reports the configured entry that fits its size.
class ResolutionDetection : public engine::Behaviour {
public:
    // Floor takes the entry at or below the current size, Ceil the one above it, and Nearest the
    // closer of the two, where such entries exist.
    ENGINE_NESTED_ENUM(ComparisionMode, Nearest = 0, Floor = 1, Ceil = 2)
    struct ResolutionDetail {
        engine::Vector2Int _resolution;
        Vector2IntEvent _onMatched;
        // Gives mutable access so that callers can add listeners to the entry's event.
        Vector2IntEvent& OnMatch() noexcept { return _onMatched; }
        std::string ToString() const;
        static void Reflect(engine::TypeBuilder<ResolutionDetail>& type);
    };

    static void Reflect(engine::TypeBuilder<ResolutionDetection>& type);

    std::int32_t DisplayIndex() const noexcept { return _displayIndex; }
    // Folds every negative index into -1, the value for following the screen: -7 becomes -1, while
    // 2 stays 2. The upper bound is checked on each update instead, against the display count at
    // that moment.
    void SetDisplayIndex(std::int32_t value) noexcept { _displayIndex = value < 0 ? -1 : value; }
    ComparisionMode MatchMode() const noexcept { return _matchMode; }
    // Takes effect at the next change of size; switching the mode does not raise an event by
    // itself.
    void SetMatchMode(ComparisionMode value) noexcept { _matchMode = value; }
    std::vector<ResolutionDetail>& ListResolutions() noexcept { return _listResolutions; }

protected:
    void Update() override;

private:
    std::int32_t _displayIndex = -1;
    ComparisionMode _matchMode = ComparisionMode::Nearest;
    std::vector<ResolutionDetail> _listResolutions;
    // Last size seen, used to detect a change. It is neither reflected nor exposed.
    engine::Vector2Int resolution{0, 0};
};

namespace ParticlesSystemHelper {

// Base for components that expose one module of a particle system. The protected constructor
// leaves creation to subclasses.
class ParticleSystemExposedModules : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ParticleSystemExposedModules>& type);
    const engine::Ref<engine::ParticleSystem>& ActiveParticleSystem() const noexcept { return _activeParticleSystem; }
    void SetActiveParticleSystem(const engine::Ref<engine::ParticleSystem>& system) { _activeParticleSystem = system; }
    std::vector<engine::Ref<engine::ParticleSystem>>& ListOtherParticleSystem() noexcept {
        return _listOtherParticleSystem;
    }

protected:
    ParticleSystemExposedModules() = default;
    // Hook for subclass validation, called at the end of OnValidate; override this to keep the
    // base's default for the main system.
    virtual void OnValidateEvent() {}
    void OnValidate() override;

    engine::Ref<engine::ParticleSystem> _activeParticleSystem;
    // Further systems that follow the rate setters. Slots may be empty, and the getters never read
    // from here.
    std::vector<engine::Ref<engine::ParticleSystem>> _listOtherParticleSystem;
};

// Keeps no copy of the settings: getters read the main system directly and give false or 0 when
// none is assigned.
class ParticleEmissionModuleExposed : public ParticleSystemExposedModules {
public:
    static void Reflect(engine::TypeBuilder<ParticleEmissionModuleExposed>& type);

    // The main system's flag; writing changes the main system only.
    bool EnableEmission() const;
    void SetEnableEmission(bool value);
    // The main system's constant rate; writing changes it on every live system, keeping the curves.
    float RateOverLifeTimeFloat() const;
    void SetRateOverLifeTimeFloat(float value);
    float RateOverDistanceFloat() const;
    void SetRateOverDistanceFloat(float value);
};

} // namespace ParticlesSystemHelper

} // namespace Kestrov::Utilities
