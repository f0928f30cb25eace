#include "PatientsFixture.h"
#include "../support/SilentProceduresConnection.h"

#include "patients/NewPatients.h"
#include "patients/frmNewPatients.h"
#include "platform/ui/FlexGrid.h"
#include "shell/clsParameters.h"

#include <QScreen>
#include <functional>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

class NewPatients : public PatientsTest {
protected:
    QStringList waiting()
    {
        QStringList out;
        db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..LoadNewPatients"), {QStringLiteral("NWX")});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(1);
        return out;
    }
    QString fee(const char *visit)
    {
        return text(QStringLiteral("SELECT AdditionalERFee FROM BILLING..tbBillOPConfinement WHERE IDNum = ?"),
                    {QString::fromLatin1(visit)});
    }
    QStringList consolidations(const char *admission)
    {
        QStringList out;
        db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT OPDIDNum, Balance, ConsolidatedBy FROM BILLING..tbBillConsolidation WHERE IDNum = ?"),
            {QString::fromLatin1(admission)});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + rs.text(2);
        return out;
    }
    int logRows(const char *admission)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ? AND Remarks = 'PX ACKNOWLEDGED'"),
                      {QString::fromLatin1(admission)});
    }
    // Opens Acknowledge New Patients, checks that its first row is the
    // admission, and acknowledges it with `meanwhile` run at the latest
    // moment before the acknowledgement takes its hold (with the resource
    // about to be held); answers the admissions listed afterwards.
    QStringList acknowledgeFirstRow(const QString &admission, const std::function<void(const QString &)> &meanwhile)
    {
        QStringList rowsAfter;
        dialogs.queue([&](QDialog &d) {
            ui::FlexGrid *g = child<ui::FlexGrid>(d, QStringLiteral("grdNewPx"));
            EXPECT_EQ(g->textMatrix(1, 2), admission);
            wardDb().setBeforeLockHook(meanwhile);
            queueSignIn();
            g->setRow(1);
            child<QPushButton>(d, QStringLiteral("cmdAcknowledge"))->click();
            wardDb().setBeforeLockHook({});
            for (int r = 1; r < g->rows(); ++r)
                rowsAfter << g->textMatrix(r, 2);
            return int(QDialog::Rejected);
        });
        frmNewPatients::showNewPatients();
        return rowsAfter;
    }
};

TEST_F(NewPatients, AcknowledgementClaimsThePatientAndConsolidatesTheVisit)
{
    ASSERT_TRUE(gParameters.ERFeeOnDischarge());
    EXPECT_EQ(waiting(), (QStringList{"261140", "261141", "261142"}));
    struct Case {
        const char *hosp, *admission;
        QStringList consolidated;
        const char *visit, *fee;
    } cases[] = {
        // A bill of 800 with 300 paid, and the emergency-room fee of 350.
        {"104250", "261140", {"44990B|850|SNURSE"}, "44990B", "350"},
        // A visit number left blank: no visit.
        {"104251", "261141", {}, nullptr, nullptr},
        // A visit without a bill: the fee is its whole balance.
        {"104252", "261142", {"44991B|350|SNURSE"}, "44991B", "350"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        EXPECT_EQ(patients::AcknowledgePatient(wardDb(), QLatin1String(c.hosp), QLatin1String(c.admission),
                                               QStringLiteral("SNURSE")),
                  patients::Acknowledgement::Acknowledged);
        EXPECT_EQ(consolidations(c.admission), c.consolidated);
        if (c.visit)
            EXPECT_EQ(fee(c.visit), QLatin1String(c.fee));
        EXPECT_EQ(logRows(c.admission), 1);
        EXPECT_FALSE(waiting().contains(QLatin1String(c.admission)));
    }
    // Acknowledged patients are on the ward's list from now on.
    EXPECT_EQ(wardDb().callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"),
                                     {QStringLiteral("C"), QString(), QString(), QStringLiteral("26114")})
                  .recordCount(),
              3);
}

