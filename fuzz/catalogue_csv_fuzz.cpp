// The goods catalogue's CSV table (game/core SimpleCSVImporter, GoodsCatalogueCsv) read from any text:
// applied to the shipped catalogue under both cell rules, and loaded into a record with a member of
// every cell type. Bad text may only fail with CsvError.

#include "engine/reflect/type_builder.h"
#include "engine/serial/record_json.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/csv_import/goods_catalogue_csv.h"
#include "game/core/csv_import/simple_csv_importer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
std::string g_shippedJson; // the shipped catalogue as record JSON

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tillstorm_fuzz::RegisterGameTypes();
    engine::TypeRegistry::Global().Register<CsvProbe>("CsvProbe");
    g_catalogueFile =
        std::make_unique<Velmont::ConfigAssetFile>(tillstorm_fuzz::ShippedAssetFile("config/GoodsCatalogue.json"));
    g_shippedJson = engine::WriteRecordJson(*tillstorm_fuzz::MakeAsset<GoodsItemAssetDatabase>(*g_catalogueFile));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fresh shipped catalogue for every input, so that each meets the same rows. The strict pass
    // comes first: it refuses a bad table whole and must leave the catalogue as it was.
    const std::unique_ptr<GoodsItemAssetDatabase> catalogue =
        tillstorm_fuzz::MakeAsset<GoodsItemAssetDatabase>(*g_catalogueFile);
    try {
        (void)Velmont::Stockvale::ApplyGoodsCatalogueCsv(*catalogue, text, SimpleCSVImporter::CellRule::Strict);
    } catch (const CsvError&) {
        if (engine::WriteRecordJson(*catalogue) != g_shippedJson)
            std::abort();
    }
    try {
        (void)Velmont::Stockvale::ApplyGoodsCatalogueCsv(*catalogue, text, SimpleCSVImporter::CellRule::Lenient);
    } catch (const CsvError&) {
    }
    for (const SimpleCSVImporter::CellRule rule :
         {SimpleCSVImporter::CellRule::Strict, SimpleCSVImporter::CellRule::Lenient}) {
        SimpleCSVImporter::Options options;
        options.cells = rule;
        try {
            (void)SimpleCSVImporter::LoadCsvData<CsvProbe>(text, "Id", options);
        } catch (const CsvError&) {
        }
    }
    return 0;
}
