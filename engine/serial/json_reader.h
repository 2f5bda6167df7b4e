#pragma once
// ParseJson: JSON text into a DataDocument, for the field codecs to read.
//
// Strict JSON (RFC 8259): one value, no comments, no trailing commas, valid UTF-8 in strings. Integers keep their
// exact value (64-bit signed or unsigned); other numbers keep their literal text next to their double value, so a
// float field reads the float nearest to the text. A number beyond the double range is malformed. Errors are
// SerialError("malformed JSON: <why>").
//
// Choices:
// - simdjson's DOM parser does the lexing and validation, with the kernel it picks for this CPU at run time; its
//   tape and strings are copied into the document whole (the document keeps the same layout). Nesting deeper than
//   kMaxJsonDepth levels is malformed, as simdjson's own limit, set to ours (outside files are never trusted to be
//   shallow, and every reader of the document may then recurse safely).
// - The overload taking a document clears it and keeps its capacity, so a reader that loads repeatedly (the save,
//   the settings) stops allocating after the first load.

#include "engine/reflect/data_tree.h"

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxJsonDepth = 1024;

DataDocument ParseJson(std::string_view text);
void ParseJson(std::string_view text, DataDocument& into);

} // namespace engine
