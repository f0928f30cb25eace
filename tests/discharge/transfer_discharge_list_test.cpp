/*
 * Checks the rules that decide whether a discharge may be saved, then the discharge list window
 * that applies a stay's stored values to its fields. The rule tests call plain functions with
 * tables of cases and need no window or database. The window tests run on the demo data with a
 * nurse signed in: they alter rows or settings, build the window, find a row by its admission
 * number and open it, which fills the entry tab. They then read the window's widgets by object
 * name. Saving an entry is not exercised here.
 */
#include "TransferFixture.h"

#include "discharge/transfer/DischargeSave.h"
#include "discharge/transfer/frmDischargeComm.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using testsupport::child;
using testsupport::TransferTest;
using ui::Answer;

namespace {

// The static helpers work on the window handed to them, while the others go to the database
// through the base fixture. A helper that looks for something reports failure by a value no real
// answer can take: row 0 is the heading, and -1 is no option's index.
class DischargeList : public TransferTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup comes first, because the sign-in and the patient's data build
        // on what it prepares. The server time kept in gServerNow is then set afresh, so a test
        // does not start from the time an earlier one left there.
        TransferTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        gServerNow = now();
        readyForDischarge(QStringLiteral("261131"), 30);
    }

    // The list row of the admission; 0 when it is not listed.
    static int rowOf(frmDischargeComm &dlg, const QString &admissionId)
    {
        ui::FlexGrid *g = dlg.list();
        // Row 0 holds the headings, so the search starts at 1 and 0 is free to mean "not listed".
        // An empty list still has one row below the headings; it matches no admission number.
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1).trimmed() == admissionId)
                return r;
        return 0;
    }
    static void open(frmDischargeComm &dlg, const QString &admissionId)
    {
        const int row = rowOf(dlg, admissionId);
        // A fatal assertion returns from this helper alone, not from the test that called it. The
        // test is marked failed but goes on with whatever row was open before, so its later
        // failures may only be consequences of this one.
        ASSERT_GT(row, 0) << admissionId.toStdString();
        dlg.openRow(row);
    }
    static QRadioButton *option(frmDischargeComm &dlg, const char *group, int index)
    {
        // Option buttons are named by group and index from 0: "optResults" with 3 gives
        // "optResults_3".
        return child<QRadioButton>(dlg, QStringLiteral("%1_%2").arg(QLatin1String(group)).arg(index));
    }
    // Answers the index of the first checked button, or -1 when none of the count is checked. The
    // count has to match the group, 5 for results and 6 for dispositions, since a smaller one
    // would miss the last buttons and a larger one would ask for buttons the tests do not know.
    static int checkedOption(frmDischargeComm &dlg, const char *group, int count)
    {
        for (int i = 0; i < count; ++i)
            if (option(dlg, group, i)->isChecked())
                return i;
        return -1;
    }
    QString patientText(const char *column, const QString &admissionId)
    {
        return text(QStringLiteral("SELECT ISNULL(%1,'') FROM PATIENT_DATA..tbPatient WHERE IDNum = ?").arg(QLatin1String(column)),
                    {admissionId});
    }
    QString historyText(const char *column, const QString &admissionId)
    {
        return text(QStringLiteral("SELECT ISNULL(%1,'') FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?")
                        .arg(QLatin1String(column)),
                    {admissionId});
    }
    bool discharged(const QString &admissionId)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND DcrDate IS NOT NULL"),
                      {admissionId})
               > 0;
    }
    // Off, the window offers its fixed option buttons; on, it offers choices from tables. Set it
    // before building the window that is to be tested.
    void useTableChoices(bool on)
    {
        exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET isAllowShowNewResult = ?"), {on ? 1 : 0});
    }
};

