#include "returns/Returns.h"

namespace returns {

void registerWithShell()
{
}

} // namespace returns
