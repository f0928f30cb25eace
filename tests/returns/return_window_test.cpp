#include "ReturnsFixture.h"

#include "patients/ChartTargets.h"
#include "patients/frmFinal.h"
#include "platform/text/OldForms.h"
#include "platform/ui/EntryGrid.h"
#include "returns/frmPendingReturnedItems.h"
#include "returns/PostedItems.h"
#include "returns/frmReturn.h"
#include "shell/Reports.h"
#include "shell/report/ReportEngine.h"

#include <QGroupBox>
#include <QMap>
#include <QPlainTextEdit>

#include <QPushButton>
#include <QTest>

using namespace returns;
using testsupport::ReturnsTest;
using testsupport::child;

namespace {

class ReturnWindowTest : public ReturnsTest {
protected:
    std::unique_ptr<frmReturn> open(bool csr, const QString &id = QStringLiteral("261118"))
    {
        auto w = std::make_unique<frmReturn>();
        w->isCSRMode = csr;
        w->PatientID = id;
        w->ReturnOrAdjustment = 1;
        w->loadWindow();
        return w;
    }
    // Enter in the box of the current cell with the text.
    void enter(frmReturn &w, const QString &text)
    {
        QLineEdit *box = child<QLineEdit>(w, "txtEntry");
        box->setText(text);
        const int col = w.grid().col();
        if (col == frmReturn::colCode)
            w.pickItem();
        else if (col == frmReturn::colReturned)
            w.acceptQuantity();
    }
    QString cell(frmReturn &w, int r, int c) { return w.grid().textMatrix(r, c); }
};

TEST_F(ReturnWindowTest, LoadShowsTheHeaderAndTheNextCreditMemo)
{
    auto w = open(false);
    EXPECT_EQ(w->windowTitle(), "Post Returned Medicines");
    EXPECT_EQ(w->header(9), " 261118");
    EXPECT_EQ(w->header(0), " 104228");
    EXPECT_EQ(w->header(5), " 1001");
    EXPECT_EQ(child<QPushButton>(*w, "cmdPrintSave")->text(), "&Post");
    EXPECT_FALSE(child<QPushButton>(*w, "cmdPrintSave")->isEnabled());
    EXPECT_TRUE(w->grid().isEnabled());

    auto unknown = open(false, QStringLiteral("999999"));
    EXPECT_FALSE(unknown->grid().isEnabled());
    EXPECT_EQ(unknown->header(9), "");
}

TEST_F(ReturnWindowTest, PickQuantityAndPostDirectly)
{
    auto w = open(false);
    QStringList listed;
    pickFromList(1, &listed);
    enter(*w, QString());
    EXPECT_EQ(listed, QStringList({"PARA500", "PARA500"}));  // one item on two slips
    EXPECT_EQ(cell(*w, 1, frmReturn::colSlip), "C099980A");
    EXPECT_EQ(cell(*w, 1, frmReturn::colIssued), "10");
    EXPECT_EQ(cell(*w, 1, frmReturn::colAmount), ".");
    EXPECT_EQ(w->grid().col(), int(frmReturn::colReturned));

    // Above the quantity issued: refused, nothing written.
    enter(*w, QStringLiteral("11"));
    EXPECT_EQ(boxes.last().text, "Quantity returned is greater than quantity issued.");
    EXPECT_EQ(cell(*w, 1, frmReturn::colReturned), "");
    // Equal to it: accepted and priced.
    enter(*w, QStringLiteral("10"));
    EXPECT_EQ(cell(*w, 1, frmReturn::colAmount), "50.000000000000");
    EXPECT_EQ(w->header(6), " 50.00");
    EXPECT_TRUE(child<QPushButton>(*w, "cmdPrintSave")->isEnabled());

    // The same slip and item on line 2 is refused.
    pickFromList(1);
    enter(*w, QString());
    EXPECT_EQ(boxes.last().text, "Drug code is already in line  1.");
    EXPECT_EQ(cell(*w, 2, frmReturn::colCode), "");

    // A return is posted under a sign-in that gives the reason it requires.
    queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("RETURNED UNUSED"));
    queueSupervisor();
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });  // the slip's viewer
    w->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = '1001' AND Quantity = -10"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = '1001' AND SupervisorID = 'CNURSE' "
                    "AND Remarks = 'Allowed'"),
              1);
    // Loaded afresh with the next number.
    EXPECT_EQ(w->header(5), " 1002");
    EXPECT_EQ(cell(*w, 1, frmReturn::colCode), "");
}

