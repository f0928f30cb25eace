#include "TransferFixture.h"

#include "discharge/transfer/frmDischargeComm.h"
#include "discharge/transfer/frmPTRequestEntry.h"
#include "patients/NewPatients.h"
#include "patients/frmNewPatients.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DemoConnection.h"
#include "platform/ui/FlexGrid.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

using testsupport::child;
using testsupport::TransferTest;
using ui::Answer;

namespace {

class SavesWithTheirLogRow : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        gServerNow = now();
        // Two patients ready to leave, neither a PhilHealth member: no
        // 24-hour rule stands in the way.
        for (const char *id : {"261131", "261132"}) {
            readyForDischarge(QLatin1String(id), 30);
            setMember(QLatin1String(id), false);
        }
    }

    static int rowWith(ui::FlexGrid *g, int column, const QString &value)
    {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, column).trimmed() == value)
                return r;
        return 0;
    }

    // The pending rehabilitation request of 261101 cancelled from its
    // window; answers its number.
    QString cancelRehabilitationRequest()
    {
        frmPTRequestEntry dlg;
        dlg.setProperty("ID", QStringLiteral("261101"));
        dlg.setProperty("PName", QStringLiteral("SANTOS, MARIA LOPEZ"));
        dlg.load();
        ui::FlexGrid *g = dlg.list();
        g->setRow(rowWith(g, 5, QStringLiteral("PENDING")));
        const QString number = g->textMatrix(g->row(), 10).trimmed();
        EXPECT_FALSE(number.isEmpty());
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        dlg.revoke();
        return number;
    }

    // 261141 acknowledged from Acknowledge New Patients.
    void acknowledgeNewPatient()
    {
        dialogs.queue([this](QDialog &d) {
            ui::FlexGrid *g = child<ui::FlexGrid>(d, QStringLiteral("grdNewPx"));
            g->setRow(rowWith(g, 2, QStringLiteral("261141")));
            EXPECT_GT(g->row(), 0);
            queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
            child<QPushButton>(d, QStringLiteral("cmdAcknowledge"))->click();
            return int(QDialog::Rejected);
        });
        frmNewPatients::showNewPatients();
    }

    // The patient's discharge entry saved from the discharge window, in the
    // ward's setting of a discharge or of recording the entry only.
    void saveDischarge(const QString &admissionId, bool saveOnly)
    {
        exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = ?"), {saveOnly ? 1 : 0});
        LoadSettingsFrom(wardDb());
        frmDischargeComm dlg;
        ui::FlexGrid *g = dlg.list();
        const int row = rowWith(g, 1, admissionId);
        ASSERT_GT(row, 0) << "not listed: " << admissionId.toStdString();
        dlg.openRow(row);
        gServerNow = now();
        child<QRadioButton>(dlg, QStringLiteral("optResults_1"))->setChecked(true);     // Improved
        child<QRadioButton>(dlg, QStringLiteral("optDisposition_0"))->setChecked(true); // Discharged
        child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"))->setPlainText(QStringLiteral("NEW DIAGNOSIS"));
        if (!saveOnly)
            boxes.queue(Answer::Yes);  // the warning that the patient is about to be discharged
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        dlg.save();
        exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NurseResultDispositionOnly = 0"));
        LoadSettingsFrom(wardDb());
    }
    bool saved(const QString &admissionId)
    {
        return text(QStringLiteral("SELECT ISNULL(FinalDiagnosis, '') FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
                    {admissionId})
               == QLatin1String("NEW DIAGNOSIS");
    }
    bool discharged(const QString &admissionId)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND DcrDate IS NOT NULL"),
                      {admissionId})
               > 0;
    }
};

} // namespace

