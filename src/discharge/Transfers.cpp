#include "discharge/Discharge.h"

namespace discharge {

void registerTransfers()
{
}

} // namespace discharge
