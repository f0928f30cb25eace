#include "ChartPageFixture.h"

#include "chart/VitalSignsPage.h"
#include "platform/ui/KeyFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

using testsupport::ChartPageTest;
using chartrecords::VitalBox;
using chartrecords::VitalCheck;

namespace {

const QString kSystolic = QStringLiteral("Please validate systolic. Range is from 0 - 300 mmHg.");
const QString kDiastolic = QStringLiteral("Please validate diastolic. Range is from 0 - 300 mmHg.");
const QString kOrder = QStringLiteral("Please verify blood pressure. Systolic must always be higher than diastolic.");
const QString kAsk = QStringLiteral("Is this Entry Correct ?");

class VitalSigns : public ChartPageTest<chartrecords::VitalSignsPage, 3> {
protected:
    void SetUp() override
    {
        ChartPageTest::SetUp();
        app::setApplicationFolder(testsupport::applicationFolder());
    }

public:
    QLineEdit *box(const char *name) { return ctl<QLineEdit>(*page, name); }
    void fill(const QString &sys, const QString &dia, const QString &temp, const QString &resp, const QString &pulse)
    {
        box("txtBloodPressure_0")->setText(sys);
        box("txtBloodPressure_1")->setText(dia);
        box("txtTemperature")->setText(temp);
        box("txtRespiratoryrate")->setText(resp);
        box("txtPulserate")->setText(pulse);
    }
    ui::FlexGrid *grid() { return ctl<ui::FlexGrid>(*page, "mshflexProcessed_3"); }
    int sets() { return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseVitalSigns WHERE IDNum = '261101'")); }
    void save() { ctl<QPushButton>(*page, "cmdSaveVitalSign")->click(); }
};

} // namespace

// A normal set passes every Enter check without a question and is stored
// with the server's time, the signed-in user and "120/80"; the list shows
// it first and Print opens the admission's report.
TEST_F(VitalSigns, ANormalSetIsSavedWithTheServerTimeAndListedFirst)
{
    open();
    EXPECT_EQ(grid()->textMatrix(0, 1), QStringLiteral("Date / Time         "));
    const int before = grid()->rows();
    fill("120", "80", "37.5", "20", "80");
    for (const char *name : {"txtBloodPressure_0", "txtBloodPressure_1", "txtTemperature", "txtRespiratoryrate",
                             "txtPulserate"})
        QTest::keyClick(box(name), Qt::Key_Return);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    save();
    EXPECT_EQ(boxes.count(), 0);
    const db::Recordset rs = wardDb().open(QStringLiteral(
        "SELECT TOP 1 TransDate, BloodPressure, Temperature, PulseRate, RespiratoryRate, Encoder "
        "FROM STATION..tbNurseVitalSigns WHERE IDNum = '261101' ORDER BY TransNum DESC"));
    EXPECT_EQ(rs.dateTime(0), db::clockReading(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(rs.text(1), QStringLiteral("120/80"));
    EXPECT_EQ(rs.text(2), QStringLiteral("37.5"));
    EXPECT_EQ(rs.text(3), QStringLiteral("80"));
    EXPECT_EQ(rs.text(4), QStringLiteral("20"));
    EXPECT_EQ(rs.text(5), QStringLiteral("CNURSE"));
    EXPECT_EQ(grid()->rows(), before + 1);
    EXPECT_EQ(grid()->textMatrix(1, 1), QStringLiteral("12/14/2026 10:00:00 AM"));
    EXPECT_EQ(grid()->textMatrix(1, 2), QStringLiteral("120/80"));
    EXPECT_EQ(grid()->textMatrix(1, 4), QStringLiteral("20"));
    EXPECT_EQ(grid()->textMatrix(1, 5), QStringLiteral("80"));
    EXPECT_EQ(grid()->textMatrix(1, 6), QStringLiteral("CNURSE"));
    EXPECT_TRUE(box("txtTemperature")->text().isEmpty());

    QPushButton *print = ctl<QPushButton>(*page, "cmdPrintVitalSigns");
    ASSERT_TRUE(print->isEnabled());
    print->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(gReport.isOpen);
    const QString text = report::renderToText(gReport);
    for (const QString &e : {QStringLiteral("VITAL SIGNS"), QStringLiteral("SANTOS, MARIA LOPEZ"), QStringLiteral("120/80"),
                             QStringLiteral("130/90"), gHospitalAddress})
        EXPECT_TRUE(text.contains(e)) << e.toStdString();
}

// The Enter checks of each box, with what they leave in the pressure boxes.
TEST_F(VitalSigns, EnterChecksRefuseOrAskAsEachBoxRequires)
{
    open();
    struct Case {
        const char *box, *sys, *dia, *value;
        QString message;
        ui::Answer answer;
        const char *sysAfter, *diaAfter;
        bool moves;
    };
    const Case cases[] = {
        {"txtBloodPressure_0", "301", "", "301", kSystolic, ui::Answer::Ok, "", "", false},
        {"txtBloodPressure_1", "120", "301", "301", kDiastolic, ui::Answer::Ok, "120", "301", false},
        {"txtBloodPressure_0", "80", "90", "80", kOrder, ui::Answer::Ok, "", "", false},
        {"txtBloodPressure_1", "80", "90", "90", kOrder, ui::Answer::Ok, "", "", false},
        {"txtBloodPressure_1", "80", "80", "80", QString(), ui::Answer::Ok, "80", "80", true},
        {"txtTemperature", "120", "80", "36.5", kAsk, ui::Answer::No, "120", "80", false},
        {"txtTemperature", "120", "80", "36.5", kAsk, ui::Answer::Yes, "120", "80", true},
        {"txtRespiratoryrate", "120", "80", "101", kAsk, ui::Answer::No, "120", "80", false},
        {"txtPulserate", "120", "80", "49", kAsk, ui::Answer::No, "120", "80", false},
        {"txtPulserate", "120", "80", "111", kAsk, ui::Answer::No, "120", "80", false},
        {"txtPulserate", "120", "80", "110", QString(), ui::Answer::Ok, "120", "80", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.value);
        box("txtBloodPressure_0")->setText(QLatin1String(c.sys));
        box("txtBloodPressure_1")->setText(QLatin1String(c.dia));
        QLineEdit *b = box(c.box);
        b->setText(QLatin1String(c.value));
        boxes.clear();
        if (!c.message.isEmpty())
            boxes.queue(c.answer);
        chart->activateWindow();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0);
        } else {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().icon, c.message == kAsk ? ui::Icon::Question : ui::Icon::Critical);
        }
        EXPECT_EQ(box("txtBloodPressure_0")->text(), QLatin1String(c.sysAfter));
        EXPECT_EQ(box("txtBloodPressure_1")->text(), QLatin1String(c.diaAfter));
        if (!c.moves && c.message == kAsk)
            EXPECT_EQ(b->text(), QLatin1String(c.value));
    }
}

