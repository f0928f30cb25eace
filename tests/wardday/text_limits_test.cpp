#include "WardFixture.h"

#include "assessments/frmAssessmentEntry.h"
#include "charges/frmPSIReading.h"
#include "chart/NursesNotesPage.h"
#include "chart/PatientProfilePage.h"
#include "chart/ScheduleOperationPage.h"
#include "discharge/transfer/frmDCRInstructionMedicationSheet.h"
#include "discharge/transfer/frmNotificationforHemodialysis.h"
#include "discharge/transfer/frmPostDiet.h"
#include "patients/frmCheckData.h"
#include "patients/frmMaintainedRoom.h"
#include "patients/frmSearch.h"
#include "platform/db/ParameterLengths.h"
#include "platform/ui/KeyFilter.h"
#include "receivables/frmSearchRecievable.h"
#include "rules/frmRequestingDoctor.h"
#include "supplies/frmAdministeredMeds.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

using testsupport::child;
using testsupport::WardTest;

namespace {

// The boxes whose text reaches a parameter of a hospital procedure, each in
// the window that shows it.
class TextLimitsTest : public WardTest {
protected:
    void SetUp() override
    {
        WardTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
    }
    void TearDown() override
    {
        owned.clear();
        QApplication::processEvents();
        WardTest::TearDown();
    }

public:
    // A window the test made and deletes.
    QWidget *own(QWidget *w)
    {
        owned.emplace_back(w);
        return w;
    }
    // The chart of a ward patient with every page made, and the page of
    // class Page.
    template <class Page>
    QWidget *chartPage()
    {
        frmFinal *chart = frmFinal::instance();
        if (!chart) {
            chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
            for (int i = 0; i < chart->tabs()->count(); ++i)
                chart->tabs()->setCurrentIndex(i);
            QApplication::processEvents();
            boxes.clear();
        }
        return chart->findChild<Page *>();
    }

    std::vector<std::unique_ptr<QWidget>> owned;
};

QString textOf(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    return qobject_cast<QTextEdit *>(box)->toPlainText();
}

// Puts text in the box as the program does (not limited), the insertion
// point at its end, the box open for typing.
void setTextOf(QWidget *box, const QString &text)
{
    // The box as a nurse reaches it: its tab shown, nothing around it
    // disabled (a window opens some boxes only once a row is chosen).
    for (QWidget *w = box; w; w = w->parentWidget()) {
        w->setEnabled(true);
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
    box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->setReadOnly(false);
        line->setText(text);
        line->end(false);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        plain->setReadOnly(false);
        plain->setPlainText(text);
        plain->moveCursor(QTextCursor::End);
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        rich->setReadOnly(false);
        rich->setPlainText(text);
        rich->moveCursor(QTextCursor::End);
    }
}

struct Box {
    const char *window;
    const char *box;  // its object name
    const char *procedure;
    const char *parameter;
    int limit;    // the parameter's declared length
    char typed;   // a character the box takes
    std::function<QWidget *(TextLimitsTest &)> open;
    // A longer paste: refused whole in words, or (a search box whose text
    // is what it searches) held to the length, the box showing what it
    // will search.
    bool refusesPaste = true;
};

} // namespace

