#pragma once
// JSON string text: the quoting and escaping shared by the JSON writer (engine/serial) and the registry, which
// quotes every field name once so writers copy keys instead of escaping them on every write.
//
// '"', '\' and control characters are escaped (\b \f \n \r \t, else \u00XX); everything else is copied. The text is
// checked as UTF-8 in the same pass, and only from its first non-ASCII byte on.

#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a quoted JSON string; false (and `out` partly written) when it is not valid UTF-8.
bool AppendJsonString(std::string& out, std::string_view text);
// `text` as a quoted JSON string; empty when it is not valid UTF-8.
std::string QuotedJsonText(std::string_view text);

} // namespace engine
