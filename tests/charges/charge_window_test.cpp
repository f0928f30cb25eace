#include "ChargesFixture.h"

#include "charges/ChargePosting.h"
#include "charges/frmCharge.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmListPackage.h"
#include "charges/frmPipe.h"
#include "platform/app/Folders.h"
#include "platform/db/DemoConnection.h"
#include "platform/ui/EntryGrid.h"
#include "shell/frmReportViewer.h"
#include "shell/mdiOrMenu.h"
#include "support/TestFolders.h"
#include "support/TimeZone.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace charges;
using testsupport::ChargesTest;
using testsupport::child;

namespace {

class ChargeWindowTest : public ChargesTest {
protected:
    void SetUp() override
    {
        ChargesTest::SetUp();
        charges::registerWithShell();
        setHospital("IsPrintChargeSlip", 0);
    }
    // Post Charges opened from 261113's chart (put in `chart`) in the main
    // window at 1366x768, as the nurse works; null when it did not open alone.
    frmCharge *openInMainWindow(mdiOrMenu &main, frmFinal *&chart)
    {
        main.resize(1366, 768);
        main.show();
        chart = frmFinal::open(main.mdiArea(), QStringLiteral("104223"), QStringLiteral("261113"), 0);
        runFirstTick(*chart);
        chart->sideButton(5)->click();
        QApplication::processEvents();
        EXPECT_EQ(frmCharge::openWindows().size(), 1);
        return frmCharge::openWindows().size() == 1 ? frmCharge::openWindows().constFirst() : nullptr;
    }
    void TearDown() override
    {
        for (frmCharge *w : frmCharge::openWindows())
            delete w;
        patients::setChartOpener("frmCharge", nullptr);
        ChargesTest::TearDown();
    }
    frmCharge *openCharges(const QString &pno, const QString &id)
    {
        frmFinal *chart = openChart(pno, id);
        chart->sideButton(5)->click();
        QApplication::processEvents();
        for (frmCharge *w : frmCharge::openWindows())
            if (w->context().admissionId() == id)
                return w;
        ADD_FAILURE() << "no charge window for " << id.toStdString();
        return nullptr;
    }
    // Types into the edit box and presses Enter.
    void type(frmCharge &w, const QString &text)
    {
        QLineEdit *box = child<QLineEdit>(w, "txtEntry");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

} // namespace

TEST_F(ChargeWindowTest, TheChartOpensTheWindowForItsPatientOnce)
{
    frmCharge *w = openCharges("104223", "261113");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "POST CHARGES");
    EXPECT_EQ(child<QLineEdit>(*w, "txtId")->text(), "261113");
    EXPECT_EQ(child<QLineEdit>(*w, "txtRoom")->text(), "312-B");
    EXPECT_GT(child<QTreeWidget>(*w, "lvwDepartments")->topLevelItemCount(), 5);
    ui::EntryGrid *grid = w->entryGrid();
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 0), "1");
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(child<QLabel>(*w, "lblMessage")->text(), "Type the Charging Code..(See Department Codes for the list)");
    EXPECT_FALSE(child<QPushButton>(*w, "cmdCDF")->isEnabled());
    // Its two earlier charges are listed.
    EXPECT_TRUE(child<QLineEdit>(*w, "txtMessage")->isHidden());
    EXPECT_TRUE(w->postedList()->isEnabled());
    EXPECT_EQ(w->postedList()->rows(), 3);
    // Post Charges again: the same window.
    frmFinal::instance()->sideButton(5)->click();
    EXPECT_EQ(frmCharge::openWindows().size(), 1);
}

