// The save file against raw file access: a large save record (200 goods records with three stock
// batches each, 20 full shelves) saved as the game manager saves it (record JSON written atomically)
// and loaded as it loads it (the file read whole and laid over a record), against writing and reading
// the same bytes without the JSON. The ratio is the cost the record format adds to the file access.

#include "engine/base/file_io.h"
#include "engine/reflect/reflect_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_types.h"
#include "engine/serial/json_reader.h"
#include "engine/serial/record_json.h"
#include "foundation/foundation_types.h"
#include "game/core/game_core_types.h"
#include "game/core/save/player_data.h"

#include "bench/bench_ratio.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

void RegisterOnce() {
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterReflectTypes(registry);
        engine::RegisterSceneTypes(registry);
        Kestrov::RegisterFoundationTypes(registry);
        Velmont::RegisterGameCoreTypes(registry);
        return true;
    }();
    (void)registered;
}

std::unique_ptr<Velmont::PlayerData> LargeRecord() {
    auto record = std::make_unique<Velmont::PlayerData>();
    record->SetPlayerDataVersion(Velmont::PlayerData::kCurrentVersion);
    record->SetPlayTime(12345.678901234);
    for (int shelf = 0; shelf < 20; ++shelf)
        record->UnlockShelf()->SetLevel(Velmont::kMaxShelfItemCount);
    for (int i = 0; i < 200; ++i) {
        const Velmont::GoodsItem goods("goods_" + std::to_string(i), 1 + i % 5);
        record->AddItem(goods, 1 + i % 7);
        for (int batch = 0; batch < 3; ++batch)
            record->RestockItem(goods, 5 + batch, batch == 0 ? std::nullopt : std::optional<int>(10 + batch));
        record->EquipItem(goods, -1, -1); // the first 120 fill the shelves
    }
    record->SetLastClaimOfflineReward(engine::DateTime(638'409'168'000'000'000));
    return record;
}

std::filesystem::path BenchFile(const char* name) {
    return std::filesystem::temp_directory_path() / name;
}

void BM_SaveRecord(benchmark::State& state) {
    RegisterOnce();
    const auto record = LargeRecord();
    const std::filesystem::path path = BenchFile("tillstorm-save-bench-record");
    for (auto _ : state)
        engine::WriteRecordFile(path, *record);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

void BM_WriteSameBytesRaw(benchmark::State& state) {
    RegisterOnce();
    const std::string bytes = engine::WriteRecordJson(*LargeRecord());
    const std::filesystem::path path = BenchFile("tillstorm-save-bench-raw");
    for (auto _ : state)
        engine::WriteWholeFileAtomic(path, bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteSameBytesRaw)->Unit(benchmark::kMicrosecond);

void BM_LoadRecord(benchmark::State& state) {
    RegisterOnce();
    const std::filesystem::path path = BenchFile("tillstorm-load-bench-record");
    engine::WriteRecordFile(path, *LargeRecord());
    for (auto _ : state) {
        Velmont::PlayerData record;
        const std::optional<std::string> text = engine::ReadWholeFile(path);
        record.FromJson(*text);
        benchmark::DoNotOptimize(record.ItemsCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond);

// The load (text to a live record) against simdjson's own DOM parse of the same bytes, each from text in memory.
void BM_LoadRecordVsSimdjsonDom(benchmark::State& state) {
    RegisterOnce();
    const std::string text = engine::WriteRecordJson(*LargeRecord());
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    bench::CompareEachIteration(
        state, "simdjson DOM parse",
        [&] {
            Velmont::PlayerData record;
            record.FromJson(text);
            benchmark::DoNotOptimize(record.ItemsCount());
        },
        [&] {
            simdjson::dom::element root;
            if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson rejected the save");
            benchmark::DoNotOptimize(root);
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadRecordVsSimdjsonDom)->Unit(benchmark::kMicrosecond);

// The parse stage of a load alone (text to our document, kept from load to load as the loader keeps it) against
// simdjson's DOM parse of the same bytes: what the walk into our document adds to simdjson's own work.
void BM_ParseSaveVsSimdjsonDom(benchmark::State& state) {
    RegisterOnce();
    const std::string text = engine::WriteRecordJson(*LargeRecord());
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    engine::DataDocument document;
    bench::CompareEachIteration(
        state, "simdjson DOM parse",
        [&] {
            engine::ParseJson(text, document);
            benchmark::DoNotOptimize(document.Root());
        },
        [&] {
            simdjson::dom::element root;
            if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson rejected the save");
            benchmark::DoNotOptimize(root);
        });
}
BENCHMARK(BM_ParseSaveVsSimdjsonDom)->Unit(benchmark::kMicrosecond);

// The text stage of a save (the live record to JSON text) against rapidjson's Writer writing the same document
// (parsed into rapidjson's DOM beforehand, so the baseline is its writer alone).
void BM_SaveTextVsRapidjsonWriter(benchmark::State& state) {
    RegisterOnce();
    const auto record = LargeRecord();
    rapidjson::Document document;
    document.Parse(engine::WriteRecordJson(*record).c_str());
    if (document.HasParseError()) state.SkipWithError("rapidjson rejected the save");
    bench::CompareEachIteration(
        state, "rapidjson Writer",
        [&] {
            std::string text = engine::WriteRecordJson(*record);
            benchmark::DoNotOptimize(text.data());
        },
        [&] {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            document.Accept(writer);
            benchmark::DoNotOptimize(buffer.GetString());
        });
}
BENCHMARK(BM_SaveTextVsRapidjsonWriter)->Unit(benchmark::kMicrosecond);

void BM_ReadSameBytesRaw(benchmark::State& state) {
    RegisterOnce();
    const std::filesystem::path path = BenchFile("tillstorm-load-bench-raw");
    engine::WriteWholeFileAtomic(path, engine::WriteRecordJson(*LargeRecord()));
    for (auto _ : state) {
        const std::optional<std::string> text = engine::ReadWholeFile(path);
        benchmark::DoNotOptimize(text->size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadSameBytesRaw)->Unit(benchmark::kMicrosecond);

} // namespace
