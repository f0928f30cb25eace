/*
 * Forwards one registration call to the return window, the charge-slip setting and the claim
 * slips.
 */
#include "returns/Returns.h"

#include "returns/frmChargeSlipVerification.h"
#include "returns/frmClaimBillSLip.h"
#include "returns/frmReturn.h"

namespace returns {

void registerWithShell()
{
    registerReturnWindow();
    registerChargeSlipSetting();
    registerClaimSlips();
}

} // namespace returns
