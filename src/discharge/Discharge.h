#pragma once

// The discharge subsystems' place in the program: discharges and room
// transfers with their notices, and the discharge order with its case rates.

namespace discharge {

// Registers both parts below.
void registerWithShell();

// Discharges, room transfers, notifications and the ward's notices.
void registerTransfers();
// The discharge notice, the discharge order and the case-rate look-ups.
void registerDischargeOrder();

} // namespace discharge
