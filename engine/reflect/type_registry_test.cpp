/*
 * Exercises the registry with small local classes: registration and its failures, member lists,
 * attributes, calls by name, boxed access, enumerations, cloning and the math records. Each test
 * works on its own TypeRegistry, either from the RegistryTest fixture or a local one, so
 * registrations do not carry over between tests. Shop and Kiosk form the main pair: Kiosk derives
 * from Shop, so Shop has to be registered first. Results are mostly checked on the C++ objects
 * themselves, which shows that the reflected access reached the right memory.
 */
#include "engine/reflect/type_registry.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/record_codec.h"
#include "engine/reflect/reflect_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::TypeBuilder;
using engine::TypeInfo;
using engine::TypeRegistry;
using engine::Value;

// The values count up from None = 0, so Bill is 1 and Card is 2; the boxed field checks further
// down rely on these numbers.
ENGINE_ENUM(PaymentType, None, Bill, Card)
ENGINE_ENUM(NeedsType, None = 0, OutOfStockItem = 1, OverpricedItem = 2, BuyingAdditionalItem = 4, BagType = 8)

enum class Mode : std::uint8_t { Off = 0, On = 200 };

// A family of annotations, found through their base.
struct BindingAnnotation : engine::Attribute {};
// Both this and NoBinding are found by asking for BindingAnnotation, while a request for the exact
// type tells them apart.
struct BindingOptions : BindingAnnotation {
    explicit BindingOptions(std::string name) : bindingName(std::move(name)) {}
    std::string bindingName;
};
struct NoBinding : BindingAnnotation {};
// Has no Attribute base, so it shows that a plain struct can be attached and found as well.
struct Category {
    std::string name;
};

// Puts the shop part of a derived object at a non-zero offset, so a missing base adjustment shows.
struct Padding {
    // The virtual destructor matters for the layout: common ABIs put a polymorphic base first, so
    // without it Shop could land at offset 0 although Kiosk lists it second. On a usual 64-bit
    // layout the table pointer (8 bytes) and three doubles (24) put Shop at offset 32.
    virtual ~Padding() = default;
    double pad[3] = {1.0, 2.0, 3.0};
};

class Shop {
public:
    virtual ~Shop() = default;
    static void Reflect(TypeBuilder<Shop>& type) {
        // An Attr before the first member belongs to the type itself; each later one belongs to
        // the member declared just before it.
        type.Attr(Category{"store"})
            .Field("_name", &Shop::_name)
            .Attr(engine::Tooltip{"shown on the sign"})
            .Field("_level", &Shop::_level)
            .Attr(engine::Range{0, 10})
            .Attr(BindingOptions{"Level"})
            .Method("Open", &Shop::Open)
            .Attr(NoBinding{})
            .Method("Rename", &Shop::Rename)
            .Method("Describe", &Shop::Describe)
            .Property("Level", &Shop::Level, &Shop::SetLevel);
    }

    // Adds 1 where the override in Kiosk adds 10, so the counter tells which of the two ran.
    virtual void Open() { ++opened; }
    void Rename(const std::string& name) { _name = name; }
    std::string Describe() const { return _name + "@" + std::to_string(_level); }
    int Level() const { return _level; }
    // Only the lower end is clamped: -4 becomes 0, but 50 would be stored as 50. The Range on the
    // _level field plays no part here.
    void SetLevel(int level) { _level = level < 0 ? 0 : level; }

    std::string _name = "corner";
    int _level = 1;
    // Not registered, so the tests read it directly.
    int opened = 0;
};

class Kiosk : public Padding, public Shop {
public:
    static void Reflect(TypeBuilder<Kiosk>& type) {
        // Names the base, which must already be in the registry. Open is registered again although
        // Shop has it, and ExecuteEvent twice with different parameter types, to give the tests an
        // inherited duplicate and a pair of overloads.
        type.Base<Shop>()
            .Field("_stock", &Kiosk::_stock)
            .Field("_payment", &Kiosk::_payment)
            .Method("Open", &Kiosk::Open)
            .Method("ExecuteEvent", &Kiosk::ExecuteByName)
            .Method("ExecuteEvent", &Kiosk::ExecuteByHash)
            .Method("Restock", &Kiosk::Restock)
            .StaticMethod("Count", &Kiosk::Count);
    }

