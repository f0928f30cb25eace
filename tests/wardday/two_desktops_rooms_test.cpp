#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// Two desktops deciding about one room, as the server's locks would let
// them run: the other desktop's save runs beside this one whenever their
// holds share no name. The revoke of a transfer takes its patient back to
// the room left only while nobody else is in it; a save that puts another
// patient into that room holds the room's name too, so the two never both
// go through.
class TwoDesktopsRooms : public TwoDesktops {
protected:
    std::map<QString, patients::PendingRoomTransfer> m_pending;

    void readPending(const char *admission)
    {
        const auto t = patients::pendingRoomTransfer(wardDb(), QLatin1String(admission));
        ASSERT_TRUE(t.has_value()) << admission;
        m_pending[QLatin1String(admission)] = *t;
    }
    // The patient list's revoke of the transfer it read.
    QString revokeTransfer(db::Connection &c, const char *admission)
    {
        const QString id = QLatin1String(admission);
        const QString hospitalNumber =
            wardDb().open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id}).text(0);
        switch (patients::settleRoomTransfer(c, hospitalNumber, id, QStringLiteral("SNURSE"), m_pending[id],
                                             patients::RoomTransferAnswer::Revoke)) {
        case patients::SettleOutcome::Settled:
            return {};
        case patients::SettleOutcome::RoomTaken:
            return patients::roomTakenText(m_pending[id].oldRoom);
        case patients::SettleOutcome::NoLongerPending:
            break;
        }
        return QStringLiteral("(no longer pending)");
    }
    int patientsIn(const char *room)
    {
        return int(number(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE RoomID = ? AND DcrDate IS NULL"),
                          {QString::fromLatin1(room)})
                       .toInteger());
    }
};

TEST_F(TwoDesktopsRooms, ARoomTakesNoSecondPatientFromTwoDesktops)
{
    const QString taken = patients::roomTakenText(QStringLiteral("322-6"));
    const struct Case {
        const char *what;
        std::function<void()> prepare;
        Save mine, theirs;
        QString mineAnswer, theirsAnswer;
        std::function<void()> check;
    } cases[] = {
        {"Save New Room into the room a revoke would take its patient back to", [this] { readPending("261113"); },
         [this](db::Connection &c) { return transfer(c, "261105", "104215", "305", "322-6", true); },
         [this](db::Connection &c) { return revokeTransfer(c, "261113"); }, QString(), taken,
         [this] {
             EXPECT_EQ(roomOf("261105").toStdString(), "322-6");
             EXPECT_EQ(roomOf("261113").toStdString(), "312-B");
         }},
        {"two revokes back into the room both patients left",
         [this] {
             readPending("261113");
             readPending("261150");
         },
         [this](db::Connection &c) { return revokeTransfer(c, "261113"); },
         [this](db::Connection &c) { return revokeTransfer(c, "261150"); }, QString(), taken,
         [this] {
             EXPECT_EQ(roomOf("261113").toStdString(), "322-6");
             EXPECT_NE(roomOf("261150").toStdString(), "322-6");
         }},
    };
    // Each case begins from the rooms and transfers as seeded.
    std::map<QString, QString> seededRooms;
    for (const char *admission : {"261105", "261113", "261150"})
        seededRooms[QLatin1String(admission)] = roomOf(admission);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[admission, room] : seededRooms)
            wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IDNum = ?"),
                             {room, admission});
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, "
                                        "ProcessedBy = NULL, ProcessDate = NULL WHERE IDNum IN ('261113', '261150')"));
        m_pending.clear();
        c.prepare();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(patientsIn("322-6"), 0);
        QString theirs = QStringLiteral("(not run)");
        dynamic_cast<db::DemoConnection &>(wardDb()).setOtherSaveAfterHold(*m_other, [&](db::Connection &o) { theirs = c.theirs(o); });
        EXPECT_EQ(c.mine(wardDb()).toStdString(), c.mineAnswer.toStdString());
        EXPECT_EQ(theirs.toStdString(), c.theirsAnswer.toStdString());
        EXPECT_EQ(patientsIn("322-6"), 1);
        c.check();
    }
}

} // namespace
} // namespace testsupport
