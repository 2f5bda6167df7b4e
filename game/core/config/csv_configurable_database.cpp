/*
 * Makes the CSV table reference a reflected field on top of the config asset base.
 */
#include "game/core/config/csv_configurable_database.h"

namespace Velmont {

void CSVConfigurableDatabase::Reflect(engine::TypeBuilder<CSVConfigurableDatabase>& type) {
    type.Base<engine::ConfigAsset>().Field("_csvConfig", &CSVConfigurableDatabase::_csvConfig);
}

} // namespace Velmont
