/*
 * Checks the event path from Analytics to both backends, and the rules for single values. Tests on
 * the services fixture reach the recording backend unless they start Services in desktop mode,
 * after which they read the written file back and compare it as parsed JSON. MissionTable supplies
 * the same eight parameters to both, so the in-memory and file results rest on one input. The
 * AnalyticsValueTest cases need no services and only build values.
 */
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/services/analytics.h"
#include "engine/services/services.h"
#include "engine/services/services_test_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

namespace engine {
namespace {

using AnalyticsTest = testing::ServicesTest;

// The game's table: keys in the order it sends them.
AnalyticsParameters MissionTable(std::optional<double> profit) {
    // Covers each kind of value: text, integers, floats and, when profit is nullopt, a parameter
    // of kind None that still holds its place in the table.
    return {{"missionName", "Level 12"}, {"profit", profit},    {"itemCount", 6},
            {"averageItemLevel", 2.0f},  {"equipItemCount", 3}, {"averageEquipItemLevel", 2.2f},
            {"equipSlotCount", 8},       {"shelfCount", 2}};
}

// Must list the names in MissionTable's order, since the vectors are compared element by element.
const std::vector<std::string> kMissionKeys = {"missionName",      "profit",         "itemCount",
                                               "averageItemLevel", "equipItemCount", "averageEquipItemLevel",
                                               "equipSlotCount",   "shelfCount"};

// A file that cannot be opened gives an empty string, so ReadLines returns no lines and the
// caller's size check fails.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ordered JSON type matters here: plain nlohmann::json sorts its keys and would hide a wrong
// order. The newline that ends the last line adds no empty entry, and a malformed line makes parse
// throw.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::istringstream text(ReadFile(file));
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

TEST_F(AnalyticsTest, RecordingBackendGetsTheEventsAsSent) {
    Analytics::Initialize();
    Analytics::MissionStarted(12, MissionTable(1500.5));
    Analytics::MissionCompleted(MissionTable(std::nullopt));
    Analytics::MissionFailed({});

    const RecordingAnalyticsBackend& backend = Services::GetRecordingAnalytics();
    EXPECT_EQ(backend.InitializeCount(), 1);
    const std::vector<AnalyticsEvent> events = backend.Events();
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (AnalyticsEvent{AnalyticsEventKind::MissionStarted, 12, MissionTable(1500.5)}));
    EXPECT_EQ(events[1],
              (AnalyticsEvent{AnalyticsEventKind::MissionCompleted, std::nullopt, MissionTable(std::nullopt)}));
    EXPECT_EQ(events[2], (AnalyticsEvent{AnalyticsEventKind::MissionFailed, std::nullopt, {}}));
}

TEST_F(AnalyticsTest, DesktopFileHasOneObjectPerEventWithParametersInOrder) {
    // Has to come before the calls below, so that they go to the desktop backend.
    Services::Start(ServicesMode::Desktop);
    Analytics::Initialize();
    Analytics::MissionStarted(12, MissionTable(1500.5));
    Analytics::MissionCompleted(MissionTable(std::nullopt));
    Analytics::MissionFailed(MissionTable(0.0));

    const std::vector<nlohmann::ordered_json> lines = ReadLines(Folder() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    const char* names[] = {"missionStarted", "missionCompleted", "missionFailed"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const nlohmann::ordered_json& line = lines[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(line["event"], names[i]);
        std::vector<std::string> keys;
        for (const auto& item : line["parameters"].items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, kMissionKeys);
    }
    EXPECT_EQ(lines[1]["level"], 12);
    EXPECT_FALSE(lines[2].contains("level"));
    const nlohmann::ordered_json& started = lines[1]["parameters"];
    EXPECT_EQ(started["missionName"], "Level 12");
    EXPECT_EQ(started["profit"], 1500.5);
    EXPECT_EQ(started["itemCount"], 6);
    // Holds only because the float 2.2f went through its decimal text; a direct cast to double
    // would not equal 2.2.
    EXPECT_EQ(started["averageEquipItemLevel"], 2.2);
    EXPECT_TRUE(lines[2]["parameters"]["profit"].is_null());
}

TEST_F(AnalyticsTest, DesktopWriteFailureIsLoggedAndDropped) {
    LogCapture log;
    // Opening with O_CREAT creates a missing file but not a missing folder, so the open fails.
    // Send must still return normally, with a single error logged.
    DesktopAnalyticsBackend backend(Folder() / "no-such-folder" / "analytics.jsonl");
    backend.Send({AnalyticsEventKind::MissionFailed, std::nullopt, {}});
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AnalyticsTest, RefusesTablesAReaderCouldNotTellApart) {
    // One table for each refusal: an empty name, a repeated name, a bad text value and a bad name.
    // The byte FF never occurs in UTF-8, and C3 opens a two-byte sequence that is cut off here.
    const AnalyticsParameters bad[] = {
        {{"", 1}},
        {{"itemCount", 1}, {"itemCount", 2}},
        {{"missionName", "Level \xFF"}},
        {{"mission\xC3", 1}},
    };
    for (const AnalyticsParameters& table : bad) {
        SCOPED_TRACE(table.front().name);
        try {
            Analytics::MissionCompleted(table);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), "parameters");
        }
    }
    // The tables are refused before anything is sent, so the backend has recorded nothing.
    EXPECT_TRUE(Services::GetRecordingAnalytics().Events().empty());
}

TEST(AnalyticsValueTest, FloatsKeepTheirShortestDecimalForm) {
    struct Case {
        float value;
        double expected;
    };
    // Two literals are not exact floats. 16777217 is 2^24 + 1 and rounds to 16777216, while
    // -1.5e-45f becomes the subnormal nearest zero, whose shortest text is -1e-45.
    const Case cases[] = {{2.2f, 2.2}, {0.1f, 0.1}, {2.0f, 2.0}, {16777217.0f, 16777216.0}, {-1.5e-45f, -1e-45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const AnalyticsValue value(c.value);
        EXPECT_EQ(value.GetKind(), AnalyticsValue::Kind::Number);
        EXPECT_EQ(value.Number(), c.expected);
    }
}

TEST(AnalyticsValueTest, KindsAndRefusals) {
    EXPECT_EQ(AnalyticsValue().GetKind(), AnalyticsValue::Kind::None);
    EXPECT_EQ(AnalyticsValue(std::optional<double>()).GetKind(), AnalyticsValue::Kind::None);
    EXPECT_EQ(AnalyticsValue(std::optional<double>(3.5)).Number(), 3.5);
    // The magnitude is 2^53 + 1, which a double cannot hold, so a detour through double would
    // change the result.
    EXPECT_EQ(AnalyticsValue(std::int64_t{-9'007'199'254'740'993}).Integer(), -9'007'199'254'740'993);
    // Half of the unsigned maximum, rounded down, is 9223372036854775807, the largest integer
    // accepted. The full maximum is refused further down.
    EXPECT_EQ(AnalyticsValue(std::numeric_limits<std::uint64_t>::max() / 2).Integer(),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(AnalyticsValue("Level 1").Text(), "Level 1");
    EXPECT_THROW(AnalyticsValue("x").Integer(), InvalidCastError);
    EXPECT_THROW((void)AnalyticsValue(std::numeric_limits<double>::quiet_NaN()), ArgumentOutOfRangeError);
    EXPECT_THROW((void)AnalyticsValue(std::numeric_limits<float>::infinity()), ArgumentOutOfRangeError);
    EXPECT_THROW((void)AnalyticsValue(std::numeric_limits<std::uint64_t>::max()), ArgumentOutOfRangeError);
    EXPECT_THROW(AnalyticsValue(static_cast<const char*>(nullptr)), ArgumentNullError);
}

} // namespace
} // namespace engine