namespace {

// What the slip's text says after "Encoded by:", to the end of its line.
QString encodedBy(const QString &slip)
{
    const qsizetype at = slip.indexOf(QStringLiteral("Encoded by:"));
    if (at < 0)
        return QStringLiteral("(no \"Encoded by:\")");
    const qsizetype end = slip.indexOf(QLatin1Char('\n'), at);
    return slip.mid(at, end < 0 ? -1 : end - at).trimmed();
}

} // namespace

// The credit memo slip names who posted the return by that user's own code:
// on the slip printed at the posting, and on a reprint by anyone (the
// reprinting user's code only picks the lines staged for the reprint). A
// reprint of a credit memo without lines names no one.
TEST_F(ReturnWindowTest, TheSlipNamesTheEncoderByTheEncodersOwnCode)
{
    auto w = open(false);
    pickFromList(1);
    enter(*w, QString());
    enter(*w, QStringLiteral("10"));
    queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("RETURNED UNUSED"));
    queueSupervisor();
    QString original;
    dialogs.queue([&](QDialog &) {
        original = report::renderToText(gReport);
        return int(QDialog::Rejected);
    });
    w->post();
    const QString encoder = encodedBy(original);
    EXPECT_TRUE(encoder.endsWith(QStringLiteral("(SNURSE)"))) << encoder.toStdString();

    const struct {
        const char *creditMemo, *reprintedBy, *encodedBy;
    } reprints[] = {
        {"1001", "CNURSE", "(SNURSE)"},  // just posted by SNURSE
        {"1001", "SNURSE", "(SNURSE)"},
        {"1000", "SNURSE", "(CNURSE)"},  // posted by CNURSE
        {"4711", "SNURSE", nullptr},     // no such credit memo
    };
    for (const auto &r : reprints) {
        SCOPED_TRACE(std::string(r.creditMemo) + " reprinted by " + r.reprintedBy);
        const std::optional<QVariantList> values = GetChargeRecords(
            wardDb(), QStringLiteral("261118"), QLatin1String(r.creditMemo), false, QLatin1String(r.reprintedBy));
        ASSERT_TRUE(values);
        OpenCrystalReport(reportTemplatePath(QStringLiteral("CMSlip.rpt")), *values);
        const QString line = encodedBy(report::renderToText(gReport));
        if (r.encodedBy) {
            // The encoder's name, then the encoder's code.
            EXPECT_EQ(line, QStringLiteral("Encoded by: %1 %2").arg(values->at(5).toString(), QLatin1String(r.encodedBy)));
            EXPECT_FALSE(values->at(5).toString().isEmpty());
        } else {
            EXPECT_EQ(line, "Encoded by:");
        }
    }
}

// The medicines charged to 261101 on Post Charges were issued from the
// pharmacy's stock card: typed, they are not refused as never posted, and
// the list offers each on its slip with what is left to return (four of the
// twelve tablets already came back).
TEST_F(ReturnWindowTest, AMedicineChargedOnPostChargesCanBeReturned)
{
    auto w = open(false, QStringLiteral("261101"));
    QStringList listed;
    pickFromList(1, &listed);
    enter(*w, QStringLiteral("PH-CEF1G"));
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("That medicine was not posted to the patient.")));
    EXPECT_EQ(listed, QStringList({"PH-CEF1G", "PH-PCM500"}));
    EXPECT_EQ(cell(*w, 1, frmReturn::colCode), "PH-CEF1G");
    EXPECT_EQ(cell(*w, 1, frmReturn::colSlip), "100102");
    EXPECT_EQ(cell(*w, 1, frmReturn::colIssued), "4");

    w->grid().moveTo(2, frmReturn::colCode);
    pickFromList(2);
    enter(*w, QStringLiteral("PH-PCM500"));
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("That medicine was not posted to the patient.")));
    EXPECT_EQ(cell(*w, 2, frmReturn::colSlip), "100118");
    EXPECT_EQ(cell(*w, 2, frmReturn::colIssued), "8");
}