// Three saves write their station-log row in their own transaction. A row
// the database refuses alone leaves the save standing: the nurse is told it
// was done and the program log keeps the missing row. When the database
// undoes the whole transaction with the refused row, nothing was saved: the
// nurse is told so, in the save's words, rather than the engine's "cannot
// commit", and the program log says the save was undone instead of noting a
// missing row of a save that stood.
TEST_F(SavesWithTheirLogRow, ASaveWhoseLogRowFailsSaysWhetherItStands)
{
    QString rehabRequest;
    const struct Save {
        const char *what;
        std::function<void()> run;
        std::function<bool()> stands;  // the save's change is there
        std::function<QString()> remarks;
        const char *done;    // the window's message when the save stands
        const char *undone;  // the nurse's words when it was undone
        const char *notDone; // the program log's line when it was undone
    } saves[] = {
        {"rehabilitation request cancelled", [&] { rehabRequest = cancelRehabilitationRequest(); },
         [&] {
             return text(QStringLiteral("SELECT Status FROM STATION..tbNursePTRequestLink WHERE Requestnum = ?"),
                         {rehabRequest.toInt()})
                    == QLatin1String("C");
         },
         [&] { return QStringLiteral("CANCELED PT REQUEST: ") + rehabRequest; }, "Item was successfully canceled.",
         "Nothing was canceled: the station log could not record the cancellation (disk full), and the database "
         "undid the cancellation with it. The request is still pending.",
         "Rehabilitation request not canceled"},
        {"new patient acknowledged", [&] { acknowledgeNewPatient(); },
         [&] { return !patients::waitsForAcknowledgement(wardDb(), QStringLiteral("NWX"), QStringLiteral("261141")); },
         [] { return QStringLiteral("PX ACKNOWLEDGED"); }, "You have successfully acknowledged patient ",
         "The patient was not acknowledged: the station log could not record the acknowledgement (disk full), and "
         "the database undid the acknowledgement with it. The patient is still on the list of new patients.",
         "Patient not acknowledged"},
        {"patient discharged", [&] { saveDischarge(QStringLiteral("261131"), false); },
         [&] { return discharged(QStringLiteral("261131")) && saved(QStringLiteral("261131")); },
         [] { return QStringLiteral("Discharged patient; Saved Result: 2;Saved Final Diagnosis: NEW DIAGNOSIS"); },
         "Patient successfully discharged.",
         "The patient was not discharged: the station log could not record the discharge (disk full), and the "
         "database undid the discharge with it.",
         "Patient not discharged"},
        {"discharge entry recorded only", [&] { saveDischarge(QStringLiteral("261132"), true); },
         [&] { return saved(QStringLiteral("261132")) && !discharged(QStringLiteral("261132")); },
         [] { return QStringLiteral("Discharged patient; Saved Result: 2;Saved Final Diagnosis: NEW DIAGNOSIS"); },
         "Information successfully saved.",
         "Nothing was saved: the station log could not record the save (disk full), and the database undid the "
         "save with it.",
         "Discharge entry not saved"},
    };
    // The whole transaction undone first: it leaves the save to be made
    // again with the row refused alone.
    const struct {
        const char *refusal;  // the engine's: the whole transaction, or the row alone
        bool stands;
    } failures[] = {{"ROLLBACK", false}, {"ABORT", true}};
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    QTemporaryDir dir;
    for (const Save &s : saves) {
        for (const auto &f : failures) {
            SCOPED_TRACE(std::string(s.what) + ", " + f.refusal);
            demo.runNativeScript(QStringLiteral("CREATE TRIGGER log_full BEFORE INSERT ON STATION__tbStationLogs "
                                                "BEGIN SELECT RAISE(%1, 'disk full'); END;")
                                     .arg(QLatin1String(f.refusal)));
            const QString logPath = dir.filePath(QLatin1String(s.what) + QLatin1String(f.refusal) + QStringLiteral(".log"));
            app::setProgramLogPath(logPath);
            boxes.clear();
            s.run();
            app::setProgramLogPath(QString());
            demo.runNativeScript(QStringLiteral("DROP TRIGGER log_full;"));

            EXPECT_FALSE(wardDb().inTransaction());
            EXPECT_EQ(s.stands(), f.stands);
            ASSERT_FALSE(boxes.texts().isEmpty());
            const QString told = boxes.last().text;
            if (f.stands)
                EXPECT_TRUE(told.startsWith(QLatin1String(s.done))) << told.toStdString();
            else
                EXPECT_TRUE(told.contains(QLatin1String(s.undone))) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("cannot commit"))) << told.toStdString();
            QFile file(logPath);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            const QString logged = QString::fromUtf8(file.readAll());
            EXPECT_EQ(logged.contains(QStringLiteral("Station log not written (disk full)")), f.stands)
                << logged.toStdString();
            EXPECT_EQ(logged.contains(QLatin1String(s.notDone)), !f.stands) << logged.toStdString();
            EXPECT_TRUE(logged.contains(s.remarks())) << logged.toStdString();
        }
    }
}

// A discharge entry saved again with the values it already holds writes
// nothing that differs: whether the engine undid it with its refused log row
// is the engine's to tell. Refused alone, the row leaves the save standing
// and the nurse is told it was saved; undone with the row, it is said undone.
TEST_F(SavesWithTheirLogRow, ASaveOfTheStoredValuesSaysWhetherItStands)
{
    saveDischarge(QStringLiteral("261132"), true);
    ASSERT_FALSE(boxes.texts().isEmpty());
    ASSERT_TRUE(boxes.last().text.startsWith(QLatin1String("Information successfully saved.")));
    const struct {
        const char *refusal;
        bool stands;
    } failures[] = {{"ABORT", true}, {"ROLLBACK", false}};
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    QTemporaryDir dir;
    for (const auto &f : failures) {
        SCOPED_TRACE(f.refusal);
        demo.runNativeScript(QStringLiteral("CREATE TRIGGER log_full BEFORE INSERT ON STATION__tbStationLogs "
                                            "BEGIN SELECT RAISE(%1, 'disk full'); END;")
                                 .arg(QLatin1String(f.refusal)));
        const QString logPath = dir.filePath(QLatin1String(f.refusal) + QStringLiteral(".log"));
        app::setProgramLogPath(logPath);
        boxes.clear();
        saveDischarge(QStringLiteral("261132"), true);
        app::setProgramLogPath(QString());
        demo.runNativeScript(QStringLiteral("DROP TRIGGER log_full;"));

        EXPECT_FALSE(wardDb().inTransaction());
        EXPECT_TRUE(saved(QStringLiteral("261132")));
        ASSERT_FALSE(boxes.texts().isEmpty());
        const QString told = boxes.last().text;
        if (f.stands)
            EXPECT_TRUE(told.startsWith(QLatin1String("Information successfully saved."))) << told.toStdString();
        else
            EXPECT_TRUE(told.contains(QStringLiteral("Nothing was saved: the station log could not record the save "
                                                     "(disk full), and the database undid the save with it.")))
                << told.toStdString();
        QFile file(logPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString logged = QString::fromUtf8(file.readAll());
        EXPECT_EQ(logged.contains(QStringLiteral("Station log not written (disk full)")), f.stands)
            << logged.toStdString();
        EXPECT_EQ(logged.contains(QStringLiteral("Discharge entry not saved")), !f.stands) << logged.toStdString();
    }
}
