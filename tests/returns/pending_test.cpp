#include "ReturnsFixture.h"

#include "returns/PendingRequests.h"
#include "support/ForwardingConnection.h"

using namespace returns;
using testsupport::ReturnsTest;

namespace {

class PendingRequestsTest : public ReturnsTest {
protected:
    void request(const QString &status, const QString &creditMemo = QStringLiteral("1005"))
    {
        exec(QStringLiteral("INSERT INTO INVENTORY..TBPHARMACOMMUNICATION (HospNum, IDNum, RevenueID, ItemID, QtyIssued, "
                            "QtyReturned, Amount, ChargeSlip, CreditMemo, UserID, StationID, RequestDate, RecordStatus) "
                            "VALUES ('104228', '261118', 'PC', 'PARA500', 10, 2, 10, 'C099980A', ?, 'SNURSE', 'NWX', "
                            "GETDATE(), ?)"),
             {creditMemo, status});
        if (status.isNull())
            exec(QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = NULL WHERE CreditMemo = ?"),
                 {creditMemo});
    }
    int logs() { return count("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks LIKE 'REVOKED POST RETURN%'"); }
    // A return of one line, posted by the ward or only sent to the pharmacy;
    // answers its credit memo.
    QString returnOf(bool supplies, bool sendOnly, const QString &medicineSlip = QStringLiteral("C099980A"))
    {
        const ReturnLine line = supplies ? ReturnLine{"C099981A", "GAUZE44", "GAUZE", db::Decimal(3), db::Decimal(1),
                                                      db::Decimal(15)}
                                         : ReturnLine{medicineSlip, "PARA500", "PARACETAMOL", db::Decimal(6),
                                                      db::Decimal(2), db::Decimal(10)};
        const ReturnSigning who{QStringLiteral("SNURSE"), QString(), QString(), QString(), sendOnly};
        return postReturns(wardDb(), context(supplies), {line}, who, db::clockReading(QDate(2026, 12, 14), QTime(10, 0)));
    }
    // Credit memo and status of each listed request.
    QStringList listed()
    {
        const db::Recordset rs = pendingReturnRequests(wardDb(), QStringLiteral("2611 18"));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 7).toString() + QLatin1Char(':') + rs.at(r, 6).toString();
        out.sort();
        return out;
    }
    QString status(const QString &creditMemo)
    {
        return scalar(QStringLiteral("SELECT ISNULL(RecordStatus, '') FROM INVENTORY..TBPHARMACOMMUNICATION "
                                     "WHERE CreditMemo = ?"),
                      {creditMemo})
            .toString();
    }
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
                                      QStringLiteral("PARA500"), QStringLiteral("1005"),
                                      QStringLiteral("SNURSE"), QStringLiteral("O'Brien; --")),
                  c.revoked)
            << c.status.toStdString();
        EXPECT_EQ(logs(), c.revoked ? 1 : 0);
        if (c.revoked)
            EXPECT_EQ(status(QStringLiteral("1005")), "R");
    }
}

// On the hospital's server the pharmacy does not take the ward's hold: a
// request it processes between the revocation's reading and its change is
// not marked revoked over the pharmacy's mark, and nothing is logged.
TEST_F(PendingRequestsTest, ARequestProcessedDuringTheRevocationIsNotRevoked)
{
    request(QString());
    struct PharmacyMeanwhile : testsupport::ForwardingConnection {
        using ForwardingConnection::ForwardingConnection;
        int execute(const QString &sql, const db::Params &p) override
        {
            if (sql.contains(QLatin1String("SET RecordStatus = 'R'")))
                inner().execute(QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = 'P' "
                                               "WHERE CreditMemo = '1005'"),
                                {});
            return ForwardingConnection::execute(sql, p);
        }
    } server(wardDb());
    EXPECT_FALSE(revokeReturnRequest(server, QStringLiteral("261118"), QStringLiteral("C099980A"),
                                     QStringLiteral("PARA500"), QStringLiteral("1005"), QStringLiteral("SNURSE"),
                                     QString()));
    EXPECT_EQ(logs(), 0);
    EXPECT_NE(status(QStringLiteral("1005")), "R");
}