TEST_F(ReturnWindowTest, UpDownChangesOnlyTheBoxAndAScrollTakesOnlyAnAllowedQuantity)
{
    auto w = open(false);
    w->show();
    pickFromList(1);
    enter(*w, QString());
    ASSERT_EQ(w->grid().col(), int(frmReturn::colReturned));
    QLineEdit *box = child<QLineEdit>(*w, "txtEntry");
    EXPECT_FALSE(child<QWidget>(*w, "UpDown")->isHidden());
    EXPECT_TRUE(child<QWidget>(*w, "cmdEntry")->isHidden());
    struct Case {
        const char *before;
        bool up;
        const char *after;
    };
    const Case cases[] = {
        {"", true, "1"},     {"1", true, "2"},     {"2.5", true, "4"},  {"2.5", false, "1.5"},
        {"1", false, "0"},   {"0", false, "0"},    {"0.4", false, "0.4"}, {"99999", true, "99999"},
    };
    for (const Case &c : cases) {
        box->setText(QString::fromLatin1(c.before));
        w->upDownClicked(c.up);
        EXPECT_EQ(box->text(), c.after) << c.before << (c.up ? " up" : " down");
    }
    // Neither arrow accepts the quantity.
    EXPECT_EQ(cell(*w, 1, frmReturn::colReturned), "");

    // A scroll with a quantity above the quantity issued drops it.
    box->setText(QStringLiteral("11"));
    w->gridScrolled();
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(cell(*w, 1, frmReturn::colReturned), "");
    EXPECT_EQ(cell(*w, 1, frmReturn::colAmount), ".");
    EXPECT_FALSE(w->HasCompleteRow());
    // One within it is taken and priced.
    w->grid().moveTo(1, frmReturn::colReturned);
    box->setText(QStringLiteral("4"));
    w->gridScrolled();
    EXPECT_EQ(cell(*w, 1, frmReturn::colReturned), "4");
    EXPECT_EQ(cell(*w, 1, frmReturn::colAmount), "20.000000000000");
    EXPECT_EQ(w->header(6), " 20.00");
    EXPECT_TRUE(child<QPushButton>(*w, "cmdPrintSave")->isEnabled());
    w->hide();
}

// A line's amount shows every digit of what it posts (the unit price times
// the quantity, whole), so that the lines add up to their total; only the
// total is rounded to the cent.
TEST_F(ReturnWindowTest, TheAmountShowsWhatTheLinePosts)
{
    // 261118's paracetamol charged at 1.125 a piece on both its slips:
    // 11.25 for 10 on C099980A, 6.75 for 6 on C099981A.
    exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET Amount = 11.25 WHERE Refnum = 'C099980A' "
                        "AND ItemID = 'PARA500' AND Quantity > 0"));
    exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET Amount = 6.75 WHERE Refnum = 'C099981A' "
                        "AND ItemID = 'PARA500' AND Quantity > 0"));
    auto w = open(false);
    pickFromList(1);
    enter(*w, QString());
    ASSERT_EQ(cell(*w, 1, frmReturn::colSlip), "C099980A");
    enter(*w, QStringLiteral("3"));
    EXPECT_EQ(cell(*w, 1, frmReturn::colAmount), "3.375000000000");
    EXPECT_EQ(w->header(6), " 3.38");
    w->grid().moveTo(2, frmReturn::colCode);
    pickFromList(2);
    enter(*w, QString());
    ASSERT_EQ(cell(*w, 2, frmReturn::colSlip), "C099981A");
    enter(*w, QStringLiteral("3"));
    EXPECT_EQ(cell(*w, 2, frmReturn::colAmount), "3.375000000000");
    EXPECT_EQ(w->header(6), " 6.75");
    const db::Decimal shown = text::leadingNumber(cell(*w, 1, frmReturn::colAmount))
                              + text::leadingNumber(cell(*w, 2, frmReturn::colAmount));
    EXPECT_EQ(text::numberPicture(shown, QStringLiteral("###0.00")), "6.75");

    queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("RETURNED UNUSED"));
    queueSupervisor();
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });  // the slip's viewer
    w->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = '1001' AND Quantity = -3 "
                    "AND Amount = -3.375"),
              2);
}

