#include "TransferFixture.h"

#include "discharge/transfer/frmDischargeMenu.h"
#include "platform/db/DemoConnection.h"
#include "support/TimeZone.h"

#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTimeEdit>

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
        child<QTimeEdit>(dlg, QStringLiteral("dtpTimeTransfer"))->setTime(QTime(2, 30));
        boxes.clear();
        boxes.queue(Answer::No);
        EXPECT_FALSE(dlg.saveNewRoom());
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last().toStdString(), "Are you sure you want to transfer this patient  to Room 318?");

        // One before the admission is still refused.
        child<QTimeEdit>(dlg, QStringLiteral("dtpTimeTransfer"))->setTime(QTime(2, 10));
        boxes.clear();
        EXPECT_FALSE(dlg.saveNewRoom());
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), "Invalid Transfer Time.");
        closeWindows();
    }
}