TEST(DischargeRules, TheStayRuleSparesTheDeadTheTransferredAbscondedAndThoseLeavingAgainstAdvice)
{
    // Result 4 exempts by itself, as do dispositions 2, 3 and 5 with an ordinary result.
    // Disposition 4 does not: with result 3 the rule still applies. Codes are compared without
    // surrounding blanks, so " 4 " counts as 4, and a patient with neither code is not exempt.
    struct Case {
        const char *result, *disposition;
        bool exempt;
    } cases[] = {
        {"4", "1", true}, {"2", "2", true}, {"2", "3", true}, {"1", "5", true}, {"2", "1", false},
        {"3", "4", false}, {"5", "6", false}, {"", "", false}, {" 4 ", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(discharge::isExemptFromStayRule(QLatin1String(c.result), QLatin1String(c.disposition)), c.exempt)
            << c.result << "/" << c.disposition;
}

TEST(DischargeRules, TheDischargeDateLiesBetweenAdmissionAndNowToTheSecond)
{
    const QDateTime admitted = db::clockReading(QDate(2026, 12, 13), QTime(8, 15, 30));
    const QDateTime now = db::clockReading(QDate(2026, 12, 14), QTime(10, 0, 0));
    // Both limits are included and fractions of a second are ignored. With admission at 08:15:30,
    // 08:15:30.999 passes and 08:15:29 does not; with the server at 10:00:00, 10:00:00.999 passes
    // and 10:00:01 does not. A null date is refused rather than taken as unbounded.
    struct Case {
        QDateTime value;
        bool valid;
    } cases[] = {
        {admitted, true},
        {admitted.addMSecs(999), true},  // the same second
        {admitted.addSecs(-1), false},
        {now, true},
        {now.addMSecs(999), true},
        {now.addSecs(1), false},
        {QDateTime(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(discharge::isValidDischargeDate(c.value, admitted, now), c.valid) << c.value.toString().toStdString();
}

TEST(DischargeRules, EntriesAreCheckedBeforeAnythingIsWritten)
{
    // These checks answer a refusal, so a value means the entry was rejected and an empty answer
    // means it was accepted. Line breaks and blanks alone count as no diagnosis, but a leading
    // line break before real text does no harm.
    EXPECT_TRUE(discharge::checkFinalDiagnosis(QStringLiteral("\r\n\r\n  ")));
    EXPECT_EQ(discharge::checkFinalDiagnosis(QStringLiteral("\n")).value().text, "Please enter FINAL DIAGNOSIS.");
    EXPECT_FALSE(discharge::checkFinalDiagnosis(QStringLiteral("\nPNEUMONIA")));

    // A reason needs eight characters: seven are too short, and blanks alone are reported as
    // missing instead of short, even when there are eight of them. A transfer (2) also needs the
    // receiving hospital, while DAMA/HAMA (5) does not. Each of the two has its own switch, and
    // with that switch off empty entries pass.
    struct Case {
        const char *disposition, *reason, *transferTo;
        bool askTransfer, askHama;
        const char *message;  // empty: accepted
    } cases[] = {
        {"2", "1234567", "NEXWALD CITY HOSPITAL", true, true, "Length of reason for transfer too short."},
        {"2", "        ", "NEXWALD CITY HOSPITAL", true, true, "Please provide reason for transfer."},
        {"2", " 12345678 ", "NEXWALD CITY HOSPITAL", true, true, ""},
        {"2", "12345678", "  ", true, true, "Please provide where patient was transferred to."},
        {"2", "", "", false, true, ""},
        {"5", "1234567", "", true, true, "Length of reason for DAMA/HAMA too short."},
        {"5", "", "", true, true, "Please provide reason for DAMA/HAMA."},
        {"5", "", "", true, false, ""},
        {"1", "", "", true, true, ""},
    };
    for (const Case &c : cases) {
        const auto refusal = discharge::checkReasons(QLatin1String(c.disposition), QLatin1String(c.reason),
                                                     QLatin1String(c.transferTo), c.askTransfer, c.askHama);
        // An accepted entry has no refusal text, so it becomes an empty string and compares equal
        // to the empty message in the table.
        EXPECT_EQ(refusal ? refusal->text : QString(), QLatin1String(c.message)) << c.disposition << "/" << c.reason;
    }
}

TEST_F(DischargeList, ListsTheReadyPatientsWithTheirDatesInTheOldForm)
{
    frmDischargeComm dlg;
    ui::FlexGrid *g = dlg.list();
    ASSERT_GT(rowOf(dlg, QStringLiteral("261131")), 0);
    ASSERT_GT(rowOf(dlg, QStringLiteral("261132")), 0);
    EXPECT_EQ(g->cols(), 10);
    EXPECT_TRUE(g->isEnabled());
    const int row = rowOf(dlg, QStringLiteral("261131"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$"))
                    .match(g->textMatrix(row, 6))
                    .hasMatch())
        << g->textMatrix(row, 6).toStdString();
    // The admission number sits in a column of zero width: the nurse does not see it, but rowOf
    // still reads it to find the patient.
    EXPECT_EQ(g->colWidthTwips(1), 0);
    EXPECT_EQ(g->colWidthTwips(3), 2800);

    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    dlg.resetWindow();
    // With no notices left the grid keeps its heading and one blank row, hence 2 and not 1. It is
    // disabled so that the blank row cannot be picked, and the entry tab is closed with it.
    EXPECT_EQ(g->rows(), 2);
    EXPECT_FALSE(g->isEnabled());
    EXPECT_FALSE(child<QTabWidget>(dlg, QStringLiteral("tabDcr"))->isTabEnabled(1));
}

TEST_F(DischargeList, OpeningARowShowsWhatWasStoredForThePatient)
{
    // 261121: a transfer to a hospital typed by hand; 261122: a reason for
    // leaving against advice; 261131: a transfer to a catalogued hospital.
    readyForDischarge(QStringLiteral("261121"), 48);
    readyForDischarge(QStringLiteral("261122"), 48);
    // Stored codes run one above the option indexes, so '4' and '4' here must check option 3 in
    // both groups.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = '4', DispositionID = '4' WHERE IDNum = '261120'"));
    readyForDischarge(QStringLiteral("261120"), 48);
    struct Case {
        const char *admission;
        int result, disposition;
        const char *reason, *transferTo;
    } cases[] = {
        {"261131", 1, 1, "For cardiac catheterization", "NEXWALD HEART INSTITUTE"},
        {"261121", 2, 1, "Family's choice of hospital", "BALINTAWAK COMMUNITY HOSPITAL"},
        {"261122", 2, 4, "Financial reasons; family will continue care at home", ""},
        {"261120", 3, 3, "", ""},  // Died and Autopsied
    };
    frmDischargeComm dlg;
    // One window opens all four rows in turn, so a value left over from the previous row would
    // show up. 261122 must clear the hospital of 261121, and 261120 must clear the reason of
    // 261122.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        open(dlg, QLatin1String(c.admission));
        EXPECT_EQ(dlg.openedAdmission(), QLatin1String(c.admission));
        EXPECT_EQ(checkedOption(dlg, "optResults", 5), c.result);
        EXPECT_EQ(checkedOption(dlg, "optDisposition", 6), c.disposition);
        EXPECT_EQ(child<QPlainTextEdit>(dlg, QStringLiteral("txtReason"))->toPlainText(), QLatin1String(c.reason));
        EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtTransferTo"))->text(), QLatin1String(c.transferTo));
        // The reason panel stays closed while a row opens.
        EXPECT_TRUE(child<QGroupBox>(dlg, QStringLiteral("frReason"))->isHidden());
        EXPECT_EQ(child<QTabWidget>(dlg, QStringLiteral("tabDcr"))->currentIndex(), 1);
    }
    // The stored final diagnosis is shown as stored.
    open(dlg, QStringLiteral("261131"));
    EXPECT_EQ(child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"))->toPlainText(), "Crohn's disease");

    // Choosing options: Autopsied selects Died, Improved clears Autopsied.
    option(dlg, "optDisposition", 3)->setChecked(true);
    // The order matters: Autopsied has to be chosen first, so that Improved has something to clear
    // afterwards.
    EXPECT_TRUE(option(dlg, "optResults", 3)->isChecked());
    option(dlg, "optResults", 1)->setChecked(true);
    EXPECT_FALSE(option(dlg, "optDisposition", 3)->isChecked());
    // DAMA/HAMA opens the panel for its reason, red while it is required.
    option(dlg, "optDisposition", 4)->setChecked(true);
    QGroupBox *panel = child<QGroupBox>(dlg, QStringLiteral("frReason"));
    // The window is not shown in these tests, so isVisible() would be false whatever the panel's
    // state. isHidden() tells whether the panel itself was hidden.
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->title(), "Reason for DAMA/HAMA");
    EXPECT_EQ(dlg.reasonCaptionColour(), QColor(255, 0, 0));
    EXPECT_TRUE(child<QLineEdit>(dlg, QStringLiteral("txtTransferTo"))->isHidden());
    // The switch changes while the window is open, and the next option chosen must follow it: an
    // optional reason has a blue caption instead of a red one.
    setSwitch(QStringLiteral("AskForReasonTransfer"), false);
    option(dlg, "optDisposition", 1)->setChecked(true);
    EXPECT_EQ(panel->title(), "Reason for Transfer");
    EXPECT_EQ(dlg.reasonCaptionColour(), QColor(0, 0, 0xC0));
    EXPECT_FALSE(child<QLineEdit>(dlg, QStringLiteral("txtTransferTo"))->isHidden());
}

// A row opened next never keeps the reason panel another row left open:
// after a DAMA/HAMA or a transfer row whose reason the nurse opened, a row
// without a disposition shows neither the panel, nor a way to it, nor the
// other row's reason, in either kind of choice. A row with a stored transfer
// or DAMA/HAMA offers its way to the panel, which shows its own reason.
TEST_F(DischargeList, ARowWithoutADispositionClosesTheReasonPanelAnotherRowOpened)
{
    readyForDischarge(QStringLiteral("261122"), 48);
    readyForDischarge(QStringLiteral("261132"), 48);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET ResultID = NULL, DispositionID = NULL WHERE IDNum = '261132'"));
    const struct {
        const char *admission, *optionIcon, *reason;
    } rows[] = {
        {"261122", "pctHama", "Financial reasons; family will continue care at home"},
        {"261131", "pctTransferred", "For cardiac catheterization"},
    };
    for (const bool fromTables : {false, true}) {
        useTableChoices(fromTables);
        // A new window is built for each kind of choice, after the setting is written.
        frmDischargeComm dlg;
        QGroupBox *panel = child<QGroupBox>(dlg, QStringLiteral("frReason"));
        for (const auto &r : rows) {
            SCOPED_TRACE(std::string(fromTables ? "tables, " : "options, ") + r.admission);
            open(dlg, QLatin1String(r.admission));
            // Fixed options have a separate icon for each disposition that needs a reason; table
            // choices share a single one.
            auto *icon = child<QToolButton>(dlg, fromTables ? QStringLiteral("pctNewReason") : QLatin1String(r.optionIcon));
            ASSERT_FALSE(icon->isHidden());
            icon->click();
            EXPECT_FALSE(panel->isHidden());
            EXPECT_EQ(child<QPlainTextEdit>(dlg, QStringLiteral("txtReason"))->toPlainText(), QLatin1String(r.reason));

            // The panel is still open from the click above, which is the state this row has to
            // clean up.
            open(dlg, QStringLiteral("261132"));
            EXPECT_EQ(dlg.openedAdmission(), "261132");
            EXPECT_TRUE(panel->isHidden());
            for (const char *way : {"pctHama", "pctTransferred", "pctNewReason"})
                EXPECT_TRUE(child<QToolButton>(dlg, QLatin1String(way))->isHidden()) << way;
            EXPECT_EQ(child<QPlainTextEdit>(dlg, QStringLiteral("txtReason"))->toPlainText(), "");
            EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtTransferTo"))->text(), "");
        }
    }
}

TEST_F(DischargeList, TheEntryTabNeedsTheNurseDischargeSettingAndTheSaveOnlySettingRelabelsIt)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowNurseToDischarge = 0"));
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = 1"));
    // Both settings are loaded before the window is built, because its captions and hidden date
    // are checked before any row is opened.
    LoadSettingsFrom(wardDb());
    frmDischargeComm dlg;
    QTabWidget *tabs = child<QTabWidget>(dlg, QStringLiteral("tabDcr"));
    EXPECT_EQ(tabs->tabText(1), "Discharge Information");
    EXPECT_EQ(child<QGroupBox>(dlg, QStringLiteral("Frame2"))->title(), "Admission Information");
    EXPECT_EQ(child<QPushButton>(dlg, QStringLiteral("lblExit_1"))->text(), "Save");
    EXPECT_TRUE(child<QDateTimeEdit>(dlg, QStringLiteral("dtpDCR_0"))->isHidden());
    open(dlg, QStringLiteral("261131"));
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblPatient"))->text().isEmpty(), false);
    // Opening the row still fills in the patient's name, but the entry tab stays closed and the
    // list stays in front.
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(DischargeList, TypingDropsQuotesAndUpperCasesTheReceivingHospital)
{
    frmDischargeComm dlg;
    open(dlg, QStringLiteral("261131"));
    QLineEdit *hospital = child<QLineEdit>(dlg, QStringLiteral("txtTransferTo"));
    // The stored hospital is cleared first so that the comparison covers the typed characters
    // alone.
    hospital->clear();
    hospital->setFocus();
    QTest::keyClicks(hospital, QStringLiteral("st. jude's"));
    EXPECT_EQ(hospital->text(), "ST. JUDES");
    QPlainTextEdit *dx = child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"));
    dx->clear();
    dx->setFocus();
    QTest::keyClicks(dx, QStringLiteral("Crohn's"));
    EXPECT_EQ(dx->toPlainText(), "Crohns");
    // Pasted text keeps its quotes.
    dx->insertPlainText(QStringLiteral(" patient's"));
    // insertPlainText changes the text without key events, so the filter on typed characters does
    // not see it.
    EXPECT_EQ(dx->toPlainText(), "Crohns patient's");
}

} // namespace
