#include "engine/audio/audio.h"

#include "engine/audio/recording_audio_backend.h"
#include "engine/base/error.h"
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAudioForTesting(); }
    void TearDown() override { ResetAudioForTesting(); }
};

TEST_F(AudioTest, UseBeforeStartChoosesHeadlessAndFixesTheChoice) {
    EXPECT_FALSE(Audio::IsStarted());
    EXPECT_NO_THROW(Audio::Recording());
    EXPECT_EQ(Audio::Mode(), AudioMode::Headless);
    EXPECT_THROW(Audio::Start(AudioMode::Desktop), InvalidOperationError);
}

// Scoped change of an environment variable.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

// A driver name SDL does not know makes its audio fail to start before any device is looked at, as
// on a machine without sound.
TEST_F(AudioTest, DesktopWithoutSoundLogsAndGoesOnHeadless) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    Audio::Start(AudioMode::Desktop);
    EXPECT_EQ(Audio::Mode(), AudioMode::Headless);
    EXPECT_NO_THROW(Audio::Recording());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Audio] No sound device could be opened"));
}

} // namespace
} // namespace engine
