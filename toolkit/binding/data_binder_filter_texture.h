#pragma once
// DataBinderFilterTexture: routes textures (any class derived from engine::Texture) and sprites set on
// its binder under chosen keys to the first matching entry's events. The kind test looks at the
// reference only, so a destroyed texture or sprite is still passed on.
//
// Choice: the entry's event for a missing texture is kept for scene data but raised on no path (a
// missing value is ignored like any value of another kind).

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/typed_events.h"
#include "toolkit/binding/data_binder_filter_base.h"

#include <vector>

namespace Kestrov::Utilities {

class DataBinderFilterTexture : public DataBinderFilterBase {
public:
    class TextureDataFilter : public DataFilterBase {
    public:
        using DataFilterBase::DataFilterBase;
        TextureDataFilter(const TextureDataFilter&) = default;
        TextureDataFilter(TextureDataFilter&&) noexcept = default;
        TextureDataFilter& operator=(const TextureDataFilter&) = default;
        TextureDataFilter& operator=(TextureDataFilter&&) noexcept = default;
        static void Reflect(engine::TypeBuilder<TextureDataFilter>& type);

        TextureEvent& FilterTexture() noexcept { return _filterTexture; }
        SpriteEvent& FilterSprite() noexcept { return _filterSprite; }
        engine::SceneEvent<>& FilterNullTexture() noexcept { return _filterNullTexture; }

        void SetData(const engine::Value& value);

    private:
        TextureEvent _filterTexture;
        SpriteEvent _filterSprite;
        engine::SceneEvent<> _filterNullTexture;
    };

    static void Reflect(engine::TypeBuilder<DataBinderFilterTexture>& type);

    std::vector<TextureDataFilter>& ListData() noexcept { return listData; }

    using DataBinderFilterBase::SetData;
    void SetData(std::int32_t key, const engine::Value& value) override;

private:
    std::vector<TextureDataFilter> listData;
};

} // namespace Kestrov::Utilities
