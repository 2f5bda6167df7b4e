/*
 * Builds each test's surroundings on top of the base world fixture, whose own SetUp and type
 * registration run first in both overrides. SetUp then points the content root at a folder under
 * the test's data folder, so localisation tables can be written only once it has run.
 */
#include "game/core/ui/panel_world_test.h"

#include "engine/assets/content_root.h"
#include "engine/audio/audio_types.h"
#include "engine/base/culture.h"
#include "engine/base/file_io.h"
#include "engine/reflect/type_registry.h"
#include "engine/services/localization.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/game_core_types.h"

namespace Velmont::testing {

void PanelWorldTest::SetUp() {
    WorldFixture::SetUp();
    engine::Culture::SetCurrentForTesting(engine::Culture::Invariant());
    _contentRoot = dataFolder() / "content";
    // WriteLocalizationFile writes straight into this folder, so it is made here for every test.
    engine::CreateDirectories(_contentRoot / "localization");
    engine::ContentRoot::SetPath(_contentRoot);
}

void PanelWorldTest::RegisterTypes(engine::TypeRegistry& registry) {
    WorldFixture::RegisterTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterLocalizationTypes(registry);
    Kestrov::RegisterFoundationTypes(registry);
    RegisterGameCoreTypes(registry);
}

void PanelWorldTest::WriteLocalizationFile(const std::string& name, const std::string& text) {
    engine::WriteWholeFileAtomic(_contentRoot / "localization" / name, text);
}

} // namespace Velmont::testing
