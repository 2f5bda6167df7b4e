/*
 * Checks that the mode is chosen once, which backends follow from it, and that a reset undoes
 * both. The fixture resets the services before each test, so each begins with no mode chosen.
 */
#include "engine/base/error.h"
#include "engine/services/analytics.h"
#include "engine/services/application.h"
#include "engine/services/notifications.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "engine/services/services_test_fixture.h"
#include "engine/services/url_opener.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using ServicesStartTest = testing::ServicesTest;

TEST_F(ServicesStartTest, UseBeforeStartChoosesHeadless) {
    EXPECT_FALSE(Services::IsStarted());
    // This first use fixes the mode to headless as a side effect, which the checks below rely on.
    EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&Services::GetUrlOpener()), nullptr);
    EXPECT_TRUE(Services::IsStarted());
    EXPECT_EQ(Services::Mode(), ServicesMode::Headless);
    EXPECT_THROW(Services::Start(ServicesMode::Desktop), InvalidOperationError);
    // The refused Start() must not have changed the mode.
    EXPECT_EQ(Services::Mode(), ServicesMode::Headless);
}

TEST_F(ServicesStartTest, ChoiceIsMadeOnce) {
    Services::Start(ServicesMode::Desktop);
    EXPECT_THROW(Services::Start(ServicesMode::Headless), InvalidOperationError);
    // Builds the desktop opener but never calls Open(), so no program is started.
    EXPECT_NE(dynamic_cast<DesktopUrlOpener*>(&Services::GetUrlOpener()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopNotificationBackend*>(&Services::GetNotificationBackend()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopAnalyticsBackend*>(&Services::GetAnalyticsBackend()), nullptr);
    EXPECT_THROW(Services::GetRecordingUrlOpener(), InvalidOperationError);
    EXPECT_THROW(Services::GetRecordingNotifications(), InvalidOperationError);
    EXPECT_THROW(Services::GetRecordingAnalytics(), InvalidOperationError);
}

TEST_F(ServicesStartTest, ResetForgetsEverythingOfTheRun) {
    Services::Start(ServicesMode::Headless);
    // Leaves a count in this backend; the zero after the reset proves that a new one was built.
    Services::GetRecordingAnalytics().Initialize();
    const char* argv[] = {"game"};
    Application::SetCommandLine(1, argv);
    Preferences::SetString("unsaved", "1");

    ResetServicesForTesting();
    // The reset covers DataFolder too, so the test folder must be set again before HasKey() loads
    // the preferences.
    UseTestFolder();
    EXPECT_FALSE(Services::IsStarted());
    Services::Start(ServicesMode::Headless);
    EXPECT_EQ(Services::GetRecordingAnalytics().InitializeCount(), 0);
    EXPECT_TRUE(Application::GetCommandLineArgs().empty());
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

} // namespace
} // namespace engine