TEST_F(ReturnWindowTest, RefusedSignInWritesNothing)
{
    auto w = open(true);
    pickFromList(1);
    enter(*w, QString());
    enter(*w, QStringLiteral("1"));
    ASSERT_TRUE(w->HasCompleteRow());
    queueSignInCancelled();
    boxes.queue(ui::Answer::No);
    w->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..TBPHARMACOMMUNICATION"), 1);
    EXPECT_EQ(counter(), "1001");
    EXPECT_TRUE(w->HasCompleteRow());
}

TEST_F(ReturnWindowTest, SendModeWritesOnlyTheRequestAndRefusesAPendingOne)
{
    setSwitch(QStringLiteral("NoDirectReturnSupplies"), QStringLiteral("1"));
    auto w = open(true);
    EXPECT_EQ(child<QPushButton>(*w, "cmdPrintSave")->text(), "&Send");
    pickFromList(1);
    enter(*w, QString());
    enter(*w, QStringLiteral("2"));
    // A return is posted under a sign-in that gives the reason it requires.
    queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("RETURNED UNUSED"));
    queueSupervisor();
    w->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..TBPHARMACOMMUNICATION WHERE CreditMemo = '1001' "
                    "AND RecordStatus IS NULL"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE CreditMemoNum = '1001'"), 0);
    // The same item and slip again: a request is pending.
    pickFromList(1);
    enter(*w, QString());
    EXPECT_EQ(boxes.last().text, "Pending return request was detected for this item with the same chargeslip.");
    EXPECT_EQ(cell(*w, 1, frmReturn::colCode), "");
}

// This window picks paracetamol 3 on C099980A and waits; another desktop
// sends the same. This Send is then refused with the pick's words, as the
// pick would now refuse it, and writes nothing; the line stays.
TEST_F(ReturnWindowTest, ASendOfAnItemAnotherDesktopSentMeanwhileIsRefused)
{
    setSwitch(QStringLiteral("NoDirectReturnSupplies"), QStringLiteral("1"));
    auto w = open(false);
    pickFromList(1);
    enter(*w, QString());
    ASSERT_EQ(cell(*w, 1, frmReturn::colSlip), "C099980A");
    enter(*w, QStringLiteral("3"));
    ASSERT_TRUE(w->HasCompleteRow());

    auto other = database().openAnother();
    const QString theirs = postReturns(
        *other, context(false),
        {ReturnLine{"C099980A", "PARA500", "PARACETAMOL", db::Decimal(10), db::Decimal(3), db::Decimal(15)}},
        ReturnSigning{QStringLiteral("CNURSE"), QString(), QString(), QString(), true},
        db::clockReading(QDate(2026, 12, 14), QTime(10, 0)));

    queueCancelSignIn(QStringLiteral("SNURSE"), QStringLiteral("nurse123"), QStringLiteral("RETURNED UNUSED"));
    queueSupervisor();
    boxes.clear();
    w->post();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Pending return request was detected for this item with the same chargeslip.");
    EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
    EXPECT_EQ(scalar("SELECT CreditMemo FROM INVENTORY..TBPHARMACOMMUNICATION WHERE ChargeSlip = 'C099980A'")
                  .toString(),
              theirs);
    EXPECT_EQ(cell(*w, 1, frmReturn::colCode), "PARA500");
}

