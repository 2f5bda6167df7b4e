/*
 * Checks the settings record through its setters, its JSON form and its copy. The cases rest on
 * one split: setters clamp a volume, while reading keeps what the text holds, so an out-of-range
 * value survives a read and is clamped by a later copy.
 */
#include "game/core/save/settings_data.h"

#include "engine/serial/record_json.h"
#include "game/core/save/core_test_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace Velmont {
namespace {

using SettingsDataTest = testing::GameCoreTest;

TEST_F(SettingsDataTest, SettersClampVolumesButReadingDoesNot) {
    struct Case {
        float written;
        float stored;
    };
    const Case cases[] = {{0.25f, 0.25f}, {3.0f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        SettingsData settings;
        settings.SetMusicVolume(c.written);
        settings.SetSFXVolume(c.written);
        EXPECT_EQ(settings.MusicVolume(), c.stored);
        EXPECT_EQ(settings.SFXVolume(), c.stored);
    }

    // The text leaves out _musicVolume, so the 1 expected below is the default from construction.
    auto read = engine::ReadRecordJson<SettingsData>(R"({"_sfxVolume": 3, "_vibration": false})");
    EXPECT_EQ(read.SFXVolume(), 3.0f);
    EXPECT_EQ(read.MusicVolume(), 1.0f);
    EXPECT_FALSE(read.Vibration());

    SettingsData copy;
    read.CopyTo(&copy);
    read.CopyTo(nullptr);
    // The 3 that was read goes through the setter during the copy and arrives as 1.
    EXPECT_EQ(copy.SFXVolume(), 1.0f);
    EXPECT_EQ(copy.MusicVolume(), 1.0f);
    EXPECT_FALSE(copy.Vibration());
}

TEST_F(SettingsDataTest, WrittenRecordHoldsTheThreeKeysInOrder) {
    SettingsData settings;
    settings.SetMusicVolume(0.0f);
    // ordered_json keeps the keys in written order; plain json would sort them and hide a wrong
    // order.
    const auto written = nlohmann::ordered_json::parse(engine::WriteRecordJson(settings));
    ASSERT_EQ(written.size(), 3u);
    auto it = written.begin();
    EXPECT_EQ(it.key(), "_sfxVolume");
    EXPECT_EQ(*it, 1.0);
    ++it;
    EXPECT_EQ(it.key(), "_musicVolume");
    EXPECT_EQ(*it, 0.0);
    ++it;
    EXPECT_EQ(it.key(), "_vibration");
    EXPECT_EQ(*it, true);
}

} // namespace
} // namespace Velmont
