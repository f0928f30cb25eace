// A save made while another desktop's save keeps the demo file: after its
// busy timeout it is refused in the program's own sentence, the same on
// every save path, and writes nothing.
#include "ChargesFixture.h"

#include "charges/ChargePosting.h"
#include "patients/frmHtWt.h"

using namespace charges;
using testsupport::ChargesTest;
using testsupport::child;

namespace {

class BusyFileTest : public ChargesTest {};

// Height and Weight shows the refusal in its own box, a charge posting in
// the common error box: both say that the demo file is busy, neither with
// SQLite's "database is locked" nor with the notice to IT of a real fault.
TEST_F(BusyFileTest, ASaveWhileAnotherDesktopSavesIsRefusedInTheProgramsSentence)
{
    setServerNow(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    const auto historyHeight = [this] {
        return scalar(QStringLiteral("SELECT Height FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '261102'"))
            .toString();
    };
    const auto slipRows = [this] {
        return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '261113'"));
    };
    const QString heightBefore = historyHeight();
    const int slipRowsBefore = slipRows();
    const struct {
        const char *path;
        std::function<bool()> save;  // true: saved
    } paths[] = {
        {"Height and Weight",
         [this, heightBefore] {
             queueSignIn();
             frmHtWt dlg(QStringLiteral("261102"), heightBefore, QStringLiteral("82"));
             child<QLineEdit>(dlg, QStringLiteral("txtHeight_1"))->setText(QStringLiteral("199"));
             dlg.save();
             return dlg.saved();
         }},
        {"Post Charges",
         [this] {
             ui::MemoryTable table(kChargeColumns, 1);
             table.appendRow();
             const int r = table.lastRow();
             table.setCell(r, colNumber, QString::number(r));
             table.setRow(r, {"CS", "GAUZE44", "GAUZE PAD 4X4 STERILE", "2", "15", "30", "CSR", "AR-CS-NWX"});
             table.setCell(r, colBasePrice, QStringLiteral("15"));
             table.appendRow();
             boxes.queue(ui::Answer::Yes);  // "Please verify ..."
             queueSignIn();
             return ChargePosting(table, ctx).save().has_value();
         }},
    };

    dynamic_cast<db::DemoConnection &>(wardDb()).setBusyTimeout(1);
    auto other = database().openAnother();
    db::Transaction theirs(*other, db::Hold::admission(QStringLiteral("261113")));
    for (const auto &p : paths) {
        SCOPED_TRACE(p.path);
        boxes.clear();
        EXPECT_FALSE(p.save());
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text.toStdString(), db::DemoConnection::busyRefusedText().toStdString());
        EXPECT_EQ(boxes.last().title, "Notification");
        EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        EXPECT_FALSE(wardDb().inTransaction());
    }
    theirs.rollback();
    EXPECT_EQ(historyHeight(), heightBefore);
    EXPECT_EQ(slipRows(), slipRowsBefore);
}

} // namespace
