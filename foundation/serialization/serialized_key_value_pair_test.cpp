/*
 * Exercises SerializedKeyValuePair with an enumeration key and a double value: storage inside a
 * list, copying and conversion, and cloning through a base reference. The derived classes cover
 * the outcomes of a clone: two override CloneObject, one leaves it out. The fixture sets up the
 * global registry before each test, because the JSON calls name no registry of their own, and
 * resets it afterwards.
 */
#include "engine/reflect/enum_info.h"
#include "engine/serial/record_json.h"
#include "foundation/serialization/serialized_key_value_pair.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Kestrov::EngineExtension::SerializedKeyValuePair;

ENGINE_ENUM(Resource, None, Coin, LivesCount)

using Pair = SerializedKeyValuePair<Resource, double>;

class ResourcePair : public Pair {
public:
    using Pair::Pair;

protected:
    // Copying *this as a ResourcePair gives the copy the same typeid as the source, which Clone
    // checks before it casts.
    std::unique_ptr<Pair> CloneObject() const override { return std::make_unique<ResourcePair>(*this); }
};

class OtherPair : public Pair {
protected:
    std::unique_ptr<Pair> CloneObject() const override { return std::make_unique<OtherPair>(*this); }
};

// Inherits the base CloneObject, which builds a plain Pair; its typeid differs from
// ForgetfulPair's, so Clone throws before it reaches the cast.
class ForgetfulPair : public Pair {
public:
    using Pair::Pair;
};

struct Ledger {
    static void Reflect(engine::TypeBuilder<Ledger>& type) { type.Field("_resources", &Ledger::_resources); }
    std::vector<ResourcePair> _resources;
};

class SerializedKeyValuePairTest : public testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::TypeRegistry::Global();
        // The registry is shared by the whole process, so the names are registered from a reset
        // state each time.
        registry.ResetForTesting();
        registry.RegisterEnum<Resource>("PlayerDataResources");
        Kestrov::EngineExtension::RegisterSerializedKeyValuePair<Resource, double>(registry, "PlayerDataResources",
                                                                                   "double");
        registry.Register<ResourcePair>("PlayerDataResourcePair");
        registry.Register<Ledger>("Ledger");
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(SerializedKeyValuePairTest, AListOfPairsRoundTripsInOrder) {
    EXPECT_NE(engine::TypeRegistry::Global().Find("SerializedKeyValuePair<PlayerDataResources,double>"), nullptr);
    Ledger ledger;
    ledger._resources.emplace_back(Resource::Coin, 250.5);
    ledger._resources.emplace_back(Resource::LivesCount, 3.0);
    const std::string json = engine::WriteRecordJson(ledger);
    // Coin is the second enumerator, so its key is stored as 1; LivesCount follows as 2.
    EXPECT_EQ(json, R"({"_resources":[{"_key":1,"_value":250.5},{"_key":2,"_value":3.0}]})");

    const Ledger back = engine::ReadRecordJson<Ledger>(json);
    ASSERT_EQ(back._resources.size(), 2u);
    EXPECT_EQ(back._resources[0].Key(), Resource::Coin);
    EXPECT_EQ(back._resources[0].Value(), 250.5);
    EXPECT_EQ(back._resources[1].Key(), Resource::LivesCount);
    EXPECT_EQ(back._resources[1].Value(), 3.0);
}

TEST_F(SerializedKeyValuePairTest, CopyToAndConversionsAreNullSafe) {
    const Pair coin(Resource::Coin, 10.0);
    coin.CopyTo(nullptr);
    Pair target;
    coin.CopyTo(&target);
    EXPECT_EQ(target.Key(), Resource::Coin);
    EXPECT_EQ(target.Value(), 10.0);

    // The default pair is value-initialised: the key is the zero enumerator, None, and the value
    // is 0.0.
    EXPECT_EQ(Pair::ToPair(nullptr), std::make_pair(Resource::None, 0.0));
    EXPECT_EQ(Pair::ToPair(&coin), std::make_pair(Resource::Coin, 10.0));
    const std::pair<Resource, double> standard = coin;
    const Pair fromStandard = std::make_pair(Resource::LivesCount, 2.0);
    EXPECT_EQ(standard.second, 10.0);
    EXPECT_EQ(fromStandard.Key(), Resource::LivesCount);
}

TEST_F(SerializedKeyValuePairTest, CloneKeepsTheClass) {
    const ResourcePair original(Resource::Coin, 42.0);
    const Pair& asBase = original;
    const std::unique_ptr<ResourcePair> clone = asBase.Clone<ResourcePair>();
    EXPECT_NE(clone.get(), &original);
    EXPECT_EQ(clone->Key(), Resource::Coin);
    EXPECT_EQ(clone->Value(), 42.0);
    // The unnamed clone lives until the end of the full expression, so the cast still sees a live
    // object.
    EXPECT_NE(dynamic_cast<ResourcePair*>(asBase.Clone().get()), nullptr);

    // The copy is a ResourcePair, so the class check passes; it is the cast to the sibling class
    // that fails.
    EXPECT_THROW(asBase.Clone<OtherPair>(), engine::InvalidCastError);
    const ForgetfulPair forgetful(Resource::Coin, 1.0);
    EXPECT_THROW(forgetful.Clone(), engine::InvalidOperationError); // would otherwise be sliced
}

} // namespace
