/*
 * Stores the given text unchanged, reading no file itself.
 */
#include "engine/assets/text_asset.h"

#include <utility>

namespace engine {

// By-value parameters let callers move large texts in uncopied.
TextAsset::TextAsset(std::string text, std::string name) : Object(std::move(name)), _text(std::move(text)) {}

} // namespace engine
