/*
 * Carries the non-template half of the joining code: number texts, the shared builder pool and the
 * join of no values. The number overloads pass an empty format and read the current culture at
 * each call, so a change of culture shows in the next join.
 */
#include "foundation/text/collection_utils.h"

#include "engine/base/culture.h"
#include "engine/base/number_format.h"

namespace Kestrov::Utilities {

namespace detail {

// `bits` is the width of the element's own type before widening: an std::int32_t arrives as 64
// bits with 32 here.
void AppendNumberText(std::string& out, std::int64_t value, int bits) {
    engine::AppendNumber(out, value, {}, engine::Culture::Current(), bits);
}

void AppendNumberText(std::string& out, std::uint64_t value) {
    engine::AppendNumber(out, value, {}, engine::Culture::Current());
}

void AppendNumberText(std::string& out, double value) {
    engine::AppendNumber(out, value, {}, engine::Culture::Current());
}

void AppendNumberText(std::string& out, float value) {
    engine::AppendNumber(out, value, {}, engine::Culture::Current());
}

} // namespace detail

namespace CollectionUtils {

ResourcesPool<std::unique_ptr<std::string>>& StringBuilderPool() {
    // Never destroyed: joins may still run from other static destructors at exit.
    static auto* pool = new ResourcesPool<std::unique_ptr<std::string>>([] { return std::make_unique<std::string>(); },
                                                                        [](std::unique_ptr<std::string> builder) {
                                                                            // Join appends without clearing first, so it relies
                                                                            // on the text being emptied here.
                                                                            builder->clear();
                                                                            return builder;
                                                                        });
    return *pool;
}

std::string CollectionToString() {
    // The element type only selects a Join instantiation; with begin equal to end, just "(" and
    // ")" are appended.
    const std::initializer_list<int> none{};
    return detail::Join(none.begin(), none.end(), "(", ", ", ")");
}

} // namespace CollectionUtils
} // namespace Kestrov::Utilities
