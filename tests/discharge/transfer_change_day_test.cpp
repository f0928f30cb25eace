#include "TransferFixture.h"

#include "discharge/transfer/frmDischargeComm.h"
#include "discharge/transfer/frmDischargeMenu.h"
#include "platform/db/DemoConnection.h"
#include "platform/ui/FlexGrid.h"
#include "support/DateTyping.h"
#include "support/TimeZone.h"

#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QDateTimeEdit>

using testsupport::child;
using testsupport::ScopedTimeZone;
using testsupport::TransferTest;
using ui::Answer;

namespace {

// Ten in the morning of 14 March 2027, the day New York's clocks skip from
// 02:00 to 03:00; the demo's out-patient 45002B came in at 02:15 that day.
class ChangeDayTransfer : public TransferTest {
protected:
    db::ClockSetting clock() const override
    {
        return db::ClockSetting::fromText(QStringLiteral("fixed:2027-03-14T10:00:00"));
    }
    void SetUp() override
    {
        TransferTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        gServerNow = wardDb().serverNow();
        exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '45002B'"));
        // The emergency room's stay pays no room rate: billing's approval of
        // a dearer room is not what this test is about.
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsValidateRoomTransfer = 0"));
        LoadSettingsFrom(wardDb());
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES ('45002B', ?, 'CNURSE', 'P')"),
             {gServerNow.addSecs(-3600)});
    }
};

} // namespace

// The stay's admission bounds the discharge date and the transfer time on a
// desktop in any zone, New York's included, where its hour does not exist:
// a time after it is accepted, and what the window offers is the server's.
TEST_F(ChangeDayTransfer, TheDischargeDateAndTransferTimeOfAStayBegunInASkippedHourAreAccepted)
{
    for (const char *zone : {"Asia/Manila", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone desktop(zone);
        frmFinal *chart = openChart(QStringLiteral("104261"), QStringLiteral("45002B"));
        frmDischargeMenu dlg(*chart);
        EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtADMDate"))->text(), QStringLiteral("03/14/2027"));
        EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtADMTime"))->text(), QStringLiteral("02:15:00 AM"));
        auto *discharged = child<QDateTimeEdit>(dlg, QStringLiteral("dtpDCR_0"));
        EXPECT_EQ(discharged->text(), QStringLiteral("03/14/2027 10:00:00 AM"));
        EXPECT_EQ(discharged->minimumDateTime().time(), QTime(2, 15));
        EXPECT_EQ(discharged->maximumDateTime().time(), QTime(10, 0));

        // The discharge date: the save goes on to ask for the result.
        boxes.clear();
        EXPECT_FALSE(dlg.saveDischarge());
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), "Please choose discharge result for the patient.");

        // A transfer at 02:30, after the admission and in the skipped hour
        // itself: the save goes on to its question, answered No.
        child<QLineEdit>(dlg, QStringLiteral("txtNewRoom"))->setText(QStringLiteral("318"));
        child<QDateTimeEdit>(dlg, QStringLiteral("dtpTimeTransfer"))->setTime(QTime(2, 30));
        boxes.clear();
        boxes.queue(Answer::No);
        EXPECT_FALSE(dlg.saveNewRoom());
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last().toStdString(), "Are you sure you want to transfer this patient  to Room 318?");

        // One before the admission is still refused.
        child<QDateTimeEdit>(dlg, QStringLiteral("dtpTimeTransfer"))->setTime(QTime(2, 10));
        boxes.clear();
        EXPECT_FALSE(dlg.saveNewRoom());
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), "Invalid Transfer Time.");
        closeWindows();
    }
}

// The discharge list's stay admitted at 02:15 that day is discharged at the
// server's time on a desktop in any zone: its admission is read from the
// list as the reading it shows, and the discharge date is stored as shown.
TEST_F(ChangeDayTransfer, AStayBegunInASkippedHourIsDischargedFromTheList)
{
    for (const char *zone : {"Asia/Manila", "America/New_York"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone desktop(zone);
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2027-03-14 02:15:00', DcrDate = NULL, "
                            "ResultID = NULL, DispositionID = NULL WHERE IDNum = '261131'"));
        exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '261131'"));
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES ('261131', ?, 'CNURSE', 'P')"),
             {gServerNow.addSecs(-3600)});
        setMember(QStringLiteral("261131"), false);

        frmDischargeComm dlg;
        int row = 0;
        for (int r = 1; r < dlg.list()->rows(); ++r)
            if (dlg.list()->textMatrix(r, 1).trimmed() == QLatin1String("261131"))
                row = r;
        ASSERT_GT(row, 0);
        dlg.openRow(row);
        EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtADMTime"))->text(), QStringLiteral("02:15:00 AM"));
        EXPECT_EQ(child<QDateTimeEdit>(dlg, QStringLiteral("dtpDCR_0"))->text(), QStringLiteral("03/14/2027 10:00:00 AM"));
        child<QRadioButton>(dlg, QStringLiteral("optResults_1"))->setChecked(true);
        child<QRadioButton>(dlg, QStringLiteral("optDisposition_0"))->setChecked(true);
        child<QPlainTextEdit>(dlg, QStringLiteral("txtFinalDiagnosis"))->setPlainText(QStringLiteral("DENGUE FEVER"));
        boxes.clear();
        boxes.queue({Answer::Yes, Answer::Ok});
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        dlg.save();
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last().toStdString(), "Patient successfully discharged.");
        EXPECT_EQ(wardDb()
                      .open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = '261131' "
                                           "AND CONVERT(varchar(19), DcrDate, 120) = '2027-03-14 10:00:00'"))
                      .integer(0),
                  1);
    }
}

// The discharge's date is typed as the nurse types it in the discharge
// list (the discharge menu's own tab is never shown): a day from the
// admission to the server's is taken with the time shown, any other entry
// refused in words naming what was typed and the moment (the admission, the
// server's time) it passes.
TEST_F(ChangeDayTransfer, TheDischargeDateIsTakenAsTypedOrRefusedNamingItsLimits)
{
    frmDischargeComm dlg;
    int row = 0;
    for (int r = 1; r < dlg.list()->rows(); ++r)
        if (dlg.list()->textMatrix(r, 1).trimmed() == QLatin1String("45002B"))
            row = r;
    ASSERT_GT(row, 0);
    dlg.openRow(row);
    dlg.show();
    testsupport::expectDatesTypedAsWindowAllows(boxes, child<QDateTimeEdit>(dlg, QStringLiteral("dtpDCR_0")),
                                                {QDate(2027, 3, 14), QDate(2027, 3, 14), QDate(2027, 3, 14),
                                                 "03/14/2027 02:15:00 AM", "03/14/2027 10:00:00 AM"});
}