    void Open() override { opened += 10; }
    void ExecuteByName(std::string_view name) { lastEvent = "name:" + std::string(name); }
    void ExecuteByHash(int hash) { lastEvent = "hash:" + std::to_string(hash); }
    void Restock(std::int64_t amount) { _stock += amount; }
    static int Count() { return 42; }

    // A 64-bit field and a 64-bit Restock parameter leave room for smaller integers to widen into.
    std::int64_t _stock = 5;
    PaymentType _payment = PaymentType::Bill;
    std::string lastEvent;
};

// The pure virtual Run makes Register skip the factory and copy functions, yet the type is still
// listed with its field.
class Abstract {
public:
    virtual ~Abstract() = default;
    virtual void Run() = 0;
    static void Reflect(TypeBuilder<Abstract>& type) { type.Field("_speed", &Abstract::_speed); }
    float _speed = 1.0f;
};

class RegistryTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture object, so the registry starts empty. The order is
    // fixed: Kiosk's Reflect refers to Shop.
    void SetUp() override {
        registry.Register<Shop>("Shop");
        registry.Register<Kiosk>("Kiosk");
    }
    TypeRegistry registry;
};

// Keeps the order of Fields(), so a comparison with an expected vector checks order as well as
// names.
std::vector<std::string> FieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const engine::FieldInfo& field : type.Fields()) names.push_back(field.Name());
    return names;
}

TEST_F(RegistryTest, DerivedTypeListsBaseFieldsFirstAndReachesThemThroughTheBaseOffset) {
    const TypeInfo& kiosk = registry.Get<Kiosk>();
    EXPECT_EQ(FieldNames(kiosk), (std::vector<std::string>{"_name", "_level", "_stock", "_payment"}));
    ASSERT_EQ(kiosk.Base(), registry.Find("Shop"));
    EXPECT_TRUE(kiosk.IsA(registry.Get<Shop>()));
    EXPECT_FALSE(registry.Get<Shop>().IsA(kiosk));

    // Both fields live in the Shop part, but the address is asked for with a Kiosk pointer. On a
    // usual 64-bit layout _name sits 8 bytes into Shop, just as pad[0] sits 8 bytes into Padding,
    // so a write without the base adjustment would hit pad[0].
    Kiosk object;
    *static_cast<int*>(kiosk.FindField("_level")->Address(&object)) = 7;
    *static_cast<std::string*>(kiosk.FindField("_name")->Address(&object)) = "harbour";
    EXPECT_EQ(object._level, 7);
    EXPECT_EQ(object._name, "harbour");
    EXPECT_EQ(object.pad[0], 1.0); // the padding base is untouched

    void* asShop = kiosk.CastTo(registry.Get<Shop>(), &object);
    // The static_cast moves the pointer to the Shop part before it is compared as void*, so a
    // CastTo that returned its input unchanged would fail here.
    EXPECT_EQ(asShop, static_cast<Shop*>(&object));
    // The object really is a Kiosk, but Shop's TypeInfo knows only its own bases, so the way down
    // is refused.
    EXPECT_THROW(registry.Get<Shop>().CastTo(kiosk, asShop), engine::InvalidCastError);
}