// The list offers what can be returned: an issue the pharmacy made without
// a charge slip is not offered (a line without a slip is never posted), and
// when nothing is left the pick says so and leaves the line blank.
TEST_F(ReturnWindowTest, TheListOffersOnlyWhatCanBeReturnedAndSaysWhenNothingIs)
{
    const struct {
        const char *what;
        bool csr;
        db::Param noSlip;   // the slip of an issue made without one
        QStringList listed;
        QList<ReturnLine> everything;  // returns all that is left
        const char *nothingLeft;
    } cases[] = {
        {"medicines", false, db::Null, {"PARA500", "PARA500"},
         {{"C099980A", "PARA500", "PARACETAMOL", db::Decimal(10), db::Decimal(10), db::Decimal(50)},
          {"C099981A", "PARA500", "PARACETAMOL", db::Decimal(6), db::Decimal(6), db::Decimal(30)}},
         "No issued medicines left to return."},
        {"supplies", true, QString(), {"GAUZE44"},
         {{"C099981A", "GAUZE44", "GAUZE", db::Decimal(5), db::Decimal(3), db::Decimal(45)}},
         "No issued supplies left to return."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, LocationID, ItemID, Quantity, TransDate, "
                            "IDNum, HospNum, Amount, UserID, RevenueID, TransType, PatientType) VALUES (?, ?, ?, 4, "
                            "GETDATE(), '261118', '104228', 20, 'PHARM', ?, '', 'I')"),
             {c.noSlip, c.csr ? "CSR" : "PHMAIN", c.csr ? "GAUZE44" : "PARA500", c.csr ? "CS" : "PH"});
        auto w = open(c.csr);
        QStringList listed;
        pickFromList(0, &listed);
        enter(*w, QString());
        EXPECT_EQ(listed, c.listed);

        postReturns(wardDb(), context(c.csr), c.everything,
                    ReturnSigning{QStringLiteral("SNURSE"), QString(), QString(), QString(), false},
                    db::clockReading(QDate(2026, 12, 14), QTime(10, 0)));
        boxes.clear();
        enter(*w, QString());
        EXPECT_EQ(boxes.texts(), QStringList{QLatin1String(c.nothingLeft)});
        if (boxes.count() > 0)
            EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        EXPECT_EQ(cell(*w, 1, frmReturn::colCode), "");
    }
}

TEST_F(ReturnWindowTest, TheChartOpensTheWindowWithItsProperties)
{
    frmFinal *chart = openChart(QStringLiteral("104228"), QStringLiteral("261118"));
    ASSERT_TRUE(chart);
    patients::ChartLaunch launch;
    launch.windowName = QStringLiteral("frmReturn");
    launch.properties = {{"isCSRMode", true}, {"PatientID", "261118 "}, {"ReturnOrAdjustment", 1}};
    QString title, memo;
    dialogs.queue([&](QDialog &d) {
        auto &w = dynamic_cast<frmReturn &>(d);
        title = w.windowTitle();
        memo = w.header(5);
        return int(QDialog::Rejected);
    });
    patients::chartOpener(QStringLiteral("frmReturn"))(*chart, launch);
    EXPECT_EQ(title, "Post Returned Supplies");
    EXPECT_EQ(memo, " 1001");
}

} // namespace

TEST_F(ReturnWindowTest, EachWayOfClosingAsksEachQuestionOnce)
{
    const QString leave = QStringLiteral("Are you sure to leave this window?");
    const QString unsaved = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    struct Case {
        const char *name;
        bool byButton;   // Close button, else the window's close box
        bool completeLine;
        QList<ui::Answer> answers;
        QStringList asked;
        bool closed;
    };
    const Case cases[] = {
        {"button, no lines, Yes", true, false, {ui::Answer::Yes}, {leave}, true},
        {"button, No", true, false, {ui::Answer::No}, {leave}, false},
        {"button, a line, Yes and Yes", true, true, {ui::Answer::Yes, ui::Answer::Yes}, {leave, unsaved}, true},
        {"button, a line, Yes then No", true, true, {ui::Answer::Yes, ui::Answer::No}, {leave, unsaved}, false},
        {"close box, a line, Yes", false, true, {ui::Answer::Yes}, {unsaved}, true},
        {"close box, no lines", false, false, {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open(false);
        if (c.completeLine) {
            pickFromList(1);
            enter(*w, QString());
            enter(*w, QStringLiteral("10"));
        }
        w->show();
        boxes.clear();
        for (ui::Answer a : c.answers)
            boxes.queue(a);

        if (c.byButton)
            child<QPushButton>(*w, "cmdClose")->click();
        else
            w->close();

        EXPECT_EQ(boxes.texts(), c.asked);
        EXPECT_EQ(boxes.unexpected(), 0);
        EXPECT_EQ(!w->isVisible(), c.closed);
    }
}

// Esc typed in the box asks the leaving question whichever column the box
// is over, the quantity's too; No leaves the window open with its line and
// the focus on Close.
TEST_F(ReturnWindowTest, EscInTheBoxAsksTheLeavingQuestionInEveryColumn)
{
    const struct {
        const char *name;
        int col;
    } cases[] = {
        {"Code", frmReturn::colCode},
        {"Qty. Returned", frmReturn::colReturned},
        {"Remarks/Reason", frmReturn::colRemarks},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open(false);
        pickFromList(1);
        enter(*w, QString());
        w->show();
        w->grid().moveTo(1, c.col);
        QLineEdit *box = child<QLineEdit>(*w, "txtEntry");
        ASSERT_FALSE(box->isHidden());
        boxes.clear();
        boxes.queue(ui::Answer::No);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), "Are you sure to leave this window?");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->focusWidget(), child<QPushButton>(*w, "cmdClose"));
        EXPECT_EQ(cell(*w, 1, frmReturn::colCode), "PARA500");
    }
}

