#include "receivables/Receivables.h"

namespace receivables {

void registerWithShell()
{
}

} // namespace receivables
