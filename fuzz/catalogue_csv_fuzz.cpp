// The goods catalogue's CSV table (game/core SimpleCSVImporter, GoodsCatalogueCsv) read from any text:
// applied to the shipped catalogue under both cell rules, and loaded into a record with a member of
// every cell type. Bad text may only fail with CsvError.

#include "engine/reflect/type_builder.h"
#include "game/core/goods_catalogue_csv.h"
#include "game/core/goods_item_asset_database.h"
#include "game/core/simple_csv_importer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_game_types.h"

namespace {

using Velmont::CsvError;
using Velmont::SimpleCSVImporter;
using Velmont::Stockvale::GoodsItemAssetDatabase;

struct CsvProbe {
    static void Reflect(engine::TypeBuilder<CsvProbe>& type) {
        type.Field("Id", &CsvProbe::id)
            .Field("name", &CsvProbe::name)
            .Field("count", &CsvProbe::count)
            .Field("rate", &CsvProbe::rate)
            .Field("price", &CsvProbe::price)
            .Field("on", &CsvProbe::on)
            .Field("levels", &CsvProbe::levels)
            .Field("tags", &CsvProbe::tags)
            .Field("weights", &CsvProbe::weights);
    }
    std::string id;
    std::string name;
    std::int32_t count = 0;
    float rate = 0.0f;
    double price = 0.0;
    bool on = false;
    std::vector<std::int32_t> levels;
    std::vector<std::string> tags;
    std::vector<double> weights;
};

std::unique_ptr<Velmont::ConfigAssetFile> g_catalogueFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tillstorm_fuzz::RegisterGameTypes();
    engine::TypeRegistry::Global().Register<CsvProbe>("CsvProbe");
    g_catalogueFile =
        std::make_unique<Velmont::ConfigAssetFile>(tillstorm_fuzz::ShippedAssetFile("config/GoodsCatalogue.json"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const SimpleCSVImporter::CellRule rule :
         {SimpleCSVImporter::CellRule::Lenient, SimpleCSVImporter::CellRule::Strict}) {
        // A fresh shipped catalogue each time, so that every input meets the same rows.
        const std::unique_ptr<GoodsItemAssetDatabase> catalogue =
            tillstorm_fuzz::MakeAsset<GoodsItemAssetDatabase>(*g_catalogueFile);
        try {
            (void)Velmont::Stockvale::ApplyGoodsCatalogueCsv(*catalogue, text, rule);
        } catch (const CsvError&) {
        }
        SimpleCSVImporter::Options options;
        options.cells = rule;
        try {
            (void)SimpleCSVImporter::LoadCsvData<CsvProbe>(text, "Id", options);
        } catch (const CsvError&) {
        }
    }
    return 0;
}
