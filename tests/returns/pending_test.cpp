#include "ReturnsFixture.h"

#include "returns/PendingRequests.h"

using namespace returns;
using testsupport::ReturnsTest;

namespace {

class PendingRequestsTest : public ReturnsTest {
protected:
    void request(const QString &status)
    {
        exec(QStringLiteral("INSERT INTO INVENTORY..TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, QtyIssued, "
                            "QtyReturned, Amount, ChargeSlip, CreditMemo, UserID, StationID, RequestDate, RecordStatus) "
                            "VALUES ('104228', '261118', 'PC', 'PARA500', 10, 2, 10, 'C099980A', '1005', 'SNURSE', 'NWX', "
                            "GETDATE(), ?)"),
             {status});
        if (status.isNull())
            exec(QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = NULL WHERE CreditMemo = '1005'"));
    }
    int logs() { return count("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks LIKE 'REVOKED POST RETURN%'"); }
};

TEST_F(PendingRequestsTest, ListShowsTheStatusOfEachRequest)
{
    request(QString());
    const db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..LoadPendingReturnedItems"), {"261118"});
    ASSERT_EQ(rs.recordCount(), 2);
    QStringList statuses;
    for (int r = 0; r < rs.recordCount(); ++r)
        statuses << rs.at(r, 6).toString();
    statuses.sort();
    EXPECT_EQ(statuses, QStringList({"PENDING", "PROCESSED"}));
}

TEST_F(PendingRequestsTest, OnlyAnOpenRequestIsRevokedWithOneLogRow)
{
    const struct {
        QString status;
        bool revoked;
    } cases[] = {{QString(), true}, {QStringLiteral(""), true}, {QStringLiteral("P"), false}, {QStringLiteral("R"), false}};
    for (const auto &c : cases) {
        exec(QStringLiteral("DELETE FROM INVENTORY..TBPHARMACOMMUNICATION WHERE CreditMemo = '1005'"));
        exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        request(c.status);
        EXPECT_EQ(revokeReturnRequest(wardDb(), QStringLiteral(" 2611 18"), QStringLiteral("C099980A"),
                                      QStringLiteral("PARA500"), QStringLiteral("1005"), QStringLiteral("SNURSE"),
                                      QStringLiteral("O'Brien; --")),
                  c.revoked)
            << c.status.toStdString();
        EXPECT_EQ(logs(), c.revoked ? 1 : 0);
        if (c.revoked)
            EXPECT_EQ(scalar("SELECT RecordStatus FROM INVENTORY..TBPHARMACOMMUNICATION WHERE CreditMemo = '1005'")
                          .toString(),
                      "R");
    }
}

} // namespace

#include "returns/frmPendingReturnedItems.h"
#include "platform/ui/FlexGrid.h"

namespace {

TEST_F(PendingRequestsTest, WindowRefusesANonPendingRowBeforeTheSignIn)
{
    request(QString());
    returns::frmPendingReturnedItems w(QStringLiteral(" 261118"));
    int processed = -1, pending = -1;
    for (int r = 1; r < w.grid().rows(); ++r)
        (w.grid().textMatrix(r, 7) == "PENDING" ? pending : processed) = r;
    ASSERT_GT(processed, 0);
    ASSERT_GT(pending, 0);
    w.grid().setRow(processed);
    w.revoke();
    EXPECT_EQ(boxes.last().text, "Sorry, you can't revoke this item. It's no longer pending.");
    w.grid().setRow(pending);
    queueSignIn();
    w.revoke();
    EXPECT_EQ(boxes.last().text, "You have successfully revoked PARACETAMOL 500MG TABLET.");
    EXPECT_EQ(logs(), 1);
}

} // namespace
