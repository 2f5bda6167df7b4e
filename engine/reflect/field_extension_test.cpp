// A field kind added from outside the module, the way engine/scene adds Ref<T>: a FieldTraits specialisation with
// its own codec, which reaches its hooks by downcasting the contexts.

#include "engine/reflect/record_codec.h"
#include "engine/reflect/type_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The object that handles point at in these tests. It is never registered: only its address goes
// through the codec, while the name tells instances apart.
struct Node {
    std::string name;
};

// A raw pointer that owns nothing, so each Node has to outlive the handles to it. Copying a handle
// gives a second pointer to the same object.
template <class T>
struct Handle {
    T* target = nullptr;
};

class IdWriteContext : public engine::WriteContext {
public:
    using engine::WriteContext::WriteContext;
    // Keyed by object address. HandleCodec::Write turns a target into the id found here, and a
    // target with no entry is an error.
    std::map<const void*, std::int64_t> ids;
};

class IdReadContext : public engine::ReadContext {
public:
    using engine::ReadContext::ReadContext;
    // The reverse direction, from id to object. Pointers lose their type here, so an entry must
    // hold the same type that the reading Handle<T> expects.
    std::map<std::int64_t, void*> objects;
};

class RemapContext : public engine::CloneContext {
public:
    using engine::CloneContext::CloneContext;
    // Maps an original to its copy. Originals without an entry are treated as lying outside the
    // cloned set.
    std::map<const void*, void*> clones;
};

// Holds no state of its own. Everything it needs for ids arrives through the context, which the
// record code passes along as the base class.
template <class T>
class HandleCodec final : public engine::ValueType {
public:
    HandleCodec() : engine::ValueType(engine::FieldKind::Custom, typeid(Handle<T>)) {}

    void Write(const void* value, engine::DataWriter& out, engine::WriteContext& ctx) const override {
        const auto& handle = *static_cast<const Handle<T>*>(value);
        auto* ids = dynamic_cast<IdWriteContext*>(&ctx);
        // Tested before the null case, so a plain context is refused even for an empty handle.
        // Fail throws, which is why ids can be dereferenced below.
        if (ids == nullptr) ctx.Fail("object references can only be stored in scene data");
        if (handle.target == nullptr) {
            out.Null();
            return;
        }
        const auto it = ids->ids.find(handle.target);
        if (it == ids->ids.end()) ctx.Fail("the object is not part of the data");
        out.Int(it->second);
    }
    void Check(const engine::DataNode& in, engine::ReadContext& ctx) const override {
        // Looks at the form of the data only. An integer that belongs to no object passes here and
        // is reported by Read.
        if (!in.IsNull() && !in.ToInt64().has_value()) ctx.Fail("expected a local id, got " + in.Describe());
    }
    void Read(void* value, const engine::DataNode& in, engine::ReadContext& ctx) const override {
        auto& handle = *static_cast<Handle<T>*>(value);
        auto* objects = dynamic_cast<IdReadContext*>(&ctx);
        if (objects == nullptr) ctx.Fail("object references can only be read from scene data");
        if (in.IsNull()) {
            handle.target = nullptr;
            return;
        }
        // The dereference needs a node that holds an integer, which is the condition Check tests.
        const auto it = objects->objects.find(*in.ToInt64());
        if (it == objects->objects.end()) ctx.Fail("no object has the local id " + in.Describe());
        handle.target = static_cast<T*>(it->second);
    }
    void Clone(const void* from, void* to, engine::CloneContext& ctx) const override {
        const auto& source = *static_cast<const Handle<T>*>(from);
        auto& target = *static_cast<Handle<T>*>(to);
        // The plain copy comes first as the fallback: it stands when the context is no
        // RemapContext or has no entry for the target. Unlike Write and Read, a missing hook is no
        // error here.
        target.target = source.target;
        if (auto* remap = dynamic_cast<RemapContext*>(&ctx)) {
            const auto it = remap->clones.find(source.target);
            if (it != remap->clones.end()) target.target = static_cast<T*>(it->second);
        }
    }
};

} // namespace

// Has to stand outside the unnamed namespace, and ahead of Wiring, whose Reflect needs the traits
// for both the single handle and the vector of handles.
template <class T>
struct engine::FieldTraits<Handle<T>> {
    static std::unique_ptr<engine::ValueType> Create(engine::TypeRegistry&) {
        return std::make_unique<HandleCodec<T>>();
    }
};

