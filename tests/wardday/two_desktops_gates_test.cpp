#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// Every check a save was let through on before its question and sign-in
// boxes, against the other desktop's save that makes it no longer hold: the
// save checks again under its hold and refuses as its window does.
TEST_F(TwoDesktops, EveryGateIsCheckedAgainUnderTheHold)
{
    using Case = Race;
    const QString settledAlready = QStringLiteral("This room transfer has already been confirmed or revoked.");
    const Save sendFinalOrder = [this](db::Connection &c) { return sendNotice(c, QStringLiteral("THEIRS")); };
    const Case cases[] = {
        {"an exam ordered against the final discharge order", [this] { sendableNotice("261116"); }, sendFinalOrder,
         [this](db::Connection &c) { return orderExam(c, true); },
         QStringLiteral("Final discharge order was already sent for PATIENT 261116."),
         [this] { EXPECT_EQ(pendingExams(), 0); }},
        {"a pharmacy request against the final discharge order", [this] { sendableNotice("261116"); }, sendFinalOrder,
         [this](db::Connection &c) { return requestMedicine(c, QStringLiteral("261116"), QStringLiteral("104226")); },
         QStringLiteral("Final discharge order was already sent for PATIENT 261116.\r\n\r\n"
                        "You have to revoke the discharge order to send additional requests."),
         [this] { EXPECT_EQ(pendingMedicines("261116"), 0); }},
        {"a room transfer against a request", [this] { m_admission = QStringLiteral("261101"); },
         [this](db::Connection &c) { return requestMedicine(c, QStringLiteral("261101"), QStringLiteral("104211")); },
         [this](db::Connection &c) { return transfer(c, "261101", "104211", "301", "318"); },
         QStringLiteral("Patient can't be transferred at this time. There are still pending requests."),
         [this] { EXPECT_EQ(roomOf("261101"), "301"); }},
        {"a room transfer against another desktop's transfer", [this] { m_admission = QStringLiteral("261105"); },
         [this](db::Connection &c) { return transfer(c, "261105", "104215", "305", "318", true); },
         [this](db::Connection &c) { return transfer(c, "261105", "104215", "305", "318", true); },
         QStringLiteral("Patient is transfered to room 318  -NWX"), [this] { EXPECT_EQ(roomOf("261105"), "318"); }},
        {"a transfer confirmed from the list against its revocation", [this] { readTransfer("261113"); },
         [this](db::Connection &c) { return settleTransfer(c, patients::RoomTransferAnswer::Revoke); },
         [this](db::Connection &c) { return settleTransfer(c, patients::RoomTransferAnswer::Confirm); }, settledAlready,
         [this] {
             EXPECT_EQ(transferStatus(), "R");
             EXPECT_EQ(roomOf("261113"), "322-6");
         }},
        {"a transfer revoked from the list against its confirmation", [this] { readTransfer("261127"); },
         [this](db::Connection &c) { return settleTransfer(c, patients::RoomTransferAnswer::Confirm); },
         [this](db::Connection &c) { return settleTransfer(c, patients::RoomTransferAnswer::Revoke); }, settledAlready,
         [this] {
             EXPECT_EQ(transferStatus(), "C");
             EXPECT_EQ(roomOf("261127"), "321-4");
         }},
        {"user rights saved from an older window against a right taken",
         [this] { m_rightsAsRead = shell::storedRightsText(wardDb(), QStringLiteral("CNURSE")); },
         [this](db::Connection &c) {
             const QString now = shell::storedRightsText(c, QStringLiteral("CNURSE"));
             return saveRights(c, now, QString(now).replace(QStringLiteral("|22"), QString()));
         },
         [this](db::Connection &c) { return saveRights(c, m_rightsAsRead, m_rightsAsRead); },
         QStringLiteral("(changed to |1|2|3|4| 5 |6|8|9|10|11|12|16|17|18|19|21|29)"),
         [this] {
             EXPECT_FALSE(shell::rightsTextHolds(shell::storedRightsText(wardDb(), QStringLiteral("CNURSE")), "22"));
         },
         shell::employeeRightsHold(QStringLiteral("CNURSE")).resource},
        {"a late charge against the account invoiced", [this] { m_admission = QStringLiteral("261201"); },
         [this](db::Connection &c) { return invoice(c); }, [this](db::Connection &c) { return postLateCharge(c); },
         receivables::invoicedAccountMessage(),
         [this] {
             EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '261201'"), {})
                           .toInteger(),
                       0);
             EXPECT_EQ(number(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IDNum = '261201'"),
                              {})
                           .toInteger(),
                       1);
         }},
    };
    for (const Case &c : cases)
        if (!run(c))
            return;
}

} // namespace
} // namespace testsupport
