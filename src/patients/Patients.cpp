#include "patients/Patients.h"

#include "patients/clsPatientSearch.h"
#include "patients/frmCancelMaintainedRoom.h"
#include "patients/frmFinal.h"
#include "patients/frmInfo.h"
#include "patients/frmMaintainedRoom.h"
#include "patients/frmNewPatients.h"
#include "patients/frmSearch.h"
#include "platform/components/Registry.h"
#include "shell/mdiOrMenu.h"

#include <QMdiArea>

namespace patients {

void registerWithShell()
{
    components::Registry::instance().registerClass<clsPatientSearch>(
        QLatin1String(components::PatientSearch::progId));

    mdiOrMenu::setOpener(QStringLiteral("frmSearch"), [](mdiOrMenu &main) { frmSearch::showIn(main); });
    mdiOrMenu::setOpener(QStringLiteral("frmInfo"), [](mdiOrMenu &main) { frmInfo::showInfo(&main); });
    mdiOrMenu::setOpener(QStringLiteral("frmNewPatients"),
                         [](mdiOrMenu &main) { frmNewPatients::showNewPatients(&main); });
    mdiOrMenu::setOpener(QStringLiteral("frmMaintainedRoom"),
                         [](mdiOrMenu &main) { frmMaintainedRoom::showChange(&main); });
    mdiOrMenu::setOpener(QStringLiteral("frmCancelMaintainedRoom"),
                         [](mdiOrMenu &main) { frmCancelMaintainedRoom::showRevoke(&main); });
}

void warmUpChart(mdiOrMenu &main)
{
    frmFinal::warmUp(main.mdiArea());
}

} // namespace patients