// The engine undoes the whole revocation with its refused log row. Whether
// it did is asked of the engine, not read from the request: once the hold
// is gone another desktop may revoke the same request, and its revocation
// must not make this one read as standing.
TEST_F(PendingRequestsTest, ARevocationUndoneWithItsLogRowIsSaidUndoneWhateverAnotherDesktopDidSince)
{
    request(QString());
    auto otherDesktop = database().openAnother();
    struct SameRevocationMeanwhile : testsupport::ForwardingConnection {
        SameRevocationMeanwhile(db::Connection &inner, db::Connection &other)
            : ForwardingConnection(inner), other(other)
        {
        }
        int execute(const QString &sql, const db::Params &p) override
        {
            try {
                return ForwardingConnection::execute(sql, p);
            } catch (const db::DbError &) {
                if (sql.contains(QLatin1String("tbStationLogs"), Qt::CaseInsensitive))
                    other.execute(QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = 'R' "
                                                 "WHERE CreditMemo = '1005'"),
                                  {});
                throw;
            }
        }
        db::Connection &other;
    } server(wardDb(), *otherDesktop);
    conn().runNativeScript(QStringLiteral("CREATE TRIGGER log_full BEFORE INSERT ON STATION__tbStationLogs "
                                          "BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END;"));
    try {
        revokeReturnRequest(server, QStringLiteral("261118"), QStringLiteral("C099980A"), QStringLiteral("PARA500"),
                            QStringLiteral("1005"), QStringLiteral("SNURSE"), QString());
        ADD_FAILURE() << "the revocation was said done";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), revocationUndoneText(QStringLiteral("disk full")));
    }
    conn().runNativeScript(QStringLiteral("DROP TRIGGER log_full;"));
    EXPECT_FALSE(wardDb().inTransaction());
    EXPECT_EQ(logs(), 0);
    // The other desktop's revocation stands.
    EXPECT_EQ(status(QStringLiteral("1005")), "R");
}

// Only returns sent to the pharmacy and not posted are requests: a return
// the ward posted itself is neither listed nor revoked. The list holds the
// admission's requests of both kinds (medicines and supplies), and each is
// revoked by what its row gives: admission, slip, item and credit memo.
TEST_F(PendingRequestsTest, APostedReturnIsNoRequestAndBothKindsAreListed)
{
    const QString postedMedicine = returnOf(false, false, QStringLiteral("C099981A"));
    const QString sentMedicine = returnOf(false, true);
    const QString sentSupply = returnOf(true, true);
    QStringList both{QStringLiteral("1000:PROCESSED"), sentMedicine + QStringLiteral(":PENDING"),
                     sentSupply + QStringLiteral(":PENDING")};
    both.sort();
    EXPECT_EQ(listed(), both);

    // A new return of an item whose earlier return was posted is not held up
    // as if a request were open.
    const auto openRequest = [this](const char *slip, const char *item) {
        return hasOpenReturnRequest(wardDb(), QStringLiteral("261118"), QLatin1String(slip), QLatin1String(item));
    };
    EXPECT_FALSE(openRequest("C099981A", "PARA500"));
    EXPECT_TRUE(openRequest("C099980A", "PARA500"));
    EXPECT_TRUE(openRequest("C099981A", "GAUZE44"));

    const int stockCard = count("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = '261118'");
    const struct {
        const char *what;
        QString slip, item, creditMemo;
        bool revoked;
        const char *status;
    } cases[] = {
        {"posted medicine return", "C099981A", "PARA500", postedMedicine, false, ""},
        {"supply request under another item", "C099981A", "PARA500", sentSupply, false, ""},
        {"medicine request", "C099980A", "PARA500", sentMedicine, true, "R"},
        {"supply request", "C099981A", "GAUZE44", sentSupply, true, "R"},
        {"medicine request again", "C099980A", "PARA500", sentMedicine, false, "R"},
    };
    int revocations = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(revokeReturnRequest(wardDb(), QStringLiteral("261118"), c.slip, c.item, c.creditMemo,
                                      QStringLiteral("SNURSE"), QStringLiteral("wrong item")),
                  c.revoked);
        revocations += c.revoked ? 1 : 0;
        EXPECT_EQ(status(c.creditMemo), QLatin1String(c.status));
        EXPECT_EQ(logs(), revocations);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = '261118'"), stockCard);
    both = QStringList{QStringLiteral("1000:PROCESSED"), sentMedicine + QStringLiteral(":REVOKED"),
                       sentSupply + QStringLiteral(":REVOKED")};
    both.sort();
    EXPECT_EQ(listed(), both);
    EXPECT_FALSE(openRequest("C099980A", "PARA500"));
}

} // namespace

