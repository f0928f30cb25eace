#include "ReturnsFixture.h"

#include "returns/ChargeSlipSetting.h"
#include "returns/frmChargeSlipVerification.h"
#include "platform/db/LoadedRecord.h"
#include "shell/mdiOrMenu.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <functional>

using namespace returns;
using testsupport::ReturnsTest;
using testsupport::child;

namespace {

class ChargeSlipSettingTest : public ReturnsTest {
protected:
    void setCounter(const QString &value)
    {
        exec(QStringLiteral("UPDATE STATION..tbNWXChargeSlip SET ChargeSlip = ?"), {value});
    }
    QString counterText() { return scalar("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip").toString(); }
    // References already given: one in billing, one as an out-patient's
    // charge slip, one on the stock card.
    void use(const QString &reference, int where)
    {
        if (where == 0)
            exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (Refnum, IDNum) VALUES (?, '261101')"), {reference});
        else if (where == 1)
            exec(QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (Refnum, ChargeSlip) VALUES ('X1', ?)"), {reference});
        else
            exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, ItemID) VALUES (?, 'PARA500')"), {reference});
    }
};

TEST_F(ChargeSlipSettingTest, TheNumberMovesPastUsedReferencesAndIsStored)
{
    struct Case {
        const char *name;
        const char *typed;
        QStringList used;
        ChargeSlipSave::Status status;
        const char *shown;
        const char *stored;
    };
    const Case cases[] = {
        {"used in billing", "1500", {"C1500A"}, ChargeSlipSave::Saved, "1501", "1501"},
        {"used in three places in a row", " 1500 ", {"C1500A", "C1501A", "C1502A"}, ChargeSlipSave::Saved, "1503", "1503"},
        {"a lower number that is free", "1200", {}, ChargeSlipSave::Saved, "1200", "1200"},
        {"an empty box", "", {}, ChargeSlipSave::Saved, "", "0"},
        {"an empty box whose reference is used", "", {"CA"}, ChargeSlipSave::Saved, "1", "1"},
        {"a decimal", "12.5", {}, ChargeSlipSave::NotWholeNumber, "", "100000"},
        {"a slash", "12/5", {}, ChargeSlipSave::NotWholeNumber, "", "100000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE Refnum LIKE 'C%A' AND IDNum = '261101' "
                            "AND ItemID IS NULL"));
        exec(QStringLiteral("DELETE FROM BILLING..tbBillOPDailyOut WHERE Refnum = 'X1'"));
        exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE IDNum IS NULL AND Refnum LIKE 'C%A'"));
        setCounter(QStringLiteral("100000"));
        for (int i = 0; i < c.used.size(); ++i)
            use(c.used.at(i), i % 3);
        const ChargeSlipSave r = SaveChargeSlipSequence(wardDb(), QString::fromLatin1(c.typed), QStringLiteral("100000"));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.number, c.shown);
        EXPECT_EQ(counterText(), c.stored);
    }
}

TEST_F(ChargeSlipSettingTest, WithoutTheCounterRowNothingIsWrittenAndTheSaveEnds)
{
    exec(QStringLiteral("DELETE FROM STATION..tbNWXChargeSlip"));
    use(QStringLiteral("C5A"), 0);
    EXPECT_EQ(SaveChargeSlipSequence(wardDb(), QStringLiteral("5"), QString()).status, ChargeSlipSave::NoCounterRow);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNWXChargeSlip"), 0);
    EXPECT_EQ(LoadChargeSlipSequence(wardDb()), "");

    // The dialog says so and keeps what the box shows.
    frmChargeSlipVerification dialog;
    dialog.loadSequence();
    child<QLineEdit>(dialog, "txtChargeSlip")->setText(QStringLiteral("5"));
    EXPECT_FALSE(dialog.SaveChargeSlipSequence());
    EXPECT_EQ(boxes.last().text, "No chargeslip sequence number set for NWX.");
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtChargeSlip")->text(), "5");
}

TEST_F(ChargeSlipSettingTest, KeysInTheBoxSaveAndTheDialogStaysOpen)
{
    setCounter(QStringLiteral("1500"));
    use(QStringLiteral("C1500A"), 0);
    int result = -1;
    QStringList seen;
    dialogs.queue([&](QDialog &d) {
        QLineEdit *box = child<QLineEdit>(d, "txtChargeSlip");
        seen << box->text() << child<QLabel>(d, "lblStation_0")->text() << child<QLabel>(d, "lblStation_1")->text();
        // Enter stores the number moved past the used one.
        QTest::keyClick(box, Qt::Key_Return);
        seen << box->text() << counterText();
        // A quote never arrives; digits do.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("'7"));
        seen << box->text();
        // A letter stores the number too; Esc as well.
        QTest::keyClick(box, Qt::Key_X);
        seen << counterText();
        box->setText(QStringLiteral("12.5"));
        QTest::keyClick(box, Qt::Key_Escape);
        seen << counterText() << QString::number(d.isVisible());
        return int(QDialog::Rejected);
    });
    boxes.queue({ui::Answer::Ok, ui::Answer::Ok, ui::Answer::Ok});
    frmChargeSlipVerification dialog;
    result = ui::execModal(dialog);
    EXPECT_EQ(seen, QStringList({"1500", "NWX", "Nexwald Ward", "1501", "1501", "15017", "15017", "15017", "1"}));
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.shown().at(0).text, "Available Charge Slip Number : 1501");
    EXPECT_EQ(boxes.shown().at(0).title, "Message");
    EXPECT_EQ(boxes.shown().at(2).text, "Charge slip number must be a whole number.");
    EXPECT_EQ(boxes.shown().at(2).title, "Notification");
    EXPECT_EQ(result, int(QDialog::Rejected));
}

