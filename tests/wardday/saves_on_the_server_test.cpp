#include "../charges/ChargesFixture.h"

#include "charges/ChargeEntry.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeRevocation.h"
#include "charges/frmListPackage.h"
#include "patients/NewPatients.h"
#include "patients/frmMaintainedRoom.h"
#include "platform/ui/FlexGrid.h"
#include "returns/frmPendingReturnedItems.h"
#include "shell/SelectedPatient.h"
#include "support/ChargeLedger.h"
#include "support/SilentProceduresConnection.h"

using testsupport::ChargesTest;
using testsupport::SilentProceduresConnection;

namespace {

// The ward signed in on the hospital's server: the procedures run for their
// effect answer nothing, those read by column answer the columns the
// hospital's procedures answer, not the demo emulation's, and the charge
// slip's print, the revocation guard and the return requests' list take
// the hospital's values. A save works as it does on the demo file.
class SavesOnTheServer : public ChargesTest {
protected:
    std::unique_ptr<db::Connection> sessionConnection() override
    {
        return SilentProceduresConnection::owning(ChargesTest::sessionConnection());
    }

    int billed(const QString &admission, const QString &item)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = ? "
                                    "AND Quantity > 0"),
                     {admission, item});
    }
    // Types one line of the item into a fresh grid of Post Charges and
    // saves it; the boxes answered as queued.
    bool typeAndPost(const QString &department, const QString &item, const QString &quantity)
    {
        ui::MemoryTable t(charges::kChargeColumns);
        charges::ChargeEntry entry(t, ctx);
        if (entry.departmentStep(1, department).stopped || entry.itemStep(1, item).stopped
            || entry.quantityStep(1, quantity).stopped)
            return false;
        t.appendRow();
        boxes.queue(ui::Answer::Yes);  // the entries verified
        queueSignIn();
        return charges::ChargePosting(t, ctx).save().has_value();
    }
};

} // namespace

// A service posted earlier today: the nurse is asked whether to repeat it
// while typing the line and answers Yes; the save asks the same posting
// again under its hold and lets the line through, from the posting's time,
// the one column the hospital's procedure answers.
TEST_F(SavesOnTheServer, AServiceRepeatedWithYesIsPosted)
{
    ASSERT_NE(dynamic_cast<SilentProceduresConnection *>(&wardDb()), nullptr);
    const QString admission = ctx.admissionId();
    const int before = billed(admission, QStringLiteral("NWX-NEB"));
    boxes.clear();
    ASSERT_TRUE(typeAndPost(QStringLiteral("NWX"), QStringLiteral("NWX-NEB"), QStringLiteral("1")))
        << boxes.texts().join('\n').toStdString();
    ASSERT_EQ(billed(admission, QStringLiteral("NWX-NEB")), before + 1);

    boxes.clear();
    boxes.queue(ui::Answer::Yes);  // repeat it
    EXPECT_TRUE(typeAndPost(QStringLiteral("NWX"), QStringLiteral("NWX-NEB"), QStringLiteral("1")))
        << boxes.texts().join('\n').toStdString();
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("This Item has been POSTED TODAY AT ")))
        << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(billed(admission, QStringLiteral("NWX-NEB")), before + 2);
}