TEST_F(ChargeWindowTest, ALineTypedInTheGridIsPostedAndListed)
{
    frmCharge *w = openCharges("104223", "261113");
    ASSERT_NE(w, nullptr);
    ui::EntryGrid *grid = w->entryGrid();
    type(*w, "CS");
    EXPECT_EQ(grid->col(), 2);
    pickFromList(1);
    type(*w, "GAUZE44");
    EXPECT_EQ(grid->col(), 4);
    EXPECT_EQ(grid->textMatrix(1, colDescription), "GAUZE PAD 4X4 STERILE");
    type(*w, "2");
    EXPECT_EQ(grid->textMatrix(1, colAmount), "30");
    EXPECT_EQ(grid->rows(), 3);  // a new line after the complete one
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(grid->textMatrix(2, 0), "2");

    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    child<QPushButton>(*w, "Command1_0")->click();
    EXPECT_EQ(grid->rows(), 2);  // reset after the save
    EXPECT_TRUE(grid->textMatrix(1, colCode).isEmpty());
    ui::FlexGrid *list = w->postedList();
    ASSERT_TRUE(list->isEnabled());
    ASSERT_EQ(list->rows(), 4);  // after the two earlier ones
    EXPECT_EQ(list->textMatrix(3, 2), "GAUZE44");
    EXPECT_EQ(list->textMatrix(3, 6), "C100000A");
    EXPECT_EQ(list->textMatrix(3, 9), "CSR");

    // Revoked: the reversal is listed in red.
    list->setRow(3);
    w->mshflexList_Click();
    boxes.queue(ui::Answer::Yes);
    queueCancelSignIn("CNURSE", "charge123", "not used");
    queueSupervisor();
    w->cmdOption_Click(1);
    ASSERT_EQ(list->rows(), 5);
    EXPECT_EQ(list->textMatrix(4, 4), "-2");
    EXPECT_EQ(list->cellForeColor(4, 3), QColor(255, 0, 0));
    EXPECT_NE(list->cellForeColor(3, 3), QColor(255, 0, 0));
}

// An oxygen line answered No to "Is this a PSI Oxygen?" charges the quantity
// typed, walked by keys: twenty digits are no count, told as too large as
// on a ward-service line, and the line keeps its quantity of 1; a quantity
// that reads as none (0) leaves a line of no amount, which Save refuses in
// words, writing nothing, where it used to leave the line out.
TEST_F(ChargeWindowTest, AnOxygenQuantityIsTakenAsTypedOrRefusedInWords)
{
    const QString tooLarge = QStringLiteral("Quantity is too large. Please enter the quantity used.");
    const auto keys = [](frmCharge &w, const QString &text) {
        QLineEdit *box = child<QLineEdit>(w, "txtEntry");
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    const struct {
        const char *dept, *code, *quantity;
        QString told;  // empty: taken
        const char *kept, *amount;
    } cases[] = {
        {"OX", "OX-PSI", "12345678901234567890", tooLarge, "1", "200"},
        {"NWX", "NWX-NEB", "12345678901234567890", tooLarge, "1", nullptr},
        {"OX", "OX-PSI", "3", QString(), "3", "600"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.quantity);
        frmCharge *w = openCharges("104223", "261113");
        ASSERT_NE(w, nullptr);
        ui::EntryGrid *grid = w->entryGrid();
        keys(*w, QLatin1String(c.dept));
        keys(*w, QLatin1String(c.code));
        ASSERT_EQ(grid->col(), colQuantity);
        boxes.clear();
        const bool oxygen = qstrcmp(c.dept, "OX") == 0;
        if (oxygen)
            boxes.queue(ui::Answer::No);  // "Is this a PSI Oxygen?"
        keys(*w, QLatin1String(c.quantity));
        QStringList told = boxes.texts();
        if (oxygen)
            EXPECT_EQ(told.takeFirst(), "Is this a PSI Oxygen?");
        told.removeAll(QStringLiteral("Is it Stat/Holiday?"));
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_EQ(grid->textMatrix(1, colQuantity), QLatin1String(c.kept));
        if (c.amount)
            EXPECT_EQ(grid->textMatrix(1, colAmount), QLatin1String(c.amount));
        delete w;
    }

    // A quantity of 0 on an oxygen line: no amount, so Save refuses it.
    frmCharge *w = openCharges("104223", "261113");
    ASSERT_NE(w, nullptr);
    keys(*w, QStringLiteral("OX"));
    keys(*w, QStringLiteral("OX-PSI"));
    boxes.queue(ui::Answer::No);
    keys(*w, QStringLiteral("0"));
    EXPECT_EQ(w->entryGrid()->textMatrix(1, colAmount), "0");
    const int logRows = count("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '261113'");
    boxes.clear();
    boxes.queue(ui::Answer::Ok);  // the refusal; a question after it is not answered Yes
    child<QPushButton>(*w, "Command1_0")->click();
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.shown().first().text,
              "OXYGEN BY PRESSURE (PER 100 PSI) has no quantity to charge. Please enter the quantity used.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '261113'"), logRows);
    EXPECT_EQ(scalar("SELECT ChargeSlip FROM STATION..tbNWXChargeSlip").toString(), "100000");
    EXPECT_EQ(w->entryGrid()->textMatrix(1, colCode), "OX-PSI");  // the line stays to be mended
}

