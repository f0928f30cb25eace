#pragma once

class QLabel;

namespace shell {

// The main window's charge-slip label (lblChageSLip(1)), which shows the
// ward's current charge-slip number; null while no main window is open.
// The one way other modules reach it.
QLabel *chargeSlipLabel();

} // namespace shell
