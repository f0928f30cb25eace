#pragma once

#include "assessments/Assessments.h"
#include "charges/Charges.h"
#include "chart/ChartRecords.h"
#include "discharge/Discharge.h"
#include "orders/Orders.h"
#include "patients/Patients.h"
#include "receivables/Receivables.h"
#include "results/Results.h"
#include "returns/Returns.h"
#include "rules/clsCodeSearch.h"
#include "supplies/Supplies.h"
#include "platform/ui/Faces.h"
#include "platform/ui/InputDefaults.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFrame.h"

#include <QApplication>

namespace app {

// The subsystems register their components and the windows the main window
// and the chart open for them, as the program does at start-up (the
// benchmarks and the tests of the whole program call it too).
inline void registerSubsystems()
{
    rules::registerComponents();
    patients::registerWithShell();
    orders::registerWithShell();
    charges::registerWithShell();
    receivables::registerWithShell();
    supplies::registerWithShell();
    returns::registerWithShell();
    assessments::registerWithShell();
    results::registerWithShell();
    discharge::registerWithShell();
    chartrecords::registerWithShell();
}

// The program's start before its main window: its name, the title of the
// boxes that have none of their own (until start-up names the ward), the
// input defaults, faces and window frames its windows were laid out for,
// and the subsystems registered. The opening benchmark starts as it does.
inline void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("nursing-station"));
    ui::setApplicationTitle(QStringLiteral("Ostrel Kelvor"));
    ui::installInputDefaults();
    ui::installDesignedFaces();
    ui::installWindowFrames();
    registerSubsystems();
}

} // namespace app
