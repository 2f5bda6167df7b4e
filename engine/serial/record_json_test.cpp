/*
 * Exercises the record JSON functions end to end: records are written to exact text, text is
 * overlaid on records, and whole files are written and read. The record types at the top cover the
 * supported kinds of field, and their defaults are chosen so that a kept, a default and a loaded
 * value can be told apart. RecordJsonTest registers them in a registry of its own, which Write and
 * Overlay pass on explicitly, and RecordFileTest adds a temporary folder. A type must be
 * registered before a record holding it is read or written, so tests with extra types register
 * them first.
 */
#include "engine/serial/record_json.h"

#include "engine/base/file_io.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/reflect_types.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::ReadOptions;
using engine::TypeBuilder;
using engine::TypeRegistry;
using engine::WriteOptions;

// Enum fields are stored as numbers: the write test expects 2 for DoublePrice, the third name.
// Reordering the names would change what stored data means.
ENGINE_ENUM(PowerUp, None, ItemOfTheDay, DoublePrice)

struct Goods {
    // The order of the Field calls sets the order of keys in the text, and the string given here,
    // not the member's name, is the JSON key.
    static void Reflect(TypeBuilder<Goods>& type) {
        type.Field("_itemType", &Goods::_itemType).Field("_itemLevel", &Goods::_itemLevel);
    }
    std::string _itemType;
    int _itemLevel = 0;
};

// Tests fill it by position, as in Batch{6, 5}, so the order of the members matters as well as
// that of the Field calls.
struct Batch {
    static void Reflect(TypeBuilder<Batch>& type) {
        type.Field("_initialCount", &Batch::_initialCount).Field("Count", &Batch::Count);
    }
    int _initialCount = 0;
    int Count = 0;
};

// An attribute belongs to the field declared just before it, so the range 0 to 100 limits _level
// alone. Both ends are inclusive, and 101 is the first value refused above.
struct ItemRecord {
    static void Reflect(TypeBuilder<ItemRecord>& type) {
        type.Field("_item", &ItemRecord::_item)
            .Field("_level", &ItemRecord::_level)
            .Attr(engine::Range{0, 100})
            .Field("_currentPowerUp", &ItemRecord::_currentPowerUp)
            .Field("_batches", &ItemRecord::_batches)
            .Field("_marks", &ItemRecord::_marks);
    }
    // Counts finished loads. The counter is not declared in Reflect, so it never appears in the
    // JSON and a load cannot set it directly.
    void OnAfterDeserialize() { ++loads; }

    Goods _item;
    int _level = 1;
    PowerUp _currentPowerUp = PowerUp::None;
    std::vector<Batch> _batches;
    // A default that is not empty lets the tests tell an absent key (7 remains) from an empty list
    // in the data and from an older object's marks.
    std::vector<int> _marks = {7};
    int loads = 0;
};

// The root record of most tests, with one field or more for each kind of value: integers of
// several widths, floats, text, nested records, lists, an optional and a list of pointers. The
// expected texts depend on the order of the Field calls. _lookup carries NotStored, so it is
// neither written nor read.
struct Save {
    static void Reflect(TypeBuilder<Save>& type) {
        type.Field("_playerDataVersion", &Save::_playerDataVersion)
            .Field("_playTime", &Save::_playTime)
            .Field("_sessionCount", &Save::_sessionCount)
            .Field("_listItemsData", &Save::_listItemsData)
            .Field("_latestProfits", &Save::_latestProfits)
            .Field("_volume", &Save::_volume)
            .Field("_vibration", &Save::_vibration)
            .Field("_name", &Save::_name)
            .Field("_favourite", &Save::_favourite)
            .Field("_spot", &Save::_spot)
            .Field("_tick", &Save::_tick)
            .Field("_shade", &Save::_shade)
            .Field("_lastClaim", &Save::_lastClaim)
            .Field("_lookup", &Save::_lookup)
            .Attr(engine::NotStored{});
    }

    int _playerDataVersion = 2;
    double _playTime = 0.0;
    std::int64_t _sessionCount = 0;
    // Entries may be null, and a null entry is stored as null and read back as null.
    std::vector<std::shared_ptr<ItemRecord>> _listItemsData;
    std::vector<double> _latestProfits;
    float _volume = 1.0f;
    bool _vibration = true;
    std::string _name;
    Goods _favourite;
    engine::Vector2 _spot;
    std::int64_t _tick = 0;
    std::uint8_t _shade = 0;
    // An empty optional is written as null, so the key is present even when there is no value.
    std::optional<std::int64_t> _lastClaim;
    int _lookup = 0;
};