// Each box holds no more than the procedure's parameter takes: typing stops
// at its length, and a longer paste is refused whole in the nurse's words,
// naming the box; nothing reaches the procedure to be cut.
TEST_F(TextLimitsTest, EveryBoxHoldsNoMoreThanTheProcedureParameterItFeeds)
{
    const auto make = [](auto maker) { return std::function<QWidget *(TextLimitsTest &)>(maker); };
    const Box cases[] = {
        // The receivables' patient search.
        {"frmSearchRecievable", "txtSearch_0", "STATION..sp_Get_Recievable_NWXPatient", "LastName", 50, 'D',
         make([](TextLimitsTest &t) { return t.own(new frmSearchRecievable); })},
        {"frmSearchRecievable", "txtSearch_1", "STATION..sp_Get_Recievable_NWXPatient", "HospNum", 20, '1',
         make([](TextLimitsTest &t) { return t.own(new frmSearchRecievable); })},
        {"frmSearchRecievable", "txtSearch_2", "STATION..sp_Get_Recievable_NWXPatient", "IDNum", 20, '2',
         make([](TextLimitsTest &t) { return t.own(new frmSearchRecievable); })},
        // The ward's patient search, which opens the chart, its results and
        // its assessments.
        {"frmSearch", "txtSearch_0", "STATION..sp_Get_NWX_PatientList", "LastName", 50, 'D',
         make([](TextLimitsTest &t) { return t.own(new frmSearch); }), false},
        {"frmSearch", "txtSearch_1", "STATION..sp_Get_NWX_PatientList", "HospNum", 20, '1',
         make([](TextLimitsTest &t) { return t.own(new frmSearch); }), false},
        {"frmSearch", "txtSearch_2", "STATION..sp_Get_NWX_PatientList", "IDNum", 20, '2',
         make([](TextLimitsTest &t) { return t.own(new frmSearch); }), false},
        // The walk-in assessment's patient, typed in lower case.
        {"frmAssessmentEntry", "txtName", "STATION..sp_NWX_AssessmentEntry", "PatientName", 100, 'a',
         make([](TextLimitsTest &t) { return t.own(new frmAssessmentEntry); })},
        // The requesting doctor of the assessments, charges and requests.
        {"frmRequestingDoctor", "txtRequestingDoctor_1", "STATION..sp_NWX_AssessmentEntry", "RequestDocID", 20, 'D',
         make([](TextLimitsTest &t) { return t.own(new frmRequestingDoctor); })},
        {"frmRequestingDoctor", "txtRequestingDoctor_0", "STATION..sp_NWX_AssessmentEntry", "RequestDocName", 100, 'D',
         make([](TextLimitsTest &t) { return t.own(new frmRequestingDoctor); })},
        // The oxygen tank of a charge, an assessment or a receivable line.
        {"frmPSIReading", "txtTank", "STATION..sp_Save_Oxygen_Monitoring", "TankNum", 20, '7',
         make([](TextLimitsTest &t) { return t.own(new frmPSIReading); })},
        // The chart's dialogs and pages.
        {"frmMaintainedRoom", "txtRoom", "STATION..sp_Nurse_Change_Maintained_Room", "RoomID", 20, 'R',
         make([](TextLimitsTest &t) { return t.own(new frmMaintainedRoom); })},
        {"frmCheckData", "txtEntry_0", "STATION..Nurse_UpdatePatientHistory", "ADMDiagnosis", 1000, 'x',
         make([](TextLimitsTest &t) { return t.own(new frmCheckData(QStringLiteral("261101"), {}, {})); })},
        {"frmCheckData", "txtEntry_1", "STATION..Nurse_UpdatePatientHistory", "ChiefComplaint", 1000, 'x',
         make([](TextLimitsTest &t) { return t.own(new frmCheckData(QStringLiteral("261101"), {}, {})); })},
        {"NursesNotesPage", "txtNotesEntry", "STATION..Nurse_SaveNursingNotes", "Notes", 4000, 'n',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::NursesNotesPage>(); })},
        {"NursesNotesPage", "txtPrevNotes", "STATION..sp_Nurse_Update_NurseNotes_New", "Notes", 4000, 'n',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::NursesNotesPage>(); })},
        {"PatientProfilePage", "txtBriefHistory", "STATION..Nurse_Save_Profile", "BriefHistory", 2000, 'h',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::PatientProfilePage>(); })},
        {"PatientProfilePage", "txtOtherPE", "STATION..Nurse_Save_Profile", "PEOthers", 2000, 'h',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::PatientProfilePage>(); })},
        {"PatientProfilePage", "txtFMOthers", "STATION..Nurse_Save_Profile", "Others", 1000, 'h',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::PatientProfilePage>(); })},
        {"PatientProfilePage", "txtNeurological", "STATION..Nurse_Save_Profile", "PEneurological", 1000, 'h',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::PatientProfilePage>(); })},
        {"PatientProfilePage", "txtAllergyOthers", "STATION..Nurse_Save_Allergy", "Others", 1000, 'h',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::PatientProfilePage>(); })},
        {"ScheduleOperationPage", "txtScheduleRemarks", "SCHEDULE..sp_Save_RequestORSchedule", "Remarks", 500, 'r',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::ScheduleOperationPage>(); })},
        {"ScheduleOperationPage", "txtSurgeon_0", "SCHEDULE..sp_Save_RequestORSchedule", "SurgeonID", 20, 'S',
         make([](TextLimitsTest &t) { return t.chartPage<chartrecords::ScheduleOperationPage>(); })},
        {"ScheduleOperationPage", "txtAnesthesiologist_0", "SCHEDULE..sp_Save_RequestORSchedule", "AnesthesiologistID",
         20, 'A', make([](TextLimitsTest &t) { return t.chartPage<chartrecords::ScheduleOperationPage>(); })},
        // Medicines given.
        {"frmAdministeredMeds", "txtRemarks", "STATION..sp_Nurse_Save_Patient_AdministeredMedicines", "Remarks", 200,
         'm', make([](TextLimitsTest &t) { return t.own(new supplies::frmAdministeredMeds(QStringLiteral("261101"), {})); })},
        // The notices and orders of a stay's end.
        {"frmNotificationforHemodialysis", "txtDuration", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", "Duration", 50,
         '4', make([](TextLimitsTest &t) { return t.own(new frmNotificationforHemodialysis); })},
        {"frmNotificationforHemodialysis", "txtHeparin", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", "Heparin", 100,
         'h', make([](TextLimitsTest &t) { return t.own(new frmNotificationforHemodialysis); })},
        {"frmNotificationforHemodialysis", "txtPS", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", "ProtamineSulfate",
         100, 'p', make([](TextLimitsTest &t) { return t.own(new frmNotificationforHemodialysis); })},
        {"frmNotificationforHemodialysis", "txtDiagnosis", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", "Diagnosis",
         1000, 'd', make([](TextLimitsTest &t) { return t.own(new frmNotificationforHemodialysis); })},
        {"frmNotificationforHemodialysis", "txtOthers", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", "Others", 1000,
         'o', make([](TextLimitsTest &t) { return t.own(new frmNotificationforHemodialysis); })},
        {"frmPostDiet", "txtRemarks", "STATION..Nurse_AppendDiet", "Remarks", 250, 'r',
         make([](TextLimitsTest &t) {
             return t.own(new frmPostDiet(QStringLiteral("261101"), QStringLiteral("104211"), QString()));
         })},
        {"frmDCRInstructionMedicationSheet", "txtCheckUp",
         "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet", "CheckUpTo", 200, 'c',
         make([](TextLimitsTest &t) { return t.own(new frmDCRInstructionMedicationSheet); })},
        {"frmDCRInstructionMedicationSheet", "txtCheckInOn",
         "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet", "CheckUpInOn", 200, 'c',
         make([](TextLimitsTest &t) { return t.own(new frmDCRInstructionMedicationSheet); })},
        {"frmDCRInstructionMedicationSheet", "txtDCRInstructions",
         "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet", "Instructions", 4000, 'i',
         make([](TextLimitsTest &t) { return t.own(new frmDCRInstructionMedicationSheet); })},
    };
    for (const Box &c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.box + " -> " + c.procedure + " @" + c.parameter);
        EXPECT_EQ(db::parameterLength(QString::fromLatin1(c.procedure), QString::fromLatin1(c.parameter)), c.limit);
        QWidget *window = c.open(*this);
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
        QWidget *box = child<QWidget>(*window, QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        const QChar ch = QLatin1Char(c.typed);

        // Typed: the box stops at the parameter's length.
        setTextOf(box, QString(c.limit - 1, ch));
        boxes.clear();
        QTest::keyClicks(box, QString(3, ch));
        EXPECT_EQ(ui::KeyFilter::charCount(textOf(box)), c.limit);

        // Pasted: a text one longer is refused whole, in the nurse's words
        // (or held to the length in a search box, which searches what it
        // shows).
        setTextOf(box, QString());
        boxes.clear();
        QApplication::clipboard()->setText(QString(c.limit + 1, ch));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ui::KeyFilter::charCount(textOf(box)), c.refusesPaste ? 0 : c.limit);
        EXPECT_EQ(boxes.shown().size(), c.refusesPaste ? 1 : 0);
        if (!boxes.shown().isEmpty()) {
            EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("holds at most %1 characters").arg(c.limit)))
                << boxes.shown().last().text.toStdString();
            EXPECT_FALSE(boxes.shown().last().text.contains(QLatin1String("truncated")));
        }

        // At the length, a paste is taken whole.
        setTextOf(box, QString());
        boxes.clear();
        QApplication::clipboard()->setText(QString(c.limit, ch));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ui::KeyFilter::charCount(textOf(box)), c.limit);
        EXPECT_TRUE(boxes.shown().isEmpty());
        window->hide();
        QApplication::processEvents();
    }
}

// A last name longer than the search takes, typed, searches for the name the
// box holds: the nurse never sees the engine's words, on either back end
// nothing is searched that the box does not show.
TEST_F(TextLimitsTest, ALongLastNameSearchesForWhatTheBoxHolds)
{
    frmSearchRecievable search;
    search.show();
    QLineEdit *name = child<QLineEdit>(search, QStringLiteral("txtSearch_0"));
    name->setFocus();
    boxes.clear();
    QTest::keyClicks(name, QStringLiteral("DELA") + QString(47, QLatin1Char('X')));
    EXPECT_EQ(name->text().size(), 50);
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    for (const auto &shown : boxes.shown())
        ADD_FAILURE() << "shown: " << shown.text.toStdString();
    EXPECT_FALSE(child<ui::FlexGrid>(search, QStringLiteral("MSHFlexList"))->isEnabled());

    // The same box then finds the ward's discharged patients by a prefix.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("DELA"));
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(child<ui::FlexGrid>(search, QStringLiteral("MSHFlexList"))->isEnabled());
}
