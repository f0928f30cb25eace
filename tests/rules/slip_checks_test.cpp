#include "RulesFixture.h"

#include "rules/SlipChecks.h"
#include "shell/ChargeSlipLabel.h"
#include "shell/mdiOrMenu.h"

#include <QLabel>
#include <QMainWindow>
#include <QThread>
#include <thread>

namespace {

using SlipChecksTest = testsupport::RulesTest;

const QString kSeries = QStringLiteral("STATION..tbNWXChargeSlip");
const QString kColumn = QStringLiteral("ChargeSlip");

QString plain(std::int64_t n)
{
    return QString::number(n);
}

QString counter(db::Connection &conn)
{
    return conn.open(QStringLiteral("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip")).text(0);
}

} // namespace

TEST_F(SlipChecksTest, ReferenceNumberUsedAnywhereInBillingOrInventory)
{
    struct Case {
        const char *number;
        bool usedPlain, usedFifteen;
    } cases[] = {
        {"100001", true, true},     // a stock adjustment of the pharmacy
        {"100002", true, true},     // an out-patient charge's reference
        {"100003", true, true},     // only an out-patient charge slip
        {"er-55012", true, true},   // compared as the database compares texts
        {"100004", false, true},    // a cash assessment: fifteen-character format only
        {"100005", true, true},     // a stock-card line
        {" 100001 ", true, true},   // blanks do not count
        {"100006", false, false},
        {"100001' OR '1'='1", false, false},
        {"%", false, false},
    };
    for (bool fifteen : {false, true}) {
        setSwitch("FifteenCSlipFormat", fifteen ? "1" : "0");
        for (const Case &c : cases)
            EXPECT_EQ(IsReferenceNumberUsed(c.number), fifteen ? c.usedFifteen : c.usedPlain)
                << c.number << (fifteen ? " (fifteen)" : "");
    }
}

TEST_F(SlipChecksTest, DrawingSkipsUsedNumbersAndMovesTheCounterPastThem)
{
    setSwitch("FifteenCSlipFormat", "0");
    EXPECT_EQ(rules::DrawUnusedNumber(db(), kSeries, kColumn, plain), "100004");
    EXPECT_EQ(counter(db()), "100004");
    EXPECT_EQ(rules::DrawUnusedNumber(db(), kSeries, kColumn, plain), "100006");

    setSwitch("FifteenCSlipFormat", "1");
    exec("UPDATE STATION..tbNWXChargeSlip SET ChargeSlip = '100000'");
    EXPECT_EQ(rules::DrawUnusedNumber(db(), kSeries, kColumn, plain), "100006");
}

TEST_F(SlipChecksTest, AFailedDrawLeavesTheCounterAsItWas)
{
    int draws = 0;
    const auto failing = [&](std::int64_t n) -> QString {
        if (++draws == 3)
            throw db::DbError(QStringLiteral("format failed"));
        return plain(n);
    };
    EXPECT_THROW(rules::DrawUnusedNumber(db(), kSeries, kColumn, failing), db::DbError);
    EXPECT_EQ(counter(db()), "100000");
    EXPECT_FALSE(db().inTransaction());

    // Inside the caller's transaction the draws are the caller's to keep.
    {
        db::Transaction tx(db(), db::Hold::ownRecordOnly());
        EXPECT_EQ(rules::DrawUnusedNumber(db(), kSeries, kColumn, plain), "100004");
        tx.rollback();
    }
    EXPECT_EQ(counter(db()), "100000");
}

TEST_F(SlipChecksTest, TwoDesktopsNeverDrawTheSameNumber)
{
    auto other = database().openAnother();
    QString first, second;
    std::thread desk2;
    {
        db::Transaction tx(db(), db::Hold::ownRecordOnly());
        first = rules::DrawUnusedNumber(db(), kSeries, kColumn, plain);
        // The second desktop waits for the first one's draw to end.
        desk2 = std::thread([&] { second = rules::DrawUnusedNumber(*other, kSeries, kColumn, plain); });
        QThread::msleep(200);
        EXPECT_TRUE(second.isEmpty());
        tx.commit();
    }
    desk2.join();
    EXPECT_EQ(first, "100004");
    EXPECT_EQ(second, "100006");
}

TEST(IsAllDigits, OnlyTheTenDigits)
{
    struct Case {
        QString text;
        bool digits;
    } cases[] = {
        {"", true},
        {"12", true},
        {"0007", true},
        {"1.5", false},
        {"-1", false},
        {"1 ", false},
        {" 1", false},
        {QString(QChar(0xFF11)), false},   // full-width one
        {QString(QChar(0x0661)), false},   // Arabic-Indic one
        {"12a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsAllDigits(c.text), c.digits) << c.text.toStdString();
}

TEST_F(SlipChecksTest, ProcedureParameterCountsWithoutSwitchingDatabases)
{
    const QString before = db().databaseName();
    struct Case {
        const char *database, *procedure;
        int count;
        bool errorBox;
    } cases[] = {
        {"STATION", "sp_Save_Station_Logs", 4, false},
        {"station", "SP_SAVE_STATION_LOGS", 4, false},
        {"PATIENT_DATA", "sp_Get_OPD_Classification", 1, false},
        {"RADIOLOGY", "Radiology_CheckIfHMO", 1, false},
        {"STATION", "sp_Not_There", 0, false},
        {"BILLING", "sp_Save_Station_Logs", 0, false},  // it is STATION's
        {"NODB", "sp_Save_Station_Logs", 0, true},
        {"STATION'; --", "sp_Save_Station_Logs", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.database) + ".." + c.procedure);
        boxes.clear();
        if (c.errorBox)
            boxes.queue(ui::Answer::Ok);
        EXPECT_EQ(CountProcedureParameters(c.database, c.procedure), c.count);
        EXPECT_EQ(boxes.count(), c.errorBox ? 1 : 0);
        // The shared connection still works where it worked before.
        EXPECT_EQ(db().databaseName(), before);
        EXPECT_EQ(db().open("SELECT COUNT(*) FROM STATION..tbNWXChargeSlip").integer(0), 1);
    }
}

TEST_F(SlipChecksTest, ChargeSlipLabelShowsTheCounter)
{
    // No main window: nowhere to show it, and nothing fails.
    EXPECT_EQ(shell::chargeSlipLabel(), nullptr);
    ShowChargeSlipNumber();

    // The main window's own label, whatever other window holds a label of
    // the same name.
    QMainWindow other;
    auto *lookalike = new QLabel(QStringLiteral("OTHER"), &other);
    lookalike->setObjectName(QStringLiteral("lblChageSLip_1"));
    auto main = std::make_unique<mdiOrMenu>();
    QLabel *label = shell::chargeSlipLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->window(), main.get());
    ShowChargeSlipNumber();
    EXPECT_EQ(label->text(), "100000");
    EXPECT_EQ(lookalike->text(), "OTHER");

    exec("UPDATE STATION..tbNWXChargeSlip SET ChargeSlip = ' 100123 '");
    ShowChargeSlipNumber(*label);
    EXPECT_EQ(label->text(), "100123");

    exec("DELETE FROM STATION..tbNWXChargeSlip");
    ShowChargeSlipNumber();
    EXPECT_EQ(label->text(), "100123");

    main.reset();
    EXPECT_EQ(shell::chargeSlipLabel(), nullptr);
}
