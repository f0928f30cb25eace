#include "supplies/Supplies.h"

namespace supplies {

void registerWithShell()
{
}

} // namespace supplies