namespace {

struct Wiring {
    static void Reflect(engine::TypeBuilder<Wiring>& type) {
        type.Field("_target", &Wiring::_target).Field("_others", &Wiring::_others).Field("_mode", &Wiring::_mode);
    }
    Handle<Node> _target;
    std::vector<Handle<Node>> _others;
    int _mode = 0;
};

class FieldExtensionTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each one registers Wiring in an empty registry.
    void SetUp() override { wiringType = &registry.Register<Wiring>("Wiring"); }

    engine::TypeRegistry registry;
    const engine::TypeInfo* wiringType = nullptr;
    Node inside{"inside"};
    Node outside{"outside"};
};

TEST_F(FieldExtensionTest, ReferencesTravelAsLocalIdsThroughDerivedContexts) {
    Wiring wiring;
    wiring._target.target = &inside;
    // Covers a second object, an empty handle and a repeat of the object that _target already
    // names. With the ids below they stand for 2, null and 1.
    wiring._others = {{&outside}, {nullptr}, {&inside}};
    wiring._mode = 2;

    engine::DataDocument document;
    IdWriteContext writeContext(registry);
    writeContext.ids = {{&inside, 1}, {&outside, 2}};
    engine::WriteRecord(*wiringType, &wiring, document, writeContext);

    const engine::DataNode root = document.Root();
    EXPECT_EQ(root.Find("_target").ToInt64(), 1);
    ASSERT_EQ(root.Find("_others").Size(), 3u);
    EXPECT_EQ(root.Find("_others").At(0).ToInt64(), 2);
    EXPECT_TRUE(root.Find("_others").At(1).IsNull());

    Node copyInside{"copy inside"};
    Node copyOutside{"copy outside"};
    Wiring back;
    IdReadContext readContext(registry);
    // The same ids now lead to other objects, so the pointers read back show that the lookup went
    // through the ids and not through old addresses.
    readContext.objects = {{1, &copyInside}, {2, &copyOutside}};
    engine::OverlayRecord(*wiringType, &back, root, readContext);
    EXPECT_EQ(back._target.target, &copyInside);
    ASSERT_EQ(back._others.size(), 3u);
    EXPECT_EQ(back._others[0].target, &copyOutside);
    EXPECT_EQ(back._others[1].target, nullptr);
    EXPECT_EQ(back._mode, 2);
}

TEST_F(FieldExtensionTest, ClonesRemapReferencesThatPointInside) {
    Wiring wiring;
    wiring._target.target = &inside;
    wiring._others = {{&outside}, {&inside}};
    Node insideClone{"inside clone"};

    Wiring clone;
    RemapContext ctx(registry);
    // Only inside has a copy, so the handle to outside has to come through unchanged.
    ctx.clones = {{&inside, &insideClone}};
    engine::CloneRecord(*wiringType, &wiring, &clone, ctx);
    EXPECT_EQ(clone._target.target, &insideClone);
    EXPECT_EQ(clone._others[0].target, &outside); // outside the template: kept
    EXPECT_EQ(clone._others[1].target, &insideClone);
}

TEST_F(FieldExtensionTest, ContextsWithoutTheHookFailWithThePath) {
    Wiring wiring;
    // The expected path is _target although that handle is null, because the missing hook is
    // noticed before the target is looked at.
    wiring._others = {{nullptr}, {&inside}};
    engine::DataDocument document;
    engine::WriteContext plain(registry);
    try {
        engine::WriteRecord(*wiringType, &wiring, document, plain);
        ADD_FAILURE() << "written";
    } catch (const engine::SerialError& error) {
        EXPECT_STREQ(error.what(), "_target: object references can only be stored in scene data");
    }

    engine::DataDocument data;
    data.BeginObject();
    data.Key("_mode");
    data.Int(5);
    data.Key("_others");
    data.BeginArray();
    // The data has no _target, so the first handle met is this one. 7 is a valid integer, but
    // ctx.objects is empty and the lookup fails at index 0.
    data.Int(7);
    data.EndArray();
    data.EndObject();
    Wiring target;
    IdReadContext ctx(registry);
    try {
        engine::OverlayRecord(*wiringType, &target, data.Root(), ctx);
        ADD_FAILURE() << "read";
    } catch (const engine::SerialError& error) {
        EXPECT_STREQ(error.what(), "_others[0]: no object has the local id 7");
    }
}

} // namespace