// GoogleTest builds a new fixture object for each test, so types registered inside one test do not
// reach the next.
class RecordJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterReflectTypes(registry);
        registry.RegisterEnum<PowerUp>("PowerUp");
        registry.Register<Goods>("Goods");
        registry.Register<Batch>("Batch");
        registry.Register<ItemRecord>("ItemRecord");
        registry.Register<Save>("Save");
    }

    std::string Write(const Save& save, int indent = -1) {
        // The registry has to be named here: a null pointer would select the global registry,
        // where these types are not registered by the fixture.
        return engine::WriteRecordJson(save, WriteOptions{indent, &registry});
    }
    void Overlay(Save& save, std::string_view json) {
        // Leaves maxDepth at its default, which the test of deep chains overrides.
        engine::ReadRecordJsonOverlay(save, json, ReadOptions{&registry});
    }

    TypeRegistry registry;
};

// Compares floats by representation, which tells -0.0 from 0.0 where == does not. Copying the
// bytes avoids the undefined behaviour of reading a float through an integer pointer.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The inverse of Bits: it builds a float from an exact pattern, so a test case does not depend on
// how the compiler rounds a decimal literal.
float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

TEST_F(RecordJsonTest, WritesEveryStoredFieldInDeclarationOrder) {
    Save save;
    save._playTime = 12.5;
    save._sessionCount = 3;
    auto item = std::make_shared<ItemRecord>();
    item->_item = {"Milk", 2};
    item->_level = 4;
    item->_currentPowerUp = PowerUp::DoublePrice;
    item->_batches = {Batch{6, 5}};
    save._listItemsData.push_back(item);
    save._volume = 0.1f;
    save._name = "Ann \"A\"";
    save._spot = {1.5f, -2.0f};
    save._tick = 638000000000000001;
    // Set to a value other than its default, so that its absence from the expected text shows the
    // field was skipped.
    save._lookup = 5;

    // The whole text is compared, which fixes order, separators and number forms at once: -2.0f
    // keeps its ".0", 0.1f stays "0.1", and the empty _lastClaim appears as null.
    EXPECT_EQ(Write(save),
              R"({"_playerDataVersion":2,"_playTime":12.5,"_sessionCount":3,)"
              R"("_listItemsData":[{"_item":{"_itemType":"Milk","_itemLevel":2},"_level":4,"_currentPowerUp":2,)"
              R"("_batches":[{"_initialCount":6,"Count":5}],"_marks":[7]}],"_latestProfits":[],"_volume":0.1,)"
              R"("_vibration":true,"_name":"Ann \"A\"","_favourite":{"_itemType":"","_itemLevel":0},)"
              R"("_spot":{"x":1.5,"y":-2.0},"_tick":638000000000000001,"_shade":0,"_lastClaim":null})");
}

TEST_F(RecordJsonTest, PrettyTextIndentsEachLevel) {
    Save save;
    // A null entry gives the list a one-line element, which shows the indentation of the second
    // level without a nested record.
    save._listItemsData.push_back(nullptr);
    save._latestProfits = {1.0, 0.25};
    const std::string text = Write(save, 2);
    // Cut just before the key _vibration, so the expected text ends with the two spaces that
    // indent that line.
    EXPECT_EQ(text.substr(0, text.find("\"_vibration\"")), "{\n"
                                                            "  \"_playerDataVersion\": 2,\n"
                                                            "  \"_playTime\": 0.0,\n"
                                                            "  \"_sessionCount\": 0,\n"
                                                            "  \"_listItemsData\": [\n"
                                                            "    null\n"
                                                            "  ],\n"
                                                            "  \"_latestProfits\": [\n"
                                                            "    1.0,\n"
                                                            "    0.25\n"
                                                            "  ],\n"
                                                            "  \"_volume\": 1.0,\n"
                                                            "  ");
    // The expected tail is 23 characters long: a line break, two spaces, the 12 of the quoted key,
    // ": ", "null", another line break and the brace. It also shows that no comma follows the last
    // stored field.
    EXPECT_EQ(text.substr(text.size() - 23), "\n  \"_lastClaim\": null\n}");
}