// A posted line revoked on the server, whose revocation guard takes the
// four values of the hospital's (no quantity or amount of the line): the
// line is taken back once, and a second revocation of it is refused.
TEST_F(SavesOnTheServer, APostedLineIsRevokedOnce)
{
    const QString guard = QStringLiteral("STATION..sp_VerifyNWX_Charges");
    ASSERT_EQ(wardDb().procedureParameterCount(guard), 4);
    auto &server = dynamic_cast<SilentProceduresConnection &>(wardDb());
    server.parameterCountsRead.clear();
    const QStringList lines[] = {{"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "2", "15", "30", "CSR", "AR-CS-NWX"},
                                 {"NWX", "NWX-CBG", "CAPILLARY BLOOD GLUCOSE MONITORING", "2", "75", "150", "", "AR-NWX"}};
    for (const QStringList &cells : lines) {
        const QString item = cells.at(1);
        SCOPED_TRACE(item.toStdString());
        ui::MemoryTable t(charges::kChargeColumns, 1);
        t.appendRow();
        t.setCell(1, charges::colNumber, QStringLiteral("1"));
        t.setRow(1, cells);
        t.setCell(1, charges::colBasePrice, cells.at(4));
        t.appendRow();
        boxes.clear();
        boxes.queue(ui::Answer::Yes);  // the entries verified
        queueSignIn();
        const auto posted = charges::ChargePosting(t, ctx).save();
        ASSERT_TRUE(posted.has_value()) << boxes.texts().join('\n').toStdString();
        const auto line = testsupport::ledger::postedLine(wardDb(), ctx.hospitalNumber(), ctx.admissionId(),
                                                          QStringLiteral("NWX"), item, posted->slipNumber);
        ASSERT_TRUE(line.has_value());
        ASSERT_EQ(testsupport::ledger::billed(wardDb(), posted->slipNumber, item, QStringLiteral("Quantity")),
                  db::Decimal(2));

        boxes.clear();
        dialogs.clear();
        boxes.queue(ui::Answer::Yes);
        queueCancelSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"), QStringLiteral("not given"));
        if (gIsAllowSupervisorCodeForCancellationOfCharges)
            queueSupervisor();
        EXPECT_TRUE(charges::revokeCharge(ctx, *line, nullptr)) << boxes.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(testsupport::ledger::billed(wardDb(), posted->slipNumber, item, QStringLiteral("Quantity")),
                  db::Decimal(0));

        // Again: nothing is left of the line, and the guard says so before
        // anything is asked.
        boxes.clear();
        dialogs.clear();
        EXPECT_FALSE(charges::revokeCharge(ctx, *line, nullptr));
        EXPECT_EQ(boxes.texts(), QStringList{"Can't revoke this charge. The Total Amount is already zero."});
        EXPECT_EQ(dialogs.count(), 0);
        EXPECT_EQ(testsupport::ledger::billed(wardDb(), posted->slipNumber, item, QStringLiteral("Quantity")),
                  db::Decimal(0));
    }
    // The guard's version is read from the catalogue once for the
    // connection, not at every revocation.
    EXPECT_EQ(server.parameterCountsRead.count(guard), 1) << server.parameterCountsRead.join(", ").toStdString();
}

// The return requests listed on the server, whose list takes the admission
// only and answers every request of it, medicines and supplies alike: the
// list shows both, and a pending request of either kind is revoked from it,
// in two rounds of fresh requests beside the ones revoked before.
TEST_F(SavesOnTheServer, EveryPendingReturnRequestListedIsRevoked)
{
    ASSERT_EQ(wardDb().procedureParameterCount(QStringLiteral("STATION..LoadPendingReturnedItems")), 1);
    const struct Request {
        const char *revenue, *item, *description, *slip;
    } requests[] = {{"PC", "PARA500", "PARACETAMOL 500MG TABLET", "C099980A"},
                    {"CC", "GAUZE44", "GAUZE PAD 4X4 STERILE", "C099981A"}};
    int memo = 1005;
    for (int round = 0; round < 2; ++round) {
        for (int a = 0; a < 2; ++a) {
            const Request &asked = requests[a];
            SCOPED_TRACE(std::string(round == 0 ? "first round, " : "second round, ") + asked.item);
            // Both kinds pending; the one of this round is revoked.
            QString memoOf[2];
            for (int k = 0; k < 2; ++k) {
                memoOf[k] = QString::number(memo++);
                exec(QStringLiteral("INSERT INTO INVENTORY..TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, "
                                    "QtyIssued, QtyReturned, Amount, ChargeSlip, CreditMemo, UserID, StationID, "
                                    "RequestDate, RecordStatus) "
                                    "VALUES (?, ?, ?, ?, 10, 2, 10, ?, ?, 'SNURSE', 'NWX', GETDATE(), NULL)"),
                     {ctx.hospitalNumber(), ctx.admissionId(), requests[k].revenue, requests[k].item,
                      requests[k].slip, memoOf[k]});
            }
            const QString target = memoOf[a], other = memoOf[1 - a];
            returns::frmPendingReturnedItems w(ctx.admissionId());
            const auto rowOf = [&w](const QString &creditMemo) {
                for (int r = 1; r < w.grid().rows(); ++r)
                    if (w.grid().textMatrix(r, 8).trimmed() == creditMemo)
                        return r;
                return -1;
            };
            ASSERT_GT(rowOf(memoOf[0]), 0) << "the medicine request is not listed";
            ASSERT_GT(rowOf(memoOf[1]), 0) << "the supply request is not listed";
            ASSERT_EQ(w.grid().textMatrix(rowOf(target), 7), "PENDING");
            w.grid().setRow(rowOf(target));
            boxes.clear();
            queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("WRONG ITEM REQUESTED"));
            w.revoke();
            EXPECT_EQ(boxes.texts().join(QLatin1Char('\n')).toStdString(),
                      "You have successfully revoked " + std::string(asked.description) + ".");
            const auto statusOf = [this](const QString &creditMemo) {
                return scalar(QStringLiteral("SELECT ISNULL(RecordStatus, '') FROM INVENTORY..TBPHARMACOMMUNICATION "
                                             "WHERE CreditMemo = ?"),
                              {creditMemo})
                    .toString()
                    .toStdString();
            };
            EXPECT_EQ(statusOf(target), "R");
            EXPECT_EQ(statusOf(other), "");
            // Read again after the revocation, as the pharmacy's list answers.
            ASSERT_GT(rowOf(target), 0);
            EXPECT_EQ(w.grid().textMatrix(rowOf(target), 7).toStdString(), "REVOKED");
            EXPECT_EQ(w.grid().textMatrix(rowOf(other), 7).toStdString(), "PENDING");
        }
    }
}

