#include "orders/Orders.h"

namespace orders {

void registerWithShell()
{
}

} // namespace orders
