#include "DischargeOrderFixture.h"

#include "discharge/Discharge.h"
#include "discharge/order/DischargeNotice.h"
#include "discharge/order/frmHBPS.h"

#include "support/DateTyping.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QDateTimeEdit>

namespace {

class PlainOrderTest : public testsupport::DischargeOrderTest {
protected:
    // The window for an admission, loaded as the chart opens it.
    std::unique_ptr<frmHBPS> openOrder(const QString &hospitalNumber, const QString &admissionId)
    {
        auto w = std::make_unique<frmHBPS>(patientOf(hospitalNumber, admissionId));
        w->load();
        w->show();
        return w;
    }
    template <class T>
    T *ctl(QWidget &w, const char *name)
    {
        return testsupport::child<T>(w, QString::fromLatin1(name));
    }
    void type(QWidget &w, const char *box, const QString &keys)
    {
        QWidget *edit = ctl<QWidget>(w, box);
        edit->setFocus();
        QTest::keyClicks(edit, keys);
    }
    // The revoke's sign-in with its reason.
    void queueRevokeSignIn(const QString &reason = QStringLiteral("WRONG BILL-UP-TO DATE"))
    {
        dialogs.queue([reason](QDialog &d) {
            testsupport::child<QLineEdit>(d, "txtUserID")->setText("SNURSE");
            QLineEdit *pw = testsupport::child<QLineEdit>(d, "txtAccessCode");
            pw->setText("nurse123");
            testsupport::child<QPlainTextEdit>(d, "txtRemarks")->setPlainText(reason);
            QTest::keyClick(pw, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
    }
    void click(QWidget &w, const char *button) { QTest::mouseClick(ctl<QAbstractButton>(w, button), Qt::LeftButton); }

    struct Row {
        QString state, sentBy, procedures, diagnosis, fees, remarks, type, name;
        QDateTime notice, ordered, billUpTo, operation;
        bool exists = false;
    };
    Row row(const QString &admission)
    {
        const db::Recordset rs = wardDb().open(
            "SELECT RECORDSTATUS, SentBy, PROCEDURES, FINALDIAGNOSIS, MEDICALFEES, REMARKS, PATIENTTYPE, PATIENTNAME, "
            "NoticeDate, ORDEREDDATE, BILLUPTO, OPERATIONDATE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?",
            {admission});
        Row r;
        if (rs.eof())
            return r;
        r.exists = true;
        r.state = rs.text(0);
        r.sentBy = rs.text(1);
        r.procedures = rs.text(2);
        r.diagnosis = rs.text(3);
        r.fees = rs.text(4);
        r.remarks = rs.text(5);
        r.type = rs.text(6);
        r.name = rs.text(7);
        r.notice = rs.dateTime(8);
        r.ordered = rs.dateTime(9);
        r.billUpTo = rs.dateTime(10);
        r.operation = rs.dateTime(11);
        return r;
    }
};

} // namespace

TEST_F(PlainOrderTest, ANewOrderOpensAtTheServersDateWithTheHistory)
{
    auto w = openOrder("104211", "261101");
    const QDate today(2026, 12, 14);
    for (const char *picker : {"dtpOrder", "dtpBill", "dtpOperation"})
        EXPECT_EQ(ctl<QDateTimeEdit>(*w, picker)->date(), today) << picker;
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOrderTime")->time(), QTime(10, 0));
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOperTime")->time(), QTime(10, 0));
    EXPECT_TRUE(ctl<QRadioButton>(*w, "optWithOperation_1")->isChecked());
    EXPECT_FALSE(ctl<QWidget>(*w, "txtOperation")->isEnabled());
    EXPECT_FALSE(ctl<QWidget>(*w, "dtpOperation")->isEnabled());
    EXPECT_EQ(ctl<QPlainTextEdit>(*w, "txtMedDiagnosis")->toPlainText(), "COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK");
    EXPECT_EQ(ctl<QPlainTextEdit>(*w, "txtOperation")->toPlainText(), "CHEST PHYSIOTHERAPY");
    EXPECT_TRUE(ctl<QWidget>(*w, "Command1_1")->isEnabled());
    EXPECT_FALSE(ctl<QWidget>(*w, "cmdRevoke")->isEnabled());
    EXPECT_EQ(ctl<QLabel>(*w, "StatusBar1_2")->text(), "SNURSE");
    EXPECT_TRUE(ctl<QLabel>(*w, "StatusBar1_6")->text().isEmpty());
    EXPECT_TRUE(w->watch().isActive());

    // Until a picker is changed, no date before the server's.
    ctl<QDateTimeEdit>(*w, "dtpOrder")->setDate(QDate(2026, 12, 2));
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOrder")->date(), today);
    // "Yes" opens the operation with the admission's bounds.
    click(*w, "optWithOperation_0");
    EXPECT_TRUE(ctl<QWidget>(*w, "txtOperation")->isEnabled());
    ctl<QDateTimeEdit>(*w, "dtpOperation")->setDate(QDate(2026, 12, 3));
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOperation")->date(), QDate(2026, 12, 3));
    ctl<QDateTimeEdit>(*w, "dtpOperation")->setDate(QDate(2026, 11, 3));
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOperation")->date(), QDate(2026, 12, 1));
}

TEST_F(PlainOrderTest, TypedTextArrivesInCapitalsWithoutApostrophes)
{
    {
        auto w = openOrder("104211", "261101");
        ctl<QPlainTextEdit>(*w, "txtRemarks")->clear();
        type(*w, "txtRemarks", "o'neil's room");
        EXPECT_EQ(ctl<QPlainTextEdit>(*w, "txtRemarks")->toPlainText(), "ONEILS ROOM");
        type(*w, "txtMedicalFees", "dr. cruz 500");
        EXPECT_EQ(ctl<QPlainTextEdit>(*w, "txtMedicalFees")->toPlainText(), "DR. CRUZ 500");
    }
    PatientsTest::closeWindows();
    setSwitch("DisableAutoUCaseHBPS", true);
    auto w = openOrder("104211", "261101");
    type(*w, "txtRemarks", "o'neil");
    EXPECT_EQ(ctl<QPlainTextEdit>(*w, "txtRemarks")->toPlainText(), "oneil");
}

TEST_F(PlainOrderTest, SendWritesTheFinalNoticeAfterTheSignIn)
{
    auto w = openOrder("104211", "261101");
    type(*w, "txtMedicalFees", "dr. santiago 5000");
    type(*w, "txtRemarks", "for home");
    // Pasted text keeps its quotes and goes in literally.
    ctl<QPlainTextEdit>(*w, "txtMedDiagnosis")->setPlainText("PNEUMONIA '; -- 100% _ \u00d1");
    queueSignIn("CNURSE", "charge123");
    click(*w, "Command1_1");

    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(" | ").toStdString();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(notices("261101"), 1);
    const Row r = row("261101");
    EXPECT_EQ(r.state, "F");
    EXPECT_EQ(r.sentBy, "CNURSE");
    EXPECT_EQ(r.notice, serverNow());
    EXPECT_EQ(r.ordered, serverNow());
    EXPECT_EQ(r.billUpTo, db::clockReading(QDate(2026, 12, 14)));
    EXPECT_FALSE(r.operation.isValid());
    EXPECT_TRUE(r.procedures.isEmpty());
    EXPECT_EQ(r.diagnosis, "PNEUMONIA '; -- 100% _ \u00d1");
    EXPECT_EQ(r.fees, "DR. SANTIAGO 5000");
    EXPECT_EQ(r.remarks, "FOR HOME");
    EXPECT_EQ(r.type, "I");
    EXPECT_EQ(r.name, "SANTOS, MARIA LOPEZ");
}

TEST_F(PlainOrderTest, OperationIsSentOnlyWithYes)
{
    const struct {
        bool yes;
        const char *text;
        const char *procedures;
        bool operationDate;
    } cases[] = {
        {true, "APPENDECTOMY", "APPENDECTOMY", true},
        {true, "", "", false},
        {false, "APPENDECTOMY", "", false},
        {false, "", "", false},
    };
    for (const auto &c : cases) {
        wardDb().execute("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261129'");
        auto w = openOrder("104239", "261129");
        click(*w, c.yes ? "optWithOperation_0" : "optWithOperation_1");
        ctl<QPlainTextEdit>(*w, "txtOperation")->setPlainText(c.text);
        queueSignIn();
        click(*w, "Command1_1");
        const Row r = row("261129");
        ASSERT_TRUE(r.exists) << c.yes << c.text;
        EXPECT_EQ(r.procedures, c.procedures) << c.yes << c.text;
        EXPECT_EQ(r.operation.isValid(), c.operationDate) << c.yes << c.text;
        // O'NEIL in the name sends like any other.
        EXPECT_EQ(r.name, "AGUILAR, KEVIN O'NEIL");
        w.reset();
        PatientsTest::closeWindows();
    }
}

TEST_F(PlainOrderTest, RefusedSendsWriteNothing)
{
    setSwitch("DcrOrderValidateCF4", true);
    wardDb().execute("INSERT INTO MEDICARE..tbCF4Requirements (IDNum, Requirement, IsComplete) VALUES "
                     "('261107', 'CHIEF COMPLAINT', 0), ('261107', 'COURSE IN THE WARD', 1)");
    gIsClearFinalDiag = true;

    const struct {
        const char *hospnum;
        const char *admission;
        const char *expected;  // the message shown; empty: none of the window's own
        bool cancelSignIn;
    } cases[] = {
        {"104213", "261103", "You can't send discharge order at this time. There are still unpaid assessments.", false},
        {"104217", "261107", "The claim form (CF4) of this patient is not complete. Still missing:\r\n- CHIEF COMPLAINT", false},
        {"104220", "261110", "You can't send Notice right now, please turn- off the tank first.", false},
        {"104211", "261101", "", true},
    };
    for (const auto &c : cases) {
        auto w = openOrder(c.hospnum, c.admission);
        ctl<QPlainTextEdit>(*w, "txtMedDiagnosis")->setPlainText("DIAGNOSIS");
        const int before = notices(c.admission);
        const QString state = noticeState(c.admission);
        boxes.clear();
        if (c.cancelSignIn)
            queueSignInCancelled();
        click(*w, "Command1_1");
        if (*c.expected) {
            ASSERT_EQ(boxes.count(), 1) << c.admission;
            EXPECT_EQ(boxes.last().text, c.expected);
            EXPECT_EQ(boxes.last().title, "Notification");
        } else {
            EXPECT_EQ(boxes.count(), 0) << c.admission;
        }
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_NE(w->result(), QDialog::Accepted) << c.admission;
        EXPECT_EQ(notices(c.admission), before) << c.admission;
        EXPECT_EQ(noticeState(c.admission), state) << c.admission;
        w.reset();
        PatientsTest::closeWindows();
    }

    // A diagnosis of blanks only counts as empty.
    auto w = openOrder("104211", "261101");
    ctl<QPlainTextEdit>(*w, "txtMedDiagnosis")->setPlainText("   ");
    boxes.clear();
    click(*w, "Command1_1");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Please enter final diagnosis.");
    EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
    EXPECT_EQ(notices("261101"), 0);

    // The switches off: the tank and the assessment no longer stop the send
    // (once the sections have processed 261103's pending request, which no
    // final order is sent over).
    setSwitch("NWXAllowOpenCloseTank", false);
    setSwitch("ChkUnpaidAssessDOrder", false);
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' "
                                    "WHERE IDNum = '261103' AND ISNULL(RecordStatus, '') = ''"));
    for (const auto &[hospnum, admission] : {std::pair{"104220", "261110"}, std::pair{"104213", "261103"}}) {
        w.reset();
        PatientsTest::closeWindows();
        auto order = openOrder(hospnum, admission);
        ctl<QPlainTextEdit>(*order, "txtMedDiagnosis")->setPlainText("DIAGNOSIS");
        queueSignIn();
        click(*order, "Command1_1");
        EXPECT_EQ(noticeState(admission), "F") << admission;
    }
}

TEST_F(PlainOrderTest, AFinalNoticeShowsItsDetailsAndCanBeRevoked)
{
    auto w = openOrder("104218", "261108");
    EXPECT_TRUE(ctl<QWidget>(*w, "Command1_1")->isEnabled());
    EXPECT_TRUE(ctl<QWidget>(*w, "cmdRevoke")->isEnabled());
    EXPECT_EQ(ctl<QLabel>(*w, "StatusBar1_6")->text(), "12/13/2026 11:00:00 AM");
    EXPECT_EQ(ctl<QLabel>(*w, "StatusBar1_4")->text(), "12/13/2026 03:00:00 PM");
    EXPECT_TRUE(ctl<QRadioButton>(*w, "optWithOperation_0")->isChecked());
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOperation")->date(), QDate(2026, 12, 7));
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOperTime")->time(), QTime(9, 15));
    EXPECT_EQ(ctl<QPlainTextEdit>(*w, "txtOperation")->toPlainText(), "APPENDECTOMY");
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOrder")->date(), QDate(2026, 12, 13));
    EXPECT_EQ(ctl<QDateTimeEdit>(*w, "dtpOrderTime")->time(), QTime(10, 30));

    // No: nothing happens.
    boxes.queue(ui::Answer::No);
    click(*w, "cmdRevoke");
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_EQ(noticeState("261108"), "F");

    // A refused sign-in asks again; Yes shows the dialog once more.
    boxes.clear();
    // Confirmed; the refusal's own box; Yes to try again.
    boxes.queue({ui::Answer::Yes, ui::Answer::Ok, ui::Answer::Yes});
    queueSignIn("SNURSE", "wrong");
    queueRevokeSignIn();
    click(*w, "cmdRevoke");
    EXPECT_EQ(dialogs.count(), 2);
    ASSERT_EQ(boxes.count(), 4);
    EXPECT_EQ(boxes.texts().at(2),
              "You have entered invalid user information! \r\nAre you sure you want to revoke  Discharge Order?");
    EXPECT_EQ(boxes.last().text, "Discharge Order Successfully Revoked.");
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(noticeState("261108"), "R");
    EXPECT_EQ(text("SELECT REVOKEDBY FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261108'"), "SNURSE");
    EXPECT_EQ(text("SELECT REVOKEREMARKS FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261108'"),
              "WRONG BILL-UP-TO DATE");

    // Reopened: only Cancel.
    w.reset();
    PatientsTest::closeWindows();
    w = openOrder("104218", "261108");
    EXPECT_FALSE(ctl<QWidget>(*w, "Command1_1")->isEnabled());
    EXPECT_FALSE(ctl<QWidget>(*w, "cmdRevoke")->isEnabled());
}

TEST_F(PlainOrderTest, ProcessedAndForwardedNotices)
{
    auto p = openOrder("104241", "261131");
    EXPECT_FALSE(ctl<QWidget>(*p, "Command1_1")->isEnabled());
    EXPECT_FALSE(ctl<QWidget>(*p, "cmdRevoke")->isEnabled());
    EXPECT_FALSE(ctl<QLabel>(*p, "StatusBar1_6")->text().isEmpty());
    EXPECT_FALSE(p->watch().tick());
    p.reset();
    PatientsTest::closeWindows();

    auto y = openOrder("104234", "261124");
    EXPECT_TRUE(y->isVisible());
    EXPECT_TRUE(y->watch().tick());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The patient`s processing sheet has been forwarded to Billing.");
    EXPECT_FALSE(y->isVisible());
    EXPECT_FALSE(y->watch().isActive());
}

TEST_F(PlainOrderTest, ANoticeChangedMeanwhileIsNotOverwritten)
{
    auto w = openOrder("104218", "261108");
    // Billing processes the notice while the window is open.
    auto billing = database().openAnother();
    billing->execute("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'P' WHERE IDNUM = '261108'");

    queueSignIn();
    click(*w, "Command1_1");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, discharge::noticeChangedMessage());
    EXPECT_EQ(noticeState("261108"), "P");
    EXPECT_EQ(row("261108").notice, db::clockReading(QDate(2026, 12, 13), QTime(11, 0)));

    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    queueRevokeSignIn();
    click(*w, "cmdRevoke");
    EXPECT_EQ(boxes.last().text, discharge::noticeChangedMessage());
    EXPECT_EQ(noticeState("261108"), "P");
    EXPECT_FALSE(wardDb().inTransaction());
}

TEST_F(PlainOrderTest, AProcedureFailingInsideTheSendRollsBack)
{
    // Opened on a processed notice; the send (its button off) is refused by
    // the database inside the transaction.
    auto w = openOrder("104241", "261131");
    queueSignIn();
    w->send();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("Error While Saving Discharged Notice  ")) << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().title, "Warning");
    EXPECT_FALSE(wardDb().inTransaction());
    EXPECT_EQ(noticeState("261131"), "P");
    EXPECT_NE(w->result(), QDialog::Accepted);
}

TEST_F(PlainOrderTest, TheChartOpensThePlainOrderAndTheCodeList)
{
    discharge::registerDischargeOrder();
    frmFinal *chart = openChart("104211", "261101");
    QStringList seen;
    dialogs.queue([&seen](QDialog &d) {
        seen << d.objectName();
        return int(QDialog::Rejected);
    });
    // The ward's setting off: the plain order.
    gDOrderCaseRate = false;
    chart->handleFunctionKey(Qt::Key_F9);
    EXPECT_EQ(seen, QStringList{"frmHBPS"}) << boxes.texts().join("|").toStdString();
    patients::setChartOpener("frmHBPS", nullptr);
    patients::setChartOpener("ValidateICDCode", nullptr);
}

TEST_F(PlainOrderTest, AnUnreadableNoticeOpensNothingAndAFailedCheckLetsTheSendGoOn)
{
    const discharge::OrderPatient patient = patientOf("104211", "261101");
    conn().runNative("DROP TABLE BILLING__tbCashAssessment");
    EXPECT_FALSE(frmHBPS::HasUnpaidAssessments("261101", "IC"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_TRUE(boxes.last().text.endsWith("Please notify your IT department."));

    boxes.clear();
    conn().runNative("DROP TABLE STATION__TBNURSEDISCHARGENOTICE");
    discharge::openPlainOrder(patient, nullptr);
    EXPECT_EQ(dialogs.count(), 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith("Please notify your IT department."));
}

// The order's dates are typed as the nurse types them, however she came
// into each box: a day the window allows is taken, any other entry refused
// in words naming what was typed and the limit (the admission day, the
// server's day) it passes.
TEST_F(PlainOrderTest, ItsDatesAreTakenAsTypedOrRefusedNamingTheirLimits)
{
    auto w = openOrder("104211", "261101");
    QApplication::setActiveWindow(w.get());
    click(*w, "optWithOperation_0");
    testsupport::expectDatesTypedAsWindowAllows(
        boxes, ctl<QDateTimeEdit>(*w, "dtpOperation"),
        {QDate(2026, 12, 3), QDate(2026, 12, 1), QDate(2026, 12, 14), "12/01/2026", "12/14/2026"});
    testsupport::expectDatesTypedAsWindowAllows(
        boxes, ctl<QDateTimeEdit>(*w, "dtpOrder"),
        {QDate(2026, 12, 3), QDate(2026, 12, 1), QDate(2026, 12, 14), "12/01/2026", "12/14/2026"});
    // The bill may run past the server's day.
    testsupport::expectDatesTypedAsWindowAllows(boxes, ctl<QDateTimeEdit>(*w, "dtpBill"),
                                                {QDate(2027, 1, 20), QDate(2026, 12, 1), QDate(), "12/01/2026", {}});
}
