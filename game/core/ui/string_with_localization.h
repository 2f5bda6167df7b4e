#pragma once
// StringWithLocalization: a player-visible text with a default value and a localisation-table
// entry. Readers poll PollTextValue() whenever they draw: the first poll gives the default text and
// starts an asynchronous lookup in the selected locale; once it has arrived, polls give the looked-up
// text until the selected locale changes. One lookup per value runs at a time.
//
// Choices:
// - The entry check asks whether the reference names a table and an entry (by key or by number);
//   such an entry is looked up, an empty reference keeps the default text without asking the
//   tables. (Asking the reference for a variable named like its own key, as the check used to,
//   kept every text at its default.)
// - The lookup always goes through Localization::GetLocalizedStringAsync, so it completes on a
//   later frame. A missing table or entry (logged once by the tables) yields an empty text, which
//   keeps the default text for that locale. A lookup that throws ends with that error and leaves
//   the value marked as loading, so it gives the default text from then on.
// - The cache, the locale of the last lookup and the loading mark live in a shared state that the
//   lookup task holds, so a value destroyed while its lookup runs is never written to. A copy gets
//   a fresh state of its own (it looks its entry up itself) and no OnLoadCompleted, whose
//   callable may point at the original's owner; moves copy, so no value is ever
//   left without a state.

#include "engine/reflect/fwd.h"
#include "engine/runtime/task.h"
#include "engine/services/localization.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Velmont {

namespace detail {
struct LocalizedTextState {
    std::string cachedString;
    std::string localeCode;
    bool isLoading = false;
};
} // namespace detail

class StringWithLocalization {
public:
    StringWithLocalization();
    explicit StringWithLocalization(std::string defaultText, engine::LocalizedStringRef localizedText = {});
    StringWithLocalization(const StringWithLocalization& other);
    StringWithLocalization& operator=(const StringWithLocalization& other);
    virtual ~StringWithLocalization();

    static void Reflect(engine::TypeBuilder<StringWithLocalization>& type);

    const std::string& DefaultText() const noexcept { return _defaultText; }
    void SetDefaultText(std::string value) { _defaultText = std::move(value); }
    const engine::LocalizedStringRef& LocalizedText() const noexcept { return _localizedText; }
    // For code that builds values; scene data sets the reference through the stored field.
    void SetLocalizedText(engine::LocalizedStringRef value) { _localizedText = std::move(value); }
    bool IsLoading() const noexcept { return _state->isLoading; }

    // The text to show now; starts a lookup when none is cached for the selected locale.
    std::string PollTextValue();
    // Looks the entry up for the selected locale (see the header comment); the task gives the
    // cached text, which is empty while none was found.
    engine::Task<std::string> GetLocalizedText();

    // Offered to users; nothing here raises it.
    std::function<void(const std::string&)> OnLoadCompleted;

protected:
    // Runs `apply` with the looked-up text once GetLocalizedText has finished, unless this value has
    // been destroyed by then.
    void WhenLookedUp(std::function<void(const std::string&)> apply);

private:
    // The selected locale's code, empty when none is selected.
    static std::string LocaleCode();

    std::string _defaultText;
    engine::LocalizedStringRef _localizedText;
    std::shared_ptr<detail::LocalizedTextState> _state;
    // Expires with this value; lets a pending WhenLookedUp see that its owner is gone.
    std::shared_ptr<char> _lifetime;
};

} // namespace Velmont