// Save repeats the checks, refuses what is not one number, and stores
// nothing it refused; an incomplete set is refused before any check.
TEST_F(VitalSigns, SaveRefusesWhatEnterWouldRefuseAndWhatIsNotANumber)
{
    open();
    struct Case {
        const char *sys, *dia, *temp, *resp, *pulse;
        QString message;
        ui::Answer answer;
    };
    const Case cases[] = {
        {"", "80", "37.5", "", "", QStringLiteral("Can't Save Incomplete Vital Signs"), ui::Answer::Ok},
        {"120", "80", "", "", "", QStringLiteral("Can't Save Incomplete Vital Signs"), ui::Answer::Ok},
        {"301", "80", "37.5", "", "", kSystolic, ui::Answer::Ok},
        {"120", "301", "37.5", "", "", kDiastolic, ui::Answer::Ok},
        {"80", "90", "37.5", "", "", kOrder, ui::Answer::Ok},
        {"120", "80", "36.5", "", "", kAsk, ui::Answer::No},
        {"120", "80", "37.5", "101", "", kAsk, ui::Answer::No},
        {"120", "80", "37.5", "", "49", kAsk, ui::Answer::No},
        {"120", "80", "3/7", "", "", QStringLiteral("Please validate temperature. It must be a number."), ui::Answer::Ok},
        {"120", "80", "1.2.", "", "", QStringLiteral("Please validate temperature. It must be a number."), ui::Answer::Ok},
        {"120", "80", "37.5", "2/2", "", QStringLiteral("Please validate respiratory rate. It must be a number."),
         ui::Answer::Ok},
    };
    const int before = sets();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.temp);
        fill(QLatin1String(c.sys), QLatin1String(c.dia), QLatin1String(c.temp), QLatin1String(c.resp),
             QLatin1String(c.pulse));
        boxes.clear();
        boxes.queue(c.answer);
        save();
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.shown().first().text, c.message);
        EXPECT_EQ(sets(), before);
    }
    // A soft limit confirmed is saved; systolic and temperature alone store
    // a pressure ending in the slash and empty rates.
    fill("120", "", "36.5", "", "");
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    save();
    EXPECT_EQ(sets(), before + 1);
    EXPECT_EQ(text(QStringLiteral("SELECT TOP 1 BloodPressure + '|' + PulseRate + '|' + RespiratoryRate "
                                  "FROM STATION..tbNurseVitalSigns ORDER BY TransNum DESC")),
              QStringLiteral("120/||"));
}

