#include "toolkit/ui/type_name.h"

#include "foundation/reflection/type_cache.h"

namespace Kestrov::Utilities::Ui {

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = CoreExtension::CppTypeName(type);
    // Nested classes keep only their own name too; templates are not expected here.
    const std::size_t cut = full.rfind("::");
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

} // namespace Kestrov::Utilities::Ui
