#pragma once
// ParseJson: JSON text into a DataDocument, for the field codecs to read.
//
// Strict JSON (RFC 8259): one value, no comments, no trailing commas, valid UTF-8 in strings. Integers keep their
// exact value (64-bit signed or unsigned); other numbers keep their literal text next to their double value, so a
// float field reads the float nearest to the text. A number beyond the double range is malformed. Errors are
// SerialError("malformed JSON: <where and why>").

#include "engine/reflect/data_tree.h"

#include <string_view>

namespace engine {

DataDocument ParseJson(std::string_view text);

} // namespace engine
