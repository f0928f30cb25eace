#include "PatientsFixture.h"

#include "patients/MaintainedRoom.h"
#include "patients/frmCancelMaintainedRoom.h"
#include "patients/frmMaintainedRoom.h"

#include <QLabel>
#include <QToolButton>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

class MaintainedRooms : public PatientsTest {
protected:
    // The patient list chose the patient.
    void choose(const char *hosp, const char *admission, const char *name)
    {
        shell::resetSelectedPatient();
        gHospitalNumber = QLatin1String(hosp);
        gAdmissionId = QLatin1String(admission);
        gPatientName = QLatin1String(name);
        ASSERT_TRUE(component().ValidateAdmission(QLatin1String(admission)));
    }
    db::Recordset kept(const char *admission)
    {
        return wardDb().open(QStringLiteral("SELECT OldRoomID, StationID, RoomRate, Status, UpdatedBy FROM "
                                            "PATIENT_DATA..tbMaintainedRoom WHERE IDNum = ? ORDER BY Status"),
                             {QString::fromLatin1(admission)});
    }
};

TEST_F(MaintainedRooms, OnlyAKeptRoomCounts)
{
    EXPECT_TRUE(HasMaintainedRoom(QStringLiteral(" 261104 ")));
    EXPECT_FALSE(HasMaintainedRoom(QStringLiteral("261117")));  // revoked earlier
    EXPECT_FALSE(HasMaintainedRoom(QStringLiteral("261101")));
}

TEST_F(MaintainedRooms, TheChangeWindowSavesOnlyAValidatedRoomWithItsDecimalRate)
{
    choose("104214", "261104", "OCAMPO, RAMON ");
    // The chart meanwhile loaded another patient into the component.
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261101")));
    frmMaintainedRoom dlg;
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblInfo_7"))->text(), "261104");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblInfo_4"))->text(), "OCAMPO, RAMON ");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblInfo_5"))->text(), "12/04/2026 09:30:00 AM");
    QLineEdit *room = child<QLineEdit>(dlg, QStringLiteral("txtRoom"));
    EXPECT_EQ(room->text(), "ICU-2");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblMaintainedRoom_2"))->text(), "Intensive Care Unit");

    // A code the component does not know is not saved, and no box is shown.
    room->setText(QStringLiteral("X'9"));
    dlg.save();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(kept("261104").text(0), "ICU-2");

    room->setText(QStringLiteral("315-a"));
    dlg.save();
    EXPECT_EQ(boxes.texts(), QStringList{"Maintained Room Successfully Updated."});
    const db::Recordset rs = kept("261104");
    EXPECT_EQ(rs.text(0), "315-A");
    EXPECT_EQ(rs.text(1), "NWX");
    EXPECT_EQ(rs.number(2), *db::Decimal::parse(QStringLiteral("2450.50")));
    EXPECT_EQ(rs.text(4), "SNURSE");
}

TEST_F(MaintainedRooms, TheRoomListPicksTheRoom)
{
    choose("104214", "261104", "OCAMPO, RAMON ");
    patients::clsPatientSearch::pickRoom = [] { return QStringLiteral("311"); };
    frmMaintainedRoom dlg;
    child<QToolButton>(dlg, QStringLiteral("cmdRoom"))->click();
    EXPECT_EQ(child<QLineEdit>(dlg, QStringLiteral("txtRoom"))->text(), "311");
    EXPECT_EQ(dlg.newRate(), *db::Decimal::parse(QStringLiteral("4450.50")));
    EXPECT_EQ(dlg.newStation(), "NWX");
    // Exit does not validate.
    child<QLineEdit>(dlg, QStringLiteral("txtRoom"))->setText(QStringLiteral("NOPE"));
    child<QPushButton>(dlg, QStringLiteral("cmdOption_1"))->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(kept("261104").text(0), "ICU-2");
}

TEST_F(MaintainedRooms, RevokingAsksFirst)
{
    choose("104214", "261104", "OCAMPO, RAMON ");
    frmCancelMaintainedRoom dlg;
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblMaintainedRoom_3"))->text(), "ICU-2");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblMaintainedRoom_4"))->text(), "Intensive Care Unit");
    EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblMaintainedRoom_5"))->text(), "8,500.00");
    boxes.queue(ui::Answer::No);
    dlg.revoke();
    EXPECT_TRUE(HasMaintainedRoom(QStringLiteral("261104")));
    boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
    dlg.revoke();
    EXPECT_FALSE(HasMaintainedRoom(QStringLiteral("261104")));
    EXPECT_EQ(boxes.texts().last(), "Maintained room successfully revoked.");
    EXPECT_EQ(kept("261104").text(3), "C");
}

} // namespace
