#include "PatientsFixture.h"

#include "patients/frmCheckData.h"
#include "patients/frmHtWt.h"
#include "patients/frmPrecautions.h"
#include "platform/ui/KeyFilter.h"
#include "support/RefusedLogRow.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <iterator>
#include <optional>
#include <vector>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

class ChartDialogs : public PatientsTest {
protected:
    QStringList logRemarks(const QString &admission)
    {
        QStringList out;
        db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT Remarks, UserID, StationID FROM STATION..tbStationLogs WHERE Idnum = ? ORDER BY Transdate"),
            {admission});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(0) + QLatin1Char('|') + rs.text(1) + QLatin1Char('|') + rs.text(2);
        return out;
    }
    QString history(const char *column, const QString &admission, bool visit = false)
    {
        return text(QStringLiteral("SELECT %1 FROM PATIENT_DATA..%2 WHERE IDNum = ?")
                        .arg(QLatin1String(column), visit ? QStringLiteral("tbOutpatientHistory")
                                                          : QStringLiteral("tbPatientHistory")),
                    {admission});
    }
};

// A paste into Height or Weight keeps what typing it would, and one longer
// than the box holds is refused whole in words, never cut to another number.
TEST_F(ChartDialogs, APasteLongerThanHeightOrWeightHoldsIsRefusedWhole)
{
    frmHtWt dlg(QStringLiteral("261101"), QString(), QString());
    dlg.show();
    QLineEdit *height = child<QLineEdit>(dlg, QStringLiteral("txtHeight_1"));
    QLineEdit *weight = child<QLineEdit>(dlg, QStringLiteral("txtHeight_0"));
    const struct {
        QLineEdit *box;
        QString pasted;
        const char *kept;
        QString refusal;
    } cases[] = {
        {height, "170.5 cm", "170.5", QString()},
        {height, "1705.25", "", ui::KeyFilter::tooLongMessage(QStringLiteral("Height"), 6)},
        {weight, "65.5 kg", "65.5", QString()},
        {weight, "65.5555", "", ui::KeyFilter::tooLongMessage(QStringLiteral("Weight"), 6)},
        {weight, QString(5000, QLatin1Char('7')), "",
         ui::KeyFilter::tooLongMessage(QStringLiteral("Weight"), 6)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.left(20).toStdString());
        c.box->clear();
        c.box->setFocus();
        boxes.clear();
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), QLatin1String(c.kept));
        EXPECT_EQ(boxes.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

TEST_F(ChartDialogs, HeightAndWeightTakeDigitsPointsAndSlashesOnly)
{
    frmHtWt dlg(QStringLiteral("261101"), QString(), QString());
    QLineEdit *height = child<QLineEdit>(dlg, QStringLiteral("txtHeight_1"));
    QLineEdit *weight = child<QLineEdit>(dlg, QStringLiteral("txtHeight_0"));
    struct Case {
        QLineEdit *box;
        const char *typed, *kept;
    } cases[] = {
        {height, "170.5", "170.5"},
        {height, "1a7-0", "170"},
        {weight, "65/66", "65/66"},
        {weight, "'6e5,5 ", "655"},
        {weight, "1234567", "123456"},  // six characters at most
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->clear();
        c.box->setFocus();
        QTest::keyClicks(c.box, QLatin1String(c.typed));
        EXPECT_EQ(c.box->text(), QLatin1String(c.kept));
    }
    QTest::keyClick(weight, Qt::Key_Backspace);
    EXPECT_EQ(weight->text(), "12345");
}

TEST_F(ChartDialogs, HeightAndWeightAreSavedWithTheirLogRowAfterTheSignIn)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    ASSERT_EQ(chart->box(QStringLiteral("txtHt")), "152");
    const int rowsBefore = logRemarks(QStringLiteral("261101")).size();

    // Sign-in cancelled: nothing is written and the window stays.
    dialogs.queue([this](QDialog &d) {
        child<QLineEdit>(d, QStringLiteral("txtHeight_1"))->setText(QStringLiteral("153"));
        child<QPushButton>(d, QStringLiteral("cmdOption_0"))->click();
        EXPECT_TRUE(d.isVisible());
        return int(QDialog::Rejected);
    });
    queueSignInCancelled();
    chart->cmdNextPatient_Click(frmFinal::btnHeightWeight);
    EXPECT_EQ(history("Height", QStringLiteral("261101")), "152");
    EXPECT_EQ(chart->box(QStringLiteral("txtHt")), "152");

    dialogs.queue([this](QDialog &d) {
        child<QLineEdit>(d, QStringLiteral("txtHeight_1"))->setText(QStringLiteral("153"));
        child<QLineEdit>(d, QStringLiteral("txtHeight_0"))->setText(QStringLiteral("47.5"));
        queueSignIn();
        child<QPushButton>(d, QStringLiteral("cmdOption_0"))->click();
        return int(QDialog::Rejected);
    });
    chart->cmdNextPatient_Click(frmFinal::btnHeightWeight);
    EXPECT_EQ(boxes.texts(), QStringList{"Height and Weight was succesfully updated."});
    EXPECT_EQ(history("Height", QStringLiteral("261101")), "153");
    EXPECT_EQ(history("Weight", QStringLiteral("261101")), "47.5");
    EXPECT_EQ(chart->box(QStringLiteral("txtHt")), "153");
    EXPECT_EQ(chart->box(QStringLiteral("txtWt")), "47.5");
    const QStringList log = logRemarks(QStringLiteral("261101"));
    ASSERT_EQ(log.size(), rowsBefore + 1);
    EXPECT_EQ(log.last(), "OLDH:152 OLDW:48 NEWH:153 NEWW:47.5|SNURSE|NWX");
}

