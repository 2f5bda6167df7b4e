/*
 * Checks which pattern event a text raises by giving each pattern a listener that journals its
 * place and the text: e0p1(cb) means entry 0, pattern 1, text cb. Each test builds its filter
 * through Make, sets values through the binder or straight on the filter, and compares what Take
 * returns with the exact lines expected.
 */
#include "engine/base/error.h"
#include "engine/scene/scene_object.h"
#include "toolkit/binding/binding_test_fixture.h"
#include "toolkit/binding/data_binder_filter_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::DataBinderFilterString;
using Kestrov::Utilities::StringHashPair;
using Pattern = DataBinderFilterString::EventStringFilter;
using Lines = std::vector<std::string>;

class StringFilterTest : public Kestrov::testing::BindingFixture {
protected:
    engine::Ref<DataBinderFilterString> Make(std::vector<std::pair<const char*, std::vector<const char*>>> entries) {
        binder = MakeBinder("Hud", {"Name"});
        auto filter = binder->sceneObject().AddComponent<DataBinderFilterString>();
        filter->SetCurrentBinder(binder);
        for (auto& [key, patterns] : entries) {
            auto& entry = filter->ListData().emplace_back(StringHashPair(key));
            for (const char* pattern : patterns)
                entry.listFilter.emplace_back(pattern);
        }
        // Listeners go on in a second pass, once both vectors have their final size, so no growth
        // moves an entry that already has one.
        for (std::size_t e = 0; e < filter->ListData().size(); ++e) {
            auto& list = filter->ListData()[e].listFilter;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string tag = "e" + std::to_string(e) + "p" + std::to_string(i);
                list[i].onMatch.AddListener(
                    [this, tag](std::string text) { journal.push_back(tag + "(" + text + ")"); });
            }
        }
        return filter;
    }
    // Empties the journal as it reads it, so each check sees only the sets since the last one.
    Lines Take() { return std::exchange(journal, {}); }

    engine::Ref<Kestrov::Utilities::DataBinder> binder;
    Lines journal;
};

TEST_F(StringFilterTest, TheFirstMatchingPatternOfTheFirstEntryRaises) {
    auto filter = Make({{"Name", {"^a", "b"}}, {"Name", {"."}}});
    binder->SetData("Name", std::string("ab"));
    EXPECT_EQ(Take(), (Lines{"e0p0(ab)"}));
    binder->SetData("Name", std::string("cb"));
    EXPECT_EQ(Take(), (Lines{"e0p1(cb)"}));
    // Neither ^a nor b is found in zz; the second entry's dot would match it but is not reached.
    binder->SetData("Name", std::string("zz"));
    EXPECT_TRUE(Take().empty());
}

TEST_F(StringFilterTest, OnlyTextsAreTestedAndAnEmptyPatternNeverMatches) {
    auto filter = Make({{"Name", {"", "^$"}}});
    const std::int32_t key = StringHashPair::Hash("Name");
    filter->SetData(key, engine::Value());
    filter->SetData(key, 5);
    EXPECT_TRUE(Take().empty());
    filter->SetData(key, std::string());
    EXPECT_EQ(Take(), (Lines{"e0p1()"}));
}

// For ab, ^x does not match, so the next pattern is reached and throws before b gets its turn.
TEST_F(StringFilterTest, AnInvalidPatternFailsTheSetAfterTheEarlierPatterns) {
    auto filter = Make({{"Name", {"^x", "(", "b"}}});
    EXPECT_THROW(binder->SetData("Name", std::string("ab")), engine::ArgumentError);
    binder->SetData("Name", std::string("xa")); // matched before the invalid pattern
    EXPECT_EQ(Take(), (Lines{"e0p0(xa)"}));
}

TEST_F(StringFilterTest, ValidationRehashesAnEditedKey) {
    auto filter = Make({{"Old", {"."}}});
    filter->ListData()[0].bindingName.SetBindingKey(std::string("New"));
    // Validate must bring the entry's hash in line with its new key: afterwards Old finds nothing
    // and New raises p0.
    filter->Validate();
    filter->SetData("Old", std::string("a"));
    filter->SetData("New", std::string("b"));
    EXPECT_EQ(Take(), (Lines{"e0p0(b)"}));
}

} // namespace