// In the main window, the chart maximised: the slip a posting prints opens
// in its viewer in front of the charge window, though the sign-in closed in
// the same step and hands the keyboard back to the charge window.
TEST_F(ChargeWindowTest, TheSlipOfAPostingStandsInFrontOfTheChargeWindow)
{
    setHospital("IsPrintChargeSlip", 1);
    // The ward's templates as the build copies them.
    app::setApplicationFolder(testsupport::applicationFolder());
    struct NoFolder {
        ~NoFolder() { app::setApplicationFolder(QString()); }
    } noFolder;
    auto main = std::make_unique<mdiOrMenu>();
    frmFinal *chart = nullptr;
    frmCharge *w = openInMainWindow(*main, chart);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(main->mdiArea()->activeSubWindow()->widget(), w);
    type(*w, "CS");
    pickFromList(1);
    type(*w, "GAUZE44");
    type(*w, "2");

    boxes.queue(ui::Answer::Yes);  // post
    queueSignIn();
    boxes.queue(ui::Answer::Yes);  // the preprinted form
    child<QPushButton>(*w, "Command1_0")->click();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.unexpected(), 0);

    QMdiSubWindow *front = main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(front);
    auto *viewer = qobject_cast<frmReportViewer *>(front->widget());
    ASSERT_TRUE(viewer) << "in front: " << front->windowTitle().toStdString();
    EXPECT_EQ(viewer->windowTitle(), "Print ChargeSlip");
    viewer->close();
    QApplication::processEvents();
    delete chart;
    QApplication::processEvents();
}

TEST_F(ChargeWindowTest, DeleteRowKeepsTheOtherNumbers)
{
    frmCharge *w = openCharges("104223", "261113");
    ASSERT_NE(w, nullptr);
    ui::EntryGrid *grid = w->entryGrid();
    for (const char *code : {"GAUZE44", "IVSET", "SYR-3CC"}) {
        type(*w, "CS");
        pickFromList(1);
        type(*w, code);
        type(*w, "1");
    }
    ASSERT_EQ(grid->rows(), 5);
    w->DeleteRow(3);
    EXPECT_EQ(grid->textMatrix(1, 0), "1");
    EXPECT_EQ(grid->textMatrix(2, 0), "2");
    EXPECT_EQ(grid->textMatrix(3, 0), "4");
    EXPECT_EQ(w->rowCounter(), 3);
}

TEST_F(ChargeWindowTest, TankLinesAreColouredByTheirTank)
{
    frmCharge *w = openCharges("104220", "261110");
    ASSERT_NE(w, nullptr);
    ui::FlexGrid *list = w->postedList();
    int tankRow = 0, autoRow = 0;
    for (int r = 1; r < list->rows(); ++r) {
        if (list->textMatrix(r, 2) == "OX-TANK-01")
            (list->textMatrix(r, 8) == "AUTO" ? autoRow : tankRow) = r;
    }
    ASSERT_GT(tankRow, 0);
    ASSERT_GT(autoRow, 0);
    EXPECT_EQ(list->cellBackColor(tankRow, 2), QColor(128, 255, 128));
    EXPECT_NE(list->cellBackColor(autoRow, 2), QColor(128, 255, 128));
    auto *closeButton = child<QPushButton>(*w, "cmdCloseTank");
    list->setRow(autoRow);
    w->mshflexList_Click();
    EXPECT_FALSE(closeButton->isEnabled());
    list->setRow(tankRow);
    w->mshflexList_Click();
    EXPECT_TRUE(closeButton->isEnabled());
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    closeButton->click();
    for (int r = 1; r < list->rows(); ++r) {
        if (list->textMatrix(r, 2) == "OX-TANK-01" && list->textMatrix(r, 8) != "AUTO"
            && list->textMatrix(r, 4).toDouble() > 0)
            EXPECT_EQ(list->cellBackColor(r, 2), QColor(255, 0, 0));
    }
}

