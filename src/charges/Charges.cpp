#include "charges/Charges.h"

namespace charges {

void registerWithShell()
{
}

} // namespace charges