// The values and their log row are stored together or not at all. A log row
// the database refuses, alone or with the whole transaction, leaves nothing
// stored, and the nurse is told so in the save's words with the database's
// reason; the program log keeps the row's values. A refusal of the values
// themselves is not blamed on the log.
TEST_F(ChartDialogs, AHeightAndWeightWhoseLogRowFailsIsNotStored)
{
    const testsupport::Refusal valuesRefused{
        "values refused",
        "CREATE TRIGGER values_refused BEFORE UPDATE ON PATIENT_DATA__tbPatientHistory BEGIN SELECT RAISE(ABORT, "
        "'read only'); END;",
        "DROP TRIGGER values_refused;", "read only"};
    std::vector<testsupport::Refusal> refusals{valuesRefused};
    refusals.insert(refusals.end(), std::begin(testsupport::kLogRowRefusals), std::end(testsupport::kLogRowRefusals));
    for (const testsupport::Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        const bool logRow = &r != &refusals.front();
        boxes.clear();
        std::optional<bool> saved;
        const QString logged = testsupport::programLogOfRefusedSave(conn(), r, [&] {
            queueSignIn();
            frmHtWt dlg(QStringLiteral("261102"), QStringLiteral("170"), QStringLiteral("82"));
            child<QLineEdit>(dlg, QStringLiteral("txtHeight_1"))->setText(QStringLiteral("171"));
            dlg.save();
            saved = dlg.saved();
        });

        EXPECT_EQ(saved, false);
        EXPECT_FALSE(wardDb().inTransaction());
        EXPECT_EQ(history("Height", QStringLiteral("261102")), "170");
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().title, "Notification");
        const QString told = boxes.last().text;
        const QString expected = logRow ? testsupport::undoneWithLogRow(QStringLiteral("Nothing was saved"), r)
                                        : QLatin1String(r.reason);
        EXPECT_TRUE(told.startsWith(expected)) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("station log")), logRow) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("cannot commit"))) << told.toStdString();
        EXPECT_EQ(logged.contains(QStringLiteral("Height and weight not saved")), logRow) << logged.toStdString();
        EXPECT_EQ(logged.contains(QStringLiteral("OLDH:170 OLDW:82 NEWH:171 NEWW:82")), logRow)
            << logged.toStdString();
    }
}

TEST_F(ChartDialogs, HeightAndWeightOfAnAdmissionWithoutHistoryWritesIt)
{
    queueSignIn();
    frmHtWt dlg(QStringLiteral("261123"), QString(), QString());
    child<QLineEdit>(dlg, QStringLiteral("txtHeight_1"))->setText(QStringLiteral("160"));
    dlg.save();
    EXPECT_TRUE(dlg.saved());
    EXPECT_EQ(history("Height", QStringLiteral("261123")), "160");
    EXPECT_EQ(history("Weight", QStringLiteral("261123")), "");
}

