#pragma once
// CSVConfigurableDatabase: the base of configuration assets that an editor tool fills from a CSV
// table (the table is configuration only; the game never reads it), and CSVConfigurableDatabaseT<T>,
// the same with a list of rows of type T.
//
// The generic form is a template, so its Reflect is defined here; each instantiation is registered
// under its own name by the library that uses it ("CSVConfigurableDatabase<GameLevelConfig>").

#include "engine/assets/config_asset.h"
#include "engine/assets/text_asset.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref.h"
#include "engine/scene/ref_field.h"

#include <utility>
#include <vector>

namespace Velmont {

class CSVConfigurableDatabase : public engine::ConfigAsset {
public:
    CSVConfigurableDatabase() = default;

    static void Reflect(engine::TypeBuilder<CSVConfigurableDatabase>& type);

    const engine::Ref<engine::TextAsset>& CsvConfig() const noexcept { return _csvConfig; }
    void SetCsvConfig(engine::Ref<engine::TextAsset> csv) { _csvConfig = std::move(csv); }

private:
    engine::Ref<engine::TextAsset> _csvConfig;
};

template <class T>
class CSVConfigurableDatabaseT : public CSVConfigurableDatabase {
public:
    CSVConfigurableDatabaseT() = default;

    static void Reflect(engine::TypeBuilder<CSVConfigurableDatabaseT>& type) {
        type.template Base<CSVConfigurableDatabase>().Field("_listItems", &CSVConfigurableDatabaseT::_listItems);
    }

    std::vector<T>& ListItems() noexcept { return _listItems; }
    const std::vector<T>& ListItems() const noexcept { return _listItems; }

    // The editor's validation step of the generic base: nothing; derived databases add theirs.
    void OnValidate() override {}

private:
    std::vector<T> _listItems;
};

} // namespace Velmont