#include "returns/frmPendingReturnedItems.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DemoConnection.h"
#include "platform/ui/FlexGrid.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

TEST_F(PendingRequestsTest, WindowRefusesANonPendingRowBeforeTheSignIn)
{
    request(QString());
    request(QStringLiteral("P"), QStringLiteral("1006"));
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
    // The revocation's sign-in with the reason it requires.
    queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("WRONG ITEM REQUESTED"));
    w.revoke();
    EXPECT_EQ(boxes.last().text, "You have successfully revoked PARACETAMOL 500MG TABLET.");
    EXPECT_EQ(logs(), 1);
}

} // namespace

namespace {

// The revocation writes its log row in its own transaction. A row the
// database refuses alone leaves the revocation standing, the row kept in the
// program log. When the database undoes the whole transaction with the
// refused row, the request is still pending: the nurse is told that nothing
// was revoked, and the program log does not say the revocation stood.
TEST_F(PendingRequestsTest, ARevocationWhoseLogRowFailsSaysWhetherItStands)
{
    const struct {
        const char *what;
        const char *refusal;  // the engine's: the row alone, or the whole transaction
        bool stands;
    } cases[] = {
        {"the row alone refused", "ABORT", true},
        {"the whole transaction undone", "ROLLBACK", false},
    };
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM INVENTORY..TBPHARMACOMMUNICATION WHERE CreditMemo = '1005'"));
        request(QString());
        demo.runNativeScript(QStringLiteral("CREATE TRIGGER log_full BEFORE INSERT ON STATION__tbStationLogs "
                                            "BEGIN SELECT RAISE(%1, 'disk full'); END;")
                                 .arg(QLatin1String(c.refusal)));
        const QString logPath = dir.filePath(QLatin1String(c.refusal) + QStringLiteral(".log"));
        app::setProgramLogPath(logPath);
        returns::frmPendingReturnedItems w(QStringLiteral("261118"));
        for (int r = 1; r < w.grid().rows(); ++r)
            if (w.grid().textMatrix(r, 7) == "PENDING")
                w.grid().setRow(r);
        queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("WRONG ITEM"));
        boxes.clear();
        w.revoke();
        app::setProgramLogPath(QString());
        demo.runNativeScript(QStringLiteral("DROP TRIGGER log_full;"));

        EXPECT_EQ(status(QStringLiteral("1005")), c.stands ? "R" : "");
        ASSERT_EQ(boxes.count(), 1);
        if (c.stands) {
            EXPECT_EQ(boxes.last().text, "You have successfully revoked PARACETAMOL 500MG TABLET.");
        } else {
            EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Nothing was revoked"))) << boxes.last().text.toStdString();
            EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("disk full"))) << boxes.last().text.toStdString();
            EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("still pending"))) << boxes.last().text.toStdString();
        }
        QFile file(logPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString logged = QString::fromUtf8(file.readAll());
        EXPECT_EQ(logged.contains(QStringLiteral("Station log not written")), c.stands) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("REVOKED POST RETURN REQUEST:C099980A:PARA500:1005:WRONG ITEM")))
            << logged.toStdString();
        EXPECT_EQ(logged.contains(QStringLiteral("not revoked")), !c.stands) << logged.toStdString();
    }
}

