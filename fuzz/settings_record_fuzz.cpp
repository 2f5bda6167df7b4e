// The settings record (SettingsData) read from any text as the game loads its settings file, then
// written and read again: what loads must save and load to the same record.

#include "engine/serial/record_json.h"
#include "game/core/save/settings_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/fuzz_game_types.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tillstorm_fuzz::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Velmont::SettingsData settings;
    try {
        engine::ReadRecordJsonOverlay(settings, text);
    } catch (const std::exception&) {
        return 0; // logged by the game, which keeps its defaults
    }
    const std::string saved = engine::WriteRecordJson(settings);
    Velmont::SettingsData reloaded;
    try {
        engine::ReadRecordJsonOverlay(reloaded, saved);
    } catch (const std::exception&) {
        std::abort();
    }
    if (engine::WriteRecordJson(reloaded) != saved)
        std::abort();
    Velmont::SettingsData copy;
    settings.CopyTo(&copy);
    return 0;
}
