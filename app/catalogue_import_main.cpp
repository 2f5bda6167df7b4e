// catalogue_import <csv file> [--catalogue <catalogue json>]: see game/core/csv_import/catalogue_import_tool.h.

#include "engine/reflect/reflect_types.h"
#include "engine/reflect/type_registry.h"
#include "foundation/value_wrapper_types.h"
#include "game/core/csv_import/catalogue_import_tool.h"
#include "game/core/game_core_types.h"

#include <iostream>
#include <string_view>
#include <vector>

// Registers the reflect, value wrapper and game core types in the global registry, then passes the
// command-line arguments to the import and returns its result as the exit code.
int main(int argc, char** argv) {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterReflectTypes(registry);
    Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
    Velmont::RegisterGameCoreTypes(registry);

    std::vector<std::string_view> args;
    // Skips argv[0], the program name; the views point into argv, which outlives the call.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Velmont::Stockvale::RunCatalogueImport(args, std::cout, std::cerr);
}
