/*
 * Registers the transfer windows first, then the discharge order's.
 */
#include "discharge/Discharge.h"

namespace discharge {

void registerWithShell()
{
    registerTransfers();
    registerDischargeOrder();
}

} // namespace discharge
