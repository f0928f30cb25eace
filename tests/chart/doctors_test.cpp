#include "ChartFixture.h"

#include "chart/frmDoctors.h"
#include "shell/clsParameters.h"
#include "support/RefusedLogRow.h"

#include "platform/ui/KeyFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QToolButton>

using testsupport::ChartRecordsTest;

namespace {

class Doctors : public ChartRecordsTest {
public:
    frmFinal *chart = nullptr;

    // Opens the dialog from the chart's side button and runs `act` on it.
    void withDialog(const std::function<void(frmDoctors &)> &act)
    {
        dialogs.queue([act](QDialog &d) {
            act(dynamic_cast<frmDoctors &>(d));
            return int(QDialog::Rejected);
        });
        chart->sideButton(frmFinal::btnDoctors)->click();
    }
    QString log()
    {
        return text(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs WHERE Remarks LIKE '% - DOCTORS' "
                                   "ORDER BY Transdate DESC"));
    }
    QString dateOf(frmDoctors &d, int slot)
    {
        return d.findChild<QLabel *>(QStringLiteral("lblDateEncoded_%1").arg(slot))->text();
    }
};

} // namespace

// The dialog shows the chart's admission's doctors, stores what the nurse
// picked or typed with one log row, dates the changed slots, and the chart's
// header follows.
TEST_F(Doctors, ShowsAndSavesTheChartsAdmissionsDoctors)
{
    chart = chartOf("104211", "261101");
    // Another window moved the patient component to another admission.
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261102")));
    withDialog([this](frmDoctors &d) {
        EXPECT_EQ(d.code(0), QStringLiteral("D001"));
        EXPECT_EQ(d.doctorName(0), QStringLiteral("Santiago, Emilio Reyes"));
        EXPECT_EQ(d.code(1), QStringLiteral("D002"));
        EXPECT_EQ(d.code(2), QStringLiteral("D003"));
        EXPECT_EQ(d.doctorName(2), QStringLiteral(" Aquino, Rafael Dominguez"));
        EXPECT_EQ(d.code(5), QStringLiteral("D001"));
        EXPECT_EQ(d.code(7), QStringLiteral("D004"));
        EXPECT_EQ(d.doctorName(7), QStringLiteral("Santos, Miguel Lazaro"));
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("lblPatient"))->text(),
                  QStringLiteral(" Patient : SANTOS, MARIA LOPEZ"));
        // Attending doctor 4 typed, attending doctor 7 (slot 8) by look-up.
        d.setCode(3, QStringLiteral("D005"));
        EXPECT_TRUE(d.doctorName(3).isEmpty());
        d.lookUp(8, QStringLiteral("D006"));
        EXPECT_EQ(d.code(8), QStringLiteral("D006"));
        EXPECT_EQ(d.doctorName(8), QStringLiteral("O'Neill, Brendan "));
        queueSignIn();
        d.save();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Successfully updated patient's doctors.")});
    EXPECT_EQ(text(QStringLiteral("SELECT AttendingDr6 FROM PATIENT_DATA..tbPatient WHERE IDNum = '261101'")),
              QStringLiteral("D005"));
    EXPECT_EQ(text(QStringLiteral("SELECT DoctorID FROM PATIENT_DATA..tbPatientDoctors WHERE IDNum = '261101' AND Slot = 7")),
              QStringLiteral("D006"));
    EXPECT_EQ(log(), QStringLiteral("D001,D002,D003,D005,,D001,,D004,D006,,,,,,,, - DOCTORS"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks LIKE '% - DOCTORS'")), 1);
    const db::Recordset dates = wardDb().open(QStringLiteral("SELECT DR3, DR4, DR7 FROM STATION..TBUPDATEDRLOGS WHERE IDNUM = '261101'"));
    EXPECT_EQ(dates.dateTime(0), db::clockReading(QDate(2026, 12, 2), QTime(10, 0)));  // unchanged
    EXPECT_EQ(dates.dateTime(1), db::clockReading(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(dates.dateTime(2), db::clockReading(QDate(2026, 12, 14), QTime(10, 0)));
    // The chart's own admission was read again.
    EXPECT_EQ(chart->patient().admission->IDNumber(), QStringLiteral("261101"));
}

// A code typed that is no doctor's is refused naming its slot before any
// sign-in; slot 0 never changes; no sign-in stores nothing silently.
TEST_F(Doctors, RefusesUnknownCodesAndKeepsSlotZero)
{
    chart = chartOf("104211", "261101");
    withDialog([this](frmDoctors &d) {
        auto *slot0 = d.findChild<QLineEdit *>(QStringLiteral("txtDoctor_0"));
        EXPECT_TRUE(slot0->isReadOnly());
        EXPECT_FALSE(d.findChild<QToolButton *>(QStringLiteral("cmdDoc_0"))->isEnabled());
        QTest::keyClick(slot0, Qt::Key_Return);
        EXPECT_EQ(dialogs.count(), 1);  // no pick-list
        d.lookUp(0, QStringLiteral("D003"));
        EXPECT_EQ(d.code(0), QStringLiteral("D001"));

        d.setCode(2, QStringLiteral("X99"));
        d.save();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Attending Dr.3: \"X99\" is not a doctor's code.")});
        EXPECT_EQ(dialogs.count(), 1);
        d.setCode(2, QStringLiteral(" D007 "));
        queueSignInCancelled();
        boxes.clear();
        d.save();
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_NE(d.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(text(QStringLiteral("SELECT AttendingDr5 FROM PATIENT_DATA..tbPatient WHERE IDNum = '261101'")),
              QStringLiteral("D003"));
    EXPECT_TRUE(log().isEmpty());
}

// A doctor's code holds no more than its slot's parameter of the save takes
// (20): typing stops there, and a longer paste is refused whole in words, so
// that the server never keeps the first characters of a longer code.
TEST_F(Doctors, ACodeBoxHoldsNoMoreThanTheSaveTakes)
{
    chart = chartOf("104211", "261101");
    withDialog([this](frmDoctors &d) {
        for (int slot : {1, 3, 16}) {
            SCOPED_TRACE(slot);
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtDoctor_%1").arg(slot));
            ASSERT_NE(box, nullptr);
            box->clear();
            box->setFocus();
            QTest::keyClicks(box, QString(25, QLatin1Char('D')));
            EXPECT_EQ(box->text(), QString(20, QLatin1Char('D')));

            box->clear();
            boxes.clear();
            QApplication::clipboard()->setText(QString(21, QLatin1Char('E')));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_TRUE(box->text().isEmpty());
            EXPECT_EQ(boxes.texts(), QStringList{ui::KeyFilter::tooLongMessage(QStringLiteral("the doctor's code"), 20)});

            boxes.clear();
            QApplication::clipboard()->setText(QString(20, QLatin1Char('E')));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), QString(20, QLatin1Char('E')));
            EXPECT_EQ(boxes.count(), 0);
        }
    });
}

// The doctors and their log row are stored together or not at all: a log
// row the database refuses, alone or with the whole transaction, leaves the
// doctors as they were, and the nurse is told that they were not saved, with
// the database's reason; the program log keeps the row's remarks.
TEST_F(Doctors, AFailedLogRowRollsTheDoctorsBack)
{
    chart = chartOf("104211", "261101");
    for (const testsupport::Refusal &r : testsupport::kLogRowRefusals) {
        SCOPED_TRACE(r.what);
        boxes.clear();
        const QString logged =
            testsupport::programLogOfRefusedSave(static_cast<db::DemoConnection &>(wardDb()), r, [&] {
                withDialog([this](frmDoctors &d) {
                    d.setCode(3, QStringLiteral("D005"));
                    queueSignIn();
                    d.save();
                    EXPECT_NE(d.result(), int(QDialog::Accepted));
                });
            });

        EXPECT_FALSE(wardDb().inTransaction());
        ASSERT_EQ(boxes.count(), 1);
        const QString told = boxes.last().text;
        const QString expected = testsupport::undoneWithLogRow(QStringLiteral("The patient's doctors were not saved"), r);
        EXPECT_TRUE(told.startsWith(expected)) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("cannot commit"))) << told.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("Patient's doctors not saved"))) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral("D001,D002,D003,D005,,D001,,D004,D001,,,,,,,, - DOCTORS")))
            << logged.toStdString();
        EXPECT_TRUE(text(QStringLiteral("SELECT ISNULL(AttendingDr6, '') FROM PATIENT_DATA..tbPatient WHERE IDNum = '261101'"))
                        .isEmpty());
    }
}

