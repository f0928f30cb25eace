#include "DischargeOrderFixture.h"

#include "discharge/Discharge.h"
#include "discharge/caserate/CaseRateOrder.h"
#include "discharge/caserate/frmHBPSCaseRate.h"
#include "discharge/caserate/frmSpecificDiagnosis.h"
#include "discharge/order/ICDCodeSearch.h"
#include "platform/ui/FlexGrid.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Settings.h"
#include "support/DateTyping.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using discharge::CaseTag;

namespace {

class CaseRateOrderTest : public testsupport::DischargeOrderTest {
protected:
    void SetUp() override
    {
        DischargeOrderTest::SetUp();
        gDOrderCaseRate = true;
        auto icd = std::make_unique<ICDCodeSearch>();
        icd->InitConnection(wardDb());
        gICDCodeSearch = std::move(icd);
        auto codes = std::make_unique<clsCodeSearch>();
        codes->InitConnection(wardDb());
        gCodeSearch = std::move(codes);
    }
    void TearDown() override
    {
        gICDCodeSearch.reset();
        gCodeSearch.reset();
        DischargeOrderTest::TearDown();
    }
    std::unique_ptr<frmHBPSCaseRate> openOrder(const QString &hospitalNumber, const QString &admissionId)
    {
        auto w = std::make_unique<frmHBPSCaseRate>(patientOf(hospitalNumber, admissionId));
        w->load();
        return w;
    }
    template <class T>
    T *ctl(QWidget &w, const char *name)
    {
        return testsupport::child<T>(w, QString::fromLatin1(name));
    }
    static QStringList column(const ui::FlexGrid &g, int col)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, col);
        return out;
    }
    QStringList rows(const QString &sql, const QString &id)
    {
        QStringList out;
        db::Recordset rs = wardDb().open(sql, {id});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList fees(const QString &id)
    {
        return rows("SELECT DOCTORID, DOCTORNAME, PF, ORDERNUMBER, ISNULL(CASETYPE,'') FROM STATION..TBNURSEPROFFEES "
                    "WHERE IDNUM = ? ORDER BY CASETYPE, ORDERNUMBER",
                    id);
    }
    QStringList diagnoses(const QString &id)
    {
        return rows("SELECT DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS FROM PATIENT_DATA..TBPATIENTDIAGNOSIS "
                    "WHERE IDNUM = ? ORDER BY ORDERNUMBER",
                    id);
    }
    QStringList pxRows(const QString &id)
    {
        return rows("SELECT CASETYPE, RVS, ICD, ICDDESCRIPTION, RVSDESCRIPTION FROM STATION..tbPxICDRVS WHERE IDNUM = ? "
                    "ORDER BY ICD, RVS",
                    id);
    }
    // 261101 without the fees the reports' demo saved for it.
    void freshOrderOf261101() { wardDb().execute("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = '261101'"); }
};

} // namespace

TEST(CaseRateFigures, TotalsMinimumsAndAmounts)
{
    ui::FlexGrid g;
    g.setCols(9);
    g.setRows(5);
    const struct {
        const char *hf, *pf;
    } fees[] = {{"600", "200"}, {"300", "100"}, {"900", "400"}, {"1,200", "1,500.5"}};
    for (int r = 1; r <= 4; ++r) {
        g.setTextMatrix(r, 6, fees[r - 1].hf);
        g.setTextMatrix(r, 7, fees[r - 1].pf);
    }
    // First 600/200, second 300/100, an untagged row: 900 and 300.
    QVector<CaseTag> tags = {CaseTag::None, CaseTag::First, CaseTag::Second, CaseTag::None, CaseTag::None};
    discharge::CaseRateTotals t = discharge::computeCaseRateTotals(g, tags);
    EXPECT_EQ(t.hospitalFee, db::Decimal(900));
    EXPECT_EQ(t.professionalFee, db::Decimal(300));
    EXPECT_EQ(t.caseRate1PF, 200);
    EXPECT_EQ(t.caseRate2PF, 100);
    // Two rows tagged first: both count, the last sets the minimum (halves
    // to even).
    tags[4] = CaseTag::First;
    t = discharge::computeCaseRateTotals(g, tags);
    EXPECT_EQ(t.hospitalFee, db::Decimal(2100));
    EXPECT_EQ(t.caseRate1PF, 1500);
    // No tag: nothing.
    t = discharge::computeCaseRateTotals(g, QVector<CaseTag>(5, CaseTag::None));
    EXPECT_EQ(t.hospitalFee, db::Decimal());
    EXPECT_EQ(t.caseRate1PF, 0);

    ui::FlexGrid pf;
    pf.setFixedFirstColumn(false);
    pf.setCols(3);
    pf.setRows(6);
    const char *amounts[] = {"150", "", "0", "200", "ABC"};
    for (int r = 1; r <= 5; ++r)
        pf.setTextMatrix(r, 2, amounts[r - 1]);
    EXPECT_EQ(discharge::ComputeTotalPF(pf), 350);
    pf.setTextMatrix(5, 2, "1,000.5");
    EXPECT_EQ(discharge::ComputeTotalPF(pf), 1350);
    EXPECT_EQ(discharge::roundHalfEven(db::Decimal::parse("2.5").value()), 2);
    EXPECT_EQ(discharge::roundHalfEven(db::Decimal::parse("3.5").value()), 4);
}