TEST_F(RegistryTest, AttributesAttachToTheMemberBeforeThem) {
    const TypeInfo& shop = registry.Get<Shop>();
    ASSERT_NE(shop.FindAttribute<Category>(), nullptr);
    EXPECT_EQ(shop.FindAttribute<Category>()->name, "store");

    const engine::FieldInfo& name = *shop.FindField("_name");
    const engine::FieldInfo& level = *shop.FindField("_level");
    ASSERT_NE(name.FindAttribute<engine::Tooltip>(), nullptr);
    EXPECT_EQ(name.FindAttribute<engine::Tooltip>()->text, "shown on the sign");
    // The Tooltip on _name must not spill over to the next field.
    EXPECT_EQ(level.FindAttribute<engine::Tooltip>(), nullptr);
    EXPECT_EQ(name.GetRange(), nullptr);
    ASSERT_NE(level.GetRange(), nullptr);
    // The Range was declared with the integers 0 and 10 and is reachable through GetRange without
    // an attribute search.
    EXPECT_EQ(level.GetRange()->max, 10.0);

    // Family lookup through the annotation base, as object binding reads "the first binding annotation".
    const auto* options = dynamic_cast<const BindingOptions*>(level.FindAttribute<BindingAnnotation>());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->bindingName, "Level");
    EXPECT_NE(shop.FindMethod("Open")->FindAttribute<NoBinding>(), nullptr);
    EXPECT_EQ(shop.FindMethod("Rename")->FindAttribute<BindingAnnotation>(), nullptr);

    // Inherited members keep their attributes.
    EXPECT_NE(registry.Get<Kiosk>().FindField("_level")->FindAttribute<BindingOptions>(), nullptr);
}

TEST_F(RegistryTest, MembersAreListedBaseFirstInRegistrationOrder) {
    const TypeInfo& kiosk = registry.Get<Kiosk>();
    std::vector<std::string> names;
    for (const engine::MemberRef& member : kiosk.Members()) {
        switch (member.kind) {
        // The index counts within its own kind, so each case has to use the matching list.
        case engine::MemberKind::Field: names.push_back("F:" + kiosk.Fields()[member.index].Name()); break;
        case engine::MemberKind::Method: names.push_back("M:" + kiosk.Methods()[member.index].Name()); break;
        case engine::MemberKind::Property: names.push_back("P:" + kiosk.Properties()[member.index].Name()); break;
        }
    }
    // Open appears twice: the derived registration is added after the inherited one and does not
    // replace it. Lookup by name is what prefers the derived entry.
    EXPECT_EQ(names, (std::vector<std::string>{"F:_name", "F:_level", "M:Open", "M:Rename", "M:Describe", "P:Level",
                                               "F:_stock", "F:_payment", "M:Open", "M:ExecuteEvent",
                                               "M:ExecuteEvent", "M:Restock", "M:Count"}));
}

TEST_F(RegistryTest, MethodsByNameTakeZeroOrOneArgument) {
    const TypeInfo& kiosk = registry.Get<Kiosk>();
    Kiosk object;

    kiosk.InvokeMethod("Open", &object);
    EXPECT_EQ(object.opened, 10); // the most derived registration, virtual either way

    kiosk.InvokeMethod("Rename", &object, Value("market"));
    EXPECT_EQ(object._name, "market");
    // Rename changed only the name, so the level still has its initial 1.
    EXPECT_EQ(kiosk.InvokeMethod("Describe", &object), Value("market@1"));
    // A static method needs no instance, so null is accepted here, unlike for Open in the error
    // test below.
    EXPECT_EQ(kiosk.InvokeMethod("Count", nullptr), Value(42));

    // Overloads are chosen by the argument's kind.
    kiosk.InvokeMethod("ExecuteEvent", &object, Value("Jump"));
    EXPECT_EQ(object.lastEvent, "name:Jump");
    kiosk.InvokeMethod("ExecuteEvent", &object, Value(77));
    EXPECT_EQ(object.lastEvent, "hash:77");

    // Invoking through the base's registration still dispatches to the override.
    Shop& asShop = object;
    // Shop's TypeInfo expects the address of the Shop part, hence asShop; passing &object would
    // give the Kiosk address as void*. The counter goes from 10 to 20, not 11, because the virtual
    // call reaches Kiosk::Open.
    registry.Get<Shop>().InvokeMethod("Open", &asShop);
    EXPECT_EQ(object.opened, 20);
}

