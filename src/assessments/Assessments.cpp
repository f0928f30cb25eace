#include "assessments/Assessments.h"

namespace assessments {

void registerWithShell()
{
}

} // namespace assessments
