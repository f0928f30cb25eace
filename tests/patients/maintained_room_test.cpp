#include "PatientsFixture.h"
#include "../support/ProceduresOnlyConnection.h"

#include "patients/MaintainedRoom.h"
#include "patients/frmCancelMaintainedRoom.h"
#include "patients/frmMaintainedRoom.h"
#include "platform/db/LoadedRecord.h"

#include <QLabel>
#include <QToolButton>
#include <functional>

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

// The revoke window revokes only the room it shows. Another desktop's save
// lands at the latest moment before this revocation takes its hold: a room
// set or revoked there is not revoked unseen (the window says so once and
// shows what the admission keeps now), and a window that shows no room
// revokes nothing and says so.
TEST_F(MaintainedRooms, RevokingTakesOnlyTheRoomShown)
{
    struct Case {
        const char *name;
        const char *hosp, *admission;
        std::function<void(db::Connection &)> theirs;  // none: no other save
        QString told;
        const char *shownAfter;    // the room the window shows afterwards
        QStringList keptAfter;     // the admission's rows: room|status|by
    };
    const Case cases[] = {
        {"another desktop set another room", "104214", "261104",
         [](db::Connection &o) {
             o.callProcedure(QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room"),
                             {QStringLiteral("261104"), QStringLiteral("315-A"), QStringLiteral("NWX"), 2450,
                              QStringLiteral("CNURSE"), QStringLiteral("ICU-2")});
         },
         db::changedElsewhereText(), "315-A", {"315-A|A|CNURSE"}},
        {"another desktop revoked it", "104214", "261104",
         [](db::Connection &o) {
             o.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                             {QStringLiteral("261104"), QStringLiteral("CNURSE"), QStringLiteral("C")});
         },
         db::changedElsewhereText(), "", {"ICU-2|C|CNURSE"}},
        {"no room shown, none kept", "104211", "261101", nullptr,
         QStringLiteral("There is no maintained room to revoke."), "", {}},
    };
    auto other = database().openAnother();
    const auto rows = [this](const char *admission) {
        QStringList out;
        const db::Recordset rs = kept(admission);
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 0).toString().trimmed() + QLatin1Char('|') + rs.at(r, 3).toString().trimmed()
                       + QLatin1Char('|') + rs.at(r, 4).toString().trimmed();
        out.sort();
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Each case begins with 261104 keeping ICU-2, as seeded.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaintainedRoom SET OldRoomID = 'ICU-2', Status = 'A', "
                                        "UpdatedBy = NULL WHERE IDNum = '261104'"));
        choose(c.hosp, c.admission, "PATIENT");
        frmCancelMaintainedRoom dlg;
        QString held = QStringLiteral("(no hold)");
        if (c.theirs)
            wardDb().setBeforeLockHook([&](const QString &resource) {
                held = resource;
                c.theirs(*other);
            });
        boxes.queue({ui::Answer::Yes, ui::Answer::Ok});
        dlg.revoke();
        wardDb().setBeforeLockHook({});
        if (c.theirs)
            EXPECT_EQ(held, db::Hold::admission(QLatin1String(c.admission)).resource);
        EXPECT_EQ(boxes.texts().mid(1).join(QLatin1Char('|')), c.told);
        EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblMaintainedRoom_3"))->text(), c.shownAfter);
        EXPECT_EQ(rows(c.admission).join(QLatin1Char(',')), c.keptAfter.join(QLatin1Char(',')));
        EXPECT_EQ(dlg.result(), 0) << "the window closed";
    }
}

// On a server the program knows only through the hospital's procedures, the
// change window shows the maintained room through the hospital's check and
// its save compares through the same check under the admission's hold:
// the change goes through once, and a room another desktop changed or
// revoked at the latest moment before the hold is not written over (the
// window says so once and shows what the admission keeps now).
TEST_F(MaintainedRooms, TheChangeComparesThroughTheHospitalsCheck)
{
    struct Case {
        const char *name;
        std::function<void(db::Connection &)> theirs;  // none: no other save
        QString told;
        const char *shownAfter;  // the room box afterwards
        const char *keptAfter;   // the admission's rows: room|status|by
        bool closed;
    };
    const Case cases[] = {
        {"nobody else", nullptr, QStringLiteral("Maintained Room Successfully Updated."), "315-A", "315-A|A|SNURSE", true},
        {"another desktop set another room",
         [](db::Connection &o) {
             o.callProcedure(QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room"),
                             {QStringLiteral("261104"), QStringLiteral("311"), QStringLiteral("NWX"), 4450,
                              QStringLiteral("CNURSE"), QStringLiteral("ICU-2")});
         },
         db::changedElsewhereText(), "311", "311|A|CNURSE", false},
        {"another desktop revoked it",
         [](db::Connection &o) {
             o.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                             {QStringLiteral("261104"), QStringLiteral("CNURSE"), QStringLiteral("C")});
         },
         db::changedElsewhereText(), "", "ICU-2|C|CNURSE", false},
    };
    // The hospital's server: the session's connection refuses the program's
    // own statements; the patient component keeps its own reading.
    auto server = database().openAnother();
    auto front = std::make_unique<testsupport::ProceduresOnlyConnection>(*server);
    testsupport::ProceduresOnlyConnection &hospital = *front;
    gSession->adopt(std::move(front), QStringLiteral("SNURSE"), QStringLiteral("SNURSE (test)"), QStringLiteral("SN"));
    gPatientSearch->InitConnection(*server);
    auto other = database().openAnother();
    const auto rows = [this] {
        QStringList out;
        const db::Recordset rs = conn().open(QStringLiteral("SELECT OldRoomID, Status, UpdatedBy FROM "
                                                            "PATIENT_DATA..tbMaintainedRoom WHERE IDNum = '261104'"));
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 0).toString().trimmed() + QLatin1Char('|') + rs.at(r, 1).toString().trimmed()
                       + QLatin1Char('|') + rs.at(r, 2).toString().trimmed();
        return out.join(QLatin1Char(','));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Each case begins with 261104 keeping ICU-2, as seeded.
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaintainedRoom SET OldRoomID = 'ICU-2', StationID = "
                                      "'ICU', RoomRate = 8500, Status = 'A', UpdatedBy = NULL WHERE IDNum = '261104'"));
        choose("104214", "261104", "OCAMPO, RAMON ");
        frmMaintainedRoom dlg;
        QLineEdit *room = child<QLineEdit>(dlg, QStringLiteral("txtRoom"));
        EXPECT_EQ(room->text(), "ICU-2");
        EXPECT_EQ(child<QLabel>(dlg, QStringLiteral("lblMaintainedRoom_2"))->text(), "Intensive Care Unit");
        room->setText(QStringLiteral("315-a"));
        QString held = QStringLiteral("(no hold)");
        if (c.theirs)
            server->setBeforeLockHook([&](const QString &resource) {
                held = resource;
                c.theirs(*other);
            });
        dlg.save();
        server->setBeforeLockHook({});
        if (c.theirs)
            EXPECT_EQ(held, db::Hold::admission(QStringLiteral("261104")).resource);
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')), c.told);
        EXPECT_EQ(room->text(), c.shownAfter);
        EXPECT_EQ(rows(), c.keptAfter);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.closed);
    }
    EXPECT_EQ(hospital.refused, QStringList());
    // Back on the demo file before the server's connection goes.
    signIn(QStringLiteral("SNURSE"));
}

} // namespace
