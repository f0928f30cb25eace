#include "returns/Returns.h"

#include "returns/frmReturn.h"

namespace returns {

void registerWithShell()
{
    registerReturnWindow();
}

} // namespace returns