TEST_F(ChartDialogs, PrecautionsAreEditedAndSavedAsTyped)
{
    struct Case {
        const char *admission;
        bool visit;
        QList<ui::Answer> answers;
        bool signIn;
        bool saved;
    } cases[] = {
        {"261101", false, {ui::Answer::Yes, ui::Answer::Ok}, true, true},
        {"45001B", true, {ui::Answer::Yes, ui::Answer::Ok}, true, true},
        {"261102", false, {ui::Answer::No}, false, false},
        {"261103", false, {ui::Answer::Yes}, false, false},  // sign-in cancelled
    };
    const QString typed = QStringLiteral("Fall precautions; patient's bed rails up. '; DROP TABLE x; --");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        boxes.clear();
        for (ui::Answer a : c.answers)
            boxes.queue(a);
        if (c.signIn)
            queueSignIn();
        else if (c.answers.size() == 1 && c.answers.first() == ui::Answer::Yes)
            queueSignInCancelled();
        frmPrecautions dlg(QLatin1String(c.admission));
        QPlainTextEdit *box = child<QPlainTextEdit>(dlg, QStringLiteral("txtPrecautions"));
        EXPECT_TRUE(box->isReadOnly());
        dlg.editOrSave();
        EXPECT_FALSE(box->isReadOnly());
        EXPECT_TRUE(dlg.isEditing());
        box->setPlainText(typed);
        dlg.editOrSave();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.saved);
        EXPECT_EQ(history("Precautions", QString::fromLatin1(c.admission), c.visit) == typed, c.saved);
        if (!c.saved)
            EXPECT_TRUE(dlg.isEditing());
        else
            EXPECT_EQ(boxes.texts().last(), "Successfully updated precautions for the patient.");
    }
    // The precautions row of the log carries the station "ER".
    const db::Recordset rs = wardDb().open(
        QStringLiteral("SELECT Remarks, StationID FROM STATION..tbStationLogs WHERE Idnum = '45001B'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(0), "UPDATE PRECAUTIONS: " + typed);
    EXPECT_EQ(rs.text(1), "ER");
}

TEST_F(ChartDialogs, ThePrecautionsButtonChecksAgainAfterTheWindowCloses)
{
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    EXPECT_FALSE(chart->timer(QStringLiteral("tmrBlinkPrecautions"))->isActive());
    dialogs.queue([this](QDialog &d) {
        boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
        queueSignIn();
        auto *dlg = static_cast<frmPrecautions *>(&d);
        dlg->editOrSave();
        child<QPlainTextEdit>(d, QStringLiteral("txtPrecautions"))->setPlainText(QStringLiteral("Contact precautions."));
        dlg->editOrSave();
        return int(QDialog::Accepted);
    });
    child<QPushButton>(*chart, QStringLiteral("cmdPrecautions"))->click();
    EXPECT_TRUE(chart->timer(QStringLiteral("tmrBlinkPrecautions"))->isActive());
}

TEST_F(ChartDialogs, MissingAdmissionDataIsSavedWithoutTouchingTheDiet)
{
    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = openChart(QStringLiteral("104233"), QStringLiteral("261123"));  // no history yet
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    dialogs.queue([](QDialog &d) {
        EXPECT_TRUE(child<QPlainTextEdit>(d, QStringLiteral("txtEntry_0"))->toPlainText().isEmpty());
        QPlainTextEdit *dx = child<QPlainTextEdit>(d, QStringLiteral("txtEntry_0"));
        dx->setFocus();
        QTest::keyClicks(dx, QStringLiteral("DENGUE FEVER, patient's 3rd day"));
        child<QPlainTextEdit>(d, QStringLiteral("txtEntry_1"))->setPlainText(QStringLiteral("FEVER AND RASHES"));
        child<QPushButton>(d, QStringLiteral("cmdOption_0"))->click();
        return int(QDialog::Rejected);
    });
    chart->cmdNextPatient_Click(frmFinal::btnCheckData);
    // The typed quote is dropped.
    EXPECT_EQ(history("ADMDiagnosis", QStringLiteral("261123")), "DENGUE FEVER, patients 3rd day");
    EXPECT_EQ(history("ChiefComplaint", QStringLiteral("261123")), "FEVER AND RASHES");
    EXPECT_EQ(chart->box(QStringLiteral("txtDiagnosis")), "DENGUE FEVER, patients 3rd day");
    EXPECT_EQ(chart->box(QStringLiteral("txtADMDiagnosis")), "DENGUE FEVER, patients 3rd day");
    EXPECT_EQ(chart->box(QStringLiteral("txtChiefComplaints")), "FEVER AND RASHES");
    EXPECT_EQ(text(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '261123'")), "1");
}

TEST_F(ChartDialogs, AFailedSaveOfMissingDataKeepsTheWindowOpenAndWritesNothing)
{
    conn().runNativeScript(QStringLiteral(
        "CREATE TRIGGER refuse_history AFTER UPDATE ON PATIENT_DATA__tbPatientHistory BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    frmCheckData dlg(QStringLiteral("261101"), QStringLiteral("X"), QStringLiteral("Y"));
    dlg.save();
    EXPECT_FALSE(dlg.saved());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(history("ADMDiagnosis", QStringLiteral("261101")), "PNEUMONIA, COMMUNITY ACQUIRED, MODERATE RISK");
}

} // namespace

namespace {

// Tab moves on from a multi-line box; it never types a TAB into the text.
TEST_F(ChartDialogs, TabInTheMissingDataBoxesMovesToTheNextControl)
{
    frmCheckData dlg(QStringLiteral("261101"), QString(), QString());
    dlg.show();
    QPlainTextEdit *dx = child<QPlainTextEdit>(dlg, QStringLiteral("txtEntry_0"));
    QPlainTextEdit *cc = child<QPlainTextEdit>(dlg, QStringLiteral("txtEntry_1"));
    dx->setFocus();
    QTest::keyClicks(dx, QStringLiteral("DENGUE"));
    QTest::keyClick(dx, Qt::Key_Tab);
    EXPECT_EQ(dx->toPlainText(), "DENGUE");
    EXPECT_EQ(dlg.focusWidget(), cc);
    QTest::keyClicks(cc, QStringLiteral("FEVER"));
    QTest::keyClick(cc, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dlg.focusWidget(), dx);
    EXPECT_FALSE(cc->toPlainText().contains(QLatin1Char('\t')));

    // Every multi-line box of the chart does the same.
    frmFinal *chart = openChart(QStringLiteral("104211"), QStringLiteral("261101"));
    for (QPlainTextEdit *box : chart->findChildren<QPlainTextEdit *>())
        EXPECT_TRUE(box->tabChangesFocus()) << box->objectName().toStdString();
}

} // namespace