TEST_F(CaseRateOrderTest, ANewOrderTakesTheAdmissionsDoctorsAndTheChecklist)
{
    freshOrderOf261101();
    auto w = openOrder("104211", "261101");
    EXPECT_FALSE(ctl<QWidget>(*w, "frmGridPF")->isHidden());
    EXPECT_TRUE(ctl<QWidget>(*w, "Frame4")->isHidden());
    EXPECT_FALSE(ctl<QWidget>(*w, "Frame6")->isHidden());
    EXPECT_TRUE(ctl<QWidget>(*w, "Frame3")->isHidden());
    // The operation options go with their caption: not under the operation
    // frame.
    EXPECT_TRUE(ctl<QWidget>(*w, "Label4")->isHidden());
    for (const char *option : {"optWithOperation_0", "optWithOperation_1"})
        EXPECT_TRUE(ctl<QWidget>(*w, option)->isHidden()) << option;
    // The first attending doctor, also the admitting one, stands in the
    // first case rate only; the additional doctor D001 is dropped, and so is
    // D004 listed a second time. D003 is the fifth attending doctor.
    EXPECT_EQ(column(w->doctorGrid(frmHBPSCaseRate::CaseRate1), 0), QStringList{"D001"});
    EXPECT_EQ(column(w->doctorGrid(frmHBPSCaseRate::OtherDoctors), 0), (QStringList{"D002", "D003", "D004"}));
    EXPECT_EQ(w->doctorGrid(frmHBPSCaseRate::CaseRate1).cellForeColor(1, 1), ui::vbColor(0xFF0000));
    EXPECT_EQ(ctl<QLabel>(*w, "lblCase1")->text(), "Attending Doctor:");
    EXPECT_EQ(w->diagnosisGrid().rows(), 10);
    EXPECT_TRUE(ctl<QWidget>(*w, "Command1_1")->isEnabled());
    EXPECT_FALSE(ctl<QWidget>(*w, "cmdRevoke")->isEnabled());
    EXPECT_FALSE(ctl<QWidget>(*w, "lblAuto")->isHidden());
    EXPECT_TRUE(ctl<QWidget>(*w, "dtpOrderTime")->isHidden());
    // The checklist: six active items; item "04" starts pending and brings
    // its description into the empty remarks.
    auto *list = ctl<ui::FlexGrid>(*w, "mshFlexCheckList");
    EXPECT_EQ(list->rows(), 7);
    EXPECT_EQ(column(*list, 3), (QStringList{"1", "2", "3", "04", "5", "7"}));
    EXPECT_EQ(ctl<QPlainTextEdit>(*w, "txtRemarks")->toPlainText(), "CERTIFICATE OF CONTRIBUTION");
}

TEST_F(CaseRateOrderTest, CodeEntryFillsRowsRefusesDuplicatesAndGrows)
{
    auto w = openOrder("104211", "261101");
    ui::FlexGrid &g = w->diagnosisGrid();
    w->enterCode(1, "I10");
    EXPECT_EQ(g.textMatrix(1, 1), "I10");
    EXPECT_EQ(g.textMatrix(1, 3), "ESSENTIAL HYPERTENSION");
    EXPECT_EQ(g.textMatrix(1, 5), "HYPERTENSION PACKAGE");
    EXPECT_EQ(g.cellForeColor(1, 5), ui::vbColor(0xFF0000));
    EXPECT_EQ(g.textMatrix(1, 6), "6,300");
    EXPECT_EQ(g.textMatrix(1, 7), "2,700");

    // Short text, a duplicate in any case, a code without a package.
    dialogs.clear();
    w->enterCode(2, "I1");
    w->enterCode(2, "i10");
    EXPECT_EQ(dialogs.shownNames(), (QStringList{"frmCustomMessage", "frmCustomMessage"}));
    EXPECT_TRUE(g.textMatrix(2, 1).isEmpty());
    w->enterCode(1, "I10");  // its own row is accepted
    EXPECT_EQ(g.textMatrix(1, 1), "I10");
    w->enterCode(2, "E11.9");
    EXPECT_EQ(g.textMatrix(2, 5), "No case rate.");
    EXPECT_EQ(g.cellForeColor(2, 5), ui::vbColor(0xFF));
    EXPECT_TRUE(g.textMatrix(2, 6).isEmpty());

    // The last row brings a new one.
    w->enterCode(9, "A91");
    EXPECT_EQ(g.rows(), 11);
    EXPECT_EQ(g.textMatrix(9, 1), "A91");

    // A code with specific descriptions asks for one; Cancel writes nothing.
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    w->enterCode(3, "J18.9");
    EXPECT_TRUE(g.textMatrix(3, 1).isEmpty());
    dialogs.queue([](QDialog &d) {
        auto &dlg = dynamic_cast<frmSpecificDiagnosis &>(d);
        EXPECT_EQ(dlg.list().textMatrix(1, 0), "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK");
        emit dlg.list().cellDoubleClickedAt(1, 0);
        return int(QDialog::Accepted);
    });
    w->enterCode(3, "J18.9");
    EXPECT_EQ(g.textMatrix(3, 1), "J18.9");
    EXPECT_EQ(g.textMatrix(3, 3), "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK");
}

