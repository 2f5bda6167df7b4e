/*
 * Looks a text up once for each change of locale and keeps the result in a state shared with the
 * running lookup. PollTextValue reads that state to choose between the default text, a new lookup
 * and the cached text. WhenLookedUp chains a callback behind the same lookup and drops it when the
 * value has been destroyed meanwhile.
 */
#include "game/core/ui/string_with_localization.h"

#include "engine/assets/async_operation_handle.h"
#include "engine/reflect/type_builder.h"

#include <utility>

namespace Velmont {

namespace {

// The arguments are taken by value because the coroutine can outlive the call and the object that
// started it.
engine::Task<std::string> LookUp(std::shared_ptr<detail::LocalizedTextState> state, engine::LocalizedStringRef ref,
                                 std::string locale) {
    if (state->isLoading)
        co_return state->cachedString;
    state->isLoading = true;
    if (state->localeCode == locale) {
        // Looked up for this locale already.
        state->isLoading = false;
        co_return state->cachedString;
    }
    // Recorded before the wait, so a lookup that ends without a text also counts as done for this
    // locale and later calls return above.
    state->localeCode = std::move(locale);
    if (ref.IsEmpty()) {
        state->isLoading = false;
        co_return state->cachedString;
    }
    const engine::AsyncOperationHandle<std::string> lookup = engine::Localization::GetLocalizedStringAsync(ref);
    co_await lookup.Operation();
    state->cachedString = lookup.Result();
    state->isLoading = false;
    co_return state->cachedString;
}

engine::Task<void> ApplyWhenDone(engine::Task<std::string> lookup, std::weak_ptr<char> lifetime,
                                 std::function<void(const std::string&)> apply) {
    const std::string text = co_await std::move(lookup);
    // Checked after the wait, since the value can go away during it; ObjectWithLocalizedString
    // passes a callback that captures its own `this`.
    if (lifetime.expired())
        co_return;
    apply(text);
}

} // namespace

StringWithLocalization::StringWithLocalization()
    : _state(std::make_shared<detail::LocalizedTextState>()), _lifetime(std::make_shared<char>()) {}

StringWithLocalization::StringWithLocalization(std::string defaultText, engine::LocalizedStringRef localizedText)
    : _defaultText(std::move(defaultText)), _localizedText(std::move(localizedText)),
      _state(std::make_shared<detail::LocalizedTextState>()), _lifetime(std::make_shared<char>()) {}

StringWithLocalization::StringWithLocalization(const StringWithLocalization& other)
    : _defaultText(other._defaultText), _localizedText(other._localizedText),
      _state(std::make_shared<detail::LocalizedTextState>()), _lifetime(std::make_shared<char>()) {}

StringWithLocalization& StringWithLocalization::operator=(const StringWithLocalization& other) {
    if (this != &other) {
        _defaultText = other._defaultText;
        _localizedText = other._localizedText;
        // A lookup still running finishes into the old state and is not seen here. The lifetime
        // token stays, because this object lives on.
        _state = std::make_shared<detail::LocalizedTextState>();
    }
    return *this;
}

StringWithLocalization::~StringWithLocalization() = default;

void StringWithLocalization::Reflect(engine::TypeBuilder<StringWithLocalization>& type) {
    type.Field("_defaultText", &StringWithLocalization::_defaultText)
        .Field("_localizedText", &StringWithLocalization::_localizedText);
}

std::string StringWithLocalization::PollTextValue() {
    // A locale switch during a lookup is caught here as well: the state still names the old
    // locale, so a late result is cleared by the next poll and a new lookup starts.
    if (_state->localeCode != LocaleCode())
        _state->cachedString.clear();
    if (_state->cachedString.empty()) {
        // The cache is also empty after a lookup that found no text. LookUp then returns at once
        // on the matching locale, so polling every frame does not ask the tables again.
        if (!_state->isLoading)
            GetLocalizedText().Forget();
        return _defaultText;
    }
    return _state->cachedString;
}

engine::Task<std::string> StringWithLocalization::GetLocalizedText() {
    return LookUp(_state, _localizedText, LocaleCode());
}

void StringWithLocalization::WhenLookedUp(std::function<void(const std::string&)> apply) {
    ApplyWhenDone(GetLocalizedText(), _lifetime, std::move(apply)).Forget();
}

std::string StringWithLocalization::LocaleCode() {
    return engine::Localization::SelectedLocale();
}

} // namespace Velmont