TEST_F(RegistryTest, MethodArgumentsWidenButNeverNarrow) {
    const TypeInfo& kiosk = registry.Get<Kiosk>();
    const engine::MethodInfo& restock = *kiosk.FindMethod("Restock"); // takes int64
    struct Case {
        const char* label;
        Value argument;
        bool accepted;
        std::int64_t stockAfter;
    };
    // Stock starts at 5 and an accepted argument is added to it: 5 + 3 = 8 for the Int32 case, 5 -
    // 5 = 0 for Int64. None stands for 0 and leaves 5. Acceptance depends on the kind and not on
    // the number: a UInt64 of 1 would fit, yet is refused.
    const Case cases[] = {
        {"Int32 widens", Value(std::int32_t{3}), true, 8},
        {"Byte widens", Value(std::uint8_t{2}), true, 7},
        {"UInt32 widens", Value(std::uint32_t{4}), true, 9},
        {"Int64 exact", Value(std::int64_t{-5}), true, 0},
        {"None gives the default", Value(), true, 5},
        {"UInt64 does not narrow", Value(std::uint64_t{1}), false, 5},
        {"Float is not an integer", Value(1.0f), false, 5},
        {"text is not a number", Value("3"), false, 5},
        {"Bool is not a number", Value(true), false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new object for each case, so that every expected stock counts from 5.
        Kiosk object;
        EXPECT_EQ(restock.Accepts(c.argument), c.accepted);
        if (c.accepted) {
            restock.Invoke(&object, c.argument);
        } else {
            // Invoke checks the argument itself, so a caller that skips Accepts still gets an
            // exception, and the stock check below shows that the method did not run.
            EXPECT_THROW(restock.Invoke(&object, c.argument), engine::ArgumentError);
        }
        EXPECT_EQ(object._stock, c.stockAfter);
    }
}

TEST_F(RegistryTest, MethodCallErrorsNameTheProblem) {
    const TypeInfo& kiosk = registry.Get<Kiosk>();
    Kiosk object;
    EXPECT_THROW(kiosk.InvokeMethod("Rename", &object), engine::ArgumentError);           // missing argument
    EXPECT_THROW(kiosk.InvokeMethod("Open", &object, Value(1)), engine::ArgumentError);   // extra argument
    // The name exists but a double suits neither the text nor the int overload, which is an
    // ArgumentError; an unknown name such as Fly is a KeyNotFoundError.
    EXPECT_THROW(kiosk.InvokeMethod("ExecuteEvent", &object, Value(1.5)), engine::ArgumentError);
    EXPECT_THROW(kiosk.InvokeMethod("Fly", &object), engine::KeyNotFoundError);
    // EXPECT_THROW alone would not give access to the parameter name, so the exception is caught
    // by hand; FAIL covers the path where nothing is thrown.
    try {
        kiosk.FindMethod("Open")->Invoke(nullptr);
        FAIL() << "expected ArgumentNullError";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "instance");
    }
}

TEST_F(RegistryTest, PropertiesAndFieldsReadAndWriteBoxedValues) {
    const TypeInfo& kiosk = registry.Get<Kiosk>();
    Kiosk object;
    // The property is declared by Shop, so reading and writing it with a Kiosk pointer also needs
    // the base adjustment.
    const engine::PropertyInfo& level = *kiosk.FindProperty("Level");
    level.Set(&object, Value(-4));
    EXPECT_EQ(object._level, 0); // through the setter's clamp
    level.Set(&object, Value(6));
    EXPECT_EQ(level.Get(&object), Value(6));
    EXPECT_THROW(level.Set(&object, Value("six")), engine::ArgumentError);

    const engine::FieldInfo& stock = *kiosk.FindField("_stock");
    EXPECT_EQ(stock.GetValue(&object), Value(std::int64_t{5}));
    // The boxed value is a 32-bit integer and widens into the 64-bit field.
    stock.SetValue(&object, Value(12));
    EXPECT_EQ(object._stock, 12);
    const engine::FieldInfo& payment = *kiosk.FindField("_payment");
    EXPECT_EQ(payment.GetValue(&object), Value(1)); // as its underlying integer
    payment.SetValue(&object, Value(2));
    EXPECT_EQ(object._payment, PaymentType::Card);
    // Text is not parsed into a number, even when its characters are digits.
    EXPECT_THROW(stock.SetValue(&object, Value("12")), engine::ArgumentError);
}

