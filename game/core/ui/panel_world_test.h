#pragma once
// Test fixture for the components of game_core: a fresh world with the engine's scene, UI, audio
// and localisation types, the foundation's types and this library's types registered, a
// content folder of its own (for localisation tables) and the invariant culture.

#include "engine/testing/world_fixture.h"

#include <filesystem>
#include <string>

namespace Velmont::testing {

class PanelWorldTest : public engine::testing::WorldFixture {
protected:
    void SetUp() override;
    void RegisterTypes(engine::TypeRegistry& registry) override;

    // Writes a file of the content folder's "localization" folder.
    void WriteLocalizationFile(const std::string& name, const std::string& text);

private:
    std::filesystem::path _contentRoot;
};

} // namespace Velmont::testing
