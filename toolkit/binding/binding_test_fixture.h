#pragma once
// A world with the foundation's and the binding library's types registered, and helpers that build
// binders the way scene data does: slots listed while the scene object is inactive, then activated.

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"
#include "foundation/foundation_types.h"
#include "toolkit/binding/binding_types.h"
#include "toolkit/binding/data_binder.h"
#include "toolkit/binding/data_binder_filter_base.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Kestrov::testing {

// A filter that records every value it receives as "key:text form".
class RecordingFilter : public Utilities::DataBinderFilterBase {
public:
    static void Reflect(engine::TypeBuilder<RecordingFilter>& type) { type.Base<Utilities::DataBinderFilterBase>(); }
    using DataBinderFilterBase::SetData;
    void SetData(std::int32_t key, const engine::Value& value) override {
        received.push_back(value);
        keys.push_back(key);
        if (journal != nullptr)
            journal->push_back(tag + ".filter(" + value.ToString() + ")");
    }
    std::vector<engine::Value> received;
    std::vector<std::int32_t> keys;
    std::vector<std::string>* journal = nullptr;
    std::string tag;
};

class BindingFixture : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterFoundationTypes(registry);
        RegisterBindingTypes(registry);
        registry.Register<RecordingFilter>("RecordingFilter");
    }

    // A binder with these slot keys on a new scene object, enabled (unless `enable` is false) after the
    // slots and the entry name are in place.
    engine::Ref<Utilities::DataBinder> MakeBinder(const std::string& name, std::initializer_list<const char*> keys,
                                                  const std::string& entry = {}, bool enable = true) {
        auto object = engine::SceneObject::Create(name);
        object->SetActive(false);
        auto binder = object->AddComponent<Utilities::DataBinder>();
        for (const char* key : keys)
            binder->ListData().emplace_back(key);
        if (!entry.empty())
            binder->SetGlobalDataBaseEntry(entry);
        if (enable)
            object->SetActive(true);
        return binder;
    }
};

} // namespace Kestrov::testing
