#include "SuppliesFixture.h"

#include "platform/app/Folders.h"
#include "platform/db/ClockReading.h"
#include "platform/db/LoadedRecord.h"
#include "platform/text/OldForms.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Reports.h"
#include "supplies/AdministeredMeds.h"
#include "supplies/Supplies.h"
#include "supplies/frmAdministeredMeds.h"
#include "supplies/frmMedQuantity.h"
#include "support/DateTyping.h"
#include "support/TestFolders.h"
#include "support/TimeZone.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

using testsupport::SuppliesTest;
using supplies::frmAdministeredMeds;

namespace {

// The administered-medicines window of 261119, whose seeded medicines are:
// paracetamol 6 (2 given) and 4 (none given), ceftriaxone 2 (1 given, 1
// going home), heparin 2 (1 given by amounts, 5 mL left of the chain) and
// amoxicillin 6 (2 given).
class AdministeredMedsTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        gValidatedUserId = QStringLiteral("SNURSE");
    }

    std::unique_ptr<frmAdministeredMeds> open(const QString &admission = QStringLiteral("261119"))
    {
        return std::make_unique<frmAdministeredMeds>(admission, QStringLiteral("12/11/2026 09:55:00 AM"));
    }
    static ui::FlexGrid &grid(frmAdministeredMeds &w, const char *name)
    {
        return *w.findChild<ui::FlexGrid *>(QLatin1String(name));
    }
    template <class T>
    static T *control(frmAdministeredMeds &w, const char *name)
    {
        return testsupport::child<T>(w, QLatin1String(name));
    }
    // The list row of an issue, by item and slip.
    static int lineOf(frmAdministeredMeds &w, const QString &item, const QString &slip)
    {
        ui::FlexGrid &g = grid(w, "mshFlexList");
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 1).trimmed() == item && g.textMatrix(r, 11).trimmed() == slip)
                return r;
        ADD_FAILURE() << "no line " << item.toStdString() << " " << slip.toStdString();
        return 1;
    }
    void pick(frmAdministeredMeds &w, const QString &item, const QString &slip)
    {
        w.mshFlexList_Click(lineOf(w, item, slip));
    }
    // The row of the picked medicine's issues that the slip issued; 0 when none.
    static int issueRow(frmAdministeredMeds &w, const QString &slip)
    {
        ui::FlexGrid &meds = grid(w, "mshflexMeds");
        for (int r = meds.rows() - 1; r >= 1; --r)
            if (meds.textMatrix(r, 6).trimmed() == slip)
                return r;
        return 0;
    }
    int doses(const QString &item)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_AdministeredMedicines WHERE IDNum = '261119' "
                                    "AND ItemID = ?"),
                     {item});
    }
    int chainRows() { return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbAdvMedicineQty")); }

    // Two mefenamic acid capsules issued by the pharmacy outside the
    // program: the stock card names no slip. The window lists the line
    // with an empty slip.
    void issueWithoutSlip()
    {
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, "
                            "IDNum, HospNum, Amount, UserID, RevenueID) VALUES (NULL, 'PHMAIN', 'MEFE500', 2, ?, "
                            "'261119', '104229', 16, 'PHARM1', 'PH')"),
             {db::clockReading(QDate(2026, 12, 13), QTime(8, 0))});
    }
    // A dose of the line given on `c`; the refusal the window shows, or
    // empty when it was recorded.
    static QString dose(db::Connection &c, const QString &lineRequest, int quantity)
    {
        supplies::Administration a;
        a.admissionId = QStringLiteral("261119");
        a.itemCode = QStringLiteral("MEFE500");
        a.lineRequestNum = lineRequest;
        a.quantity = db::Decimal(quantity);
        a.administeredAt = db::clockReading(QDate(2026, 12, 14), QTime(9, 0));
        a.userId = QStringLiteral("SNURSE");
        try {
            supplies::saveAdministration(c, a, std::nullopt);
            return {};
        } catch (const supplies::MoreThanLeft &) {
            return QStringLiteral("You have entered an invalid quantity.");
        }
    }
    int mefenamicGiven()
    {
        return count(QStringLiteral("SELECT ISNULL(SUM(Quantity), 0) FROM STATION..tbNurse_AdministeredMedicines "
                                    "WHERE IDNum = '261119' AND ItemID = 'MEFE500'"));
    }
};

TEST_F(AdministeredMedsTest, TheListTheTransactionsAndTheDosesOfAPickedLine)
{
    auto w = open();
    ui::FlexGrid &list = grid(*w, "mshFlexList");
    EXPECT_EQ(list.rows() - 1, 5);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_FALSE(control<QGroupBox>(*w, "fraEntry")->isEnabled()) << "nothing picked yet";
    // No blank tab above the transactions before a medicine is picked.
    auto *tab = control<QTabWidget>(*w, "tabAdministered");
    w->show();
    QApplication::processEvents();
    EXPECT_FALSE(tab->tabBar()->isVisible());

    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A"));
    EXPECT_EQ(w->lblMed(5)->text(), "PARACETAMOL 500MG TABLET ");
    EXPECT_EQ(w->lblMed(6)->text(), "6 ");
    EXPECT_EQ(w->lblMed(7)->text(), "2 ");
    EXPECT_TRUE(control<QGroupBox>(*w, "fraEntry")->isEnabled());
    EXPECT_EQ(control<QTabWidget>(*w, "tabAdministered")->tabText(0),
              "Detailed Transaction of ( PARACETAMOL 500MG TABLET )");
    EXPECT_TRUE(tab->tabBar()->isVisible());
    // The line's own issue is its transaction, and it is picked (the other
    // slip's paracetamol is not: see TheTransactionsOfALineAreItsOwnSlips).
    ui::FlexGrid &meds = grid(*w, "mshflexMeds");
    ASSERT_EQ(meds.rows() - 1, 1);
    EXPECT_EQ(meds.textMatrix(1, 6), "C099992A");
    EXPECT_TRUE(meds.textMatrix(1, 1).contains(QLatin1String(" AM")) || meds.textMatrix(1, 1).contains(QLatin1String(" PM")));
    ui::FlexGrid &trans = grid(*w, "mshFlexTrans");
    EXPECT_EQ(trans.cols(), 14);
    EXPECT_EQ(trans.textMatrix(1, 3), "PHARM01");
    EXPECT_EQ(trans.textMatrix(1, 6), "ISSUE");
    EXPECT_EQ(trans.textMatrix(1, 7), "6");
    ui::FlexGrid &details = grid(*w, "mshflexDetails");
    ASSERT_EQ(details.rows() - 1, 2);
    EXPECT_EQ(details.textMatrix(1, 5), "FOR FEVER 38.6");
    EXPECT_EQ(details.textMatrix(2, 3), "CNURSE");

    // An admission without issued medicines.
    auto none = open(QStringLiteral("261120"));
    for (const char *name : {"mshFlexList", "mshflexMeds", "mshFlexTrans", "mshflexDetails"})
        EXPECT_FALSE(grid(*none, name).isEnabled()) << name;
    for (const char *name : {"cmdOption_0", "cmdPrintMedsSheet"})
        EXPECT_FALSE(control<QPushButton>(*none, name)->isEnabled()) << name;
    for (const char *name : {"chkFromPx", "chkOrder"})
        EXPECT_FALSE(control<QCheckBox>(*none, name)->isEnabled()) << name;
    EXPECT_FALSE(control<QGroupBox>(*none, "fraEntry")->isEnabled());
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// The details of a transaction name each movement of the issue for what it
// is: the issue, a return to the pharmacy and a revocation of the charge,
// each with its own quantity.
TEST_F(AdministeredMedsTest, TheDetailsOfATransactionTellARevocationFromAReturn)
{
    // After the issue (29 hours ago): one back to the pharmacy, then two
    // revoked.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                        "HospNum, Amount, UserID, RoomID, RevenueID, TransType) VALUES ('C099992A', 'PHMAIN', 'PARA500', "
                        "-1, DATEADD(hour, -20, GETDATE()), '261119', '104229', -5, 'SNURSE', '320-2', 'PH', 'C')"));
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                        "HospNum, Amount, UserID, RoomID, RevenueID, TransType) VALUES ('C099992A', 'PHMAIN', 'PARA500', "
                        "-2, DATEADD(hour, -10, GETDATE()), '261119', '104229', -10, 'SNURSE', '320-2', 'PH', 'D')"));
    auto w = open();
    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A"));
    const int row = issueRow(*w, QStringLiteral("C099992A"));
    ASSERT_GT(row, 0);
    w->mshflexMeds_Click(row);
    ui::FlexGrid &trans = grid(*w, "mshFlexTrans");
    QStringList movements;
    for (int r = 1; r < trans.rows(); ++r)
        movements << trans.textMatrix(r, 6) + QLatin1Char(' ') + trans.textMatrix(r, 7);
    EXPECT_EQ(movements, (QStringList{"ISSUE 6", "RETURN -1", "REVOKED -2"}));
}

