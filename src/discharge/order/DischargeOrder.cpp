#include "discharge/Discharge.h"

namespace discharge {

void registerDischargeOrder()
{
}

} // namespace discharge
