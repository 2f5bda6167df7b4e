/*
 * Checks the byte format from both sides: the exact bytes written for a small record, a round
 * trip, and the errors for foreign, damaged or missing input. Each test gets its own registry from
 * the fixture and passes it to every call, so the global one plays no part.
 */
#include "engine/reflect/serial_context.h"
#include "foundation/serialization/serialization_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace SU = Kestrov::EngineExtension::SerializationUtils;
using Bytes = std::vector<std::uint8_t>;

struct Tiny {
    static void Reflect(engine::TypeBuilder<Tiny>& type) { type.Field("_a", &Tiny::_a); }
    int _a = 0;
};

struct Profile {
    static void Reflect(engine::TypeBuilder<Profile>& type) {
        type.Field("_name", &Profile::_name).Field("_level", &Profile::_level).Field("_marks", &Profile::_marks);
    }
    std::string _name;
    int _level = 1;
    std::vector<int> _marks;
};

// Reflectable like the others but left out of SetUp, so the missing registration is the one reason
// for it to fail.
struct Unregistered {
    static void Reflect(engine::TypeBuilder<Unregistered>& type) { type.Field("_b", &Unregistered::_b); }
    int _b = 0;
};

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class SerializationUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        registry.Register<Tiny>("Tiny");
        registry.Register<Profile>("Profile");
    }
    engine::TypeRegistry registry;
};

TEST_F(SerializationUtilsTest, WritesTheTypeNameAndTheRecordJsonLengthPrefixed) {
    const Tiny tiny{1};
    // The explicit length 4 keeps the zero bytes, at which a plain C string would end. The name
    // has 4 characters and {"_a":1} has 8, so the frame is 24 bytes long.
    const Bytes expected = ToBytes(std::string("KSR1") + std::string("\x04\x00\x00\x00", 4) + "Tiny" +
                                   std::string("\x08\x00\x00\x00", 4) + R"({"_a":1})");
    EXPECT_EQ(SU::ObjectToByteArray(tiny, &registry), expected);
}

TEST_F(SerializationUtilsTest, ReadsBackWhatItWrote) {
    // Every field gets a value other than its default, so a field that was lost on the way would
    // show.
    Profile profile;
    profile._name = "Mira";
    profile._level = 12;
    profile._marks = {3, 1, 4};
    const Bytes bytes = SU::ObjectToByteArray(profile, &registry);
    const Profile back = SU::ByteArrayToObject<Profile>(bytes, &registry);
    EXPECT_EQ(back._name, "Mira");
    EXPECT_EQ(back._level, 12);
    EXPECT_EQ(back._marks, (std::vector<int>{3, 1, 4}));
}

TEST_F(SerializationUtilsTest, BytesOfAnotherTypeAreRejected) {
    const Bytes bytes = SU::ObjectToByteArray(Profile{}, &registry);
    // Caught by hand because the message is compared as well as the type; the failure line reports
    // the case where nothing is thrown.
    try {
        SU::ByteArrayToObject<Tiny>(bytes, &registry);
        ADD_FAILURE() << "expected SerialError";
    } catch (const engine::SerialError& error) {
        EXPECT_EQ(error.Message(), "SerializationUtils: the bytes hold a 'Profile', not a 'Tiny'.");
    }
}

TEST_F(SerializationUtilsTest, MalformedBytesAreRejected) {
    // A valid start that ends after the type name; most rows add their own record length and
    // record to it.
    const std::string frame = std::string("KSR1") + std::string("\x04\x00\x00\x00", 4) + "Tiny";
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The cut name declares 9 bytes where 4 remain, and the trailing row declares 2, which leaves
    // the "!" unread. The last two rows have a correct frame, {"_a":""} being 9 bytes long, and
    // fail only when the JSON is read into the record.
    const Case cases[] = {
        {"empty", {}},
        {"short header", ToBytes("KS")},
        {"wrong magic", ToBytes(std::string("KSR2") + std::string("\x04\x00\x00\x00", 4) + "Tiny")},
        {"name cut short", ToBytes(std::string("KSR1") + std::string("\x09\x00\x00\x00", 4) + "Tiny")},
        {"no record length", ToBytes(frame)},
        {"huge record length", ToBytes(frame + std::string("\xFF\xFF\xFF\xFF", 4) + "{}")},
        {"trailing bytes", ToBytes(frame + std::string("\x02\x00\x00\x00", 4) + "{}!")},
        {"bad json", ToBytes(frame + std::string("\x02\x00\x00\x00", 4) + "{]")},
        {"wrong field type", ToBytes(frame + std::string("\x09\x00\x00\x00", 4) + R"({"_a":"")" + "}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(SU::ByteArrayToObject<Tiny>(c.bytes, &registry), engine::SerialError);
    }
}

TEST_F(SerializationUtilsTest, MissingInputsAndUnregisteredTypes) {
    // Typed null pointers select the pointer overloads; a bare nullptr passed to ObjectToByteArray
    // would bind to the reference form instead.
    const Tiny* noGraph = nullptr;
    const Bytes* noBuffer = nullptr;
    EXPECT_THROW(SU::ObjectToByteArray(noGraph, &registry), engine::ArgumentNullError);
    EXPECT_THROW(SU::ByteArrayToObject<Tiny>(noBuffer, &registry), engine::ArgumentNullError);
    EXPECT_THROW(SU::ObjectToByteArray(Unregistered{}, &registry), engine::KeyNotFoundError);
}

} // namespace
