/*
 * Hands a value to the first entry whose hash equals the key, and that entry picks the event by
 * the kind of engine object the value holds. The outer SetData handles only the key and the
 * entry's SetData only the kind, so a bound value of another kind ends quietly in the entry.
 */
#include "toolkit/binding/data_binder_filter_texture.h"

#include "engine/reflect/type_builder.h"
#include "toolkit/binding/boxed_value.h"

namespace Kestrov::Utilities {

void DataBinderFilterTexture::TextureDataFilter::Reflect(engine::TypeBuilder<TextureDataFilter>& type) {
    type.Base<DataFilterBase>()
        .Field("_filterTexture", &TextureDataFilter::_filterTexture)
        .Field("_filterSprite", &TextureDataFilter::_filterSprite)
        .Field("_filterNullTexture", &TextureDataFilter::_filterNullTexture);
}

void DataBinderFilterTexture::TextureDataFilter::SetData(const engine::Value& value) {
    const engine::Ref<engine::Object>* object = detail::AsEngineObject(value);
    if (object == nullptr)
        return;
    if (object->Is<engine::Texture>()) {
        _filterTexture.Invoke(object->As<engine::Texture>());
    } else if (object->Is<engine::Sprite>()) {
        _filterSprite.Invoke(object->As<engine::Sprite>());
    }
}

void DataBinderFilterTexture::Reflect(engine::TypeBuilder<DataBinderFilterTexture>& type) {
    type.Base<DataBinderFilterBase>().Field("listData", &DataBinderFilterTexture::listData);
}

void DataBinderFilterTexture::SetData(std::int32_t key, const engine::Value& value) {
    for (TextureDataFilter& entry : listData) {
        if (entry.IsMatchBindingHash(key)) {
            entry.SetData(value);
            // Stops after one entry even if it raised nothing, so a duplicate key further down has
            // no effect.
            return;
        }
    }
}

} // namespace Kestrov::Utilities