// Letters never reach the boxes; digits, "." and "/" do.
TEST_F(VitalSigns, TheBoxesTakeDigitsPointAndSlashOnly)
{
    open();
    QLineEdit *t = box("txtTemperature");
    QTest::keyClicks(t, QStringLiteral("3a7.x/"));
    EXPECT_EQ(t->text(), QStringLiteral("37./"));
    QTest::keyClicks(box("txtPulserate"), QStringLiteral("8'0"));
    EXPECT_EQ(box("txtPulserate")->text(), QStringLiteral("80"));
}

// A paste meets the boxes' rule of typed keys: one longer than a box holds,
// or holding a character the rule drops, is refused whole in words naming
// the box: cut, 1205 would be taken as a systolic of 120, and 1a2 as 12.
// The blanks and line ends around a pasted value are dropped first.
TEST_F(VitalSigns, APasteIsRefusedWholeWhenTooLongOrNotANumberTheBoxTakes)
{
    open();
    const struct {
        const char *box, *pasted, *kept;
        QString refusal;
    } cases[] = {
        {"txtBloodPressure_0", "1205", "", ui::KeyFilter::tooLongMessage(QStringLiteral("Systolic"), 3)},
        {"txtBloodPressure_0", "1a2", "", ui::KeyFilter::notTakenMessage(QStringLiteral("Systolic"))},
        {"txtBloodPressure_1", "80", "80", QString()},
        {"txtTemperature", "37.55", "", ui::KeyFilter::tooLongMessage(QStringLiteral("Temperature"), 4)},
        {"txtTemperature", "37.5 C", "", ui::KeyFilter::notTakenMessage(QStringLiteral("Temperature"))},
        {"txtTemperature", "37.5", "37.5", QString()},
        {"txtRespiratoryrate", "2O", "", ui::KeyFilter::notTakenMessage(QStringLiteral("Respiratory Rate"))},
        {"txtPulserate", "80 bpm", "", ui::KeyFilter::notTakenMessage(QStringLiteral("Pulse Rate"))},
        {"txtPulserate", "1000000", "", ui::KeyFilter::tooLongMessage(QStringLiteral("Pulse Rate"), 3)},
        // A spreadsheet's cell comes with its line end, a copied word with
        // blanks around it: they are no part of the value. Inside it they
        // are, and the paste is refused whole.
        {"txtPulserate", "80\n", "80", QString()},
        {"txtPulserate", "80\r\n", "80", QString()},
        {"txtPulserate", " 80", "80", QString()},
        {"txtPulserate", "80 ", "80", QString()},
        {"txtTemperature", "\t37.5\r\n", "37.5", QString()},
        {"txtBloodPressure_0", " 120\n", "120", QString()},
        {"txtPulserate", "8 0", "", ui::KeyFilter::notTakenMessage(QStringLiteral("Pulse Rate"))},
        {"txtPulserate", "8\n0", "", ui::KeyFilter::notTakenMessage(QStringLiteral("Pulse Rate"))},
        {"txtBloodPressure_0", " 1a2\n", "", ui::KeyFilter::notTakenMessage(QStringLiteral("Systolic"))},
        {"txtBloodPressure_0", "1205\n", "", ui::KeyFilter::tooLongMessage(QStringLiteral("Systolic"), 3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.pasted);
        QLineEdit *b = box(c.box);
        b->clear();
        b->setFocus();
        boxes.clear();
        QApplication::clipboard()->setText(QLatin1String(c.pasted));
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(b->text(), QLatin1String(c.kept));
        EXPECT_EQ(boxes.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

// Enter in a box whose value passes moves to the next box, as Tab would;
// never to the label between them.
TEST_F(VitalSigns, EnterMovesToTheNextBox)
{
    open();
    fill("120", "80", "37.5", "20", "80");
    const char *const order[] = {"txtBloodPressure_0", "txtBloodPressure_1", "txtTemperature", "txtRespiratoryrate",
                                 "txtPulserate"};
    chart->activateWindow();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(order[i]);
        box(order[i])->setFocus();
        QTest::keyClick(box(order[i]), Qt::Key_Return);
        QWidget *focus = page->window()->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(qobject_cast<QLabel *>(focus), nullptr) << focus->objectName().toStdString();
        EXPECT_TRUE(focus->focusPolicy() & Qt::TabFocus) << focus->objectName().toStdString();
        if (i < 4)
            EXPECT_EQ(focus, box(order[i + 1])) << focus->objectName().toStdString();
    }
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// An admission without sets shows the heading row and one empty row, and
// nothing to print.
TEST_F(VitalSigns, AnAdmissionWithoutSetsHasAnEmptyListAndNoPrint)
{
    open("261104", "104214");
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_TRUE(grid()->textMatrix(1, 1).isEmpty());
    EXPECT_FALSE(ctl<QPushButton>(*page, "cmdPrintVitalSigns")->isEnabled());
}

// The checks alone, without a window.
TEST(VitalSignRules, LimitsAndNumbers)
{
    using chartrecords::checkVital;
    EXPECT_EQ(checkVital(VitalBox::Systolic, "300", "0", "300").outcome, VitalCheck::Pass);
    EXPECT_EQ(checkVital(VitalBox::Systolic, "120", "", "120").outcome, VitalCheck::Pass);
    EXPECT_EQ(checkVital(VitalBox::Temperature, "", "", "42").outcome, VitalCheck::Pass);
    EXPECT_EQ(checkVital(VitalBox::Temperature, "", "", "42.1").outcome, VitalCheck::Ask);
    EXPECT_EQ(checkVital(VitalBox::Respiratory, "", "", "100").outcome, VitalCheck::Pass);
    EXPECT_EQ(checkVital(VitalBox::Pulse, "", "", "50").outcome, VitalCheck::Pass);
    for (const char *good : {"37.5", "120", " 80 ", ".5", "37."})
        EXPECT_TRUE(chartrecords::isOneNumber(QLatin1String(good))) << good;
    for (const char *bad : {"3/7", "1.2.3", "120/", "", "/"})
        EXPECT_FALSE(chartrecords::isOneNumber(QLatin1String(bad))) << bad;
}