TEST(EnumRegistryTest, ValuesAndNamesLookUpBothWays) {
    TypeRegistry registry;
    registry.RegisterEnum<PaymentType>("PaymentType");
    // The registered name differs from the C++ name on purpose: the lookup by text further down
    // must use the registered one.
    registry.RegisterEnum<NeedsType>("CustomerNeedsType").Flags();
    // Mode is a plain enumeration without ENGINE_ENUM, so its values are listed by hand. On = 200
    // fits its unsigned byte but would turn into -56 if it were read as a signed one.
    registry.RegisterEnum<Mode>("Mode").Value("Off", Mode::Off).Value("On", Mode::On);

    const engine::EnumInfo& payment = *registry.FindEnum<PaymentType>();
    EXPECT_EQ(payment.Name(), "PaymentType");
    EXPECT_EQ(payment.ValueOf("Card"), 2);
    ASSERT_NE(payment.NameOf(1), nullptr);
    EXPECT_EQ(*payment.NameOf(1), "Bill");
    // One past Card, the last value; an unknown number gives null and not an empty name.
    EXPECT_EQ(payment.NameOf(3), nullptr);
    EXPECT_FALSE(payment.ValueOf("card").has_value()); // names are case-sensitive

    const engine::EnumInfo& needs = *registry.FindEnum("CustomerNeedsType");
    EXPECT_TRUE(needs.IsFlags());
    ASSERT_EQ(needs.Entries().size(), 5u);
    EXPECT_EQ(needs.ValueOf("BagType"), 8);
    EXPECT_EQ(needs.ValueOf("BuyingAdditionalItem"), 4);
    EXPECT_EQ(*needs.NameOf(0), "None");

    EXPECT_EQ(registry.FindEnum<Mode>()->ValueOf("On"), 200);
    // The name Mode2 is free, but the C++ type is already registered, and that alone is enough to
    // refuse.
    EXPECT_THROW(registry.RegisterEnum<Mode>("Mode2"), engine::InvalidOperationError);
}

struct Holder {
    // Done has no value of its own and continues from ShowInfo = 3, giving 4.
    ENGINE_NESTED_ENUM(Step, ShowHand, ShowInfo = 3, Done);
};

TEST(EnumRegistryTest, NestedEnumerationsDescribeThemselves) {
    TypeRegistry registry;
    const engine::EnumInfo& info = registry.RegisterEnum<Holder::Step>("Holder.Step").Info();
    ASSERT_EQ(info.Entries().size(), 3u);
    EXPECT_EQ(info.ValueOf("ShowHand"), 0);
    EXPECT_EQ(info.ValueOf("ShowInfo"), 3);
    EXPECT_EQ(info.ValueOf("Done"), 4);
}

TEST(RegistrationTest, NamesAndTypesRegisterOnce) {
    TypeRegistry registry;
    registry.Register<Shop>("Shop");
    // These three take turns: a known C++ type under a new name, a new type under a known name,
    // and an enumeration under a record's name, since both kinds share one set of names.
    EXPECT_THROW(registry.Register<Shop>("OtherShop"), engine::InvalidOperationError);
    EXPECT_THROW(registry.Register<Kiosk>("Shop"), engine::InvalidOperationError);
    EXPECT_THROW(registry.RegisterEnum<PaymentType>("Shop"), engine::InvalidOperationError);
    // A refused registration must leave neither its name nor its C++ type behind; only the first
    // Shop counts.
    EXPECT_EQ(registry.Find("OtherShop"), nullptr);
    EXPECT_EQ(registry.Find<Kiosk>(), nullptr);
    EXPECT_EQ(registry.Types().size(), 1u);
}