TEST_F(ChargeWindowTest, APackageIsCopiedWithoutItsUnusedItems)
{
    frmCharge *w = openCharges("104219", "261109");
    ASSERT_NE(w, nullptr);
    dialogs.queue([](QDialog &d) {
        auto &picker = dynamic_cast<frmListPackage &>(d);
        auto *packages = d.findChild<ui::FlexGrid *>("mshflexPackage");
        int row = 0;
        for (int r = 1; r < packages->rows(); ++r)
            if (packages->textMatrix(r, 1) == "AP03")
                row = r;
        picker.packageClicked(row);
        auto *items = d.findChild<ui::FlexGrid *>("mshflexPackageItems");
        EXPECT_EQ(items->textMatrix(4, 8), "2");  // no quantity: not used
        picker.itemClicked(2);                    // leave the syringes out
        picker.accept();
        return int(QDialog::Accepted);
    });
    child<QPushButton>(*w, "Command1_1")->click();
    ui::EntryGrid *grid = w->entryGrid();
    QStringList codes;
    for (int r = 1; r < grid->rows(); ++r)
        codes << grid->textMatrix(r, colCode) + "/" + grid->textMatrix(r, colPackage);
    // The two items used, and the fresh line after them, numbered in turn.
    ASSERT_EQ(codes, QStringList({"PARA500/AP03", "NWX-CBG/AP03", "/"}));
    QStringList numbers;
    for (int r = 1; r < grid->rows(); ++r)
        numbers << grid->textMatrix(r, colNumber);
    EXPECT_EQ(numbers, QStringList({"1", "2", "3"}));
    EXPECT_EQ(grid->textMatrix(1, colCode), "PARA500");
    EXPECT_EQ(grid->textMatrix(1, colUnitPrice), "5");
    EXPECT_EQ(grid->textMatrix(1, colDosage), "QID");
    EXPECT_EQ(grid->textMatrix(2, colCode), "NWX-CBG");
    EXPECT_EQ(grid->textMatrix(2, colPackage), "AP03");
    EXPECT_EQ(grid->cellBackColor(1, 3), QColor(255, 192, 192));

    // The same package again is refused.
    dialogs.queue([](QDialog &d) {
        auto &picker = dynamic_cast<frmListPackage &>(d);
        auto *packages = d.findChild<ui::FlexGrid *>("mshflexPackage");
        for (int r = 1; r < packages->rows(); ++r)
            if (packages->textMatrix(r, 1) == "AP03")
                picker.packageClicked(r);
        picker.accept();
        return int(QDialog::Rejected);
    });
    child<QPushButton>(*w, "Command1_1")->click();
    EXPECT_EQ(boxes.last().text, "Package was previously added to the list of charges.");

    // Posted as they are.
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    child<QPushButton>(*w, "Command1_0")->click();
    const db::Recordset posted = wardDb().open(
        "SELECT ItemID FROM STATION..tbNurseLogBook WHERE IDNum = '261109' AND PackageID = 'AP03' "
        "AND ReferenceNum = 'C100000A' ORDER BY ItemID");
    QStringList items;
    for (int r = 0; r < posted.recordCount(); ++r)
        items << posted.at(r, 0).toString();
    EXPECT_EQ(items, QStringList({"NWX-CBG", "PARA500"}));
}

