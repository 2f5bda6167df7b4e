#pragma once
// 128-bit identifiers. The bytes are kept in text order (the first byte is the first two hex digits
// of the "D" form), so ordering by bytes is ordering by text. NewGuid makes version-4 (random)
// identifiers from std::random_device.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Guid() noexcept = default;
    constexpr explicit Guid(const Bytes& bytes) noexcept : _bytes(bytes) {}

    static Guid NewGuid();
    static constexpr Guid Empty() noexcept { return Guid(); }

    // Accepts, ignoring surrounding white space and letter case: "D" (8-4-4-4-12 with hyphens),
    // "N" (32 digits), "B" ("{D}") and "P" ("(D)").
    static std::optional<Guid> TryParse(std::string_view text);
    // FormatError when the text is none of the forms above.
    static Guid Parse(std::string_view text);

    // "D" (default), "N", "B" or "P" (either case), lowercase hex digits; FormatError otherwise.
    std::string ToString(std::string_view format = "D") const;

    const Bytes& ToBytes() const noexcept { return _bytes; }
    constexpr bool IsEmpty() const noexcept { return _bytes == Bytes{}; }

    friend constexpr bool operator==(const Guid&, const Guid&) noexcept = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) noexcept = default;

private:
    Bytes _bytes{};
};

} // namespace engine

template <>
struct std::hash<engine::Guid> {
    std::size_t operator()(const engine::Guid& guid) const noexcept;
};