// 261119's paracetamol was issued on two slips. Under each medicine line the
// transactions are that line's own slip's issue, its movements are that
// slip's (with their own quantities), and a dose given on the line is
// recorded under its own slip's issue. A line whose slip is not known (while
// its issues name theirs) keeps every issue of the item.
TEST_F(AdministeredMedsTest, TheTransactionsOfALineAreItsOwnSlips)
{
    // One tablet of the second slip came back; two of the first were revoked.
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                        "HospNum, Amount, UserID, RoomID, RevenueID, TransType) VALUES ('C099993A', 'PHMAIN', 'PARA500', "
                        "-1, DATEADD(hour, -1, GETDATE()), '261119', '104229', -5, 'SNURSE', '320-2', 'PH', 'C')"));
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, IDNum, "
                        "HospNum, Amount, UserID, RoomID, RevenueID, TransType) VALUES ('C099992A', 'PHMAIN', 'PARA500', "
                        "-2, DATEADD(hour, -10, GETDATE()), '261119', '104229', -10, 'SNURSE', '320-2', 'PH', 'D')"));
    struct Case {
        const char *slip;
        QStringList issues;      // the slips of the transactions listed
        QStringList movements;   // the picked transaction's details
    } cases[] = {
        {"C099992A", {"C099992A"}, {"ISSUE 6", "REVOKED -2"}},
        {"C099993A", {"C099993A"}, {"ISSUE 4", "RETURN -1"}},
    };
    auto w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slip);
        pick(*w, QStringLiteral("PARA500"), QLatin1String(c.slip));
        ui::FlexGrid &meds = grid(*w, "mshflexMeds");
        QStringList issues;
        for (int r = 1; r < meds.rows(); ++r)
            issues << meds.textMatrix(r, 6).trimmed();
        EXPECT_EQ(issues.join(QLatin1String(", ")).toStdString(), c.issues.join(QLatin1String(", ")).toStdString());
        ui::FlexGrid &trans = grid(*w, "mshFlexTrans");
        QStringList movements;
        for (int r = 1; r < trans.rows(); ++r)
            movements << trans.textMatrix(r, 6) + QLatin1Char(' ') + trans.textMatrix(r, 7);
        EXPECT_EQ(movements.join(QLatin1String(", ")).toStdString(), c.movements.join(QLatin1String(", ")).toStdString());
    }

    // A dose given on the second slip's line is that issue's.
    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099993A"));
    control<QLineEdit>(*w, "txtQuantity")->setText(QStringLiteral("1"));
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    w->cmdOption_Click(0);
    EXPECT_EQ(boxes.last().text, "Administered medicines successfully recorded.");
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT TOP 1 TransRequestNum FROM STATION..tbNurse_AdministeredMedicines ORDER BY TransNum DESC"));
    EXPECT_EQ(rs.text(0).toStdString(), "C099993A");

    // A line whose slip is not known lists every issue of the item.
    exec(QStringLiteral("UPDATE STATION..tbNursePatientMedicines SET RefNum = NULL WHERE IDNum = '261119' "
                        "AND ItemID = 'PARA500'"));
    auto unknown = open();
    ui::FlexGrid &list = grid(*unknown, "mshFlexList");
    int line = 0;
    for (int r = 1; r < list.rows() && !line; ++r)
        if (list.textMatrix(r, 1).trimmed() == "PARA500")
            line = r;
    ASSERT_GT(line, 0);
    unknown->mshFlexList_Click(line);
    EXPECT_EQ(grid(*unknown, "mshflexMeds").rows() - 1, 2);
}

// A dose is given from one issue of a medicine, and the list of
// transactions shows under each issue only the doses given on its own line:
// a slip that issued paracetamol twice (2 given from its first issue), and
// mefenamic acid issued by the pharmacy outside the program (no slip)
// between two issues of other slips. The dose is filed under its own line's
// issue (its transaction, the issue's slip; none for the issue without).
TEST_F(AdministeredMedsTest, EachIssueShowsAndTakesItsOwnDoses)
{
    struct Issue {
        const char *slip;   // nullptr: none
        int quantity;
        int hoursAgo;
    };
    struct Case {
        const char *name;
        const char *item;
        QList<Issue> issued;   // besides the seed's, in this order
        const char *slip;      // the line the dose is given on: its slip ("" none)...
        int nth;               // ...and which of the slip's lines
        const char *filedUnder;   // the dose's transaction as stored
        // Under each line of the item, in the list's order, its transactions
        // ("slip administered", "-" for no slip).
        const char *shown;
    } const cases[] = {
        {"two issues of one slip", "PARA500", {{"C099992A", 3, 2}}, "C099992A", 1, "C099992A",
         "C099992A 2, C099992A 1 | C099993A 0 | C099992A 2, C099992A 1"},
        {"an issue without slip beside other slips", "MEFE500",
         {{"C099996A", 3, 30}, {nullptr, 2, 3}, {"C099997A", 3, 1}}, "", 0, "",
         "C099996A 0 | - 1 | C099997A 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QLatin1String(c.item);
        for (const Issue &i : c.issued)
            exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, "
                                "IDNum, HospNum, Amount, UserID, RevenueID, TransType) VALUES (?, 'PHMAIN', ?, ?, "
                                "DATEADD(hour, ?, GETDATE()), '261119', '104229', ?, 'PHARM01', 'PH', '')"),
                 {i.slip ? db::Param(QString::fromLatin1(i.slip)) : db::Param(db::Null), item, i.quantity, -i.hoursAgo,
                  i.quantity * 5});
        auto w = open();
        ui::FlexGrid &list = grid(*w, "mshFlexList");
        QList<int> lines;   // the item's lines, in the list's order
        int doseLine = 0;
        for (int r = 1, nth = c.nth; r < list.rows(); ++r) {
            if (list.textMatrix(r, 1).trimmed() != item)
                continue;
            lines << r;
            if (list.textMatrix(r, 11).trimmed() == QLatin1String(c.slip) && nth-- == 0)
                doseLine = r;
        }
        ASSERT_GT(doseLine, 0);
        w->mshFlexList_Click(doseLine);
        control<QLineEdit>(*w, "txtQuantity")->setText(QStringLiteral("1"));
        boxes.clear();
        boxes.queue(ui::Answer::Yes);
        w->cmdOption_Click(0);
        ASSERT_EQ(boxes.last().text, "Administered medicines successfully recorded.");
        const db::Recordset dose = wardDb().open(
            QStringLiteral("SELECT TOP 1 RequestNum, ISNULL(TransRequestNum, '') FROM STATION..tbNurse_AdministeredMedicines "
                           "ORDER BY TransNum DESC"));
        EXPECT_EQ(dose.text(0), list.textMatrix(doseLine, 6).trimmed()) << "the line it was given on";
        EXPECT_EQ(dose.text(1).toStdString(), c.filedUnder);

        QStringList shown;
        for (int line : std::as_const(lines)) {
            w->mshFlexList_Click(line);
            ui::FlexGrid &meds = grid(*w, "mshflexMeds");
            QStringList transactions;
            for (int r = 1; r < meds.rows(); ++r) {
                const QString slip = meds.textMatrix(r, 6).trimmed();
                transactions << (slip.isEmpty() ? QStringLiteral("-") : slip) + QLatin1Char(' ') + meds.textMatrix(r, 5);
            }
            shown << transactions.join(QLatin1String(", "));
        }
        EXPECT_EQ(shown.join(QLatin1String(" | ")).toStdString(), c.shown);
    }
}