// Two different members under one field name, which registration refuses.
struct Twice {
    static void Reflect(TypeBuilder<Twice>& type) { type.Field("_a", &Twice::a).Field("_a", &Twice::b); }
    int a = 0;
    int b = 0;
};
// The former name of _b equals the current name of _a, so the key _a in saved data would match two
// fields.
struct Clash {
    static void Reflect(TypeBuilder<Clash>& type) {
        type.Field("_a", &Clash::a).Field("_b", &Clash::b).Attr(engine::FormerName{"_a"});
    }
    int a = 0;
    int b = 0;
};
// A numeric range on a text field, which registration refuses.
struct TextRange {
    static void Reflect(TypeBuilder<TextRange>& type) { type.Field("_t", &TextRange::t).Attr(engine::Range{0, 1}); }
    std::string t;
};
// A former name on a method, where registration accepts it only as an error; former names belong
// to fields.
struct LooseAttribute {
    static void Reflect(TypeBuilder<LooseAttribute>& type) {
        type.Method("Go", &LooseAttribute::Go).Attr(engine::FormerName{"go"});
    }
    void Go() {}
};

TEST(RegistrationTest, BadDeclarationsThrowAndRegisterNothing) {
    TypeRegistry registry;
    // Shop is missing at this point. The same call succeeds at the end of the test, once Shop is
    // there.
    EXPECT_THROW(registry.Register<Kiosk>("Kiosk"), engine::InvalidOperationError); // base not registered
    EXPECT_THROW(registry.Register<Twice>("Twice"), engine::InvalidOperationError);
    EXPECT_THROW(registry.Register<Clash>("Clash"), engine::InvalidOperationError);
    EXPECT_THROW(registry.Register<TextRange>("TextRange"), engine::InvalidOperationError);
    EXPECT_THROW(registry.Register<LooseAttribute>("LooseAttribute"), engine::InvalidOperationError);
    // Shop's declaration itself is good; the empty name is rejected before Reflect runs, with
    // ArgumentError where the other cases give InvalidOperationError.
    EXPECT_THROW(registry.Register<Shop>(""), engine::ArgumentError);
    EXPECT_TRUE(registry.Types().empty());
    // The names stay free for a correct registration.
    registry.Register<Shop>("Shop");
    EXPECT_NO_THROW(registry.Register<Kiosk>("Kiosk"));
}

TEST(RegistrationTest, ResetForgetsEverything) {
    TypeRegistry registry;
    registry.Register<Shop>("Shop");
    registry.RegisterEnum<PaymentType>("PaymentType");
    registry.ResetForTesting();
    EXPECT_EQ(registry.Find("Shop"), nullptr);
    EXPECT_EQ(registry.FindEnum("PaymentType"), nullptr);
    EXPECT_THROW(registry.Get<Shop>(), engine::KeyNotFoundError);
    // Registering again needs both the name and the C++ type to be forgotten, as either one left
    // over would make the check throw.
    EXPECT_NO_THROW(registry.Register<Shop>("Shop"));
    EXPECT_NO_THROW(registry.RegisterEnum<PaymentType>("PaymentType"));
}

TEST(RegistrationTest, AbstractTypesHaveNoFactory) {
    TypeRegistry registry;
    const TypeInfo& abstract = registry.Register<Abstract>("Abstract");
    EXPECT_FALSE(abstract.CanCreate());
    EXPECT_THROW(abstract.Create(), engine::NotSupportedError);

    const TypeInfo& shop = registry.Register<Shop>("Shop");
    std::shared_ptr<void> made = shop.CreateShared();
    // The shared pointer has lost its static type, so it is cast back to Shop, the type whose
    // TypeInfo made it; the initial name shows that the constructor ran.
    EXPECT_EQ(static_cast<Shop*>(made.get())->_name, "corner");
}

// Cloning: the stored fields are copied through their codecs; shared records are copied per entry.
struct Item {
    static void Reflect(TypeBuilder<Item>& type) {
        // NotStored applies to _cache only, which keeps that field out of reading, writing and
        // cloning.
        type.Field("_id", &Item::id).Field("_cache", &Item::cache).Attr(engine::NotStored{});
    }
    // Register finds this method by its name and installs it as the hook; Reflect does not mention
    // it.
    void OnAfterDeserialize() { ++loaded; }
    int id = 0;
    int cache = -1;
    // Counts hook calls and is not registered, so a clone can get a non-zero value only from its
    // own hook.
    int loaded = 0;
};
struct Basket {
    static void Reflect(TypeBuilder<Basket>& type) {
        type.Field("_items", &Basket::items).Field("_spot", &Basket::spot).Field("_tags", &Basket::tags);
    }
    std::vector<std::shared_ptr<Item>> items;
    engine::Vector2 spot;
    // A vector of bool hands out proxies instead of real bool references, so it cannot be handled
    // like the other vectors.
    std::vector<bool> tags;
};