// The stock of an item comes from the column that holds it, wherever the
// server's answer places it.
TEST_F(SavesOnTheServer, TheStockOnHandIsReadByItsColumn)
{
    const db::Recordset row = wardDb().open(
        QStringLiteral("SELECT TOP 1 LocationID, ItemID, OnHand FROM INVENTORY..tbInvStock WHERE OnHand > 0 "
                       "ORDER BY LocationID, ItemID"));
    ASSERT_FALSE(row.eof());
    charges::clsDrug drug;
    drug.InitConnection(wardDb());
    EXPECT_EQ(drug.OnHand(row.text(0), row.text(1)), row.number(2));
    // The package picker's figure, on the session's connection.
    EXPECT_EQ(frmListPackage::GetDrugOnHand(row.text(0), row.text(1)), row.number(2).round(0).toInteger());
}

// Change Maintained Room on the server: the change procedure answers
// nothing; the window tells the room saved.
TEST_F(SavesOnTheServer, AMaintainedRoomIsChanged)
{
    shell::resetSelectedPatient();
    gHospitalNumber = QStringLiteral("104214");
    gAdmissionId = QStringLiteral("261104");
    gPatientName = QStringLiteral("OCAMPO, RAMON ");
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261104")));
    frmMaintainedRoom dlg;
    testsupport::child<QLineEdit>(dlg, QStringLiteral("txtRoom"))->setText(QStringLiteral("315-a"));
    boxes.clear();
    dlg.save();
    EXPECT_EQ(boxes.texts(), QStringList{"Maintained Room Successfully Updated."});
    EXPECT_EQ(scalar(QStringLiteral("SELECT OldRoomID FROM PATIENT_DATA..tbMaintainedRoom WHERE IDNum = '261104' "
                                    "AND Status = 'A'"))
                  .toString(),
              "315-A");
}

// New Patients' Acknowledge on the server: SaveAcknowledgement acknowledges
// and answers nothing, and the patient is acknowledged, not refused as if
// another nurse had been first.
TEST_F(SavesOnTheServer, ANewPatientIsAcknowledged)
{
    EXPECT_EQ(patients::AcknowledgePatient(wardDb(), QStringLiteral("104250"), QStringLiteral("261140"),
                                           QStringLiteral("SNURSE")),
              patients::Acknowledgement::Acknowledged);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AcknowledgedBy FROM PATIENT_DATA..tbPatient WHERE IDNum = '261140'")).toString(),
              "SNURSE");
}
