/*
 * Gives the pure virtual destructor the body that derived destructors call.
 */
#include "game/core/common/object_n.h"

namespace Velmont {

ObjectN::~ObjectN() = default;

} // namespace Velmont
