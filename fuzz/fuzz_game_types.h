#pragma once
// Set-up shared by the fuzzers of the game's records: the types the game registers for its saves and
// content, a clock standing still, and the shipped configuration assets read once.

#include "engine/assets/content_root.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/reflect/reflect_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/object.h"
#include "foundation/value_wrapper_types.h"
#include "game/core/csv_import/config_asset_file.h"
#include "game/core/game_core_types.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tillstorm_fuzz {

// 2024-01-15 12:00:00 UTC.
inline constexpr std::int64_t kNowTicks = 638'409'168'000'000'000;

inline void RegisterGameTypes() {
    engine::Log::SetStderrEnabled(false); // a line per bad input would only slow the run down
    engine::Clock::SetForTesting(kNowTicks);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterReflectTypes(registry);
    Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
    Velmont::RegisterGameCoreTypes(registry);
}

// The shipped asset file of that key ("config/GameSettings.json"), read from the content folder.
inline Velmont::ConfigAssetFile ShippedAssetFile(std::string_view key) {
    return Velmont::ConfigAssetFile::Read(engine::ContentRoot::Resolve(engine::ContentRoot::Path(), key));
}

// A new asset of type T laid over with that file.
template <class T>
std::unique_ptr<T> MakeAsset(const Velmont::ConfigAssetFile& file) {
    std::unique_ptr<T> asset = engine::Object::New<T>();
    file.Overlay(*asset);
    return asset;
}

} // namespace tillstorm_fuzz