TEST_F(RecordJsonTest, OverlayReplacesPresentKeysAndKeepsTheRest) {
    Save save;
    save._sessionCount = 41;
    save._name = "kept";
    save._favourite = {"Jam", 9};
    save._latestProfits = {5.0};
    save._lookup = 3;

    // One text combines the different cases: a plain value, an unknown key with nested content, a
    // partly given nested record, an empty list, a field that is not stored, and an optional. Keys
    // left out are checked for their old values.
    Overlay(save, R"({"_playTime": 2.5, "_unknown": {"deep": [1, "x", null]}, "_favourite": {"_itemType": "Tea"},
                      "_latestProfits": [], "_lookup": 8, "_lastClaim": 638000000000000001})");
    EXPECT_EQ(save._playTime, 2.5);
    EXPECT_EQ(save._sessionCount, 41);     // absent: kept
    EXPECT_EQ(save._name, "kept");
    EXPECT_EQ(save._favourite._itemType, "Tea");
    EXPECT_EQ(save._favourite._itemLevel, 9); // nested record overlaid in place
    // A present but empty list replaces the old one. Only a missing key would have kept the 5.0.
    EXPECT_TRUE(save._latestProfits.empty());
    EXPECT_EQ(save._lookup, 3);            // not stored: not read either
    EXPECT_EQ(save._lastClaim, 638000000000000001);
}

TEST_F(RecordJsonTest, ListElementsStartFromTheirDefaults) {
    Save save;
    // Both values differ from the defaults (1 and {7}), so anything carried over from the old
    // element would be visible.
    auto old = std::make_shared<ItemRecord>();
    old->_level = 50;
    old->_marks = {1, 2, 3};
    save._listItemsData = {old};

    Overlay(save, R"({"_listItemsData": [{"_item": {"_itemType": "Tea"}, "_batches": [{"Count": 4}, {}]},
                                         {"_level": 3, "_marks": []}]})");
    ASSERT_EQ(save._listItemsData.size(), 2u);
    const ItemRecord& first = *save._listItemsData[0];
    // The test still holds the old object through its own pointer, so its address cannot be reused
    // and the inequality really means a new object.
    EXPECT_NE(save._listItemsData[0], old);
    EXPECT_EQ(first._item._itemType, "Tea");
    EXPECT_EQ(first._level, 1);                       // the element's default, not the old element's 50
    EXPECT_EQ(first._marks, (std::vector<int>{7}));
    // The empty object {} in the data still makes an element, one with default values.
    ASSERT_EQ(first._batches.size(), 2u);
    EXPECT_EQ(first._batches[0].Count, 4);
    EXPECT_EQ(first._batches[0]._initialCount, 0);
    // The load hook of an element runs exactly once, although the element sits inside a list of
    // another record.
    EXPECT_EQ(first.loads, 1);
    EXPECT_EQ(save._listItemsData[1]->_level, 3);
    EXPECT_TRUE(save._listItemsData[1]->_marks.empty());
    EXPECT_EQ(old->_level, 50); // the old object is not written through
}