TEST_F(ChargeSlipSettingTest, TheMenuOpensTheDialogForAUserWithTheRightAndSaveCloses)
{
    mdiOrMenu main;
    queueSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    int result = -1;
    dialogs.queue([&](QDialog &d) {
        child<QLineEdit>(d, "txtChargeSlip")->setText(QStringLiteral("100500"));
        child<QPushButton>(d, "lblExit_1")->click();
        result = d.result();
        return int(QDialog::Rejected);
    });
    main.menuItem(QStringLiteral("mnuChargeSlip"))->trigger();
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(counterText(), "100500");
    EXPECT_EQ(boxes.last().text, "Available Charge Slip Number : 100500");
}

// Another desktop sets the counter, or draws a slip, after this dialog
// showed it and before its save takes the counter: the save stores nothing
// over it, says so once, shows the counter as it is now and stays open; the
// nurse's next save, over what is now shown, is stored.
TEST_F(ChargeSlipSettingTest, AnotherDesktopsCounterIsNeverWrittenOver)
{
    struct Case {
        const char *name;
        std::function<void(db::Connection &)> theirs;
        const char *theirCounter;
    };
    const Case cases[] = {
        {"another desktop's setting",
         [](db::Connection &o) {
             ASSERT_EQ(SaveChargeSlipSequence(o, QStringLiteral("2000"), QStringLiteral("1500")).status,
                       ChargeSlipSave::Saved);
         },
         "2000"},
        {"a slip drawn meanwhile",
         [](db::Connection &o) { o.drawNextNumber(QStringLiteral("STATION..tbNWXChargeSlip"), QStringLiteral("ChargeSlip")); },
         "1501"},
    };
    // The other desktop's save lands before this save takes its lock, or,
    // as the server's locks let a save that holds no name of this one's,
    // after this save has read the counter and the used numbers.
    for (const Case &c : cases) {
        for (const bool afterReads : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(afterReads ? "after this save's reads" : "before this save's lock");
            setCounter(QStringLiteral("1500"));
            boxes.clear();
            auto other = database().openAnother();
            frmChargeSlipVerification dialog;
            dialog.loadSequence();
            QLineEdit *box = child<QLineEdit>(dialog, "txtChargeSlip");
            ASSERT_EQ(box->text(), "1500");
            box->setText(QStringLiteral("3000"));
            auto &mine = dynamic_cast<db::DemoConnection &>(wardDb());
            if (afterReads)
                mine.setOtherSaveAfterHold(*other, c.theirs);
            else
                mine.setBeforeLockHook([&](const QString &) { c.theirs(*other); });
            child<QPushButton>(dialog, "lblExit_1")->click();
            mine.setBeforeLockHook({});
            EXPECT_EQ(counterText(), c.theirCounter);
            EXPECT_EQ(boxes.texts(), QStringList{db::changedElsewhereText()});
            EXPECT_EQ(box->text(), c.theirCounter);
            EXPECT_EQ(dialog.result(), 0) << "the dialog closed";

            box->setText(QStringLiteral("3000"));
            child<QPushButton>(dialog, "lblExit_1")->click();
            EXPECT_EQ(counterText(), "3000");
            EXPECT_EQ(boxes.texts().last(), "Available Charge Slip Number : 3000");
        }
    }
}

TEST_F(ChargeSlipSettingTest, ADatabaseErrorShowsTheErrorBoxAndStoresNothing)
{
    setCounter(QStringLiteral("1500"));
    auto &demo = dynamic_cast<db::DemoConnection &>(wardDb());
    demo.runNativeScript(QStringLiteral(
        "CREATE TRIGGER refuse_counter BEFORE UPDATE ON \"STATION__tbNWXChargeSlip\" "
        "BEGIN SELECT RAISE(ABORT, 'counter locked'); END"));
    frmChargeSlipVerification dialog;
    dialog.loadSequence();
    EXPECT_FALSE(dialog.SaveChargeSlipSequence());
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("counter locked")));
    EXPECT_EQ(counterText(), "1500");
}

} // namespace
