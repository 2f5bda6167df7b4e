#pragma once
// TextAsset: a text file of the content (a CSV table, a JSON document), read whole.

#include "engine/scene/object.h"

#include <string>

namespace engine {

class TextAsset : public Object {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text, std::string name = {});

    const std::string& text() const noexcept { return _text; }

private:
    std::string _text;
};

} // namespace engine