TEST(CloneTest, CopiesStoredFieldsDeeplyAndRunsTheHooks) {
    TypeRegistry registry;
    // Basket has a Vector2 field, so the math value types are registered ahead of it.
    engine::RegisterReflectTypes(registry);
    registry.Register<Item>("Item");
    const TypeInfo& basketType = registry.Register<Basket>("Basket");

    Basket source;
    auto shared = std::make_shared<Item>();
    shared->id = 9;
    shared->cache = 99;
    // One object listed twice checks what happens to shared identity, and the null entry checks
    // that a gap stays in its place.
    source.items = {shared, shared, nullptr};
    source.spot = {1.5f, -2.0f};
    source.tags = {true, false, true};

    Basket copy;
    engine::CloneContext ctx(registry);
    engine::CloneRecord(basketType, &source, &copy, ctx);

    ASSERT_EQ(copy.items.size(), 3u);
    ASSERT_NE(copy.items[0], nullptr);
    EXPECT_NE(copy.items[0], shared);         // a copy, not the source's object
    EXPECT_NE(copy.items[0], copy.items[1]);  // identity is not kept: one copy per entry
    EXPECT_EQ(copy.items[0]->id, 9);
    EXPECT_EQ(copy.items[0]->cache, -1);      // not stored, not copied
    // The hook ran once on this copy, raising its counter from 0 to 1.
    EXPECT_EQ(copy.items[0]->loaded, 1);
    EXPECT_EQ(copy.items[2], nullptr);
    EXPECT_EQ(copy.spot.x, 1.5f);
    EXPECT_EQ(copy.spot.y, -2.0f);
    EXPECT_EQ(copy.tags, (std::vector<bool>{true, false, true}));
}

TEST(MathTypesTest, FieldsBoxAsTheirValue) {
    TypeRegistry registry;
    engine::RegisterReflectTypes(registry);
    registry.Register<Item>("Item");
    const TypeInfo& basketType = registry.Register<Basket>("Basket");
    Basket basket;
    const engine::FieldInfo& spot = *basketType.FindField("_spot");
    // The vector travels as one boxed Vector2 rather than as two separate numbers.
    spot.SetValue(&basket, Value::Box(engine::Vector2{3.0f, 4.0f}));
    EXPECT_EQ(basket.spot.x, 3.0f);
    EXPECT_EQ(spot.GetValue(&basket).Get<engine::Vector2>().y, 4.0f);
    EXPECT_THROW(spot.SetValue(&basket, Value(3.0f)), engine::ArgumentError);
    // A list of shared records has no boxed form at all, hence NotSupportedError; the line above
    // fails with ArgumentError because the field can be boxed but the value is of the wrong kind.
    EXPECT_THROW(basketType.FindField("_items")->GetValue(&basket), engine::NotSupportedError);
}

TEST(MathTypesTest, RegisterAsRecordsWithLowerCaseFields) {
    TypeRegistry registry;
    engine::RegisterReflectTypes(registry);
    // The lookup uses the registered names, and comparing whole vectors fixes the field order too.
    EXPECT_EQ(FieldNames(registry.Get("Rect")), (std::vector<std::string>{"x", "y", "width", "height"}));
    EXPECT_EQ(FieldNames(registry.Get("Bounds")), (std::vector<std::string>{"center", "extents"}));
    EXPECT_EQ(FieldNames(registry.Get("Color32")), (std::vector<std::string>{"r", "g", "b", "a"}));
    EXPECT_EQ(FieldNames(registry.Get("Quaternion")), (std::vector<std::string>{"x", "y", "z", "w"}));
}

} // namespace
