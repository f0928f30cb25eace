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

} // namespace app