TEST_F(CaseRateOrderTest, TagsMoveFeesAndTotals)
{
    auto w = openOrder("104211", "261101");
    ui::FlexGrid &g = w->diagnosisGrid();
    w->enterCode(1, "I10");
    w->enterCode(2, "A09.0");
    // The menu offers the tags only for a row with a case rate.
    w->enterCode(3, "E11.9");
    EXPECT_EQ(w->menuItemsFor(3), (QList<bool>{false, false, true, true, false}));

    w->applyMenuAction(1, 0);
    EXPECT_EQ(w->tagOf(1), CaseTag::First);
    EXPECT_EQ(g.cellBackColor(1, 3), ui::vbColor(0xC0FFC0));
    EXPECT_EQ(ctl<QLabel>(*w, "lblCase1")->text(), "Case Rate1 Doctor:");
    EXPECT_EQ(w->caseRate1PF(), 2700);
    EXPECT_EQ(ctl<QLabel>(*w, "lblHF")->text(), "6,300");

    // The hypertension package refuses the second case rate: nothing moves.
    dialogs.clear();
    w->applyMenuAction(1, 1);
    EXPECT_EQ(dialogs.shownNames(), QStringList{"frmCustomMessage"});
    EXPECT_EQ(w->tagOf(1), CaseTag::First);

    // Gastroenteritis as the second case rate at its second-rate fees.
    w->applyMenuAction(2, 1);
    EXPECT_EQ(w->tagOf(2), CaseTag::Second);
    EXPECT_EQ(g.textMatrix(2, 6), "280");
    EXPECT_EQ(g.textMatrix(2, 7), "120");
    EXPECT_EQ(w->caseRate2PF(), 120);
    EXPECT_EQ(ctl<QLabel>(*w, "lblPF")->text(), "2,820");

    // The first tag moving to the second row: no first row is left.
    w->applyMenuAction(2, 0);
    EXPECT_EQ(w->tagOf(2), CaseTag::First);
    EXPECT_EQ(w->tagOf(1), CaseTag::None);
    EXPECT_EQ(g.textMatrix(2, 7), "300");
    EXPECT_EQ(w->caseRate2PF(), 0);

    // Retyping the code of the tagged row clears it at the first key.
    w->diagnosisTextEdited(2, "A0");
    EXPECT_EQ(w->tagOf(2), CaseTag::None);
    EXPECT_TRUE(g.textMatrix(2, 3).isEmpty());
    EXPECT_EQ(ctl<QLabel>(*w, "lblCase1")->text(), "Attending Doctor:");
    EXPECT_TRUE(ctl<QLabel>(*w, "lblHF")->text().isEmpty());
}

