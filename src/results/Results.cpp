#include "results/Results.h"

namespace results {

void registerWithShell()
{
}

} // namespace results