TEST_F(ChargeWindowTest, NoPackageForAnUntaggedPatient)
{
    frmCharge *w = openCharges("104223", "261113");
    ASSERT_NE(w, nullptr);
    child<QPushButton>(*w, "Command1_1")->click();
    EXPECT_EQ(boxes.last().text,
              "Sorry, no package was tagged for this patient.\r\n\r\nPlease call the Admitting Department.");
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(ChargeWindowTest, PipedOxygenStartsAndStopsForItsOwnPatient)
{
    setServerNow(db::clockReading(QDate(2026, 12, 14), QTime(9, 40)));
    ChargeContext patient = contextFor("261113", "104223", "312-B");
    {
        frmPipe pipe(patient);
        pipe.Code = "OX-PIPE";
        pipe.Description = "OXYGEN, PIPE-IN";
        dialogs.queue([](QDialog &d) {
            EXPECT_EQ(child<QLineEdit>(d, "txtTank")->text(), "100");
            EXPECT_FALSE(child<QRadioButton>(d, "Option1_1")->isEnabled());
            child<QPushButton>(d, "lblSave")->click();
            return int(QDialog::Accepted);
        });
        ui::execModal(pipe);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE IDNum = '261113' AND Status = 1"), 1);
    setServerNow(db::clockReading(QDate(2026, 12, 14), QTime(12, 5)));
    {
        frmPipe pipe(patient);
        pipe.Code = "OX-PIPE";
        dialogs.queue([](QDialog &d) {
            EXPECT_EQ(child<QLabel>(d, "lblConsumed")->text(), "300");  // 10:00, 11:00, 12:00
            EXPECT_TRUE(child<QRadioButton>(d, "Option1_1")->isChecked());
            child<QPushButton>(d, "lblSave")->click();
            return int(QDialog::Accepted);
        });
        ui::execModal(pipe);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE IDNum = '261113' AND Status = 1"), 0);
    EXPECT_EQ(frmPipe::amountFor(db::Decimal(100), db::clockReading(QDate(2026, 1, 1), QTime(9, 59)),
                                 db::clockReading(QDate(2026, 1, 1), QTime(10, 0))),
              db::Decimal(100));
}

// The amount counts the hours the ward's clock strikes while the oxygen
// runs, whatever the desktop's zone: none in a half hour of a zone half an
// hour off the hour, three from 00:30 to 03:30 on the days New York's
// clocks skip or repeat an hour.
TEST_F(ChargeWindowTest, PipedOxygenIsChargedByTheHoursTheClockStrikes)
{
    const struct {
        const char *zone;
        QDate day;
        QTime start, stop;
        const char *amount;
    } cases[] = {
        {"Asia/Kolkata", QDate(2026, 12, 14), QTime(10, 15), QTime(10, 45), "0"},
        {"Asia/Kolkata", QDate(2026, 12, 14), QTime(10, 15), QTime(11, 45), "100"},
        {"America/New_York", QDate(2027, 3, 14), QTime(0, 30), QTime(3, 30), "300"},
        {"America/New_York", QDate(2027, 11, 7), QTime(0, 30), QTime(3, 30), "300"},
        {"America/New_York", QDate(2027, 11, 7), QTime(1, 10), QTime(1, 50), "0"},
    };
    const ChargeContext patient = contextFor("261113", "104223", "312-B");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString() + " "
                     + c.start.toString().toStdString());
        const testsupport::ScopedTimeZone zone(c.zone);
        exec("DELETE FROM STATION..tbOpenCloseTank WHERE IDNum = '261113'");
        setServerNow(db::clockReading(c.day, c.start));
        {
            frmPipe pipe(patient);
            pipe.Code = "OX-PIPE";
            dialogs.queue([](QDialog &d) {
                child<QPushButton>(d, "lblSave")->click();
                return int(QDialog::Accepted);
            });
            ui::execModal(pipe);
        }
        setServerNow(db::clockReading(c.day, c.stop));
        frmPipe pipe(patient);
        pipe.Code = "OX-PIPE";
        QString consumed;
        dialogs.queue([&consumed](QDialog &d) {
            consumed = child<QLabel>(d, "lblConsumed")->text();
            return int(QDialog::Rejected);
        });
        ui::execModal(pipe);
        EXPECT_EQ(consumed, QLatin1String(c.amount));
    }

    // Counted on the clock's face also for times a caller holds as the
    // desktop's local times.
    const testsupport::ScopedTimeZone kolkata("Asia/Kolkata");
    const QDate day(2026, 12, 14);
    EXPECT_EQ(frmPipe::amountFor(db::Decimal(100), db::clockReading(day, QTime(9, 59)), db::clockReading(day, QTime(10, 0))),
              db::Decimal(100));
    EXPECT_EQ(frmPipe::amountFor(db::Decimal(100), db::clockReading(day, QTime(10, 15)), db::clockReading(day, QTime(10, 45))),
              db::Decimal(0));
}

// The professional-fee picker opens with the first fee shown selected and
// its list holding the keyboard: Enter takes the row shown, Up and Down move
// to another fee first, without a click on the list. So also when the
// doctor was picked from the code search's list, which closed as the picker
// opened and handed the keyboard on to it.
TEST_F(ChargeWindowTest, TheFeeListHoldsTheKeyboardWhenThePickerOpens)
{
    struct Case {
        const char *what;
        const char *doctor;  // typed; a name is picked from the list
        QList<Qt::Key> keys;
        const char *fee;  // CONSULTATION 500, DAILY VISIT 350
    };
    const QList<Case> cases = {
        {"Enter on the fee shown selected", "D001", {Qt::Key_Return}, "500"},
        {"Down to the next fee, then Enter", "D001", {Qt::Key_Down, Qt::Key_Return}, "350"},
        {"a doctor from the list, Enter", "SANTIAGO", {Qt::Key_Return}, "500"},
        {"a doctor from the list, Down and Up, then Enter on the keypad", "SANTIAGO",
         {Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter}, "500"},
        {"a doctor from the list, Down, then Enter", "SANTIAGO", {Qt::Key_Down, Qt::Key_Return}, "350"},
    };
    // In the main window, as the nurse works.
    auto main = std::make_unique<mdiOrMenu>();
    frmFinal *chart = nullptr;
    frmCharge *w = openInMainWindow(*main, chart);
    ASSERT_NE(w, nullptr);
    ui::EntryGrid *grid = w->entryGrid();
    int row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool picked = false;
        if (QLatin1String(c.doctor) != QLatin1String("D001"))
            testsupport::pickCodeFromCodeList(dialogs, QStringLiteral("D001"));
        dialogs.queue([&](QDialog &d) {
            auto *fees = dynamic_cast<frmDoctorsFee *>(&d);
            EXPECT_NE(fees, nullptr);
            // Typed as the nurse types: into whatever holds the keyboard once
            // the window system has made the dialog the active window.
            QApplication::processEvents();
            QWidget *keyboard = QApplication::focusWidget();
            EXPECT_EQ(keyboard, d.findChild<QWidget *>(QStringLiteral("mshFlexDoctorsFee")));
            for (const Qt::Key key : c.keys)
                if (QWidget *target = QApplication::focusWidget(); target && d.isVisible() && d.isAncestorOf(target))
                    QTest::keyClick(target, key);
            picked = fees && fees->picked().has_value();
            return d.result();
        });
        type(*w, "MD");
        type(*w, QLatin1String(c.doctor));
        EXPECT_TRUE(picked);
        EXPECT_EQ(grid->textMatrix(row, charges::colAmount), QLatin1String(c.fee));
        type(*w, "1");
        ++row;
    }
    EXPECT_EQ(dialogs.unexpected(), 0);
    delete chart;
    QApplication::processEvents();
}