TEST_F(CaseRateOrderTest, SaveSendAndRevokeWriteTheOrderInOneGo)
{
    freshOrderOf261101();
    {
        auto w = openOrder("104211", "261101");
        ui::FlexGrid &g = w->diagnosisGrid();
        w->enterCode(1, "I10");
        w->enterCode(3, "E11.9");
        w->applyMenuAction(1, 0);
        // A pasted description keeps its quote and odd characters.
        g.setTextMatrix(3, 3, "DIABETES '; -- 100% _ \u00d1");
        w->doctorGrid(frmHBPSCaseRate::CaseRate1).setTextMatrix(1, 2, "2,700");
        ui::FlexGrid &other = w->doctorGrid(frmHBPSCaseRate::OtherDoctors);
        other.setRows(4);
        other.setTextMatrix(3, 0, "D006");
        other.setTextMatrix(3, 1, "O'Neill, Brendan");
        other.setTextMatrix(3, 2, "1,500");
        other.setTextMatrix(2, 0, "");
        queueSignIn();
        w->command1Click(0);
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    EXPECT_EQ(noticeState("261101"), "S");
    EXPECT_EQ(fees("261101"), (QStringList{"D002|Navarro, Celia Bautista|0|1|", "D006|O'Neill, Brendan|1500|3|",
                                           "D001|Santiago, Emilio Reyes|2700|1|1"}));
    EXPECT_EQ(diagnoses("261101"), (QStringList{"I10|1|Y", "E11.9|2|N"}));
    EXPECT_EQ(pxRows("261101"), (QStringList{"||E11.9|DIABETES '; -- 100% _ \u00d1|", "1||I10|ESSENTIAL HYPERTENSION|"}));

    // Reopened: rows, tag and fees back; two checklist items done; Send.
    {
        auto w = openOrder("104211", "261101");
        ui::FlexGrid &g = w->diagnosisGrid();
        EXPECT_EQ(g.textMatrix(1, 1), "I10");
        EXPECT_EQ(w->tagOf(1), CaseTag::First);
        EXPECT_EQ(g.textMatrix(2, 3), "DIABETES '; -- 100% _ \u00d1");
        EXPECT_EQ(w->doctorGrid(frmHBPSCaseRate::CaseRate1).textMatrix(1, 2), "2,700");
        EXPECT_EQ(w->doctorGrid(frmHBPSCaseRate::OtherDoctors).textMatrix(1, 2), "0");
        w->clickCheckList(1);
        w->clickCheckList(1);
        w->clickCheckList(6);
        w->clickCheckList(6);
        boxes.clear();
        boxes.queue(ui::Answer::Yes);
        queueSignIn();
        w->command1Click(1);
        EXPECT_EQ(w->result(), QDialog::Accepted);
        // Enter on the question does not send: No is its default.
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.shown().first().text,
                  "Are you sure you want to Send Final Discharge Order to the Billing department?");
        EXPECT_EQ(boxes.shown().first().defaultButton, 1);
    }
    EXPECT_EQ(noticeState("261101"), "F");
    EXPECT_EQ(rows("SELECT ItemNo FROM STATION..tbNurse_BillingCheckList WHERE IDNum = ? ORDER BY ItemNo", "261101"),
              (QStringList{"1", "7"}));

    // Revoke: every stored row goes with the notice.
    auto w = openOrder("104211", "261101");
    EXPECT_FALSE(ctl<QWidget>(*w, "Command1_1")->isEnabled());
    EXPECT_TRUE(ctl<QWidget>(*w, "cmdRevoke")->isEnabled());
    boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
    dialogs.queue([](QDialog &d) {
        testsupport::child<QLineEdit>(d, "txtUserID")->setText("SNURSE");
        QLineEdit *pw = testsupport::child<QLineEdit>(d, "txtAccessCode");
        pw->setText("nurse123");
        testsupport::child<QPlainTextEdit>(d, "txtRemarks")->setPlainText("WRONG DIAGNOSIS");
        QTest::keyClick(pw, Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    w->revoke();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(noticeState("261101"), "R");
    EXPECT_TRUE(fees("261101").isEmpty());
    EXPECT_TRUE(diagnoses("261101").isEmpty());
    EXPECT_TRUE(pxRows("261101").isEmpty());
}

TEST_F(CaseRateOrderTest, ASendRefusedByTheDatabaseLeavesEverythingAsItWas)
{
    // A processed notice: the send (its button off) is refused by the
    // database after the fees and diagnoses were rewritten.
    wardDb().execute("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) "
                     "VALUES ('261131', 'D004', 'Santos, Miguel Lazaro', 900, 1, '')");
    auto w = openOrder("104241", "261131");
    w->enterCode(1, "I10");
    const QStringList before = fees("261131");
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    w->command1Click(1);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().startsWith("Error While Saving Discharged Notice  "));
    EXPECT_FALSE(wardDb().inTransaction());
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(noticeState("261131"), "P");
    EXPECT_EQ(fees("261131"), before);
    EXPECT_TRUE(diagnoses("261131").isEmpty());
    EXPECT_EQ(w->diagnosisGrid().textMatrix(1, 1), "I10");
}

TEST_F(CaseRateOrderTest, ASecondDesktopsSaveIsNotOverwritten)
{
    auto w = openOrder("104211", "261101");
    w->enterCode(1, "I10");
    auto other = database().openAnother();
    other->execute("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                   "VALUES ('261101', GETDATE(), 'CNURSE', 'S')");
    queueSignIn();
    w->command1Click(0);
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(noticeState("261101"), "S");
    EXPECT_TRUE(diagnoses("261101").isEmpty());
}

TEST_F(CaseRateOrderTest, ASavedOrderRestoresItsProcedureAndTags)
{
    auto w = openOrder("104218", "261108");
    ui::FlexGrid &g = w->diagnosisGrid();
    // The appendicitis row carries its posted appendectomy as first case
    // rate, with the description saved for it.
    EXPECT_EQ(column(g, 1).mid(0, 3), (QStringList{"K35.8", "J18.9", "I10"}));
    EXPECT_EQ(g.textMatrix(1, 2), "44950");
    EXPECT_EQ(g.textMatrix(1, 3), "APPENDECTOMY, OPEN");
    EXPECT_EQ(w->tagOf(1), CaseTag::First);
    EXPECT_EQ(w->tagOf(2), CaseTag::Second);
    EXPECT_EQ(w->tagOf(3), CaseTag::None);
    // Not added a second time.
    EXPECT_EQ(column(g, 2).count("44950"), 1);
    EXPECT_EQ(ctl<QLabel>(*w, "lblCase1")->text(), "Case Rate 1 Doctor:");
    EXPECT_EQ(column(w->doctorGrid(frmHBPSCaseRate::OtherDoctors), 0), (QStringList{"D003", "D002"}));
    EXPECT_EQ(column(w->doctorGrid(frmHBPSCaseRate::CaseRate1), 1), QStringList{"O'Neill, Brendan"});
    // Sent, benefits computed: the Save of another site is refused.
    EXPECT_FALSE(ctl<QWidget>(*w, "Command1_1")->isEnabled());

    // The dialysis patient's posted procedure is added with its own fees.
    auto d = openOrder("104214", "261104");
    ui::FlexGrid &dg = d->diagnosisGrid();
    EXPECT_EQ(dg.textMatrix(1, 2), "90935");
    EXPECT_TRUE(dg.textMatrix(1, 6).isEmpty());
    EXPECT_EQ(dg.textMatrix(1, 7), "1,235");

    // Nine saved diagnoses: no empty row after them.
    auto n = openOrder("104224", "261114");
    EXPECT_EQ(n->diagnosisGrid().rows(), 10);
}

namespace {

// Reads the text of the case-rate window's own message dialogs.
void captureMessages(ui::ModalResponder &dialogs, QStringList &shown, int count)
{
    for (int i = 0; i < count; ++i)
        dialogs.queue([&shown](QDialog &d) {
            if (auto *box = d.findChild<QPlainTextEdit *>(QStringLiteral("txtMessage")))
                shown << box->toPlainText();
            else
                shown << d.objectName();
            return int(QDialog::Rejected);
        });
}

} // namespace

TEST_F(CaseRateOrderTest, RefusedSavesAndSendsWriteNothing)
{
    const struct {
        const char *name;
        bool send;
        std::function<void(frmHBPSCaseRate &)> prepare;
        const char *message;
        bool box;  // a message box rather than the window's own dialog
    } cases[] = {
        {"no diagnosis", true, [](frmHBPSCaseRate &) {},
         "Patient's final diagnosis must be entered before sending discharge order.", false},
        {"invalid first code (save)", false,
         [](frmHBPSCaseRate &w) { w.diagnosisGrid().setTextMatrix(1, 1, "ZZ9.9"); },
         "ZZ9.9 is an invalid ICD. Please double-check the code.", true},
        {"invalid first code (send)", true,
         [](frmHBPSCaseRate &w) { w.diagnosisGrid().setTextMatrix(1, 1, "ZZ9.9"); },
         "ZZ9.9 is an invalid ICD. Please double-check the code.", false},
        {"untagged case rate", true,
         [](frmHBPSCaseRate &w) {
             gRequireCaseRateTag = true;
             w.enterCode(1, "I10");
         },
         "Please tag PHIC First Case Rate.", true},
        {"no fees", false,
         [](frmHBPSCaseRate &w) {
             gRequireNurseMedicalFee = true;
             w.enterCode(1, "E11.9");
         },
         "Professional fees must be entered before sending discharge order.", false},
        {"first case rate below its least fee", true,
         [](frmHBPSCaseRate &w) {
             gRequireNurseMedicalFee = true;
             w.enterCode(1, "I10");
             w.applyMenuAction(1, 0);
             w.doctorGrid(frmHBPSCaseRate::CaseRate1).setTextMatrix(1, 2, "1,200");
         },
         "The total amount for 'Case Rate 1 Doctors' must not be less than 2,700.", false},
        {"open oxygen tank", true,
         [this](frmHBPSCaseRate &w) {
             setSwitch("NWXAllowOpenCloseTank", true);
             wardDb().execute("UPDATE STATION..tbOpenCloseTank SET Status = 1 WHERE IDNum = '261101'");
             w.enterCode(1, "I10");
         },
         "You can't send discharge order right now, please turn-off the tank first.", true},
    };
    for (const auto &c : cases) {
        gRequireCaseRateTag = false;
        gRequireNurseMedicalFee = false;
        freshOrderOf261101();
        auto w = openOrder("104211", "261101");
        c.prepare(*w);
        boxes.clear();
        dialogs.clear();
        QStringList shown;
        captureMessages(dialogs, shown, 1);
        w->command1Click(c.send ? 1 : 0);
        if (c.box) {
            ASSERT_FALSE(boxes.texts().isEmpty()) << c.name;
            EXPECT_EQ(boxes.texts().last(), c.message) << c.name;
        } else {
            EXPECT_EQ(shown, QStringList{c.message}) << c.name;
        }
        EXPECT_NE(w->result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(notices("261101"), 0) << c.name;
        EXPECT_TRUE(diagnoses("261101").isEmpty()) << c.name;
        dialogs.clear();
    }
    gRequireCaseRateTag = false;
    gRequireNurseMedicalFee = false;
}

TEST_F(CaseRateOrderTest, SaveAfterTheNoticeWentOnIsRefusedByState)
{
    const struct {
        const char *hospnum, *admission, *state, *message;
    } cases[] = {
        {"104218", "261108", "F",
         "Sorry, transaction will not proceed. PhilHealth benefits of TOMAS, BENITO RAMOS was already computed. Please "
         "contact the Billing department."},
        {"104241", "261131", "P",
         "Sorry, transaction will not proceed. Discharge notice was already processed. Please contact the Billing "
         "department."},
        {"104227", "261117", "R",
         "Sorry, transaction will not proceed. Discharge notice was already processed. Please contact the Billing "
         "department."},
    };
    for (const auto &c : cases) {
        const discharge::OrderPatient patient = patientOf(c.hospnum, c.admission);
        gClientName = QStringLiteral("TQZ");
        auto w = std::make_unique<frmHBPSCaseRate>(patient);
        w->load();
        EXPECT_TRUE(ctl<QWidget>(*w, "Command1_0")->isEnabled()) << c.admission;
        boxes.clear();
        w->command1Click(0);
        ASSERT_EQ(boxes.count(), 1) << c.admission;
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_EQ(boxes.last().title, "Warning");
        EXPECT_EQ(noticeState(c.admission), c.state);
        EXPECT_EQ(dialogs.count(), 0) << "no sign-in";
    }
    // Elsewhere the Save of a sent order is not offered.
    const discharge::OrderPatient patient = patientOf("104218", "261108");
    gClientName = QStringLiteral("NWG");
    frmHBPSCaseRate w(patient);
    w.load();
    EXPECT_FALSE(ctl<QWidget>(w, "Command1_0")->isEnabled());
}

TEST_F(CaseRateOrderTest, DoctorLinesAreEnteredByCodeOrByName)
{
    freshOrderOf261101();
    auto w = openOrder("104211", "261101");
    ui::FlexGrid &other = w->doctorGrid(frmHBPSCaseRate::OtherDoctors);
    auto *editor = ctl<QLineEdit>(*w, "txtEntry");

    // A name column of a doctor with a code opens nothing.
    w->clickDoctorCell(frmHBPSCaseRate::OtherDoctors, 1, 1);
    EXPECT_TRUE(editor->isHidden());

    // A code in the empty third line, then its amount: the editor moves on.
    other.setRows(4);
    w->clickDoctorCell(frmHBPSCaseRate::OtherDoctors, 3, 0);
    ASSERT_FALSE(editor->isHidden());
    editor->setText("D006");
    w->commitDoctorEntry();
    EXPECT_EQ(other.textMatrix(3, 1), "O'Neill, Brendan ");
    w->doctorTextEdited("1500");
    EXPECT_EQ(other.textMatrix(3, 2), "1,500");
    w->commitDoctorEntry();
    EXPECT_EQ(other.rows(), 5);

    // A doctor of the other doctors is refused in a case-rate grid; the same
    // doctor may take both case rates.
    boxes.clear();
    w->clickDoctorCell(frmHBPSCaseRate::CaseRate2, 1, 0);
    ctl<QLineEdit>(*w, "txtCase2Dr")->setText("D002");
    w->commitDoctorEntry();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Name of doctor already exists. Please double-check the list.");
    ctl<QLineEdit>(*w, "txtCase2Dr")->setText("D001");
    w->commitDoctorEntry();
    EXPECT_EQ(w->doctorGrid(frmHBPSCaseRate::CaseRate2).textMatrix(1, 0), "D001");

    // "0": a doctor typed by name.
    w->clickDoctorCell(frmHBPSCaseRate::OtherDoctors, 4, 0);
    editor->setText("0");
    w->commitDoctorEntry();
    editor->setText("DR. VISITING");
    w->commitDoctorEntry();
    EXPECT_EQ(other.textMatrix(4, 0), "0");
    EXPECT_EQ(other.textMatrix(4, 1), "DR. VISITING");

    // An unknown code empties the line.
    boxes.clear();
    w->clickDoctorCell(frmHBPSCaseRate::OtherDoctors, 4, 0);
    editor->setText("D999");
    w->doctorTextEdited("D999");
    w->commitDoctorEntry();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "You have entered an invalid doctor code.");
    EXPECT_TRUE(other.textMatrix(4, 1).isEmpty());

    // With one doctor per case rate, the least fee is held at Enter.
    gMultipleDxNurseCaseRate = false;
    w->enterCode(1, "I10");
    w->applyMenuAction(1, 0);
    boxes.clear();
    w->clickDoctorCell(frmHBPSCaseRate::CaseRate1, 1, 2);
    w->doctorTextEdited("800");
    w->commitDoctorEntry();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The total amount for 'Case Rate 1 Doctor' must not be less than 2,700.");
    EXPECT_TRUE(w->doctorGrid(frmHBPSCaseRate::CaseRate1).textMatrix(1, 2).isEmpty());
    gMultipleDxNurseCaseRate = true;
}

TEST_F(CaseRateOrderTest, ChecklistClicksMoveTheRemarks)
{
    auto w = openOrder("104211", "261101");
    auto *remarks = ctl<QPlainTextEdit>(*w, "txtRemarks");
    auto *list = ctl<ui::FlexGrid>(*w, "mshFlexCheckList");
    remarks->setPlainText("FOR MGH");
    w->clickCheckList(2);  // 0 -> pending
    EXPECT_EQ(list->textMatrix(2, 4), "1");
    EXPECT_EQ(remarks->toPlainText(), "FOR MGH MEMBER DATA RECORD");
    w->clickCheckList(2);  // pending -> done
    EXPECT_EQ(list->textMatrix(2, 4), "2");
    EXPECT_EQ(remarks->toPlainText(), "FOR MGH");
    w->clickCheckList(2);  // done -> pending again
    EXPECT_EQ(list->textMatrix(2, 4), "1");
    // Item 7 never touches the remarks.
    remarks->setPlainText("X");
    w->clickCheckList(6);
    EXPECT_EQ(remarks->toPlainText(), "X");
}

TEST_F(CaseRateOrderTest, TheChartOpensItWithTheSettingOnAndAForwardedSheetClosesIt)
{
    discharge::registerDischargeOrder();
    frmFinal *chart = openChart("104211", "261101");
    QStringList seen;
    dialogs.queue([&seen](QDialog &d) {
        seen << d.objectName();
        return int(QDialog::Rejected);
    });
    patients::ChartLaunch launch;
    launch.windowName = QStringLiteral("frmHBPSCaseRate");
    patients::openChartWindow(*chart, launch);
    EXPECT_EQ(seen, QStringList{"frmHBPSCaseRate"}) << boxes.texts().join(" | ").toStdString();
    boxes.clear();
    patients::setChartOpener("frmHBPS", nullptr);
    patients::setChartOpener("frmHBPSCaseRate", nullptr);
    patients::setChartOpener("ValidateICDCode", nullptr);
    patients::gCdf = patients::CdfHooks();

    auto w = openOrder("104234", "261124");
    w->show();
    EXPECT_TRUE(w->watch().tick());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The patient`s processing sheet has been forwarded to Billing.");
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(CaseRateOrderTest, TheDescriptionDialogsRefuseABlankDescriptionAndKeepWhatIsTyped)
{
    {
        frmSpecificDiagnosis d;
        d.SetDiagnosis("  ESSENTIAL HYPERTENSION  ");
        EXPECT_EQ(d.list().rows(), 2);
        EXPECT_EQ(d.list().textMatrix(1, 0), "ESSENTIAL HYPERTENSION");
        d.setFinalText("   ");
        QTest::mouseClick(testsupport::child<QPushButton>(d, "cmdOk"), Qt::LeftButton);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Please provide description of final diagnosis.");
        EXPECT_EQ(d.result(), 0);
        // Esc presses nothing.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), 0);
        d.setFinalText(" KEPT AS TYPED ");
        QTest::mouseClick(testsupport::child<QPushButton>(d, "cmdOk"), Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.finalText(), " KEPT AS TYPED ");
    }
    frmSpecificProcedure p;
    p.setProcedure(" ");
    boxes.clear();
    QTest::mouseClick(testsupport::child<QPushButton>(p, "cmdOk"), Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Please enter the Final RVS Description.");

    // The RVS description edit of a procedure row writes column 3 only.
    auto w = openOrder("104218", "261108");
    dialogs.queue([](QDialog &d) {
        auto &dlg = dynamic_cast<frmSpecificProcedure &>(d);
        testsupport::child<QPlainTextEdit>(d, "txtProcedure")->setPlainText("LAPAROSCOPIC APPENDECTOMY");
        EXPECT_EQ(testsupport::child<QPlainTextEdit>(d, "txtOriginalProcedure")->toPlainText(), "APPENDECTOMY");
        dlg.accept();
        return int(QDialog::Accepted);
    });
    w->applyMenuAction(1, 4);
    EXPECT_EQ(w->diagnosisGrid().textMatrix(1, 3), "LAPAROSCOPIC APPENDECTOMY");
    EXPECT_EQ(w->diagnosisGrid().textMatrix(1, 0), "ACUTE APPENDICITIS");
    EXPECT_EQ(w->tagOf(1), CaseTag::First);
}

TEST_F(CaseRateOrderTest, WithoutTheCaseRateLayoutsTheFreeTextsAreSent)
{
    // Fees saved with an earlier order of the case-rate layout.
    wardDb().execute("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) "
                     "VALUES ('261101', 'D001', 'Santiago, Emilio Reyes', 12000, 1, '1'), "
                     "('261101', 'D002', 'Navarro, Celia Bautista', 3500, 1, '')");
    // The chart loads the settings: they are changed after it.
    const discharge::OrderPatient patient = patientOf("104211", "261101");
    gDOrderCaseRate = false;
    gUseICDNurseDischarge = false;
    auto w = std::make_unique<frmHBPSCaseRate>(patient);
    w->load();
    EXPECT_TRUE(ctl<QWidget>(*w, "frmGridPF")->isHidden());
    EXPECT_FALSE(ctl<QWidget>(*w, "Frame4")->isHidden());
    EXPECT_TRUE(ctl<QWidget>(*w, "Frame6")->isHidden());
    for (const char *option : {"optWithOperation_0", "optWithOperation_1"})
        EXPECT_FALSE(ctl<QWidget>(*w, option)->isHidden()) << option;
    // Typed apostrophes are dropped and letters arrive in capitals.
    auto *diagnosis = ctl<QPlainTextEdit>(*w, "txtMedDiagnosis");
    diagnosis->setFocus();
    QTest::keyClicks(diagnosis, "o'neil's pneumonia");
    EXPECT_EQ(diagnosis->toPlainText(), "ONEILS PNEUMONIA");
    ctl<QPlainTextEdit>(*w, "txtMedicalFees")->setPlainText("DR. CRUZ 500");
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    w->command1Click(1);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    const QStringList notice = rows("SELECT RECORDSTATUS, FINALDIAGNOSIS, PROCEDURES, MEDICALFEES FROM "
                                    "STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?",
                                    "261101");
    EXPECT_EQ(notice, QStringList{"F|ONEILS PNEUMONIA|NONE|DR. CRUZ 500"});
    // The saved fees are not touched outside the layout.
    EXPECT_EQ(fees("261101").size(), 2);
    gDOrderCaseRate = true;
    gUseICDNurseDischarge = true;
}

TEST_F(CaseRateOrderTest, TheIcdEditorLiesOverTheClickedCellAndTypesCapitals)
{
    auto w = openOrder("104211", "261101");
    w->show();
    ui::FlexGrid &g = w->diagnosisGrid();
    emit g.cellClickedAt(4, 1);
    auto *editor = ctl<QLineEdit>(*w, "txtDiagEntry");
    ASSERT_FALSE(editor->isHidden());
    EXPECT_GT(editor->width(), 20);
    QTest::keyClicks(editor, "i'10");
    EXPECT_EQ(editor->text(), "I10");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(4, 1), "I10");
    EXPECT_TRUE(editor->isHidden());
    EXPECT_TRUE(g.isEnabled());
}

// An amount typed key by key into a case-rate doctor's line arrives whole,
// grouped as it grows, in every doctor grid.
TEST_F(CaseRateOrderTest, AnAmountTypedKeyByKeyArrivesWhole)
{
    freshOrderOf261101();
    auto w = openOrder("104211", "261101");
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    struct Case {
        frmHBPSCaseRate::GridKind kind;
        const char *editor;
    };
    for (const Case &c : {Case{frmHBPSCaseRate::OtherDoctors, "txtEntry"}, Case{frmHBPSCaseRate::CaseRate1, "txtCase1Dr"}}) {
        SCOPED_TRACE(c.editor);
        ui::FlexGrid &g = w->doctorGrid(c.kind);
        if (g.textMatrix(1, 1).trimmed().isEmpty()) {
            w->clickDoctorCell(c.kind, 1, 0);
            ctl<QLineEdit>(*w, c.editor)->setText("D001");
            w->commitDoctorEntry();
        }
        // A real click on the amount cell, then keys to whatever has the focus.
        const QRect cell = g.visualRect(g.model()->index(0, 2));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
        auto *editor = ctl<QLineEdit>(*w, c.editor);
        ASSERT_FALSE(editor->isHidden());
        editor->selectAll();
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClicks(focused, "4000");
        EXPECT_EQ(g.textMatrix(1, 2), "4,000");
        EXPECT_EQ(focused, editor);
    }
}

namespace {

// A fee as the nurse enters it and what becomes of it: the cell while the
// editor is open, the cell after Enter (a whole amount), the stored PF.
struct FeeCase {
    const char *entered;
    const char *whileOpen;
    const char *afterEnter;
    const char *stored;
};
const FeeCase kFees[] = {
    {"999", "999", "999", "999"},
    {"1000", "1,000", "1,000", "1000"},
    {"4500", "4,500", "4,500", "4500"},
    {"12500", "12,500", "12,500", "12500"},
    {"1,234,567.5", "1,234,567.5", "1,234,568", "1234568"},
};

enum class Entry { Typed, Pasted };

const struct {
    frmHBPSCaseRate::GridKind kind;
    const char *editor;
    const char *caseType;
} kDoctorGrids[] = {
    {frmHBPSCaseRate::CaseRate1, "txtCase1Dr", "1"},
    {frmHBPSCaseRate::CaseRate2, "txtCase2Dr", "2"},
    {frmHBPSCaseRate::OtherDoctors, "txtEntry", ""},
};

} // namespace

// A fee of a thousand or more keeps its value in every doctor grid however
// it is entered: typed key by key (the figure is grouped as it grows),
// pasted whole with its commas, and entered again from the saved order with
// Enter alone; the grid's total and the stored PF are the figure shown.
TEST_F(CaseRateOrderTest, AFeeKeepsItsValueTypedPastedAndEnteredAgain)
{
    const QString storedPf = QStringLiteral("SELECT PF FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? AND ORDERNUMBER = 1 "
                                            "AND ISNULL(CASETYPE,'') = ?");
    auto pfOf = [&](const char *caseType) {
        return wardDb().open(storedPf, {QStringLiteral("261101"), QString::fromLatin1(caseType)}).text(0);
    };
    for (const FeeCase &fee : kFees) {
        for (Entry how : {Entry::Typed, Entry::Pasted}) {
            SCOPED_TRACE(std::string(fee.entered) + (how == Entry::Typed ? " typed" : " pasted"));
            freshOrderOf261101();
            {
                auto w = openOrder("104211", "261101");
                w->show();
                QApplication::setActiveWindow(w.get());
                w->enterCode(1, "E11.9");  // a diagnosis without a case rate
                // The second case rate's grid starts without a doctor.
                w->clickDoctorCell(frmHBPSCaseRate::CaseRate2, 1, 0);
                ctl<QLineEdit>(*w, "txtCase2Dr")->setText("D001");
                w->commitDoctorEntry();
                for (const auto &grid : kDoctorGrids) {
                    SCOPED_TRACE(grid.editor);
                    ui::FlexGrid &g = w->doctorGrid(grid.kind);
                    w->clickDoctorCell(grid.kind, 1, 2);
                    auto *editor = ctl<QLineEdit>(*w, grid.editor);
                    ASSERT_FALSE(editor->isHidden());
                    editor->selectAll();
                    if (how == Entry::Typed) {
                        QTest::keyClicks(editor, QString::fromLatin1(fee.entered));
                    } else {
                        QApplication::clipboard()->setText(QString::fromLatin1(fee.entered));
                        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                    }
                    EXPECT_EQ(g.textMatrix(1, 2), QLatin1String(fee.whileOpen));
                    QTest::keyClick(editor, Qt::Key_Return);
                    EXPECT_EQ(g.textMatrix(1, 2), QLatin1String(fee.afterEnter));
                    EXPECT_EQ(QString::number(discharge::ComputeTotalPF(g)), QLatin1String(fee.stored));
                }
                queueSignIn();
                w->command1Click(0);
                EXPECT_EQ(w->result(), QDialog::Accepted);
            }
            for (const auto &grid : kDoctorGrids)
                EXPECT_EQ(pfOf(grid.caseType), QLatin1String(fee.stored)) << grid.editor;

            // Reopened: each fee shown grouped, Enter on it without typing
            // keeps it, and a second Save stores the same figure.
            auto w = openOrder("104211", "261101");
            w->show();
            QApplication::setActiveWindow(w.get());
            for (const auto &grid : kDoctorGrids) {
                SCOPED_TRACE(grid.editor);
                ui::FlexGrid &g = w->doctorGrid(grid.kind);
                EXPECT_EQ(g.textMatrix(1, 2), QLatin1String(fee.afterEnter));
                w->clickDoctorCell(grid.kind, 1, 2);
                QTest::keyClick(ctl<QLineEdit>(*w, grid.editor), Qt::Key_Return);
                EXPECT_EQ(g.textMatrix(1, 2), QLatin1String(fee.afterEnter));
            }
            queueSignIn();
            w->command1Click(0);
            EXPECT_EQ(w->result(), QDialog::Accepted);
            for (const auto &grid : kDoctorGrids)
                EXPECT_EQ(pfOf(grid.caseType), QLatin1String(fee.stored)) << grid.editor;
        }
    }
}

// With one doctor per case rate, the least fee of the first case rate
// (2,700) is held against the whole typed fee, at Enter and again at Save.
TEST_F(CaseRateOrderTest, TheLeastFeeIsHeldAgainstTheWholeFee)
{
    for (const FeeCase &fee : kFees) {
        SCOPED_TRACE(fee.entered);
        freshOrderOf261101();
        auto w = openOrder("104211", "261101");
        gMultipleDxNurseCaseRate = false;  // the chart reads the settings afresh
        w->show();
        QApplication::setActiveWindow(w.get());
        w->enterCode(1, "I10");
        w->applyMenuAction(1, 0);
        ASSERT_EQ(w->caseRate1PF(), 2700);
        ui::FlexGrid &g = w->doctorGrid(frmHBPSCaseRate::CaseRate1);
        w->clickDoctorCell(frmHBPSCaseRate::CaseRate1, 1, 2);
        auto *editor = ctl<QLineEdit>(*w, "txtCase1Dr");
        ASSERT_FALSE(editor->isHidden());
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(fee.entered));
        EXPECT_EQ(g.textMatrix(1, 2), QLatin1String(fee.whileOpen));
        boxes.clear();
        QTest::keyClick(editor, Qt::Key_Return);
        const bool below = QByteArray(fee.stored).toLongLong() < 2700;
        if (below) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, "The total amount for 'Case Rate 1 Doctor' must not be less than 2,700.");
            EXPECT_TRUE(g.textMatrix(1, 2).isEmpty());
            continue;
        }
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(g.textMatrix(1, 2), QLatin1String(fee.afterEnter));
        // A refusal's message would take the sign-in's place.
        dialogs.clear();
        queueSignIn();
        w->command1Click(0);
        EXPECT_EQ(wardDb()
                      .open(QStringLiteral("SELECT PF FROM STATION..TBNURSEPROFFEES WHERE IDNUM = '261101' AND CASETYPE = '1'"))
                      .text(0),
                  QLatin1String(fee.stored));
    }
    gMultipleDxNurseCaseRate = true;
}

TEST(CaseRateFigures, AnAmountIsGroupedAsItIsTyped)
{
    const struct {
        const char *typed, *shown;
    } cases[] = {
        {"1234", "1,234"},  {"1,2345", "12,345"},     {"4,50", "450"},          {"0", "0"},
        {"", ""},           {"1234.", "1,234."},      {"1,234,567.5", "1,234,567.5"},
        {".5", ".5"},       {"12.3.4", "12.34"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(discharge::typedAmountText(QString::fromLatin1(c.typed)), QLatin1String(c.shown)) << c.typed;
}

// The bill's date is typed as the nurse types it, however she came into
// the box: a day the window allows is taken, any other entry refused in
// words naming what was typed and the limit it passes. (The ordered date is
// the server's here, its box disabled.)
TEST_F(CaseRateOrderTest, ItsDatesAreTakenAsTypedOrRefusedNamingTheirLimits)
{
    freshOrderOf261101();
    auto w = openOrder("104211", "261101");
    w->show();
    QApplication::setActiveWindow(w.get());
    // The bill may run past the server's day; once a date is changed the
    // boxes go back to the admission day.
    testsupport::expectDatesTypedAsWindowAllows(boxes, ctl<QDateTimeEdit>(*w, "dtpBill"),
                                                {QDate(2027, 1, 20), QDate(2026, 12, 1), QDate(), "12/01/2026", {}});
}