TEST_F(NewPatients, WithoutTheFeeSwitchOnlyTheBalanceIsConsolidated)
{
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '0' WHERE Field = 'NWXERFeeOnDischarge'"));
    signIn(QStringLiteral("SNURSE"));
    ASSERT_FALSE(gParameters.ERFeeOnDischarge());
    patients::AcknowledgePatient(wardDb(), QStringLiteral("104250"), QStringLiteral("261140"), QStringLiteral("SNURSE"));
    EXPECT_EQ(consolidations("261140"), QStringList{"44990B|500|SNURSE"});
    EXPECT_EQ(fee("44990B"), "0");
}

TEST_F(NewPatients, AFailureRollsTheWholeAcknowledgementBack)
{
    conn().runNativeScript(QStringLiteral("DROP TABLE BILLING__tbBillConsolidation"));
    EXPECT_THROW(patients::AcknowledgePatient(wardDb(), QStringLiteral("104250"), QStringLiteral("261140"),
                                              QStringLiteral("SNURSE")),
                 db::DbError);
    EXPECT_TRUE(waiting().contains(QStringLiteral("261140")));
    EXPECT_EQ(fee("44990B"), "0");
    EXPECT_EQ(logRows("261140"), 0);
}

TEST_F(NewPatients, ASecondDesktopCannotAcknowledgeThePatientAgain)
{
    auto otherDesktop = database().openAnother();
    EXPECT_EQ(patients::AcknowledgePatient(wardDb(), QStringLiteral("104250"), QStringLiteral("261140"),
                                           QStringLiteral("SNURSE")),
              patients::Acknowledgement::Acknowledged);
    EXPECT_EQ(patients::AcknowledgePatient(*otherDesktop, QStringLiteral("104250"), QStringLiteral("261140"),
                                           QStringLiteral("CNURSE")),
              patients::Acknowledgement::AlreadyAcknowledged);
    EXPECT_EQ(fee("44990B"), "350");
    EXPECT_EQ(consolidations("261140").size(), 1);
    EXPECT_EQ(logRows("261140"), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT AcknowledgedBy FROM PATIENT_DATA..tbPatient WHERE IDNum = '261140'")), "SNURSE");
}

// On the hospital's server the acknowledgement and the billing procedures
// answer nothing: the acknowledgement still goes through, once, with the
// fee added before the acknowledgement and the visit consolidated after it,
// and a second acknowledgement of the same patient writes nothing.
TEST_F(NewPatients, OnAServerWhoseProceduresAnswerNothingThePatientIsAcknowledgedOnce)
{
    struct Case {
        const char *hosp, *admission;
        bool feeSwitch;
        QStringList calls;         // the silent procedures called, in order
        QStringList consolidated;  // visit|balance|by
        const char *visit, *fee;
    } cases[] = {
        {"104250", "261140", true,
         {"STATION..AddAdditionalERFee", "Station..SaveAcknowledgement", "Billing..sp_BILLING_Consolidate"},
         {"44990B|850|SNURSE"}, "44990B", "350"},
        {"104251", "261141", true, {"Station..SaveAcknowledgement"}, {}, nullptr, nullptr},
        {"104252", "261142", false, {"Station..SaveAcknowledgement", "Billing..sp_BILLING_Consolidate"},
         {"44991B|0|SNURSE"}, "44991B", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = 'NWXERFeeOnDischarge'"),
                         {QString::fromLatin1(c.feeSwitch ? "1" : "0")});
        signIn(QStringLiteral("SNURSE"));
        ASSERT_EQ(gParameters.ERFeeOnDischarge(), c.feeSwitch);
        testsupport::SilentProceduresConnection server(wardDb());
        EXPECT_EQ(patients::AcknowledgePatient(server, QLatin1String(c.hosp), QLatin1String(c.admission),
                                               QStringLiteral("SNURSE")),
                  patients::Acknowledgement::Acknowledged);
        EXPECT_EQ(server.silenced, c.calls);
        EXPECT_FALSE(waiting().contains(QLatin1String(c.admission)));
        EXPECT_EQ(text(QStringLiteral("SELECT AcknowledgedBy FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                       {QString::fromLatin1(c.admission)}),
                  "SNURSE");

        // Acknowledged again (a window that still lists the patient): refused,
        // nothing called, nothing written twice.
        server.silenced.clear();
        EXPECT_EQ(patients::AcknowledgePatient(server, QLatin1String(c.hosp), QLatin1String(c.admission),
                                               QStringLiteral("CNURSE")),
                  patients::Acknowledgement::AlreadyAcknowledged);
        EXPECT_EQ(server.silenced, QStringList());
        EXPECT_EQ(consolidations(c.admission), c.consolidated);
        if (c.visit)
            EXPECT_EQ(fee(c.visit), QLatin1String(c.fee));
        EXPECT_EQ(logRows(c.admission), 1);
        EXPECT_EQ(text(QStringLiteral("SELECT AcknowledgedBy FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                       {QString::fromLatin1(c.admission)}),
                  "SNURSE");
    }
}

// Another desktop acknowledges the patient at the latest moment before this
// desktop's acknowledgement takes the admission's hold: the window tells the
// nurse so in its own words, adds no second fee, consolidation or log row,
// and lists the patient no more.
TEST_F(NewPatients, APatientAcknowledgedMeanwhileByAnotherDesktopIsRefused)
{
    auto otherDesktop = database().openAnother();
    testsupport::SilentProceduresConnection otherServer(*otherDesktop);
    QString held = QStringLiteral("(no hold)");
    const QStringList rowsAfter = acknowledgeFirstRow(QStringLiteral("261140"), [&](const QString &resource) {
        held = resource;
        EXPECT_EQ(patients::AcknowledgePatient(otherServer, QStringLiteral("104250"), QStringLiteral("261140"),
                                               QStringLiteral("CNURSE")),
                  patients::Acknowledgement::Acknowledged);
    });
    EXPECT_EQ(held, db::Hold::admission(QStringLiteral("261140")).resource);
    EXPECT_EQ(boxes.texts(),
              QStringList{"Patient CORPUZ, ALFREDO MANANSALA was already acknowledged to the station by another nurse."});
    EXPECT_EQ(rowsAfter, (QStringList{"261141", "261142"}));
    EXPECT_EQ(fee("44990B"), "350");
    EXPECT_EQ(consolidations("261140"), QStringList{"44990B|850|CNURSE"});
    EXPECT_EQ(logRows("261140"), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT AcknowledgedBy FROM PATIENT_DATA..tbPatient WHERE IDNum = '261140'")), "CNURSE");
}

// The patient leaves the station's waiting list at the latest moment before
// this desktop's acknowledgement takes the admission's hold, without being
// acknowledged there: the window says so in plain words, not that another
// nurse acknowledged the patient, and nothing is written.
TEST_F(NewPatients, APatientWhoLeftTheListOtherwiseIsNotCalledAcknowledged)
{
    const struct Case {
        const char *name;
        const char *admission, *patient;
        const char *change;  // the other desktop's change of the admission
        QStringList left;    // the patients listed afterwards
    } cases[] = {
        {"moved to another station", "261140", "CORPUZ, ALFREDO MANANSALA",
         "UPDATE PATIENT_DATA..tbPatient SET StationID = 'QOVA' WHERE IDNum = ?", {"261141", "261142"}},
        {"discharged", "261141", "LACSON, BEATRIZ OCAMPO",
         "UPDATE PATIENT_DATA..tbPatient SET DcrDate = GETDATE() WHERE IDNum = ?", {"261142"}},
    };
    auto otherDesktop = database().openAnother();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString admission = QString::fromLatin1(c.admission);
        boxes.clear();
        const QStringList rowsAfter = acknowledgeFirstRow(
            admission, [&](const QString &) { otherDesktop->execute(QString::fromLatin1(c.change), {admission}); });
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Patient ") + QLatin1String(c.patient)
                                             + QStringLiteral(" is no longer on the list of new patients; nothing "
                                                              "was acknowledged.")});
        EXPECT_EQ(rowsAfter, c.left);
        EXPECT_EQ(logRows(c.admission), 0);
        EXPECT_EQ(text(QStringLiteral("SELECT ISNULL(AcknowledgedBy, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                       {admission}),
                  "");
    }
    // Nothing of the acknowledgement was written: no fee, no consolidation.
    EXPECT_EQ(fee("44990B"), "0");
    EXPECT_TRUE(consolidations("261140").isEmpty());
}

TEST_F(NewPatients, TheWindowAcknowledgesUntilNobodyWaits)
{
    dialogs.queue([&](QDialog &d) {
        // Names and dates on one line, every column within the grid and
        // clear of its scroll bar.
        ui::FlexGrid *g = child<ui::FlexGrid>(d, QStringLiteral("grdNewPx"));
        EXPECT_FALSE(g->wordWrap());
        const QFontMetrics fm(g->font());
        for (int r = 1; r < g->rows(); ++r)
            for (int c = 1; c < g->cols(); ++c)
                EXPECT_GT(g->columnWidth(c), fm.horizontalAdvance(g->textMatrix(r, c))) << r << "," << c;
        // (Unless the screen itself is narrower.)
        EXPECT_TRUE(g->widthForAllColumns() <= g->width() || d.width() >= d.screen()->availableGeometry().width());
        return int(QDialog::Rejected);
    });
    frmNewPatients::showNewPatients();

    QStringList rowsShown;
    dialogs.queue([&](QDialog &d) {
        ui::FlexGrid *g = child<ui::FlexGrid>(d, QStringLiteral("grdNewPx"));
        for (int r = 1; r < g->rows(); ++r)
            rowsShown << g->textMatrix(r, 2);
        QPushButton *ack = child<QPushButton>(d, QStringLiteral("cmdAcknowledge"));
        // Cancelling the sign-in leaves the patient waiting.
        queueSignInCancelled();
        g->setRow(1);
        ack->click();
        for (int i = 0; i < 3; ++i) {
            queueSignIn();
            g->setRow(1);
            ack->click();
        }
        return int(QDialog::Rejected);
    });
    frmNewPatients::showNewPatients();
    EXPECT_EQ(rowsShown, (QStringList{"261140", "261141", "261142"}));
    EXPECT_TRUE(waiting().isEmpty());
    EXPECT_EQ(boxes.texts(),
              (QStringList{"You have successfully acknowledged patient CORPUZ, ALFREDO MANANSALA to the station.",
                           "You have successfully acknowledged patient LACSON, BEATRIZ OCAMPO to the station.",
                           "You have successfully acknowledged patient PANGANIBAN, ROMEO SISON to the station.",
                           "There are no new patients as of this moment. \r\n\r\nThis window will be closed."}));

    // Opened again with nobody waiting, it says so and closes.
    boxes.clear();
    dialogs.queue([](QDialog &d) {
        QApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
        return int(QDialog::Accepted);
    });
    frmNewPatients::showNewPatients();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(dialogs.shown().last().result, int(QDialog::Rejected));
}

TEST_F(NewPatients, ARowMustBeChosenAndAFailureIsReported)
{
    conn().runNativeScript(QStringLiteral("DROP TABLE BILLING__tbBillConsolidation"));
    dialogs.queue([this](QDialog &d) {
        ui::FlexGrid *g = child<ui::FlexGrid>(d, QStringLiteral("grdNewPx"));
        g->setCurrentCell(-1, -1);
        g->setTextMatrix(1, 2, QStringLiteral(" "));
        child<QPushButton>(d, QStringLiteral("cmdAcknowledge"))->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Please select patient to acknowledge."});
        child<QPushButton>(d, QStringLiteral("cmdRefresh"))->click();
        queueSignIn();
        g->setRow(1);
        child<QPushButton>(d, QStringLiteral("cmdAcknowledge"))->click();
        EXPECT_TRUE(d.isVisible());
        return int(QDialog::Rejected);
    });
    frmNewPatients::showNewPatients();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error While Acknowledging Patient  ")));
    EXPECT_TRUE(waiting().contains(QStringLiteral("261140")));
}

} // namespace