TEST_F(RecordJsonTest, IntegersRoundTripExactlyAtTheirLimits) {
    Save save;
    save._tick = 638000000000000001; // above 2^53: a trip through double would change it
    // The lowest int64 has no positive counterpart, so code that parsed the digits first and
    // negated afterwards would overflow on it.
    save._sessionCount = std::numeric_limits<std::int64_t>::min();
    save._shade = 255;
    const std::string text = Write(save);
    EXPECT_NE(text.find("\"_sessionCount\":-9223372036854775808"), std::string::npos);

    Save back;
    Overlay(back, text);
    EXPECT_EQ(back._tick, 638000000000000001);
    EXPECT_EQ(back._sessionCount, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(back._shade, 255);

    // These are the upper limit of int64 and the lower limit of int. The uint8 field is given 3.0,
    // written as a float.
    Overlay(back, R"({"_tick": 9223372036854775807, "_playerDataVersion": -2147483648, "_shade": 3.0})");
    EXPECT_EQ(back._tick, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(back._playerDataVersion, std::numeric_limits<int>::min());
    EXPECT_EQ(back._shade, 3); // a float without a fraction is a whole number
}

TEST_F(RecordJsonTest, FloatsWriteTheShortestTextAndReadBackBitForBit) {
    struct Case {
        std::uint32_t bits;
        const char* text;
    };
    // Each case gives the exact bits and the shortest text expected for them, covering the largest
    // and smallest magnitudes, negative zero and a whole number.
    const Case cases[] = {
        {0x3DCCCCCDu, "0.1"},            // 0.1f
        {0x7F7FFFFFu, "3.4028235e+38"},  // the largest float
        {0x00000001u, "1e-45"},          // the smallest denormal
        {0x15AE43FDu, "7.038531e-26"},   // breaks when read through double
        {0x80000000u, "-0.0"},
        {0x3F800000u, "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Save save;
        save._volume = FromBits(c.bits);
        const std::string text = Write(save);
        // The comma after the number makes the match exact: a longer form such as
        // 0.10000000149011612 would not be found.
        EXPECT_NE(text.find(std::string("\"_volume\":") + c.text + ","), std::string::npos) << text;
        Save back;
        // The default volume is 1.0, the same as the last case, so a read that did nothing would
        // pass without this other starting value.
        back._volume = 123.0f;
        Overlay(back, text);
        EXPECT_EQ(Bits(back._volume), c.bits);
    }

    Save save;
    save._playTime = 0.1;
    // The doubles go beyond what float can hold: 1e300 is out of its range, 5e-324 is the smallest
    // positive double, and 123456789.125 needs more digits than a float keeps.
    save._latestProfits = {1e300, -5e-324, 123456789.125};
    Save back;
    Overlay(back, Write(save));
    EXPECT_EQ(back._playTime, 0.1);
    EXPECT_EQ(back._latestProfits, save._latestProfits);
    EXPECT_NE(Write(save).find("\"_playTime\":0.1,"), std::string::npos);
}

TEST_F(RecordJsonTest, NonFiniteFloatsTravelAsStrings) {
    Save save;
    save._volume = std::numeric_limits<float>::infinity();
    save._latestProfits = {std::nan(""), -std::numeric_limits<double>::infinity()};
    const std::string text = Write(save);
    // The search text spans two fields, so it relies on _volume being declared directly after
    // _latestProfits.
    EXPECT_NE(text.find(R"("_latestProfits":["NaN","-Infinity"],"_volume":"Infinity")"), std::string::npos);

    Save back;
    Overlay(back, text);
    EXPECT_TRUE(std::isinf(back._volume) && back._volume > 0);
    ASSERT_EQ(back._latestProfits.size(), 2u);
    // NaN is unequal even to itself, so it has to be tested with isnan instead of an equality
    // check.
    EXPECT_TRUE(std::isnan(back._latestProfits[0]));
    EXPECT_TRUE(std::isinf(back._latestProfits[1]) && back._latestProfits[1] < 0);
}

TEST_F(RecordJsonTest, BadDataIsRejectedWithItsPathAndChangesNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The first case puts a valid version 9 before the bad field, so a reader that wrote fields as
    // it went would leave the 9 behind. Several numbers sit just past a limit: 4294967296 is 2^32,
    // 9223372036854775808 is one above the largest int64, and 101 is one above the range. The last
    // case has no path, because the root itself has the wrong kind.
    const Case cases[] = {
        {R"({"_playerDataVersion": 9, "_sessionCount": "3"})", "_sessionCount: expected integer, got string"},
        {R"({"_playerDataVersion": 2.5})", "_playerDataVersion: expected integer, got 2.5"},
        {R"({"_playerDataVersion": 4294967296})", "_playerDataVersion: 4294967296 is out of range for int32"},
        {R"({"_shade": -1})", "_shade: -1 is out of range for uint8"},
        {R"({"_tick": 9223372036854775808})", "_tick: 9223372036854775808 is out of range for int64"},
        {R"({"_listItemsData": [{}, {}, {}, {"_level": "high"}]})",
         "_listItemsData[3]._level: expected integer, got string"},
        {R"({"_listItemsData": [{"_level": 101}]})", "_listItemsData[0]._level: 101 is outside the range [0, 100]"},
        {R"({"_listItemsData": [{"_batches": [{"Count": true}]}]})",
         "_listItemsData[0]._batches[0].Count: expected integer, got boolean"},
        {R"({"_volume": 1e39})", "_volume: 1e39 is out of range for float"},
        {R"({"_volume": "loud"})", "_volume: expected number, got string"},
        {R"({"_vibration": 1})", "_vibration: expected boolean, got integer"},
        {R"({"_name": null})", "_name: expected string, got null"},
        {R"({"_listItemsData": {}})", "_listItemsData: expected array, got object"},
        {R"({"_spot": [1, 2]})", "_spot: expected object, got array"},
        {R"({"_spot": {"x": "1"}})", "_spot.x: expected number, got string"},
        {R"({"_lastClaim": 0.5})", "_lastClaim: expected integer, got 0.5"},
        {R"([1])", "expected object, got array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Save save;
        // Gives the live record an element of its own, whose contents and load counter must both
        // survive the rejected data.
        save._listItemsData.push_back(std::make_shared<ItemRecord>());
        const std::string before = Write(save);
        try {
            Overlay(save, c.json);
            ADD_FAILURE() << "accepted";
        } catch (const engine::SerialError& error) {
            // The message is compared in full, so the path, the wording and the number as written
            // in the data are all part of the contract.
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(Write(save), before);
        // The counter is not part of the text compared above, so it is checked separately: a
        // rejected load must not run the hook on the live element.
        EXPECT_EQ(save._listItemsData[0]->loads, 0);
    }
}

TEST_F(RecordJsonTest, MalformedJsonIsASerialError) {
    // \x is not an escape that JSON knows. The case [1e400] has the wrong root kind as well, but
    // the parser refuses the number before the record is considered.
    const char* const texts[] = {"", "{", R"({"_playTime": 1,})", R"({"_name": "a\x"})", "{} {}", "[1e400]"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Save save;
        try {
            Overlay(save, text);
            ADD_FAILURE() << "accepted";
        } catch (const engine::SerialError& error) {
            // rfind with position 0 can match only at the very start, so this tests for the prefix
            // and leaves the rest of the message open.
            EXPECT_EQ(std::string(error.what()).rfind("malformed JSON: ", 0), 0u) << error.what();
        }
    }
}

// The former name is read as an alias for the field but is never written. The default 1.0 shows
// when neither name was found.
struct Renamed {
    static void Reflect(TypeBuilder<Renamed>& type) {
        type.Field("_aspectRatio", &Renamed::_aspectRatio).Attr(engine::FormerName{"aspectRatio"});
    }
    float _aspectRatio = 1.0f;
};

TEST_F(RecordJsonTest, FormerNamesAreReadAndTheCurrentNameWins) {
    registry.Register<Renamed>("Renamed");
    const ReadOptions options{&registry};
    struct Case {
        const char* json;
        float expected;
    };
    // Both orders of the two names appear, because the current name has to win wherever it stands.
    // A reader that let the last key win would pass the second case and fail the third.
    const Case cases[] = {
        {R"({"aspectRatio": 2})", 2.0f},
        {R"({"aspectRatio": 2, "_aspectRatio": 3})", 3.0f},
        {R"({"_aspectRatio": 3, "aspectRatio": 2})", 3.0f},
        {R"({"other": 2})", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Renamed record;
        engine::ReadRecordJsonOverlay(record, c.json, options);
        EXPECT_EQ(record._aspectRatio, c.expected);
    }
    EXPECT_EQ(engine::WriteRecordJson(Renamed{}, WriteOptions{-1, &registry}), R"({"_aspectRatio":1.0})");
    try {
        Renamed record;
        engine::ReadRecordJsonOverlay(record, R"({"aspectRatio": "wide"})", options);
        ADD_FAILURE() << "accepted";
    } catch (const engine::SerialError& error) {
        // The path uses the old name, so whoever reads the message can find the key in the file.
        EXPECT_STREQ(error.what(), "aspectRatio: expected number, got string"); // the key as found in the data
    }
}

// Each hook leaves a trace: the one before writing derives _hash from the length of the name, and
// the one after loading copies the name it sees. afterLoads and seenName are not declared as
// fields, so only the hook can change them.
struct Hooked {
    static void Reflect(TypeBuilder<Hooked>& type) {
        type.Field("_name", &Hooked::_name).Field("_hash", &Hooked::_hash).Field("_parts", &Hooked::_parts);
    }
    void OnBeforeSerialize() { _hash = static_cast<int>(_name.size()); }
    void OnAfterDeserialize() {
        ++afterLoads;
        seenName = _name;
    }
    std::string _name;
    int _hash = 0;
    std::vector<ItemRecord> _parts;
    int afterLoads = 0;
    std::string seenName;
};

TEST_F(RecordJsonTest, StoreHooksRunAroundTheFields) {
    registry.Register<Hooked>("Hooked");
    Hooked record;
    record._name = "abcd";
    record._parts.resize(2);
    // These 26 characters end just after the comma behind _hash. The member was 0 and the name has
    // four letters, so a 4 in the text means the hook ran before the fields were written.
    EXPECT_EQ(engine::WriteRecordJson(record, WriteOptions{-1, &registry}).substr(0, 26),
              R"({"_name":"abcd","_hash":4,)");

    Hooked back;
    engine::ReadRecordJsonOverlay(back, R"({"_name": "xyz", "_parts": [{}, {}, {}]})", ReadOptions{&registry});
    EXPECT_EQ(back.afterLoads, 1);
    EXPECT_EQ(back.seenName, "xyz"); // after the fields were read
    ASSERT_EQ(back._parts.size(), 3u);
    // Records held by value in a list get their load hook too, not only those behind pointers.
    EXPECT_EQ(back._parts[2].loads, 1);
}

TEST_F(RecordJsonTest, SharedEntriesAreStoredPerEntry) {
    Save save;
    auto shared = std::make_shared<ItemRecord>();
    shared->_level = 8;
    // The same object stands at both ends of the list, with a null between them.
    save._listItemsData = {shared, nullptr, shared};
    const std::string text = Write(save);
    const std::string element = R"({"_item":{"_itemType":"","_itemLevel":0},"_level":8,"_currentPowerUp":0,)"
                                R"("_batches":[],"_marks":[7]})";
    // The object is written out in full at each place, with no reference from one entry to the
    // other.
    EXPECT_NE(text.find("\"_listItemsData\":[" + element + ",null," + element + "]"), std::string::npos);

    Save back;
    Overlay(back, text);
    ASSERT_EQ(back._listItemsData.size(), 3u);
    EXPECT_EQ(back._listItemsData[1], nullptr);
    ASSERT_NE(back._listItemsData[0], nullptr);
    // Sharing is not restored on reading: a later change to one entry no longer shows in the
    // other.
    EXPECT_NE(back._listItemsData[0], back._listItemsData[2]); // two objects now
    EXPECT_EQ(back._listItemsData[2]->_level, 8);
}

TEST_F(RecordJsonTest, UnregisteredRecordsAreReported) {
    TypeRegistry bare;
    // The outer type is known, so writing starts and fails at its first field, which gives the
    // error a path.
    bare.Register<ItemRecord>("ItemRecord"); // Goods and Batch missing
    ItemRecord record;
    try {
        engine::WriteRecordJson(record, WriteOptions{-1, &bare});
        ADD_FAILURE() << "written";
    } catch (const engine::SerialError& error) {
        EXPECT_NE(std::string(error.what()).find("_item: the record type"), std::string::npos) << error.what();
    }
    // Here the root type itself is missing, so the lookup of the type fails before writing begins,
    // and the exception is of another kind.
    EXPECT_THROW(engine::WriteRecordJson(Save{}, WriteOptions{-1, &bare}), engine::KeyNotFoundError);
}

// A record that points to its own type can form a chain of any length, or a cycle, with no list
// involved.
struct Chain {
    static void Reflect(TypeBuilder<Chain>& type) { type.Field("next", &Chain::next); }
    std::shared_ptr<Chain> next;
};

TEST_F(RecordJsonTest, CyclesAndDeepNestingStopAtTheDepthLimit) {
    registry.Register<Chain>("Chain");
    auto loop = std::make_shared<Chain>();
    // Following next never reaches a null, so only the depth limit can end the write.
    loop->next = loop;
    try {
        engine::WriteRecordJson(*loop, WriteOptions{-1, &registry});
        ADD_FAILURE() << "written";
    } catch (const engine::SerialError& error) {
        EXPECT_NE(std::string(error.what()).find("data nested too deeply"), std::string::npos);
    }
    loop->next.reset(); // break the cycle for the leak checker

    std::string deep;
    // Builds 400 nested objects around a null; two levels would give {"next":{"next":null}}. That
    // is below kMaxJsonDepth (1024), so the text parses and the refusal comes from the record
    // reader's own limit.
    for (int i = 0; i < 400; ++i) deep += "{\"next\":";
    deep += "null";
    for (int i = 0; i < 400; ++i) deep += "}";
    Chain chain;
    EXPECT_THROW(engine::ReadRecordJsonOverlay(chain, deep, ReadOptions{&registry}), engine::SerialError);
    // The outer levels were readable, yet none of them may appear in the live record.
    EXPECT_EQ(chain.next, nullptr);
    // The same text is accepted once the caller raises maxDepth to 1000, so depth was the only
    // objection.
    EXPECT_NO_THROW(engine::ReadRecordJsonOverlay(chain, deep, ReadOptions{&registry, 1000}));
    EXPECT_NE(chain.next, nullptr);
}

class RecordFileTest : public RecordJsonTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so it must be called explicitly. Otherwise the
        // registry would stay empty.
        RecordJsonTest::SetUp();
        // ctest runs each case in its own process, in parallel; only mkdtemp gives each a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "record_file_test_XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so afterwards the
        // string holds the real path of the folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // A test that stops before using up its requested failure must not pass it on to a later
        // write in the same process.
        engine::detail::ClearAtomicWriteFailureForTesting();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(RecordFileTest, WritesAndReadsWholeFiles) {
    const auto path = folder / "TillstormSave";
    Save save;
    // The file has not been written yet, and a missing file is reported as a status instead of an
    // exception.
    EXPECT_EQ(engine::ReadRecordFileOverlay(path, save, ReadOptions{&registry}), engine::RecordFileStatus::Missing);

    save._sessionCount = 12;
    engine::WriteRecordFile(path, save, WriteOptions{-1, &registry});
    Save back;
    EXPECT_EQ(engine::ReadRecordFileOverlay(path, back, ReadOptions{&registry}), engine::RecordFileStatus::Loaded);
    EXPECT_EQ(back._sessionCount, 12);

    // Empty text is malformed JSON for the parser, so the Empty status depends on the size being
    // checked before parsing.
    engine::WriteWholeFileAtomic(path, "");
    back._sessionCount = 5;
    EXPECT_EQ(engine::ReadRecordFileOverlay(path, back, ReadOptions{&registry}), engine::RecordFileStatus::Empty);
    // An empty file leaves the record alone: the 5 set just before is neither reset nor replaced
    // by the 12 written earlier.
    EXPECT_EQ(back._sessionCount, 5);
}

TEST_F(RecordFileTest, AFailedWriteKeepsTheOldFile) {
    const auto path = folder / "TillstormSettings";
    Save first;
    first._sessionCount = 1;
    engine::WriteRecordFile(path, first, WriteOptions{-1, &registry});
    const std::optional<std::string> old = engine::ReadWholeFile(path);

    Save second;
    second._sessionCount = 2;
    // The text of a Save is far longer than 10 bytes, so the requested failure falls in the middle
    // of the write.
    engine::detail::FailNextAtomicWriteAfterBytesForTesting(10);
    EXPECT_THROW(engine::WriteRecordFile(path, second, WriteOptions{-1, &registry}), engine::IoError);
    // Both sides are optionals, so equality means that the file still exists and has the same
    // contents.
    EXPECT_EQ(engine::ReadWholeFile(path), old);

    // A record that cannot be written does not touch the file either.
    second._name = "\xFF";
    // The byte 0xFF never occurs in UTF-8, so the writer throws while the text is still being
    // built in memory.
    EXPECT_THROW(engine::WriteRecordFile(path, second, WriteOptions{-1, &registry}), engine::SerialError);
    EXPECT_EQ(engine::ReadWholeFile(path), old);
}

TEST_F(RecordJsonTest, OverDeepDocumentsAreMalformedAndChangeNothing) {
    // Far past any stack: the reader must refuse it without recursing.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The nesting comes as the root, as the value of a known field, and as braces that are never
    // closed. In the second text the field has a list type, so the refusal must come from the
    // parser before any field is read.
    const std::string texts[] = {deep, R"({"_listItemsData": )" + deep + "}", std::string(100000, '{')};
    for (const std::string& text : texts) {
        // Only the first 24 characters are traced, which keeps a failure report from printing up
        // to 200,000 brackets.
        SCOPED_TRACE(text.substr(0, 24));
        Save save;
        save._sessionCount = 3;
        const std::string before = Write(save);
        try {
            Overlay(save, text);
            ADD_FAILURE() << "accepted";
        } catch (const engine::SerialError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("malformed JSON: ", 0), 0u) << error.what();
        }
        EXPECT_EQ(Write(save), before);
    }
}

} // namespace
