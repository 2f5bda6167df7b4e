/*
 * Checks the sizes, names and member lists reported for value types, enumerations, reference types
 * and registered records. Sizes are compile-time constants, so a wrong one stops the build instead
 * of failing a run. Names and members come from the global registry, which the fixture clears
 * around each test. A member list, once filled, outlives that clearing, so the order of reading
 * and registering matters.
 */
#include "engine/base/value.h"
#include "engine/math/vector2.h"
#include "engine/reflect/type_registry.h"
#include "foundation/reflection/type_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kestrov::CoreExtension::MemberDescription;
using Kestrov::CoreExtension::TypeCache;

// The underlying types take one and eight bytes, so neither size can be mistaken for the fixed 4
// that an enumeration reports.
enum class TinyEnum : std::uint8_t { A };
enum class WideEnum : std::uint64_t { A };

struct Plain {
    int a = 0;
    float b = 0;
};

// The virtual destructor makes the class not trivially copyable, which puts it among the reference
// types with size 0.
class Polymorphic {
public:
    virtual ~Polymorphic() = default;
};

struct Tracked {
    // A method sits between two fields, so a list grouped by kind would differ from one in
    // registration order.
    static void Reflect(engine::TypeBuilder<Tracked>& type) {
        type.Field("_count", &Tracked::_count).Method("Reset", &Tracked::Reset).Field("_name", &Tracked::_name);
    }
    void Reset() { _count = 0; }
    int _count = 0;
    std::string _name;
};

// Its list must not have been read while registered before the test that uses it: a list already
// kept would no longer be empty there.
struct Late {
    static void Reflect(engine::TypeBuilder<Late>& type) { type.Field("_late", &Late::_late); }
    int _late = 0;
};

class TypeCacheTest : public testing::Test {
protected:
    // Clears the registry only; lists already held by TypeCache<T> are static and stay.
    void SetUp() override { engine::TypeRegistry::Global().ResetForTesting(); }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(TypeCacheTest, TypeSizeIsZeroForReferenceTypesAndFourForEnumerations) {
    static_assert(TypeCache<std::int32_t>::TypeSize == 4);
    static_assert(TypeCache<double>::TypeSize == 8);
    static_assert(TypeCache<bool>::TypeSize == 1);
    static_assert(TypeCache<TinyEnum>::TypeSize == 4);
    static_assert(TypeCache<WideEnum>::TypeSize == 4);
    static_assert(TypeCache<engine::Vector2>::TypeSize == 8);
    static_assert(TypeCache<Plain>::TypeSize == 8);
    // Three elements of two bytes make 6; an array of trivially copyable elements is itself
    // trivially copyable, hence a value type.
    static_assert(TypeCache<std::array<std::int16_t, 3>>::TypeSize == 6);
    static_assert(TypeCache<std::string>::TypeSize == 0);
    static_assert(TypeCache<const char*>::TypeSize == 0);
    static_assert(TypeCache<std::shared_ptr<int>>::TypeSize == 0);
    static_assert(TypeCache<std::vector<int>>::TypeSize == 0);
    static_assert(TypeCache<engine::Value>::TypeSize == 0);
    static_assert(TypeCache<Polymorphic>::TypeSize == 0);
    // Compared with sizeof because the room for the flag and padding is up to the standard
    // library. An optional follows its content, so the one holding a string reports 0.
    static_assert(TypeCache<std::optional<int>>::TypeSize == sizeof(std::optional<int>));
    static_assert(TypeCache<std::optional<std::string>>::TypeSize == 0);
}

TEST_F(TypeCacheTest, CachedTypeComparesByTypeAndNamesByRegistration) {
    const auto& text = TypeCache<std::string>::CachedType();
    // Compares addresses, not contents: the descriptor is a function-local static, so repeated
    // calls return the same object.
    EXPECT_EQ(&text, &TypeCache<std::string>::CachedType());
    EXPECT_TRUE(text == TypeCache<std::string>::CachedType());
    EXPECT_FALSE(text == TypeCache<char>::CachedType());
    EXPECT_FALSE(text.IsValueType());
    EXPECT_TRUE(TypeCache<TinyEnum>::CachedType().IsEnum());

    EXPECT_EQ(TypeCache<int>::CachedType().Name(), "int");
    // The descriptor already exists at this point, before registration. The same object must
    // answer "Tracked" further down, which fails if it stores its first name.
    EXPECT_EQ(TypeCache<Tracked>::CachedType().Name(), TypeCache<Tracked>::CachedType().CppName());
    engine::TypeRegistry::Global().Register<Tracked>("Tracked");
    engine::TypeRegistry::Global().RegisterEnum<TinyEnum>("TinyEnum").Value("A", TinyEnum::A);
    EXPECT_EQ(TypeCache<Tracked>::CachedType().Name(), "Tracked");
    EXPECT_EQ(TypeCache<TinyEnum>::CachedType().Name(), "TinyEnum");
    EXPECT_NE(TypeCache<Tracked>::CachedType().Record(), nullptr);
}

TEST_F(TypeCacheTest, AllMembersListsTheRegisteredMembersOnceRegistered) {
    // Plain is never registered, so the lookup yields null and the caller gets an empty span.
    EXPECT_TRUE(TypeCache<Plain>::AllMembers().empty());
    EXPECT_TRUE(TypeCache<Late>::AllMembers().empty()); // read before registration: nothing kept

    engine::TypeRegistry::Global().Register<Tracked>("Tracked");
    engine::TypeRegistry::Global().Register<Late>("Late");
    const auto members = TypeCache<Tracked>::AllMembers();
    const std::vector<MemberDescription> expected{{"_count", engine::MemberKind::Field},
                                                  {"Reset", engine::MemberKind::Method},
                                                  {"_name", engine::MemberKind::Field}};
    // Copied into a vector because std::span has no equality operator.
    EXPECT_EQ(std::vector<MemberDescription>(members.begin(), members.end()), expected);
    EXPECT_EQ(TypeCache<Tracked>::AllMembers().data(), members.data()); // the same array every time
    // The earlier empty read must not have been kept, or the field registered since would be
    // missing here.
    ASSERT_EQ(TypeCache<Late>::AllMembers().size(), 1u);
    EXPECT_EQ(TypeCache<Late>::AllMembers()[0].name, "_late");
}

} // namespace
