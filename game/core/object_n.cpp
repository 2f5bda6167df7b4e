#include "game/core/object_n.h"

namespace Velmont {

ObjectN::~ObjectN() = default;

} // namespace Velmont