TEST_F(ReturnWindowTest, ThePendingRequestsWindowShowsThePatientOfTheReturnWindow)
{
    setSwitch(QStringLiteral("NoDirectReturnSupplies"), QStringLiteral("1"));
    auto w = open(false);
    w->show();
    QMap<QString, QString> shown;
    const QStringList names{"IdNum", "HospNo", "Room", "Station", "PName", "Doctor", "Age", "Sex"};
    dialogs.queue([&](QDialog &d) {
        auto *pending = qobject_cast<returns::frmPendingReturnedItems *>(&d);
        EXPECT_NE(pending, nullptr);
        if (pending) {
            EXPECT_EQ(child<QGroupBox>(d, "fraPatient")->title(), "Patient Information");
            for (const QString &n : names)
                shown[n] = pending->patientBox(n);
        }
        return int(QDialog::Rejected);
    });
    child<QPushButton>(*w, "cmdRevoke")->click();
    ASSERT_EQ(dialogs.pending(), 0);

    // The admission without its blanks; the others as the header shows them.
    const struct {
        const char *box;
        int header;
    } fromHeader[] = {{"HospNo", 0}, {"Room", 4}, {"Station", 1}, {"PName", 2},
                      {"Doctor", 3}, {"Age", 7},  {"Sex", 8}};
    EXPECT_EQ(shown["IdNum"], "261118");
    for (const auto &f : fromHeader) {
        SCOPED_TRACE(f.box);
        EXPECT_FALSE(w->header(f.header).trimmed().isEmpty());
        EXPECT_EQ(shown[QLatin1String(f.box)], w->header(f.header));
    }
}

// The quantity returned is its box's whole text: a fraction such as "1/2" is
// refused as the administered-medicines window refuses it, at Enter and when
// the grid scrolls, so that no line shows one amount and posts another.
TEST_F(ReturnWindowTest, AQuantityThatIsNotOneNumberIsRefused)
{
    struct Case {
        const char *typed;
        bool taken;
        const char *amount;  // when taken
    };
    const Case cases[] = {
        {"1/2", false, ""}, {"2/3", false, ""}, {"1/", false, ""},
        {"1.5", true, "7.500000000000"}, {"3", true, "15.000000000000"},
    };
    auto w = open(false);
    w->show();
    pickFromList(1);
    enter(*w, QString());
    ASSERT_EQ(w->grid().col(), int(frmReturn::colReturned));
    QLineEdit *box = child<QLineEdit>(*w, "txtEntry");
    for (const bool byScroll : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (byScroll ? " scrolled" : " entered"));
            w->grid().setTextMatrix(1, frmReturn::colReturned, QString());
            w->grid().moveTo(1, frmReturn::colReturned);
            boxes.clear();
            if (byScroll) {
                box->setText(QString::fromLatin1(c.typed));
                w->gridScrolled();
                EXPECT_EQ(boxes.count(), 0);
            } else {
                enter(*w, QString::fromLatin1(c.typed));
                if (!c.taken) {
                    ASSERT_EQ(boxes.count(), 1);
                    EXPECT_EQ(boxes.last().text, "You have entered an invalid quantity.");
                    EXPECT_EQ(boxes.last().title, "Notification");
                }
            }
            EXPECT_EQ(cell(*w, 1, frmReturn::colReturned), c.taken ? QLatin1String(c.typed) : QLatin1String(""));
            if (c.taken)
                EXPECT_EQ(cell(*w, 1, frmReturn::colAmount), QLatin1String(c.amount));
            EXPECT_EQ(w->HasCompleteRow(), c.taken);
        }
    }
    w->hide();
}
