#include "engine/base/log.h"
#include "engine/services/application.h"
#include "engine/services/services.h"
#include "engine/services/services_test_fixture.h"
#include "engine/services/url_opener.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using UrlOpenerTest = testing::ServicesTest;

TEST(UrlRefusalReasonTest, AcceptsOnlyHttpAndHttpsWithAHost) {
    // The last entry ends in the raw UTF-8 bytes C3 A9. They must pass although they are negative
    // where char is signed, so a plain "less than 0x20" test on char would wrongly refuse them.
    const char* accepted[] = {"https://example.com",           "http://example.com/path?q=1&r=2",
                              "HTTPS://Example.com:8080/#top", "hTtP://[::1]/",
                              "https://example.com/a%20b",     "https://user@example.com/\xC3\xA9"};
    for (const char* url : accepted) {
        SCOPED_TRACE(url);
        EXPECT_EQ(UrlRefusalReason(url), std::nullopt);
    }
    // Near misses: a missing host with a path or query right after "://", a scheme with one letter
    // too many at either end, and a leading space or dash.
    const char* refused[] = {"",
                             "ftp://example.com",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "mailto:someone@example.com",
                             "https:example.com",
                             "https://",
                             "https:///path",
                             "https://?q",
                             "httpx://example.com",
                             "xhttp://example.com",
                             " https://example.com",
                             "-https://example.com",
                             "example.com",
                             "https://example.com/\n--flag",
                             "https://example.com/\t",
                             "https://example.com/\x7F",
                             "https://example.com/\r"};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_NE(UrlRefusalReason(url), std::nullopt);
    }
    EXPECT_NE(UrlRefusalReason(std::string_view("https://a\0b", 11)), std::nullopt);
}

TEST_F(UrlOpenerTest, OpenUrlPassesCheckedAddressesToTheBackend) {
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("https://example.com/\n"));
    EXPECT_TRUE(Application::OpenURL("http://example.com/terms"));

    EXPECT_EQ(Services::GetRecordingUrlOpener().Opened(),
              (std::vector<std::string>{"https://example.com/privacy", "http://example.com/terms"}));
    // One warning for each of the two refused addresses; the accepted ones add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // The refused control character shows escaped, so the warning stays one line.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

TEST_F(UrlOpenerTest, DesktopOpenerReportsAProgramThatCannotStart) {
    LogCapture log;
    DesktopUrlOpener opener("tillstorm-no-such-program-for-urls");
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(UrlOpenerTest, DesktopOpenerStartsTheProgramWithoutWaiting) {
    // `true` stands in for xdg-open: it takes the address as an argument and exits.
    DesktopUrlOpener opener("true");
    // True means only that the program started; its exit status plays no part here.
    EXPECT_TRUE(opener.Open("https://example.com"));
}

} // namespace
} // namespace engine
