#pragma once
// The command line of the goods catalogue import (the original's editor command, here a tool):
//
//     catalogue_import <csv file> [--catalogue <catalogue json>]
//
// Without --catalogue the catalogue is kDefaultCatalogueKey under the content root
// (engine::ContentRoot). It writes only over a goods catalogue (see goods_catalogue_csv.h), only when
// a row was applied and something changed. Exit codes: 0 done, 1 the import failed or applied no
// row (nothing changed), 2 bad usage.
// Kept in the library rather than in the app's main so tests can run it; the caller registers the
// game's types first (RegisterGameCoreTypes and what it needs).

#include <iosfwd>
#include <span>
#include <string_view>

namespace Velmont::Stockvale {

inline constexpr std::string_view kDefaultCatalogueKey = "config/GoodsCatalogue.json";

// `args` without the program name.
int RunCatalogueImport(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

} // namespace Velmont::Stockvale
