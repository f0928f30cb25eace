#include "ChartFixture.h"

#include "chart/NursesNotesPage.h"
#include "chart/PatientProfilePage.h"
#include "chart/ScheduleOperationPage.h"
#include "chart/VitalSignsPage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>

using testsupport::ChartRecordsTest;

namespace {

class ChartReload : public ChartRecordsTest {
public:
    using ChartRecordsTest::queueSignIn;
    template <class T>
    T *on(frmFinal &chart, const char *name)
    {
        return ctl<T>(chart, name);
    }
    // The open chart given another patient straight onto a page, as the
    // list's links do, with the page's reload flag as its first showing
    // left it.
    void reopen(const char *hosp, const char *admission, int tab)
    {
        frmFinal::open(nullptr, QLatin1String(hosp), QLatin1String(admission), tab);
        runFirstTick(*frmFinal::instance());
    }
};

// What a chart page keeps unsaved for one patient: typed on 261102's chart,
// it is gone when the chart loads 261112, and Save on 261112's chart stores
// nothing for 261112.
TEST_F(ChartReload, NoPageKeepsWhatWasTypedForThePatientBefore)
{
    const struct Case {
        const char *page;
        int tab;
        std::function<void(ChartReload &, frmFinal &)> enter;
        std::function<QString(ChartReload &, frmFinal &)> left;  // what the entry shows
        std::function<void(ChartReload &, frmFinal &)> save;
        const char *stored;  // rows of 261112 that a save would add
    } cases[] = {
        {"Nurses Notes", 4,
         [](ChartReload &t, frmFinal &c) {
             t.on<QPlainTextEdit>(c, "txtNotesEntry")->setPlainText(QStringLiteral("Refused breakfast."));
         },
         [](ChartReload &t, frmFinal &c) { return t.on<QPlainTextEdit>(c, "txtNotesEntry")->toPlainText(); },
         [](ChartReload &t, frmFinal &c) {
             t.queueSignIn();
             t.on<QPushButton>(c, "cmdSaveNotes_0")->click();
         },
         "SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IDNum = '261112'"},
        {"Vital Signs", 3,
         [](ChartReload &t, frmFinal &c) {
             const std::pair<const char *, const char *> values[] = {{"txtBloodPressure_0", "120"},
                                                                     {"txtBloodPressure_1", "80"},
                                                                     {"txtTemperature", "37.5"},
                                                                     {"txtRespiratoryrate", "20"},
                                                                     {"txtPulserate", "80"}};
             for (const auto &[name, value] : values)
                 t.on<QLineEdit>(c, name)->setText(QLatin1String(value));
         },
         [](ChartReload &t, frmFinal &c) {
             QString shown;
             for (const char *name : {"txtBloodPressure_0", "txtBloodPressure_1", "txtTemperature",
                                      "txtRespiratoryrate", "txtPulserate"})
                 shown += t.on<QLineEdit>(c, name)->text();
             return shown;
         },
         [](ChartReload &t, frmFinal &c) { t.on<QPushButton>(c, "cmdSaveVitalSign")->click(); },
         "SELECT COUNT(*) FROM STATION..tbNurseVitalSigns WHERE IDNum = '261112'"},
        {"Schedule Operation", 7,
         [](ChartReload &t, frmFinal &c) {
             t.on<QLineEdit>(c, "txtOperation_0")->setText(QStringLiteral("ORP-01"));
             t.on<QLineEdit>(c, "txtOperation_1")->setText(QStringLiteral("APPENDECTOMY"));
             t.on<QLineEdit>(c, "txtSurgeon_1")->setText(QStringLiteral("D003"));
             t.on<QToolButton>(c, "Command1")->click();
             t.on<QPlainTextEdit>(c, "txtScheduleRemarks")->setPlainText(QStringLiteral("NPO"));
         },
         [](ChartReload &t, frmFinal &c) {
             QString shown;
             for (const char *name : {"txtOperation_0", "txtOperation_1", "txtSurgeon_0", "txtSurgeon_1"})
                 shown += t.on<QLineEdit>(c, name)->text();
             return shown + t.on<QPlainTextEdit>(c, "txtScheduleRemarks")->toPlainText();
         },
         [](ChartReload &, frmFinal &c) { c.findChild<chartrecords::ScheduleOperationPage *>()->cmdSaveSchedule_Click(0); },
         "SELECT COUNT(*) FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = '261112'"},
        {"Patient Profile", 5,
         [](ChartReload &t, frmFinal &c) {
             t.on<QPushButton>(c, "cmdUpdate")->click();
             t.on<QPlainTextEdit>(c, "txtSkin")->setPlainText(QStringLiteral("Pale, dry."));
         },
         [](ChartReload &t, frmFinal &c) {
             // An Update still open counts as an entry kept.
             return t.on<QPushButton>(c, "cmdSaveprofile")->isEnabled() ? QStringLiteral("Save enabled") : QString();
         },
         [](ChartReload &t, frmFinal &c) {
             if (t.on<QPushButton>(c, "cmdSaveprofile")->isEnabled()) {
                 t.queueSignIn();
                 t.on<QPushButton>(c, "cmdSaveprofile")->click();
             }
         },
         "SELECT COUNT(*) FROM STATION..tbNurseProfile WHERE IDNum = '261112'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        closeWindows();
        frmFinal *chart = chartOf("104212", "261102");
        showTab(chart, c.tab);
        ASSERT_EQ(chart->tabs()->currentIndex(), c.tab);
        c.enter(*this, *chart);
        ASSERT_FALSE(c.left(*this, *chart).isEmpty());
        const int before = count(QLatin1String(c.stored));

        reopen("104222", "261112", c.tab);
        ASSERT_EQ(frmFinal::instance(), chart);
        ASSERT_EQ(chart->patient().admissionId, QStringLiteral("261112"));
        EXPECT_EQ(c.left(*this, *chart), QString());
        boxes.clear();
        c.save(*this, *chart);
        EXPECT_EQ(count(QLatin1String(c.stored)), before);
        dialogs.clear();
        boxes.clear();
    }
}

// A note typed while the chart showed another admission is refused by the
// save itself, however the chart came to show this one.
TEST_F(ChartReload, ANoteIsSavedOnlyForTheAdmissionItWasTypedFor)
{
    frmFinal *chart = chartOf("104212", "261102");
    showTab(chart, 4);
    on<QPlainTextEdit>(*chart, "txtNotesEntry")->setPlainText(QStringLiteral("Refused breakfast."));
    // The header reloaded for another number without the chart leaving its
    // patient first.
    on<QLineEdit>(*chart, "txtPno")->setText(QStringLiteral("104222"));
    on<QLineEdit>(*chart, "txtId")->setText(QStringLiteral("261112"));
    chart->reloadHeader();
    runFirstTick(*chart);
    ASSERT_EQ(chart->patient().admissionId, QStringLiteral("261112"));
    const QString notes = QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IDNum IN ('261102', '261112')");
    const int before = count(notes);
    boxes.clear();
    queueSignIn();
    on<QPushButton>(*chart, "cmdSaveNotes_0")->click();
    EXPECT_EQ(count(notes), before);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The note entered was for another patient and was not saved.")});
    EXPECT_TRUE(on<QPlainTextEdit>(*chart, "txtNotesEntry")->toPlainText().isEmpty());

    // A note typed now is this admission's.
    dialogs.clear();
    boxes.clear();
    const int own = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IDNum = '261112'"));
    on<QPlainTextEdit>(*chart, "txtNotesEntry")->setPlainText(QStringLiteral("Slept well."));
    queueSignIn();
    on<QPushButton>(*chart, "cmdSaveNotes_0")->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IDNum = '261112'")), own + 1);
}

} // namespace
