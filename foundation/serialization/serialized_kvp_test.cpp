/*
 * Checks SerializedKVP<double, std::string> in two ways: a list of pairs is written to JSON and
 * read back, and a pair is converted from and to std::pair and tested as a value type.
 */
#include "engine/serial/record_json.h"
#include "foundation/collections/core_object_utils.h"
#include "foundation/serialization/serialized_kvp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Kestrov::CoreExtension::SerializedKVP;
using BillPicture = SerializedKVP<double, std::string>;

struct Catalogue {
    static void Reflect(engine::TypeBuilder<Catalogue>& type) { type.Field("_bills", &Catalogue::_bills); }
    std::vector<BillPicture> _bills;
};

TEST(SerializedKVPTest, StoredAsKeyAndValue) {
    // The same local registry goes to both the write and the read, so no fixture has to reset the
    // global one.
    engine::TypeRegistry registry;
    const auto& type = Kestrov::CoreExtension::RegisterSerializedKVP<double, std::string>(registry, "double", "string");
    EXPECT_EQ(type.Name(), "SerializedKVP<double,string>");
    registry.Register<Catalogue>("Catalogue");
    Catalogue catalogue;
    // Each inner brace list goes to the (key, value) constructor, which turns the literal into a
    // std::string.
    catalogue._bills = {{0.5, "coin_50"}, {20.0, "bill_20"}};
    const std::string json = engine::WriteRecordJson(catalogue, {.registry = &registry});
    EXPECT_EQ(json, R"({"_bills":[{"Key":0.5,"Value":"coin_50"},{"Key":20.0,"Value":"bill_20"}]})");

    const Catalogue back = engine::ReadRecordJson<Catalogue>(json, {.registry = &registry});
    ASSERT_EQ(back._bills.size(), 2u);
    EXPECT_EQ(back._bills[1].Key, 20.0);
    EXPECT_EQ(back._bills[1].Value, "bill_20");
}

TEST(SerializedKVPTest, ConvertsFieldForFieldAndIsAValueType) {
    // Enters through the converting constructor and leaves, on the next line, through the
    // conversion operator.
    const BillPicture pair = std::make_pair(5.0, std::string("bill_5"));
    const std::pair<double, std::string> standard = pair;
    EXPECT_EQ(standard, std::make_pair(5.0, std::string("bill_5")));
    // It holds a text, so it is not trivially copyable, yet it is a value in the data model.
    EXPECT_TRUE(Kestrov::CoreExtension::CoreObjectUtils::IsValueType(pair));
}

} // namespace