// A pharmacy issue is listed at the hour it was stored, to the second with
// its AM or PM: the same moment that the details of the transaction show.
TEST_F(AdministeredMedsTest, TransactionsAreListedAtTheHourTheyWereIssued)
{
    struct Case {
        const char *stored;
        const char *shown;
    } cases[] = {
        {"2026-12-13 08:05:09", "12/13/2026 08:05:09 AM"},
        {"2026-12-13 12:00:00", "12/13/2026 12:00:00 PM"},
        {"2026-12-13 13:00:00", "12/13/2026 01:00:00 PM"},
        {"2026-12-13 20:45:53", "12/13/2026 08:45:53 PM"},
        {"2026-12-13 22:10:30.997", "12/13/2026 10:10:30 PM"},
        {"2026-12-14 00:20:00", "12/14/2026 12:20:00 AM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const QDateTime stored = db::clockReading(QDateTime::fromString(QLatin1String(c.stored), Qt::ISODateWithMs));
        ASSERT_TRUE(stored.isValid());
        exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET TransDate = ? WHERE Refnum = 'C099992A' "
                            "AND ItemID = 'PARA500'"),
             {stored});
        auto w = open();
        pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A"));
        ui::FlexGrid &meds = grid(*w, "mshflexMeds");
        const int row = issueRow(*w, QStringLiteral("C099992A"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(meds.textMatrix(row, 1).toStdString(), c.shown);
        w->mshflexMeds_Click(row);
        const QString detail = grid(*w, "mshFlexTrans").textMatrix(1, 1);
        EXPECT_EQ(text::parseOldDateTime(detail), text::parseOldDateTime(meds.textMatrix(row, 1)))
            << detail.toStdString() << " in the details";
    }
}

// The database's own form counts by its first 19 characters, whatever
// fraction of a second follows; the desktops' form is read whole.
TEST(StoredDateTime, ReadsTheDatabasesFormAndTheDesktopsWhole)
{
    const QDateTime evening = db::clockReading(QDate(2026, 12, 13), QTime(20, 45, 53));
    const std::pair<QVariant, QDateTime> cases[] = {
        {QVariant(evening), evening},
        {QVariant(QStringLiteral("2026-12-13 20:45:53")), evening},
        {QVariant(QStringLiteral("2026-12-13 20:45:53.1234567")), evening},
        {QVariant(QStringLiteral("2026-12-13T20:45:53.1234567")), evening},
        {QVariant(QStringLiteral("12/13/2026 8:45:53 PM")), evening},
        {QVariant(QStringLiteral("12/14/2026 12:20:00 AM")), db::clockReading(QDate(2026, 12, 14), QTime(0, 20))},
        {QVariant(QStringLiteral("")), QDateTime()},
        {QVariant(QStringLiteral("pending")), QDateTime()},
        {QVariant(), QDateTime()},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(supplies::storedDateTime(value), expected) << value.toString().toStdString();
}

TEST_F(AdministeredMedsTest, SaveRecordsADoseWithinWhatIsLeftOfTheLine)
{
    auto w = open();
    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A"));   // 6 posted, 2 given
    auto *quantity = control<QLineEdit>(*w, "txtQuantity");
    // Refused, each with its message and nothing written; "1/2" is no
    // quantity (it would have been recorded as 1).
    for (const char *typed : {"0", "", ".", "4.5", "1/2", "5"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        quantity->setText(QLatin1String(typed));
        w->cmdOption_Click(0);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "You have entered an invalid quantity.");
        EXPECT_EQ(doses(QStringLiteral("PARA500")), 2);
    }
    // No at the question writes nothing either.
    boxes.clear();
    quantity->setText(QStringLiteral("4"));
    boxes.queue(ui::Answer::No);
    w->cmdOption_Click(0);
    EXPECT_EQ(boxes.last().text, "Save administered medicine?");
    EXPECT_EQ(doses(QStringLiteral("PARA500")), 2);

    // Remarks are stored as typed, quotes and all.
    const QString remarks = QStringLiteral("PT'S REQUEST'; -- 50%_ñ");
    control<QPlainTextEdit>(*w, "txtRemarks")->setPlainText(remarks);
    const QDateTime given = control<QDateTimeEdit>(*w, "dtpADM")->dateTime();
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    w->cmdOption_Click(0);
    EXPECT_EQ(boxes.last().text, "Administered medicines successfully recorded.");
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT TOP 1 Quantity, RequestNum, TransRequestNum, AdministeredBy, EnteredBy, Remarks, DateAdministered "
        "FROM STATION..tbNurse_AdministeredMedicines ORDER BY TransNum DESC"));
    EXPECT_EQ(rs.number(0).toPlainString(), "4");
    EXPECT_EQ(rs.text(1), grid(*w, "mshFlexList").textMatrix(lineOf(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A")), 6));
    EXPECT_EQ(rs.text(2), "C099992A");
    EXPECT_EQ(rs.text(3), "SNURSE");
    EXPECT_EQ(rs.text(4), "SNURSE");
    EXPECT_EQ(rs.text(5), remarks);
    EXPECT_EQ(rs.dateTime(6).toString(Qt::ISODate), given.toString(Qt::ISODate));
    // The window reloads: the line now shows all 6 given, the labels are empty.
    ui::FlexGrid &list = grid(*w, "mshFlexList");
    EXPECT_EQ(list.textMatrix(lineOf(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A")), 5), "6");
    EXPECT_TRUE(w->lblMed(5)->text().isEmpty());
    EXPECT_EQ(chainRows(), 2) << "no advance entry was made";
    // The picked item stays while the labels are empty: nothing to give.
    boxes.clear();
    w->txtQuantity_GotFocus();
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("No more available  to administer. Please request from Pharmacy department.")});
}

TEST_F(AdministeredMedsTest, UpdateWritesTheReceivedQuantityAndOrderDateOfThePickedLineOnly)
{
    auto w = open();
    auto *fromPx = control<QCheckBox>(*w, "chkFromPx");
    auto *received = control<QLineEdit>(*w, "txtRecievedFromPx");
    auto *order = control<QCheckBox>(*w, "chkOrder");
    auto *update = control<QPushButton>(*w, "cmdUpdate");
    auto lineRow = [this](const QString &slip) {
        return wardDb().open(QStringLiteral("SELECT QuantityRec, OrderDate, UpdatedBy FROM STATION..tbNursePatientMedicines "
                                            "WHERE RefNum = ? AND ItemID = 'PARA500'"),
                             {slip});
    };
    // Ticking the box is possible before any line is picked; the update
    // then asks for a line and writes nothing (no sign-in either).
    fromPx->setChecked(true);
    EXPECT_TRUE(received->isEnabled());
    EXPECT_TRUE(update->isEnabled());
    received->setText(QStringLiteral("1"));
    w->cmdUpdate_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Please pick a medicine from the list of medicines.");
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePatientMedicines WHERE QuantityRec <> 0")), 0);

    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A"));
    EXPECT_FALSE(order->isChecked()) << "the line has no order date";
    fromPx->setChecked(true);
    received->setText(QStringLiteral("1"));
    order->setChecked(true);
    EXPECT_EQ(control<QDateTimeEdit>(*w, "dtpOrder")->dateTime(), db::clockReading(QDate(2026, 12, 11), QTime(9, 55)))
        << "the admission's date to begin with";
    const QDateTime ordered = db::clockReading(QDate(2026, 12, 12), QTime(14, 30));
    control<QDateTimeEdit>(*w, "dtpOrder")->setDateTime(ordered);

    // No at the order-date question, then an abandoned sign-in: nothing.
    boxes.clear();
    boxes.queue(ui::Answer::No);
    w->cmdUpdate_Click();
    queueSignInCancelled();
    boxes.queue({ui::Answer::Yes, ui::Answer::No});
    w->cmdUpdate_Click();
    EXPECT_EQ(boxes.texts().last(), "Transaction data will not be saved! \r\nAre you sure you want to save this transaction?");
    // Neither the opening nor the abandoned update wrote anything: the line
    // is as stored (or, for a stay whose lines are not written yet, still
    // missing; the update writes the stay's lines).
    {
        const db::Recordset before = lineRow(QStringLiteral("C099992A"));
        EXPECT_TRUE(before.eof() || (before.number(0).toPlainString() == "0" && before.text(2).isEmpty()));
    }

    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    w->cmdUpdate_Click();
    EXPECT_EQ(boxes.last().text, "Medicine : PARACETAMOL 500MG TABLET Successfully Updated.");
    const db::Recordset rs = lineRow(QStringLiteral("C099992A"));
    EXPECT_EQ(rs.number(0).toPlainString(), "1");
    EXPECT_EQ(rs.dateTime(1), ordered);
    EXPECT_EQ(rs.text(2), "CNURSE");
    EXPECT_EQ(lineRow(QStringLiteral("C099993A")).number(0).toPlainString(), "0") << "the other paracetamol line";
    EXPECT_FALSE(update->isEnabled());

    // Picked again: 6 posted less 1 received, and the order date shown.
    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A"));
    EXPECT_EQ(w->lblMed(6)->text(), "5 ");
    EXPECT_EQ(received->text(), "1");
    EXPECT_TRUE(order->isChecked());
    EXPECT_EQ(control<QDateTimeEdit>(*w, "dtpOrder")->dateTime(), ordered);
}

// The window's date-and-time boxes start the same in every zone of the
// desktop: the Order Date that no line set yet shows the picker's first
// value as a reading, and both boxes reach as far back and ahead as
// readings, never the desktop's midnight and bounds moved into the
// reading's time spec.
TEST_F(AdministeredMedsTest, TheUnsetOrderDateShowsTheSameInEveryZone)
{
    for (const char *zone : {"America/New_York", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zone);
        const testsupport::ScopedTimeZone desktop(zone);
        ASSERT_NE(QDateTime(QDate(2000, 1, 1), QTime(0, 0)).offsetFromUtc(), 0) << "the machine has no such zone";
        const auto w = open();
        const auto *order = control<QDateTimeEdit>(*w, "dtpOrder");
        EXPECT_FALSE(control<QCheckBox>(*w, "chkOrder")->isChecked());
        EXPECT_EQ(order->text(), "01/01/2000 12:00:00 AM");
        EXPECT_EQ(order->dateTime(), db::clockReading(QDate(2000, 1, 1)));
        EXPECT_EQ(order->maximumDateTime(), db::clockReading(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
        for (const char *picker : {"dtpOrder", "dtpADM"})
            EXPECT_EQ(control<QDateTimeEdit>(*w, picker)->minimumDateTime(), db::clockReading(QDate(1752, 9, 14)))
                << picker;
    }
}

TEST_F(AdministeredMedsTest, UnusedQuantityIsLimitedToWhatWasNotGiven)
{
    auto w = open();
    pick(*w, QStringLiteral("CEFTX1G"), QStringLiteral("C099992A"));   // 2 posted, 1 given, 1 going home
    auto *check = control<QCheckBox>(*w, "chkUnusedEntry");
    auto *unused = control<QLineEdit>(*w, "txtUnused");
    check->setChecked(true);
    EXPECT_EQ(unused->text(), "1") << "the stored quantity";
    auto stockCard = [this] {
        return wardDb().open(QStringLiteral("SELECT QuantityRec, HomeMeds FROM INVENTORY..tbInvStockcard WHERE Refnum = "
                                            "'C099992A' AND ItemID = 'CEFTX1G'"));
    };
    struct Case {
        const char *typed;
        const char *message;   // nullptr: saved
        const char *quantityRec;
        int homeMeds;
    };
    const Case cases[] = {
        {"", "Please enter quantity of unused medicine(s).", "1", 1},
        {"2", "Invalid quantity entered! It should be <=1", "1", 1},
        {"1/2", "Invalid quantity entered! It should be <=1", "1", 1},
        {"0", nullptr, "0", 0},
        {"1", nullptr, "1", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        pick(*w, QStringLiteral("CEFTX1G"), QStringLiteral("C099992A"));
        check->setChecked(true);
        unused->setText(QLatin1String(c.typed));
        w->cmdUpdateUnusedMeds_Click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.message ? QString::fromLatin1(c.message) : "Unused medicine(s) successfully saved.");
        if (c.message && QByteArray(c.message).startsWith("Invalid"))
            EXPECT_EQ(unused->text(), "1") << "the stored quantity is put back";
        const db::Recordset rs = stockCard();
        EXPECT_EQ(rs.number(0).toPlainString(), c.quantityRec);
        EXPECT_EQ(rs.integer(1), c.homeMeds);
        if (!c.message) {
            EXPECT_FALSE(check->isChecked()) << "the window reloaded";
            EXPECT_FALSE(control<QGroupBox>(*w, "fraUnusedMeds")->isEnabled());
        }
    }
    // Unticking closes the whole frame, the box included.
    check->setChecked(true);
    check->setChecked(false);
    EXPECT_FALSE(control<QGroupBox>(*w, "fraUnusedMeds")->isEnabled());
    EXPECT_TRUE(unused->text().isEmpty());
}

TEST_F(AdministeredMedsTest, AdvanceQuantityContinuesTheChainAndIsSavedWithItsAdministration)
{
    auto w = open();
    pick(*w, QStringLiteral("HEPA5000"), QStringLiteral("C099994A"));   // 2 posted, 1 given
    auto *quantity = control<QLineEdit>(*w, "txtQuantity");
    // The newest row: 8 current, 3 given, so 5 mL are left; unit and
    // amounts locked.
    dialogs.queue([](QDialog &d) {
        auto box = [&d](const char *name) { return testsupport::child<QLineEdit>(d, QLatin1String(name)); };
        EXPECT_EQ(box("txtUnit")->text(), "ML");
        EXPECT_EQ(box("txtCurrentAmt")->text(), "5");
        EXPECT_EQ(box("txtAmtPosted")->text(), "10");
        EXPECT_TRUE(box("txtCurrentAmt")->isReadOnly());
        EXPECT_EQ(testsupport::child<QLabel>(d, QStringLiteral("lblPosted"))->text(), "2");
        box("txtAmtAdministered")->setText(QStringLiteral("5"));
        dynamic_cast<supplies::frmMedQuantity &>(d).cmdSave_Click();
        return int(QDialog::Accepted);
    });
    w->cmdAdvQty_Click();
    EXPECT_EQ(quantity->text(), "1") << "5 of 5 mL: all that is left";
    EXPECT_TRUE(quantity->isReadOnly());
    EXPECT_EQ(control<QLabel>(*w, "lblEquivalent")->text(), "= 5 ML");
    EXPECT_EQ(chainRows(), 2) << "nothing written before the administration is saved";

    boxes.queue(ui::Answer::Yes);
    w->cmdOption_Click(0);
    EXPECT_EQ(boxes.last().text, "Administered medicines successfully recorded.");
    const db::Recordset dose = wardDb().open(
        QStringLiteral("SELECT TOP 1 TransNum, Quantity FROM STATION..tbNurse_AdministeredMedicines ORDER BY TransNum DESC"));
    EXPECT_EQ(dose.number(1).toPlainString(), "1");
    const db::Recordset chain = wardDb().open(QStringLiteral(
        "SELECT TOP 1 DrugName, Unit, PostedAmount, CurrentAmount, AmountAdministered, NurseID, Hostname, TransNo "
        "FROM STATION..tbAdvMedicineQty ORDER BY AdvID DESC"));
    EXPECT_EQ(chain.text(0), "HEPARIN 5000IU/ML VIAL ");
    EXPECT_EQ(chain.text(1), "ML");
    EXPECT_EQ(chain.number(3).toPlainString(), "5");
    EXPECT_EQ(chain.number(4).toPlainString(), "5");
    EXPECT_EQ(chain.text(5), "SNURSE");
    EXPECT_EQ(chain.text(6), wardDb().hostName());
    EXPECT_EQ(chain.text(7), dose.text(0)) << "the administration it belongs to";
    EXPECT_FALSE(w->advanceEntry().has_value()) << "the reload discarded the entry";

    // Nothing left of the heparin now: the message instead of the dialog.
    boxes.clear();
    pick(*w, QStringLiteral("HEPA5000"), QStringLiteral("C099994A"));
    w->cmdAdvQty_Click();
    EXPECT_EQ(boxes.last().text,
              "No more available HEPARIN 5000IU/ML VIAL  to administer. Please request from Pharmacy department.");
}

TEST_F(AdministeredMedsTest, TheAdvanceDialogOpensInTheFirstBoxOpenToTyping)
{
    auto w = open();
    // A first entry starts at the unit; a chain's next entry, whose unit
    // and amounts are locked, at the amount administered.
    struct Case {
        const char *item, *slip, *focused;
    } cases[] = {{"PARA500", "C099993A", "txtUnit"}, {"HEPA5000", "C099994A", "txtAmtAdministered"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        pick(*w, QLatin1String(c.item), QLatin1String(c.slip));
        QString typed;
        dialogs.queue([&c, &typed](QDialog &d) {
            QWidget *focus = d.focusWidget();
            EXPECT_EQ(focus, testsupport::child<QLineEdit>(d, QLatin1String(c.focused)));
            if (focus)
                QTest::keyClicks(focus, QStringLiteral("3"));
            typed = testsupport::child<QLineEdit>(d, QLatin1String(c.focused))->text();
            return int(QDialog::Rejected);
        });
        w->cmdAdvQty_Click();
        EXPECT_EQ(typed, "3");
    }
}

TEST_F(AdministeredMedsTest, FirstAdvanceEntryAndTheDialogsRefusals)
{
    auto w = open();
    // Before a line is picked the button does nothing.
    w->cmdAdvQty_Click();
    EXPECT_EQ(dialogs.count(), 0);
    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099993A"));   // 4 posted, none given, no chain
    struct Case {
        const char *unit, *posted, *current, *given;
        const char *message;   // nullptr: accepted
    };
    const Case cases[] = {
        {"", "", "10", "5", "Please enter unit."},
        {"TAB", "", "", "", "Please enter current amount."},
        {"TAB", "", "10", "", "Please enter amount administered."},
        {"TAB", "", "0", "0", "Current amount must be a number greater than zero(0)."},
        {"TAB", "", ".", "0", "Current amount must be a number greater than zero(0)."},
        {"TAB", "", "10", "/", "Amount administered must be a number."},
        {"TAB", "1/2", "10", "5", "Posted amount must be a number."},
        {"TAB", "10", "10", "5", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        boxes.clear();
        bool open = false;
        dialogs.queue([&c, &open](QDialog &d) {
            auto box = [&d](const char *name) { return testsupport::child<QLineEdit>(d, QLatin1String(name)); };
            open = !box("txtUnit")->isReadOnly() && box("txtUnit")->text().isEmpty() && box("txtCurrentAmt")->text().isEmpty();
            box("txtUnit")->setText(QLatin1String(c.unit));
            box("txtAmtPosted")->setText(QLatin1String(c.posted));
            box("txtCurrentAmt")->setText(QLatin1String(c.current));
            box("txtAmtAdministered")->setText(QLatin1String(c.given));
            dynamic_cast<supplies::frmMedQuantity &>(d).cmdSave_Click();
            return d.result();
        });
        w->cmdAdvQty_Click();
        EXPECT_TRUE(open) << "a first entry opens unit and amounts, empty";
        if (c.message) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_FALSE(w->advanceEntry().has_value());
            EXPECT_TRUE(control<QLineEdit>(*w, "txtQuantity")->text().isEmpty());
        } else {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ(control<QLineEdit>(*w, "txtQuantity")->text(), "2") << "5 of 10 of the 4 left";
            EXPECT_EQ(control<QLabel>(*w, "lblEquivalent")->text(), "= 5 TAB");
        }
    }
    // An amount above the current one is refused while typing.
    boxes.clear();
    dialogs.queue([](QDialog &d) {
        testsupport::child<QLineEdit>(d, QStringLiteral("txtCurrentAmt"))->setText(QStringLiteral("10"));
        auto *given = testsupport::child<QLineEdit>(d, QStringLiteral("txtAmtAdministered"));
        given->setText(QStringLiteral("11"));
        EXPECT_TRUE(given->text().isEmpty());
        given->setText(QStringLiteral("10"));
        EXPECT_EQ(given->text(), "10") << "equal to the current amount is accepted";
        return int(QDialog::Rejected);
    });
    w->cmdAdvQty_Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Amount administered must not be greater than current amount.")});
    EXPECT_EQ(control<QLineEdit>(*w, "txtQuantity")->text(), "2") << "Close leaves the window as it was";
    EXPECT_TRUE(w->advanceEntry().has_value());

    // Reset discards the prepared entry: the save writes no chain row.
    w->cmdReset_Click();
    EXPECT_FALSE(w->advanceEntry().has_value());
    EXPECT_FALSE(control<QLineEdit>(*w, "txtQuantity")->isReadOnly());
    control<QLineEdit>(*w, "txtQuantity")->setText(QStringLiteral("1"));
    boxes.queue(ui::Answer::Yes);
    w->cmdOption_Click(0);
    EXPECT_EQ(chainRows(), 2);
    EXPECT_EQ(doses(QStringLiteral("PARA500")), 3);
}

TEST_F(AdministeredMedsTest, TheMedicationSheetOfTheAdmission)
{
    app::setApplicationFolder(testsupport::applicationFolder());
    auto w = open();
    OpenReport shown;
    QString caption;
    dialogs.queue([&shown, &caption](QDialog &d) {
        EXPECT_EQ(d.objectName(), "frmReportMedicationsheet");
        shown = gReport;
        caption = d.windowTitle();
        return int(QDialog::Accepted);
    });
    w->cmdPrintMedsSheet_Click();
    app::setApplicationFolder(QString());
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QFileInfo(shown.templatePath).fileName(), "Medication_Sheet.rpt");
    EXPECT_EQ(caption, "Medication Sheet");
    EXPECT_EQ(shown.parameters, (QVariantList{QStringLiteral("261119"), gHospitalName, gHospitalAddress}));
}

TEST_F(AdministeredMedsTest, TheChartsButtonOpensTheWindowForItsAdmissionAfterTheSignIn)
{
    supplies::registerWithShell();
    frmFinal *chart = openChart(QStringLiteral("104229"), QStringLiteral("261119"));
    ASSERT_NE(chart, nullptr);
    // No sign-in, no window.
    queueSignInCancelled();
    chart->cmdNextPatient_Click(frmFinal::btnMedsAdministered);
    EXPECT_EQ(dialogs.shownNames(), QStringList{QStringLiteral("frmTransaction_UserValidation")});

    dialogs.clear();
    queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
    int lines = 0;
    dialogs.queue([&lines](QDialog &d) {
        EXPECT_EQ(d.objectName(), "frmAdministeredMeds");
        EXPECT_EQ(d.windowTitle(), "Entry for Administered Medicines");
        lines = d.findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"))->rows() - 1;
        return int(QDialog::Rejected);
    });
    chart->cmdNextPatient_Click(frmFinal::btnMedsAdministered);
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(gValidatedUserId, "CNURSE") << "the user the window's saves record";
    for (const char *name : {"frmPharmacyRequest", "frmPHEntry", "frmCSREntry", "frmAdministeredMeds", "frmTranscription"})
        patients::setChartOpener(QLatin1String(name), nullptr);
}

// An issue that names no slip is checked by its line's own figures: what
// was issued less what came from the patient, was given and is kept.
TEST_F(AdministeredMedsTest, ALineWhoseIssueNamesNoSlipIsCheckedByItsOwnFigures)
{
    issueWithoutSlip();
    auto w = open();
    pick(*w, QStringLiteral("MEFE500"), QString());
    const QString lineRequest = w->lblMed(4)->text().trimmed();
    ASSERT_FALSE(lineRequest.isEmpty());
    struct Case {
        int fromPatient;
        int quantity;
        bool refused;
        int given;  // after the dose
    };
    const Case cases[] = {
        {0, 3, true, 0},   // 2 issued
        {1, 2, true, 0},   // 1 of them came from the patient
        {1, 1, false, 1},
        {0, 2, true, 1},   // 1 given
        {0, 1, false, 2},
        {0, 1, true, 2},   // all given
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromPatient << " from the patient, dose " << c.quantity);
        supplies::updatePatientMedicine(wardDb(), QStringLiteral("261119"), db::Decimal(lineRequest.toInt()),
                                        db::Decimal(c.fromPatient), std::nullopt, QStringLiteral("SNURSE"));
        EXPECT_EQ(dose(wardDb(), lineRequest, c.quantity),
                  c.refused ? QStringLiteral("You have entered an invalid quantity.") : QString());
        EXPECT_EQ(mefenamicGiven(), c.given);
    }
}

TEST_F(AdministeredMedsTest, TheUnusedQuantityOfALineWithoutSlipIsStored)
{
    issueWithoutSlip();
    auto w = open();
    auto stockCard = [this] {
        return wardDb().open(QStringLiteral("SELECT ISNULL(QuantityRec, 0), ISNULL(HomeMeds, 0) FROM INVENTORY..tbInvStockcard "
                                            "WHERE IDNum = '261119' AND ItemID = 'MEFE500'"));
    };
    auto *check = control<QCheckBox>(*w, "chkUnusedEntry");
    auto *unused = control<QLineEdit>(*w, "txtUnused");
    const struct {
        const char *typed;
        const char *message;
        int quantityRec;
    } cases[] = {
        {"1", "Unused medicine(s) successfully saved.", 1},
        {"3", "Invalid quantity entered! It should be <=2", 1},
        {"2", "Unused medicine(s) successfully saved.", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        pick(*w, QStringLiteral("MEFE500"), QString());
        check->setChecked(true);
        unused->setText(QLatin1String(c.typed));
        w->cmdUpdateUnusedMeds_Click();
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.message)});
        const db::Recordset rs = stockCard();
        EXPECT_EQ(rs.integer(0), c.quantityRec);
        EXPECT_EQ(rs.integer(1), 1);
    }
    // Kept, it is no longer there to give.
    EXPECT_EQ(dose(wardDb(), grid(*w, "mshFlexList").textMatrix(lineOf(*w, QStringLiteral("MEFE500"), QString()), 6).trimmed(), 1),
              "You have entered an invalid quantity.");
}

// Two desktops use one line: the other desktop's dose (or quantity kept
// unused) lands at the latest moment before this one's save takes its lock
// and leaves less than this dose, which the window still allowed. This one
// is refused, nothing written, told that another desktop gave it (or changed
// it) rather than that the quantity typed was wrong, and shows the line as
// it is now. Two capsules of a line without slip are recorded, not four.
TEST_F(AdministeredMedsTest, TwoDesktopsCannotGiveALineTwice)
{
    issueWithoutSlip();
    struct Case {
        const char *item, *slip;
        bool otherGives;    // else the other desktop keeps it unused
        int theirs, mine;
        QString told;
        const char *givenNow;   // lblMed(7) once the line is shown again
    } const cases[] = {
        {"MEFE500", "", true, 2, 2, supplies::doseGivenElsewhereText(), "2 "},
        {"PARA500", "C099993A", true, 3, 2, supplies::doseGivenElsewhereText(), "3 "},
        {"PARA500", "C099992A", false, 3, 2, db::changedElsewhereText(), "2 "},
    };
    std::unique_ptr<db::DemoConnection> other = database().openAnother();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.slip);
        const QString item = QLatin1String(c.item), slip = QLatin1String(c.slip);
        auto w = open();
        pick(*w, item, slip);
        const int row = lineOf(*w, item, slip);
        const ui::FlexGrid &list = grid(*w, "mshFlexList");
        const QString lineRequest = list.textMatrix(row, 6).trimmed();
        const db::Decimal sequence = text::leadingNumber(list.textMatrix(row, 10));
        const auto givenOf = [&] {
            return count(QStringLiteral("SELECT ISNULL(SUM(Quantity), 0) FROM STATION..tbNurse_AdministeredMedicines "
                                        "WHERE IDNum = '261119' AND ItemID = ? AND RequestNum = ?"),
                         {item, lineRequest});
        };
        const int before = givenOf();
        control<QLineEdit>(*w, "txtQuantity")->setText(QString::number(c.mine));
        QString otherRefusal = QStringLiteral("(not run)");
        wardDb().setBeforeLockHook([&](const QString &) {
            try {
                if (c.otherGives) {
                    supplies::Administration a;
                    a.admissionId = QStringLiteral("261119");
                    a.itemCode = item;
                    a.lineRequestNum = lineRequest;
                    a.transRequestNum = slip;
                    a.quantity = db::Decimal(c.theirs);
                    a.administeredAt = db::clockReading(QDate(2026, 12, 14), QTime(9, 0));
                    a.userId = QStringLiteral("CNURSE");
                    supplies::saveAdministration(*other, a, std::nullopt);
                } else {
                    supplies::saveUnusedQuantity(*other, QStringLiteral("261119"), item, sequence, slip,
                                                 db::Decimal(c.theirs));
                }
                otherRefusal.clear();
            } catch (const supplies::MoreThanLeft &) {
                otherRefusal = QStringLiteral("refused");
            }
        });
        boxes.clear();
        boxes.queue(ui::Answer::Yes);
        w->cmdOption_Click(0);
        wardDb().setBeforeLockHook({});
        EXPECT_TRUE(otherRefusal.isEmpty()) << otherRefusal.toStdString();
        EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Save administered medicine?"), c.told}));
        EXPECT_EQ(givenOf(), before + (c.otherGives ? c.theirs : 0));
        // The line as it is now, picked again.
        EXPECT_EQ(w->keptItemCode(), item);
        EXPECT_EQ(w->lblMed(7)->text(), QLatin1String(c.givenNow));
        EXPECT_EQ(list.textMatrix(list.row(), 6).trimmed(), lineRequest);
        EXPECT_FALSE(wardDb().inTransaction());
    }
    EXPECT_EQ(mefenamicGiven(), 2);
}

// What was received from the patient is what a dose decides from: its save
// holds the admission as the dose's save does.
TEST_F(AdministeredMedsTest, TheReceivedQuantityIsSavedUnderTheAdmissionsHold)
{
    issueWithoutSlip();
    auto w = open();
    pick(*w, QStringLiteral("MEFE500"), QString());
    QString held = QStringLiteral("(no lock taken)");
    wardDb().setBeforeLockHook([&held](const QString &resource) { held = resource; });
    supplies::updatePatientMedicine(wardDb(), QStringLiteral("261119"), db::Decimal(w->lblMed(4)->text().trimmed().toInt()),
                                    db::Decimal(1), std::nullopt, QStringLiteral("SNURSE"));
    EXPECT_EQ(held, db::Hold::admission(QStringLiteral("261119")).resource);
}

// The window runs the hospital's procedure that writes the stay's medicine
// lines before it lists them: a stay whose lines were deleted, one issue
// made by the pharmacy's own program among its issues, lists every pharmacy
// issue again, each on its line.
TEST_F(AdministeredMedsTest, OpeningWritesTheStaysMedicineLinesBeforeListingThem)
{
    issueWithoutSlip();
    const QString issues = QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = '261119' "
                                          "AND RevenueID = 'PH' AND Quantity > 0");
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePatientMedicines WHERE IDNum = '261119'");
    exec(QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE IDNum = '261119'"));
    ASSERT_EQ(count(lines), 0);
    auto w = open();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(count(lines), count(issues));
    ui::FlexGrid &list = grid(*w, "mshFlexList");
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.rows() - 1, count(issues));
    EXPECT_EQ(list.textMatrix(lineOf(*w, QStringLiteral("MEFE500"), QString()), 4), "2");
    EXPECT_EQ(list.textMatrix(lineOf(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A")), 5), "2")
        << "the doses given stay on the line written again";
}

// What came back of an issue that names no slip (taken back without a
// slip) is no longer there to give or keep: the list, the dose and the
// unused quantity all answer the one rule of what is left of an issue.
TEST_F(AdministeredMedsTest, WhatCameBackOfAnIssueWithoutSlipIsNoLongerThereToGiveOrKeep)
{
    issueWithoutSlip();   // 2 issued
    const auto takeBack = [this] {
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, "
                            "IDNum, HospNum, Amount, UserID, RevenueID, TransType) VALUES (NULL, 'PHMAIN', 'MEFE500', -1, "
                            "?, '261119', '104229', -8, 'PHARM1', 'PH', 'C')"),
             {db::clockReading(QDate(2026, 12, 13), QTime(12, 0))});
    };
    const auto keep = [this](db::Connection &c, const ui::FlexGrid &list, int row, int quantity) -> QString {
        try {
            supplies::saveUnusedQuantity(c, QStringLiteral("261119"), QStringLiteral("MEFE500"),
                                         text::leadingNumber(list.textMatrix(row, 10)), QString(), db::Decimal(quantity));
            return {};
        } catch (const supplies::MoreThanLeft &refused) {
            return QStringLiteral("Invalid quantity entered! It should be <=") + text::plainNumber(refused.left());
        }
    };
    const struct {
        const char *listed;  // what the patient had of it
        int dose;
        int kept;
    } cases[] = {
        {"1", 2, 2},   // 1 of the 2 taken back
        {"0", 2, 1},   // both
    };
    for (const auto &c : cases) {
        takeBack();
        SCOPED_TRACE(c.listed);
        auto w = open();
        const ui::FlexGrid &list = grid(*w, "mshFlexList");
        const int row = lineOf(*w, QStringLiteral("MEFE500"), QString());
        EXPECT_EQ(list.textMatrix(row, 4), c.listed);
        const QString lineRequest = list.textMatrix(row, 6).trimmed();
        EXPECT_EQ(dose(wardDb(), lineRequest, c.dose), "You have entered an invalid quantity.");
        EXPECT_EQ(mefenamicGiven(), 0);
        EXPECT_EQ(keep(wardDb(), list, row, c.kept),
                  QStringLiteral("Invalid quantity entered! It should be <=") + QLatin1String(c.listed));
        EXPECT_EQ(count(QStringLiteral("SELECT ISNULL(SUM(QuantityRec), 0) FROM INVENTORY..tbInvStockcard "
                                       "WHERE IDNum = '261119' AND ItemID = 'MEFE500'")),
                  0);
    }
}

// The Update writes back the line's received quantity and order date, the
// unused quantity its stock-card row: each only while it is what the
// window showed. Another desktop's save lands at the latest moment before
// this one takes its hold; its change is kept, the nurse is told once, and
// the window shows the line as it is now.
TEST_F(AdministeredMedsTest, AnotherDesktopsChangeOfTheLineIsNotWrittenOver)
{
    std::unique_ptr<db::DemoConnection> other = database().openAnother();
    const QDateTime theirDate = db::clockReading(QDate(2026, 12, 12), QTime(8, 0));
    const QDateTime myDate = db::clockReading(QDate(2026, 12, 13), QTime(16, 0));
    const auto lineRow = [this](const QString &slip) {
        return wardDb().open(QStringLiteral("SELECT ISNULL(QuantityRec, 0), OrderDate FROM STATION..tbNursePatientMedicines "
                                            "WHERE RefNum = ? AND ItemID = 'PARA500'"),
                             {slip});
    };
    struct Case {
        const char *name;
        const char *slip;
        int theirReceived;
        bool theirOrderDate;
        bool myReceived;   // the nurse ticks "Qty. From Patient" and types 1, else "Order Date"
    };
    const Case cases[] = {
        {"their received quantity against my order date", "C099992A", 2, false, false},
        {"their order date against my received quantity", "C099993A", 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString slip = QLatin1String(c.slip);
        auto w = open();
        pick(*w, QStringLiteral("PARA500"), slip);
        const QString lineRequest = w->lblMed(4)->text().trimmed();
        if (c.myReceived) {
            control<QCheckBox>(*w, "chkFromPx")->setChecked(true);
            control<QLineEdit>(*w, "txtRecievedFromPx")->setText(QStringLiteral("1"));
        } else {
            control<QCheckBox>(*w, "chkOrder")->setChecked(true);
            control<QDateTimeEdit>(*w, "dtpOrder")->setDateTime(myDate);
            boxes.queue(ui::Answer::Yes);   // the order date is correct
        }
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        wardDb().setBeforeLockHook([&](const QString &) {
            supplies::updatePatientMedicine(*other, QStringLiteral("261119"), db::Decimal(lineRequest.toInt()),
                                            db::Decimal(c.theirReceived),
                                            c.theirOrderDate ? std::optional<QDateTime>(theirDate) : std::nullopt,
                                            QStringLiteral("SNURSE"));
        });
        boxes.clear();
        w->cmdUpdate_Click();
        const db::Recordset rs = lineRow(slip);
        EXPECT_EQ(rs.integer(0), c.theirReceived);
        EXPECT_EQ(rs.isNull(1), !c.theirOrderDate);
        if (c.theirOrderDate)
            EXPECT_EQ(rs.dateTime(1), theirDate);
        EXPECT_EQ(boxes.texts().count(db::changedElsewhereText()), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("Successfully Updated")));
        // The line as it is now.
        EXPECT_EQ(w->lblMed(4)->text().trimmed(), lineRequest);
        EXPECT_EQ(control<QLineEdit>(*w, "txtRecievedFromPx")->text(), QString::number(c.theirReceived));
        EXPECT_EQ(control<QCheckBox>(*w, "chkOrder")->isChecked(), c.theirOrderDate);
    }

    SCOPED_TRACE("their unused quantity against mine");
    const auto unusedOf = [this] {
        return count(QStringLiteral("SELECT ISNULL(QuantityRec, 0) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C099993A' "
                                    "AND ItemID = 'PARA500' AND Quantity > 0"));
    };
    auto w = open();
    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099993A"));   // 4 posted, none given
    const ui::FlexGrid &list = grid(*w, "mshFlexList");
    const int row = lineOf(*w, QStringLiteral("PARA500"), QStringLiteral("C099993A"));
    ASSERT_EQ(list.textMatrix(row, 9), "0");
    control<QCheckBox>(*w, "chkUnusedEntry")->setChecked(true);
    control<QLineEdit>(*w, "txtUnused")->setText(QStringLiteral("3"));
    const db::Decimal sequence = text::leadingNumber(list.textMatrix(row, 10));
    wardDb().setBeforeLockHook([&](const QString &) {
        supplies::saveUnusedQuantity(*other, QStringLiteral("261119"), QStringLiteral("PARA500"), sequence,
                                     QStringLiteral("C099993A"), db::Decimal(1));
    });
    boxes.clear();
    w->cmdUpdateUnusedMeds_Click();
    EXPECT_EQ(unusedOf(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{db::changedElsewhereText()});
    EXPECT_EQ(list.textMatrix(lineOf(*w, QStringLiteral("PARA500"), QStringLiteral("C099993A")), 9), "1");
}

TEST(FilterDecimalKey, KeepsTheDecimalKeysOnly)
{
    const std::pair<int, int> cases[] = {{0, 0},  {8, 8},  {46, 46}, {47, 47}, {48, 48}, {57, 57},
                                         {1, 0},  {7, 0},  {9, 0},   {13, 0},  {39, 0},  {45, 0},
                                         {58, 0}, {65, 0}, {97, 0}};
    for (const auto &[typed, kept] : cases) {
        int key = typed;
        FilterDecimalKey(key);
        EXPECT_EQ(key, kept) << typed;
    }
}

} // namespace

// The dose's and the order's dates are typed as the nurse types them: a day
// the window allows is taken with the time shown, any other entry refused
// in words naming what was typed and the moment it passes (the server's
// time for a dose, the admission for an order). A dose whose date is
// refused is not saved.
TEST_F(AdministeredMedsTest, ItsDatesAreTakenAsTypedOrRefusedNamingTheirLimits)
{
    auto w = open();
    w->show();
    QApplication::setActiveWindow(w.get());
    pick(*w, QStringLiteral("PARA500"), QStringLiteral("C099992A"));
    auto *given = control<QDateTimeEdit>(*w, "dtpADM");
    testsupport::expectDatesTypedAsWindowAllows(boxes, given,
                                                {QDate(2026, 12, 12), QDate(), QDate(2026, 12, 14), {}, "12/14/2026 10:00:00 AM"});
    control<QCheckBox>(*w, "chkOrder")->click();
    testsupport::expectDatesTypedAsWindowAllows(boxes, control<QDateTimeEdit>(*w, "dtpOrder"),
                                                {QDate(2026, 12, 13), QDate(2026, 12, 11), QDate(), "12/11/2026 09:55:00 AM", {}});

    control<QLineEdit>(*w, "txtQuantity")->setText(QStringLiteral("1"));
    testsupport::enterDateBox(given, testsupport::DateWay::Tab);
    testsupport::typeDateKeys(given, QStringLiteral("12/15/2026"));
    QTest::mouseClick(control<QPushButton>(*w, "cmdOption_0"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{testsupport::afterTheLatest("12/15/2026", "12/14/2026 10:00:00 AM")});
    EXPECT_EQ(doses(QStringLiteral("PARA500")), 2);
}
