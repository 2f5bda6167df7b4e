#pragma once
// ValueToUIText: turns a pushed value (number, boolean, text or any object) into display text through
// ordered, editor-configured filters per kind (the first enabled match formats it, else the kind's
// default format), writes it to a UI text and raises it.
//
// Choices:
// - The numeric and string tests are the binding library's value filters (NumericFilterBase,
//   StringFilterBase), so a pattern that does not compile fails the test with its ArgumentError.
// - Formats apply with the invariant culture; a number's default text uses the current culture.
// - A value of none shows the empty text.

#include "engine/base/value.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "toolkit/binding/number_operator.h"
#include "toolkit/binding/value_filter_base.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Kestrov::Utilities::Ui {

class ValueToUIText : public engine::Behaviour {
public:
    using NumberOperator = Utilities::NumberOperator;
    ENGINE_NESTED_ENUM(NumberProcessor, None, Round, Ceil, Floor)

    template <class T>
    class ValueFilter : public ValueFilterBase<T> {
    public:
        virtual std::string GetFormattedString(const T& value) const = 0;

        bool enable = true;

    protected:
        std::string format;
    };

    class StringFilterCollection {
    public:
        class StringFilter : public ValueFilter<std::string> {
        public:
            static void Reflect(engine::TypeBuilder<StringFilter>& type);
            // False for an empty pattern; else the pattern searched anywhere in the text.
            bool IsMatch(const std::string& value) const override;
            // An empty format gives the empty text.
            std::string GetFormattedString(const std::string& value) const override;

            void Set(std::string pattern, std::string fmt) {
                regExPattern = std::move(pattern);
                format = std::move(fmt);
            }

            std::string regExPattern;
        };

        static void Reflect(engine::TypeBuilder<StringFilterCollection>& type);
        std::string GetFormattedString(const std::string& value) const;

        std::vector<StringFilter> stringFilters;
        std::string defaultFormat;
    };

    class NumberFiltersCollection {
    public:
        class NumericFilter : public ValueFilter<double> {
        public:
            static void Reflect(engine::TypeBuilder<NumericFilter>& type);
            bool IsMatch(const double& value) const override;
            std::string GetFormattedString(const double& value) const override;
            void SetFormat(std::string fmt) { format = std::move(fmt); }

            NumberOperator numberOperator = NumberOperator::Equal;
            NumberProcessor numberInProcessor = NumberProcessor::None;
            NumberProcessor numberOutProcessor = NumberProcessor::None;
            double value = 0;
            double valueMin = 0;
            double valueMax = 0;
        };

        static void Reflect(engine::TypeBuilder<NumberFiltersCollection>& type);
        std::string GetFormattedString(double value) const;

        std::vector<NumericFilter> numberFilters;
        NumberProcessor defaultNumberOutProcessor = NumberProcessor::None;
        std::string defaultFormat;
    };

    class BooleanFiltersCollection {
    public:
        class BooleanFilter : public ValueFilter<bool> {
        public:
            static void Reflect(engine::TypeBuilder<BooleanFilter>& type);
            bool IsMatch(const bool&) const override { return true; }
            std::string GetFormattedString(const bool& value) const override;
            void SetFormat(std::string fmt) { format = std::move(fmt); }

            std::string trueString = "True";
            std::string falseString = "False";
        };

        static void Reflect(engine::TypeBuilder<BooleanFiltersCollection>& type);
        std::string GetFormattedString(bool value) const;

        BooleanFilter booleanFilter;
        std::string defaultFormat;
    };

    class ValueFilterColletion {
    public:
        static void Reflect(engine::TypeBuilder<ValueFilterColletion>& type);
        std::string GetFormattedValue(const engine::Value& value) const;

        StringFilterCollection stringFilters;
        NumberFiltersCollection numberFilters;
        BooleanFiltersCollection booleanFilters;
    };

    class StringValueEvent : public engine::SceneEvent<std::string> {};

    static void Reflect(engine::TypeBuilder<ValueToUIText>& type);

    // Signed and unsigned integers, float and double.
    static bool IsNumber(const engine::Value& value);
    static double ProcessNumber(double value, NumberProcessor processor);

    void SetValue(float value) { SetValueFromObject(engine::Value(value)); }
    void SetValue(std::int32_t value) { SetValueFromObject(engine::Value(value)); }
    void SetValue(double value) { SetValueFromObject(engine::Value(value)); }
    void SetValue(bool value) { SetValueFromObject(engine::Value(value)); }
    void SetValue(const engine::Value& value) { SetValueFromObject(value); }

    engine::Ref<engine::Text> text;
    ValueFilterColletion filters;
    StringValueEvent onSetValue;

protected:
    void OnValidate() override;

private:
    void SetValueFromObject(const engine::Value& value);
};

} // namespace Kestrov::Utilities::Ui
