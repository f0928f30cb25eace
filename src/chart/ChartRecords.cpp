#include "chart/ChartRecords.h"

namespace chartrecords {

void registerWithShell()
{
}

} // namespace chartrecords
