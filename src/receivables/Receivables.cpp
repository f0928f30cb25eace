#include "receivables/Receivables.h"

#include "charges/Charges.h"
#include "receivables/frmRecievable.h"
#include "shell/mdiOrMenu.h"

namespace receivables {

void registerWithShell()
{
    // The item, service and dosage listings the lines are looked up in.
    charges::registerListings();
    mdiOrMenu::setOpener(QStringLiteral("frmRecievable"), [](mdiOrMenu &menu) { frmRecievable::open(menu); });
}

} // namespace receivables
