#pragma once

#include "../patients/PatientsFixture.h"
#include "charges/ChargeLines.h"
#include "charges/Charges.h"
#include "charges/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/db/DemoConnection.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/FlexGrid.h"
#include "rules/clsCodeSearch.h"
#include "rules/frmCodeSearchList.h"
#include "shell/clsParameters.h"
#include "support/CodeListAnswer.h"
#include "support/FiveValuePrintConnection.h"
#include "support/ForwardingConnection.h"

#include <QPlainTextEdit>

namespace testsupport {

// The signed-in ward with the item component, its pick-list and the code
// search connected, the charge listings registered, and a charge context for
// 261113 (room 312-B, class C) as the chart hands it over.
class ChargesTest : public PatientsTest {
protected:
    void SetUp() override
    {
        PatientsTest::SetUp();
        charges::registerListings();
        auto d = std::make_unique<charges::clsDrug>();
        d->InitConnection(wardDb());
        gDrug = std::move(d);
        auto l = std::make_unique<charges::clsListDrugs>();
        l->InitConnection(wardDb());
        gDrugList = std::move(l);
        auto cs = std::make_unique<clsCodeSearch>();
        cs->InitConnection(wardDb());
        gCodeSearch = std::move(cs);
        ctx = contextFor(QStringLiteral("261113"), QStringLiteral("104223"), QStringLiteral("312-B"));
        // Test runs are answered: no STAT question unless a test asks for it.
        setHospital(QStringLiteral("isStat"), 0);
    }
    void TearDown() override
    {
        gDrug.reset();
        gDrugList.reset();
        gCodeSearch.reset();
        PatientsTest::TearDown();
    }

    charges::ChargeContext contextFor(const QString &id, const QString &pno, const QString &room)
    {
        charges::ChargeContext c;
        c.header.txtId = id;
        c.header.txtPno = pno;
        c.header.txtRoom = room;
        c.header.txtPatient = QStringLiteral("PATIENT ") + id;
        c.header.txtAge = QStringLiteral("63 Y");
        c.header.txtSex = QStringLiteral("M");
        c.deptCode = QStringLiteral("NWX");
        const db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..sp_NWX_ChargingCodes"));
        for (int r = 0; r < rs.recordCount(); ++r)
            c.departments << rs.at(r, 0).toString();
        return c;
    }

    void exec(const QString &sql, const db::Params &params = {}) { wardDb().execute(sql, params); }
    QVariant scalar(const QString &sql, const db::Params &params = {})
    {
        const db::Recordset rs = wardDb().open(sql, params);
        return rs.eof() ? QVariant() : rs.value(0);
    }
    int count(const QString &sql, const db::Params &params = {}) { return scalar(sql, params).toInt(); }

    void setSwitch(const QString &field, const QString &value)
    {
        exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {field});
        exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, '1')"), {field, value});
        LoadSettingsFrom(wardDb());
    }
    // A column of the hospital settings row (names of this program, never
    // user text).
    void setHospital(const QString &column, int value)
    {
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ") + column + QStringLiteral(" = ?"), {value});
        LoadSettingsFrom(wardDb());
    }
    void setServerNow(const QDateTime &now)
    {
        dynamic_cast<db::DemoConnection &>(wardDb()).setClock(db::ClockSetting{now, 0});
    }

    // Answers the next code-search or item pick-list by picking data row
    // `row` (0 leaves it).
    void pickFromList(int row, QStringList *listed = nullptr) { testsupport::pickFromCodeList(dialogs, row, listed); }
    // Answers the next PSI dialog: tank, initial and last readings, Save.
    void queueReading(const QString &tank, const QString &initial, const QString &last)
    {
        dialogs.queue([=](QDialog &d) {
            auto *tankBox = child<QLineEdit>(d, "txtTank");
            tankBox->setText(tank);
            QTest::keyClick(tankBox, Qt::Key_Return);
            auto *init = child<QLineEdit>(d, "txtInitialReading");
            if (!init->isReadOnly())
                init->setText(initial);
            child<QLineEdit>(d, "txtLastReading")->setText(last);
            child<QPushButton>(d, "lblExit_1")->click();
            return int(QDialog::Rejected);
        });
    }
    // The cancellation sign-in: user, password and the reason.
    void queueCancelSignIn(const QString &user, const QString &password, const QString &reason)
    {
        dialogs.queue([user, password, reason](QDialog &d) {
            child<QLineEdit>(d, QStringLiteral("txtUserID"))->setText(user);
            child<QPlainTextEdit>(d, QStringLiteral("txtRemarks"))->setPlainText(reason);
            QLineEdit *pw = child<QLineEdit>(d, QStringLiteral("txtAccessCode"));
            pw->setText(password);
            QTest::keyClick(pw, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
    }

    charges::ChargeContext ctx;
};

} // namespace testsupport