// The list as the nurse reads it at the window's size: the grid's empty
// first column hidden, every column of a request in view without scrolling,
// and the texts aligned as the list's format says (Ref. No. to the left).
TEST_F(PendingRequestsTest, EveryColumnOfARequestIsInViewAtTheWindowsSize)
{
    request(QString());
    returns::frmPendingReturnedItems w(QStringLiteral("261118"));
    w.show();
    QCoreApplication::processEvents();
    const ui::FlexGrid &g = w.grid();
    ASSERT_EQ(g.cols(), 9);
    EXPECT_TRUE(g.isColumnHidden(0));
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(g.colAlignment(c), Qt::AlignLeft) << g.textMatrix(0, c).toStdString();
    EXPECT_EQ(g.textMatrix(0, 8), "Credit Memo");
    EXPECT_LE(g.columnViewportPosition(8) + g.columnWidth(8), g.viewport()->width());
    EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0);
}

// One Send gives its lines one credit memo. The pharmacy taking back one of
// them (its status set, its stock on the card under its slip and the credit
// memo) settles that line only: the other stays a pending request that is
// listed, blocks a second request of its issue, counts against what is left
// to return, and can be revoked.
TEST_F(PendingRequestsTest, OneLineOfASendProcessedLeavesTheOtherOpen)
{
    const QList<ReturnLine> lines{
        {QStringLiteral("C099980A"), QStringLiteral("PARA500"), QStringLiteral("PARACETAMOL"), db::Decimal(10),
         db::Decimal(10), db::Decimal(50)},
        {QStringLiteral("C099981A"), QStringLiteral("PARA500"), QStringLiteral("PARACETAMOL"), db::Decimal(6),
         db::Decimal(6), db::Decimal(30)}};
    const ReturnSigning who{QStringLiteral("SNURSE"), QString(), QString(), QString(), true};
    const QDateTime now = db::clockReading(QDate(2026, 12, 14), QTime(10, 0));
    const QString memo = postReturns(wardDb(), context(false), lines, who, now);
    exec(QStringLiteral("UPDATE INVENTORY..TBPHARMACOMMUNICATION SET RecordStatus = 'P' "
                        "WHERE CreditMemo = ? AND ChargeSlip = 'C099981A'"),
         {memo});
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                        "HospNum, Amount, UserID, RevenueID, TransType, CreditMemoNum) VALUES ('C099981A', 'PHMAIN', "
                        "'PARA500', -6, GETDATE(), '261118', '104228', -30, 'PHARM', 'PH', 'C', ?)"),
         {memo});

    QStringList expected{QStringLiteral("1000:PROCESSED"), memo + QStringLiteral(":PENDING"),
                         memo + QStringLiteral(":PROCESSED")};
    expected.sort();
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(hasOpenReturnRequest(wardDb(), QStringLiteral("261118"), QStringLiteral("C099980A"),
                                     QStringLiteral("PARA500")));
    EXPECT_THROW(postReturns(wardDb(), context(false), {lines.first()}, who, now), ReturnRefused);

    EXPECT_TRUE(revokeReturnRequest(wardDb(), QStringLiteral("261118"), QStringLiteral("C099980A"),
                                    QStringLiteral("PARA500"), memo, QStringLiteral("SNURSE"), QString()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ISNULL(RecordStatus, '') FROM INVENTORY..TBPHARMACOMMUNICATION "
                                    "WHERE CreditMemo = ? AND ChargeSlip = 'C099980A'"),
                     {memo})
                  .toString(),
              "R");
}

// An admission without return requests: the headings and one empty row,
// and Revoke asks for a row, changing nothing.
TEST_F(PendingRequestsTest, AnAdmissionWithoutRequestsHasNothingToRevoke)
{
    returns::frmPendingReturnedItems w(QStringLiteral("NOREQ01"));
    const ui::FlexGrid &g = w.grid();
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(0, 2), "Ref. No. ");
    for (int c = 0; c < g.cols(); ++c)
        EXPECT_TRUE(g.textMatrix(1, c).isEmpty()) << c;
    boxes.clear();
    w.revoke();
    EXPECT_EQ(boxes.texts(), QStringList{"Please select item to revoke."});
    EXPECT_EQ(logs(), 0);
}

} // namespace
