#pragma once

#include "../orders/OrdersFixture.h"

#include "app/Subsystems.h"
#include "assessments/Assessments.h"
#include "charges/Charges.h"
#include "charges/clsDrug.h"
#include "chart/ChartRecords.h"
#include "discharge/Discharge.h"
#include "platform/db/DemoConnection.h"
#include "receivables/Receivables.h"
#include "results/Results.h"
#include "returns/Returns.h"
#include "supplies/Supplies.h"
#include "support/CodeListAnswer.h"
#include "support/TestFolders.h"

#include <QTabWidget>

namespace testsupport {

// The whole ward as the program starts it: the demo database built from
// hospital-db/ with the server clock fixed at ten in the morning of the
// demo's today, every subsystem registered with the shell as start-up does,
// the item, item-list and code-search components connected.
class WardTest : public OrdersTest {
protected:
    db::ClockSetting clock() const override
    {
        return db::ClockSetting::fromText(QStringLiteral("fixed:2026-12-14T10:00:00"));
    }
    void SetUp() override
    {
        OrdersTest::SetUp();
        // Every subsystem, as the program registers them at start-up.
        app::registerSubsystems();
        patients::setReloadFlags(true);
        // The templates of the source tree, as the program finds them in its
        // own folder.
        app::setApplicationFolder(testsupport::applicationFolder());
        auto d = std::make_unique<charges::clsDrug>();
        d->InitConnection(wardDb());
        gDrug = std::move(d);
        auto l = std::make_unique<charges::clsListDrugs>();
        l->InitConnection(wardDb());
        gDrugList = std::move(l);
    }
    void TearDown() override
    {
        gDrug.reset();
        gDrugList.reset();
        OrdersTest::TearDown();
        components::ActivityRequest::resetKinds();
    }

public:
    // Signs another user in; every component follows to the new connection.
    void signIn(const QString &employee)
    {
        OrdersTest::signIn(employee);
        if (gDrug)
            gDrug->InitConnection(wardDb());
        if (gDrugList)
            gDrugList->InitConnection(wardDb());
    }

protected:
    // Answers the next code-search or item pick-list: the codes it lists go
    // to `listed`, then data row `row` is picked (0 leaves it).
    void pickFromList(int row, QStringList *listed = nullptr) { pickFromCodeList(dialogs, row, listed); }

    QStringList values(const QString &sql, const db::Params &params = {})
    {
        QStringList out;
        const db::Recordset rs = wardDb().open(sql, params);
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 0).toString().trimmed();
        return out;
    }
};

} // namespace testsupport