// Another desktop posts the line's item after it was typed, just before this
// desktop's save takes the patient's hold: the save is refused, naming that
// posting, and the posted list shows it at once.
TEST_F(ChargeWindowTest, ARefusalNamingAnotherDesktopsPostingShowsThatPosting)
{
    setServerNow(db::clockReading(QDate(2026, 12, 14), QTime(9, 30)));
    frmCharge *w = openCharges("104223", "261113");
    ASSERT_NE(w, nullptr);
    ui::FlexGrid *list = w->postedList();
    ASSERT_EQ(list->rows(), 3);  // the two earlier charges
    type(*w, "NWX");
    type(*w, "NWX-NEB");
    type(*w, "1");
    ASSERT_EQ(boxes.count(), 0) << "nothing posted today: no question";
    ASSERT_TRUE(CompleteRow(w->cells(), 1));

    auto otherDesktop = database().openAnother();
    QString theirs = QStringLiteral("(not run)");
    dynamic_cast<db::DemoConnection &>(wardDb()).setBeforeLockHook([&](const QString &) {
        ui::MemoryTable t(kChargeColumns, 1);
        t.appendRow();
        t.setRow(1, {"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", "AR-NWX"});
        t.setCell(1, colBasePrice, "225");
        t.appendRow();
        PostingValues values;
        values.userId = QStringLiteral("CNURSE");
        values.stationCode = QStringLiteral("NWX");
        const PostedSlip slip = ChargePosting(t, ctx).post(*otherDesktop, wardDb().serverNow(), values);
        theirs = slip.linesPosted == 1 ? slip.slipNumber : QStringLiteral("(nothing posted)");
    });
    boxes.clear();
    boxes.queue(ui::Answer::Yes);  // "Please verify ..."
    queueSignIn();
    child<QPushButton>(*w, "Command1_0")->click();
    dynamic_cast<db::DemoConnection &>(wardDb()).setBeforeLockHook({});
    ASSERT_TRUE(theirs.startsWith(QLatin1Char('C'))) << theirs.toStdString();
    EXPECT_TRUE(boxes.last().text.startsWith("NEBULIZATION has been POSTED TODAY AT ")) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains("since it was entered. Nothing was saved."));
    EXPECT_TRUE(CompleteRow(w->cells(), 1)) << "the line stays for the next Save";
    ASSERT_EQ(list->rows(), 4);
    EXPECT_EQ(list->textMatrix(3, 2), "NWX-NEB");
    EXPECT_EQ(list->textMatrix(3, 6), theirs);
}