// Captions, columns in view and width per mode and site; the referral dates
// at the two sites that show them.
TEST_F(Doctors, CaptionsGeometryAndDatesPerSiteAndMode)
{
    struct Case {
        const char *site;
        bool sms;
        int widthTwips;
        bool dates, phones, slot6;
        const char *caption1, *caption12;
    };
    const Case cases[] = {
        {"", false, 6300, false, false, true, "Attending Dr.2", "Attending Dr.11"},
        {"WORMAK", false, 8250, true, false, false, "Attending Dr.2", "Referring Dr1"},
        {"PVOR", false, 8250, true, false, false, "Referral 1", "Referral 10"},
        {"", true, 11175, true, true, true, "Attending Dr.2", "Attending Dr.11"},
    };
    chart = chartOf("104211", "261101");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.site) + (c.sms ? " sms" : ""));
        gClientName = QLatin1String(c.site);
        frmDoctors d(*chart, chart);
        d.setSMSMode(c.sms);
        d.setIdNum(QStringLiteral("261101"));
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.width(), ui::FlexGrid::twipsToPixels(c.widthTwips));
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("lblDateEncoded_3"))->isVisible(), c.dates);
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("txtCPNo_3"))->isVisible(), c.phones);
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("lblDoctors_6"))->isVisible(), c.slot6);
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("lblDoctors_1"))->text(), QLatin1String(c.caption1));
        EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("lblDoctors_12"))->text(), QLatin1String(c.caption12));
        if (c.dates && !c.sms) {
            EXPECT_EQ(dateOf(d, 0), QStringLiteral("DATE REFERRED"));
            EXPECT_EQ(dateOf(d, 1), QStringLiteral("12/01/2026"));
            EXPECT_EQ(dateOf(d, 2), QStringLiteral("12/02/2026"));
            EXPECT_EQ(dateOf(d, 7), QStringLiteral("12/03/2026"));
            EXPECT_TRUE(dateOf(d, 4).isEmpty());
        } else {
            EXPECT_EQ(dateOf(d, 0), QStringLiteral("Date Encoded"));
        }
        d.hide();
    }
}

// The query that stands in for the load procedure reads doctors 3 to 5 from
// the columns the switch names.
TEST_F(Doctors, TheFallbackQueryFollowsTheSwitch)
{
    wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr3 = 'D006', AttendingDr4 = NULL "
                                    "WHERE IDNum = '261101'"));
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        const db::Recordset rs = wardDb().open(frmDoctors::loadQuery(on), {QStringLiteral("261101")});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.text(QStringLiteral("ADr3Code")), on ? QStringLiteral("D006") : QStringLiteral("D003"));
        EXPECT_EQ(rs.text(QStringLiteral("ADr3Name")),
                  on ? QStringLiteral("O'Neill, Brendan ") : QStringLiteral("Aquino, Rafael Dominguez"));
        EXPECT_TRUE(rs.text(QStringLiteral("ADr4Name")).isEmpty());
        EXPECT_FALSE(rs.hasColumn(QStringLiteral("ADr6Code")));
    }
    // The demo's update procedure takes the long form.
    EXPECT_EQ(wardDb().procedureParameterCount(QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors")), 18);
}
