#pragma once
// Out-of-line throw for the inline indexers of the value types, so their headers stay free of engine/base/error.h
// and the hot path stays small.

namespace engine::detail {

// Throws engine::IndexOutOfRangeError(message).
[[noreturn]] void ThrowIndexOutOfRange(const char* message);

} // namespace engine::detail
