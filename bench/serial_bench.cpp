// Record JSON against the JSON library alone: the same document (a save-like record with 100 goods records, each
// with ints, a float, texts and a nested list) written and read through the registry, and built by hand into
// nlohmann::ordered_json and dumped, or parsed into it.

#include "engine/serial/record_json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Turns one document into text and back along two routes, reflected records and ordered_json, so
// their times can be compared. The record types list their fields in Reflect, and a registry
// private to this code is passed in through the options. Both write benchmarks start from the same
// filled Document. Both read benchmarks start from text the record writer produced before the
// loop, so they parse identical bytes.
struct Batch {
    static void Reflect(engine::TypeBuilder<Batch>& type) {
        type.Field("_initialCount", &Batch::_initialCount).Field("Count", &Batch::Count);
    }
    int _initialCount = 0;
    int Count = 0;
};

struct Entry {
    // The names and their order mirror the keys set in ToOrderedJson. A field added, renamed or
    // removed here needs the same change there, or the two write benchmarks no longer handle the
    // same document.
    static void Reflect(engine::TypeBuilder<Entry>& type) {
        type.Field("_itemType", &Entry::_itemType)
            .Field("_itemLevel", &Entry::_itemLevel)
            .Field("_level", &Entry::_level)
            .Field("_price", &Entry::_price)
            .Field("_validUntil", &Entry::_validUntil)
            .Field("_useUTC", &Entry::_useUTC)
            .Field("_tag", &Entry::_tag)
            .Field("_batches", &Entry::_batches);
    }
    std::string _itemType;
    int _itemLevel = 0;
    int _level = 0;
    float _price = 0.0f;
    std::int64_t _validUntil = 0;
    bool _useUTC = false;
    std::string _tag;
    std::vector<Batch> _batches;
};

struct Document {
    static void Reflect(engine::TypeBuilder<Document>& type) {
        type.Field("_version", &Document::_version)
            .Field("_playTime", &Document::_playTime)
            .Field("_entries", &Document::_entries);
    }
    int _version = 2;
    double _playTime = 0.0;
    std::vector<Entry> _entries;
};

// Both statics are initialised on the first call, so the types are registered once and later calls
// just return the registry. Callers fetch it while building their options, before the timed loop,
// which keeps registration out of the results.
engine::TypeRegistry& Registry() {
    static engine::TypeRegistry registry;
    static const bool registered = [] {
        registry.Register<Batch>("Batch");
        registry.Register<Entry>("Entry");
        registry.Register<Document>("Document");
        return true;
    }();
    (void)registered;
    return registry;
}

// Builds the same content on every call, with no random input, so runs stay comparable: 100
// entries of three batches each, 300 batches in all.
Document MakeDocument() {
    Document document;
    document._playTime = 12345.678;
    for (int i = 0; i < 100; ++i) {
        Entry entry;
        entry._itemType = "Goods number " + std::to_string(i);
        entry._itemLevel = i % 7;
        entry._level = i;
        entry._price = 0.25f + static_cast<float>(i) * 1.1f;
        // Doubles are 128 apart at this size, so the added i survives only if the value is carried
        // as a 64-bit integer throughout.
        entry._validUntil = 638000000000000000 + i;
        entry._useUTC = (i % 2) == 0;
        entry._tag = "shelf";
        // Gives each entry the pairs {10, 5}, {11, 6} and {12, 7}.
        for (int b = 0; b < 3; ++b) entry._batches.push_back(Batch{10 + b, 5 + b});
        document._entries.push_back(std::move(entry));
    }
    return document;
}

// ordered_json keeps keys in insertion order, so the assignments below fix the order of the
// output.
nlohmann::ordered_json ToOrderedJson(const Document& document) {
    nlohmann::ordered_json root;
    root["_version"] = document._version;
    root["_playTime"] = document._playTime;
    // Starting from an explicit array makes an empty list dump as [] instead of null.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const Entry& entry : document._entries) {
        nlohmann::ordered_json e;
        e["_itemType"] = entry._itemType;
        e["_itemLevel"] = entry._itemLevel;
        e["_level"] = entry._level;
        e["_price"] = entry._price;
        e["_validUntil"] = entry._validUntil;
        e["_useUTC"] = entry._useUTC;
        e["_tag"] = entry._tag;
        nlohmann::ordered_json batches = nlohmann::ordered_json::array();
        for (const Batch& batch : entry._batches) {
            nlohmann::ordered_json b;
            b["_initialCount"] = batch._initialCount;
            b["Count"] = batch.Count;
            batches.push_back(std::move(b));
        }
        // Moving the finished subtree avoids a deep copy, which would otherwise count against the
        // timed baseline.
        e["_batches"] = std::move(batches);
        entries.push_back(std::move(e));
    }
    root["_entries"] = std::move(entries);
    return root;
}

void BM_WriteRecordJson(benchmark::State& state) {
    const Document document = MakeDocument();
    const engine::WriteOptions options{-1, &Registry()};
    for (auto _ : state) {
        std::string text = engine::WriteRecordJson(document, options);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteRecordJson);

void BM_WriteOrderedJsonByHand(benchmark::State& state) {
    const Document document = MakeDocument();
    for (auto _ : state) {
        // The tree is rebuilt in each iteration, so the time covers both building it and dumping
        // it.
        std::string text = ToOrderedJson(document).dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteOrderedJsonByHand);

void BM_ReadRecordJsonOverlay(benchmark::State& state) {
    const std::string text = engine::WriteRecordJson(MakeDocument(), engine::WriteOptions{-1, &Registry()});
    const engine::ReadOptions options{&Registry()};
    for (auto _ : state) {
        // A new Document per iteration makes each overlay start from default values with no
        // entries left from the previous read. Its construction and destruction are part of the
        // measured time.
        Document document;
        engine::ReadRecordJsonOverlay(document, text, options);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadRecordJsonOverlay);

void BM_ParseOrderedJson(benchmark::State& state) {
    const std::string text = engine::WriteRecordJson(MakeDocument(), engine::WriteOptions{-1, &Registry()});
    for (auto _ : state) {
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    // The text has the same length in every iteration, so iterations times size is the total
    // parsed, reported as bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOrderedJson);

} // namespace
