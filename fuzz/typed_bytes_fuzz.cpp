// The typed byte format (foundation SerializationUtils) read from any bytes into a record with members
// of the common kinds. Bad bytes may only fail with SerialError; what reads must write and read again
// to the same bytes.

#include "engine/reflect/math_traits.h"
#include "engine/reflect/reflect_types.h"
#include "engine/reflect/serial_context.h"
#include "engine/reflect/type_builder.h"
#include "foundation/serialization/serialization_utils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

namespace SU = Kestrov::EngineExtension::SerializationUtils;

// Profile holds this record both as the single member _best and as the elements of _parts, so one
// input reaches a nested record and a list of records through the same three fields.
struct Part {
    static void Reflect(engine::TypeBuilder<Part>& type) {
        type.Field("_name", &Part::_name).Field("_count", &Part::_count).Field("_where", &Part::_where);
    }
    std::string _name;
    std::int32_t _count = 0;
    engine::Vector2 _where;
};

struct Profile {
    static void Reflect(engine::TypeBuilder<Profile>& type) {
        type.Field("_name", &Profile::_name)
            .Field("_level", &Profile::_level)
            .Field("_ticks", &Profile::_ticks)
            .Field("_volume", &Profile::_volume)
            .Field("_money", &Profile::_money)
            .Field("_on", &Profile::_on)
            .Field("_marks", &Profile::_marks)
            .Field("_best", &Profile::_best)
            .Field("_parts", &Profile::_parts);
    }
    std::string _name;
    std::int32_t _level = 1;
    std::int64_t _ticks = 0;
    float _volume = 1.0f;
    double _money = 0.0;
    bool _on = true;
    std::vector<std::int32_t> _marks;
    Part _best;
    std::vector<Part> _parts;
};

} // namespace

// libFuzzer calls this once before the first input, so the types are in the global registry by the
// time a record is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterReflectTypes(registry);
    registry.Register<Part>("Part");
    registry.Register<Profile>("Profile");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Profile profile;
    try {
        // Only SerialError counts as a clean refusal. Any other exception leaves the function and
        // libFuzzer reports it as a crash.
        profile = SU::ByteArrayToObject<Profile>(std::span<const std::uint8_t>(data, size));
    } catch (const engine::SerialError&) {
        return 0;
    }
    const std::vector<std::uint8_t> written = SU::ObjectToByteArray(profile);
    Profile back;
    try {
        back = SU::ByteArrayToObject<Profile>(&written);
    } catch (const engine::SerialError&) {
        std::abort(); // bytes we wrote ourselves no longer read
    }
    // The check compares two outputs of the writer, not the output with the input, so accepted
    // input need not be in the writer's own form. Comparing bytes also copes with a NaN in _volume
    // or _money, which would be unequal to itself in a comparison of fields.
    if (SU::ObjectToByteArray(back) != written)
        std::abort();
    return 0;
}
