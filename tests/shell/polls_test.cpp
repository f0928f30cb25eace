#include "ShellFixture.h"

#include "platform/components/PatientSearch.h"
#include "shell/Assistant.h"
#include "shell/Components.h"
#include "shell/Polls.h"
#include "shell/SelectedPatient.h"
#include "shell/mdiOrMenu.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

using shell::FlashCycle;
using shell::PollKind;

namespace {

const QDateTime kServerNow = db::clockReading(QDate(2026, 12, 14), QTime(10, 20, 0));

// The patient component as far as the alerts use it: which admissions were
// validated again, and how often the current one was read again.
class FakePatients : public components::PatientSearch {
public:
    struct Admission : components::AdmissionRecord {
        int refreshed = 0;
        void Refresh() override { ++refreshed; }
        void RefreshPatient() override {}
        bool DischargePatient(const QString &, const QString &, const QString &, const QString &, const QString &,
                              const QString &, const QString &) override
        {
            return false;
        }
    };
    struct OutPatient : components::OutPatientRecord {
        void Refresh() override {}
        bool OpenOutPatient(const QString &, const QString &) override { return false; }
        bool LoadPatient(const QString &) override { return false; }
        void RefreshPatient() override {}
    };
    struct Master : components::PatientMasterRecord {
        bool LoadPatient(const QString &) override { return false; }
        void Refresh() override {}
    };

    QStringList validated;
    bool stillAdmitted = true;
    Admission admission;
    OutPatient outPatient;
    Master master;
    components::RoomRecord room;

    components::AdmissionRecord &Admission() override { return admission; }
    components::OutPatientRecord &OutPatient() override { return outPatient; }
    components::PatientMasterRecord &PatientMaster() override { return master; }
    const components::RoomRecord &Room() const override { return room; }
    bool ValidateAdmission(const QString &admissionId) override
    {
        validated << admissionId;
        return stillAdmitted;
    }
    bool ValidatePatient(const QString &) override { return false; }
    bool ValidateRoom(const QString &) override { return false; }
    std::unique_ptr<components::AdmissionRecord> FindAdmission(const QString &) override { return nullptr; }
    std::unique_ptr<components::OutPatientRecord> FindOutPatient(const QString &, const QString &) override
    {
        return nullptr;
    }
    std::unique_ptr<components::PatientMasterRecord> FindPatient(const QString &) override { return nullptr; }
};

// A signed-in ward desktop with its main window built (not started: the
// polls are run by hand or through their timers), the server's clock fixed.
class Polls : public testsupport::ShellTest {
protected:
    db::ClockSetting clock() const override
    {
        db::ClockSetting c;
        c.fixed = kServerNow;
        return c;
    }
    void SetUp() override
    {
        ShellTest::SetUp();
        main = std::make_unique<mdiOrMenu>();
    }
    void TearDown() override
    {
        for (const char *w : {"frmAutoPrint", "frmDischargeComm", "frmClaimBillSLip", "frmDCRInstructionMedicationSheet",
                              "frmNewPatients", "frmProcessNotification"})
            mdiOrMenu::setOpener(QLatin1String(w), nullptr);
        gPatientSearch.reset();
        shell::resetSelectedPatient();
        main.reset();
        ShellTest::TearDown();
    }

    AlertPolls &polls() { return main->alertPolls(); }
    QTimer *timer(const char *name) { return main->timer(QLatin1String(name)); }
    void tick(const char *timerName) { QMetaObject::invokeMethod(timer(timerName), "timeout"); }
    void exec(const QString &sql, const db::Params &params = {}) { gSession->sqlConnection().execute(sql, params); }

    // One patient of the ward ready for discharge whose bill is good up to
    // the given time (Null: no discharge slip yet); the other ready
    // patients of the demo are taken out.
    void readyForDischarge(const QDateTime &goodUpTo)
    {
        exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
        exec(QStringLiteral("DELETE FROM BILLING..tbBillDischargeSlip"));
        exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                            "VALUES ('261120', ?, 'CNURSE', 'P')"),
             {kServerNow.addSecs(-7200)});
        if (goodUpTo.isValid())
            exec(QStringLiteral("INSERT INTO BILLING..tbBillDischargeSlip (IDNum, SlipDate, GoodUpTo, IssuedBy) "
                                "VALUES ('261120', ?, ?, 'BILLING1')"),
                 {kServerNow.addSecs(-3600), goodUpTo});
    }

    std::unique_ptr<mdiOrMenu> main;
};

} // namespace

TEST(PollRules, FlashCyclesRunDarkToLightAndBack)
{
    EXPECT_EQ(shell::flashColour(FlashCycle::Red, 0), QColor(255, 192, 192));
    EXPECT_EQ(shell::flashColour(FlashCycle::Red, 5), QColor(64, 0, 0));
    EXPECT_EQ(shell::flashColour(FlashCycle::Green, 0), QColor(0, 64, 0));
    EXPECT_EQ(shell::flashColour(FlashCycle::Green, 5), QColor(192, 255, 192));
    EXPECT_EQ(shell::flashColour(FlashCycle::Yellow, 2), QColor(255, 255, 0));
    EXPECT_EQ(shell::flashColour(FlashCycle::Yellow, 5), QColor(64, 64, 0));
    for (FlashCycle c : {FlashCycle::Red, FlashCycle::Green, FlashCycle::Yellow})
        for (int phase = 0; phase < shell::kFlashPhases; ++phase) {
            // Each cycle is its own mirror image and wraps after phase 11.
            EXPECT_EQ(shell::flashColour(c, phase), shell::flashColour(c, shell::kFlashPhases - 1 - phase)) << phase;
            EXPECT_EQ(shell::flashColour(c, phase), shell::flashColour(c, phase + shell::kFlashPhases)) << phase;
        }

    const QColor face(240, 240, 240);
    EXPECT_EQ(shell::blinkedInstructionColour(face, face), shell::kInstructionBlink);
    EXPECT_EQ(shell::blinkedInstructionColour(shell::kInstructionBlink, face), face);
    EXPECT_EQ(shell::blinkedInstructionColour(QColor(255, 0, 0), face), QColor(255, 0, 0));
}

TEST(PollRules, OverdueDischargesCountClockMinutes)
{
    const QDate day(2026, 12, 14);
    struct Case {
        QVariant goodUpTo;
        QDateTime server;
        bool overdue;
    } cases[] = {
        {db::clockReading(day, QTime(10, 0, 59)), db::clockReading(day, QTime(10, 20, 0)), true},   // seconds do not count
        {db::clockReading(day, QTime(10, 0, 0)), db::clockReading(day, QTime(10, 19, 59)), false},
        {db::clockReading(day, QTime(10, 1, 0)), db::clockReading(day, QTime(10, 20, 59)), false},
        {db::clockReading(day, QTime(23, 50, 30)), db::clockReading(day.addDays(1), QTime(0, 10, 0)), true},
        {db::clockReading(day, QTime(8, 0)), db::clockReading(day, QTime(10, 20)), true},
        {db::clockReading(day, QTime(10, 30)), db::clockReading(day, QTime(10, 20)), false},        // not yet due
        {QStringLiteral("2026-12-14 09:00:00"), db::clockReading(day, QTime(10, 20)), true},  // as the demo returns it
        {QVariant(), db::clockReading(day, QTime(10, 20)), false},                           // no discharge slip
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell::isDischargeOverdue(c.goodUpTo, c.server), c.overdue) << c.goodUpTo.toString().toStdString();
    EXPECT_EQ(shell::clockMinutesBetween(db::clockReading(day, QTime(10, 0, 59)), db::clockReading(day, QTime(10, 20, 0))), 20);
}

TEST_F(Polls, EachButtonShowsWhileItsProcedureReturnsRows)
{
    struct Case {
        PollKind poll;
        const char *button;
        const char *flashTimer;
        const char *clearRows;
    } cases[] = {
        {PollKind::VerifiedResults, "cmdCommunication", "tmrButton",
         "UPDATE STATION..tbNurseVerifiedResults SET PrintedDate = GETDATE(), PrintedMark = SectionID"},
        {PollKind::Discharge, "cmdDischarge", "tmrDischarge",
         "UPDATE PATIENT_DATA..tbPatient SET DcrDate = GETDATE() WHERE IDNum IN ('261131', '261132')"},
        {PollKind::ClaimSlip, "cmdClaimSlip", "tmrClaimSlip", "UPDATE BILLING..tbBillClaimSlip SET status = 'P'"},
        {PollKind::DischargeInstructions, "cmdDCRInstructionsMedicationSheet", "tmrDCRInsMeds",
         "INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, UserID, TransDate) "
         "SELECT IDNUM, 'SNURSE', GETDATE() FROM STATION..TBNURSEDISCHARGENOTICE"},
        {PollKind::NewPatients, "cmdNewPatients", "",
         "UPDATE PATIENT_DATA..tbPatient SET StationAcknowledged = GETDATE() WHERE StationAcknowledged IS NULL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        AlertButton *button = polls().button(c.poll);
        ASSERT_EQ(button, main->findChild<AlertButton *>(QLatin1String(c.button)));
        EXPECT_FALSE(polls().isShown(c.poll));  // hidden until a poll finds something

        // The poll's own timer runs it; the demo has something waiting.
        tick(shell::pollDefinition(c.poll).timer);
        EXPECT_TRUE(polls().isShown(c.poll));
        EXPECT_TRUE(button->isEnabled());
        if (*c.flashTimer) {
            EXPECT_TRUE(timer(c.flashTimer)->isActive());
        }

        exec(QLatin1String(c.clearRows));
        tick(shell::pollDefinition(c.poll).timer);
        EXPECT_FALSE(polls().isShown(c.poll));
        if (*c.flashTimer) {
            EXPECT_FALSE(timer(c.flashTimer)->isActive());
        }
        if (c.poll == PollKind::DischargeInstructions) {
            EXPECT_FALSE(button->isEnabled());
        }
    }
    EXPECT_EQ(boxes.count(), 0);
}

// The claim-slip poll lists the ready slips of the ward's stays, its
// admissions' and the visits it keeps, each with its stay's hospital number,
// patient and room: not a slip printed, nor one of another ward's stay, nor
// one of no stay. Where a number names an admission and a visit, the
// admission's ward decides, as it does everywhere else.
TEST_F(Polls, TheClaimSlipPollListsTheReadySlipsOfTheWardsAdmissionsAndVisits)
{
    exec(QStringLiteral("DELETE FROM BILLING..tbBillClaimSlip"));
    // 261150 is an admission of QOVA; the visit of the same number is kept at
    // NWX.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, Age, RoomID, "
                        "StationID, Doctor1) VALUES ('261150', '104270', '104270', '2026-12-14 03:00:00', '40 Y', "
                        "'ER-3', 'NWX', 'D001')"));
    const struct {
        const char *idnum;
        const char *status;
        const char *hospnum;  // nullptr: not listed
        const char *room;
    } cases[] = {
        {"261116", "R", "104226", "315-A"},  // an admission of the ward
        {"45002B", "R", "104261", "ER-2"},   // a visit the ward keeps
        {"45003B", "P", nullptr, nullptr},   // the ward's visit, its slip printed
        {"261129", "P", nullptr, nullptr},   // the ward's admission, its slip printed
        {"44990B", "R", nullptr, nullptr},   // a visit of the emergency room
        {"261150", "R", nullptr, nullptr},   // an admission of QOVA (and a visit of NWX)
        {"999999", "R", nullptr, nullptr},   // no stay
    };
    int minutes = 0;
    for (const auto &c : cases)
        exec(QStringLiteral("INSERT INTO BILLING..tbBillClaimSlip (IDNum, ClaimSlipDate, PreparedBy, status) "
                            "VALUES (?, ?, 'BILLING1', ?)"),
             {QString::fromLatin1(c.idnum), kServerNow.addSecs(-60 * ++minutes), QString::fromLatin1(c.status)});

    const db::Recordset rs = shell::openPoll(gSession->sqlConnection(), PollKind::ClaimSlip, QStringLiteral("NWX"));
    QStringList listed;
    for (int r = 0; r < rs.recordCount(); ++r)
        listed << rs.at(r, 0).toString().trimmed();
    // Oldest slip first.
    EXPECT_EQ(listed, QStringList({QStringLiteral("45002B"), QStringLiteral("261116")}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idnum);
        const qsizetype r = listed.indexOf(QLatin1String(c.idnum));
        ASSERT_EQ(r >= 0, c.hospnum != nullptr);
        if (r < 0)
            continue;
        EXPECT_EQ(rs.at(int(r), 1).toString().trimmed(), QLatin1String(c.hospnum));
        EXPECT_FALSE(rs.at(int(r), 2).toString().trimmed().startsWith(QLatin1Char(',')));
        EXPECT_EQ(rs.at(int(r), 3).toString().trimmed(), QLatin1String(c.room));
    }
}

TEST_F(Polls, APollAsksForTheDesktopsOwnWard)
{
    struct Case {
        const char *station;
        bool results, discharge;
    } cases[] = {{"NWX", true, true}, {"QOVA", true, true}, {"ICU", false, false}, {"NWX  ", true, true}};
    for (const Case &c : cases) {
        gStationCode = QLatin1String(c.station);
        polls().runPoll(PollKind::VerifiedResults);
        polls().runPoll(PollKind::Discharge);
        EXPECT_EQ(polls().isShown(PollKind::VerifiedResults), c.results) << c.station;
        EXPECT_EQ(polls().isShown(PollKind::Discharge), c.discharge) << c.station;
    }
}

TEST_F(Polls, FlashingButtonsCycleTheirColoursAndStopWithTheirPoll)
{
    polls().runPoll(PollKind::Discharge);
    polls().runPoll(PollKind::ClaimSlip);
    AlertButton *discharge = polls().button(PollKind::Discharge);
    AlertButton *claim = polls().button(PollKind::ClaimSlip);
    for (int phase = 0; phase < 14; ++phase) {
        tick("tmrDischarge");
        EXPECT_EQ(discharge->backColor(), shell::flashColour(FlashCycle::Red, phase)) << phase;
    }
    tick("tmrClaimSlip");
    EXPECT_EQ(claim->backColor(), shell::flashColour(FlashCycle::Green, 0));
    EXPECT_EQ(polls().flashPhase(FlashCycle::Red), 14 % shell::kFlashPhases);

    // No row: the flash stops with the colour of its last phase.
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    polls().runPoll(PollKind::Discharge);
    EXPECT_FALSE(timer("tmrDischarge")->isActive());
    EXPECT_EQ(discharge->backColor(), shell::flashColour(FlashCycle::Red, 13));

    // The yellow flash paints only a button that is out, yet keeps counting.
    AlertButton *results = polls().button(PollKind::VerifiedResults);
    const QColor designed = results->backColor();
    EXPECT_EQ(designed, QColor(64, 64, 0));
    tick("tmrButton");
    tick("tmrButton");
    EXPECT_EQ(results->backColor(), designed);
    EXPECT_EQ(polls().flashPhase(FlashCycle::Yellow), 2);
    polls().runPoll(PollKind::VerifiedResults);
    tick("tmrButton");
    EXPECT_EQ(results->backColor(), shell::flashColour(FlashCycle::Yellow, 2));

    // The instruction button takes turns between button face and pale cyan.
    polls().runPoll(PollKind::DischargeInstructions);
    AlertButton *instructions = polls().button(PollKind::DischargeInstructions);
    const QColor face = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(instructions->backColor(), face);
    tick("tmrDCRInsMeds");
    EXPECT_EQ(instructions->backColor(), shell::kInstructionBlink);
    tick("tmrDCRInsMeds");
    EXPECT_EQ(instructions->backColor(), face);

    // The new-patients button never flashes.
    polls().runPoll(PollKind::NewPatients);
    EXPECT_TRUE(polls().isShown(PollKind::NewPatients));
    EXPECT_EQ(polls().button(PollKind::NewPatients)->backColor(), QColor(128, 255, 128));
    EXPECT_EQ(polls().button(PollKind::NewPatients)->text(), "N");
}

TEST_F(Polls, TheAssistantAnnouncesDischargesTwentyMinutesOverdue)
{
    main->loadAgent();
    Assistant *agent = main->assistant();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->characterId(), "genie");
    EXPECT_FALSE(agent->isShownOnDesktop());

    struct Case {
        QDateTime goodUpTo;
        bool speaks;
    } cases[] = {
        {db::clockReading(kServerNow.date(), QTime(10, 0, 59)), true},
        {db::clockReading(kServerNow.date(), QTime(10, 1, 0)), false},
        {db::clockReading(kServerNow.date(), QTime(7, 45, 0)), true},
        {kServerNow.addSecs(3600), false},
        {QDateTime(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.goodUpTo.toString().toStdString());
        agent->Stop();
        agent->Hide();
        const qsizetype said = agent->spoken().size();
        readyForDischarge(c.goodUpTo);
        polls().runPoll(PollKind::Discharge);
        // The button flashes whether or not the assistant speaks.
        EXPECT_TRUE(polls().isShown(PollKind::Discharge));
        EXPECT_TRUE(timer("tmrDischarge")->isActive());
        EXPECT_EQ(agent->isShownOnDesktop(), c.speaks);
        if (c.speaks) {
            EXPECT_EQ(agent->spoken().mid(said), QStringList({shell::kAnnounceReady, shell::kAnnounceDoubleClick}));
            EXPECT_EQ(agent->balloonText(), shell::kAnnounceReady);
            EXPECT_EQ(agent->LanguageID(), 1033);
            EXPECT_EQ(agent->currentAnimation(), "announce");
        } else {
            EXPECT_EQ(agent->spoken().size(), said);
        }
    }
    EXPECT_EQ(gServerNow, kServerNow);  // the poll read the server's clock

    // Every tick repeats the announcement while the discharge is overdue;
    // a tick without rows puts the assistant away.
    readyForDischarge(kServerNow.addSecs(-3600));
    polls().runPoll(PollKind::Discharge);
    polls().runPoll(PollKind::Discharge);
    EXPECT_EQ(agent->spoken().mid(agent->spoken().size() - 4),
              QStringList({shell::kAnnounceReady, shell::kAnnounceDoubleClick, shell::kAnnounceReady,
                           shell::kAnnounceDoubleClick}));
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    polls().runPoll(PollKind::Discharge);
    EXPECT_FALSE(agent->isShownOnDesktop());
    EXPECT_TRUE(agent->balloonText().isEmpty());
    EXPECT_TRUE(agent->currentAnimation().isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Polls, ADischargeDueBeforeTheAssistantIsLoadedOnlyFlashes)
{
    readyForDischarge(kServerNow.addSecs(-3600));
    polls().runPoll(PollKind::Discharge);
    EXPECT_TRUE(polls().isShown(PollKind::Discharge));
    EXPECT_EQ(main->assistant(), nullptr);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Polls, DialogsOfTheAlertsPauseTheirOwnPollAndRunItOnceAfter)
{
    struct Case {
        PollKind poll;
        const char *window;
        const char *pausedTimer;   // stopped while the window is open
        const char *runningTimer;  // keeps running meanwhile
        const char *dealWithRows;  // what the nurse does in the window
    } cases[] = {
        {PollKind::VerifiedResults, "frmAutoPrint", "tmrComm", "tmrChkDischarge",
         "UPDATE STATION..tbNurseVerifiedResults SET PrintedDate = GETDATE(), PrintedMark = SectionID"},
        {PollKind::NewPatients, "frmNewPatients", "tmrNewPatients", "tmrComm",
         "UPDATE PATIENT_DATA..tbPatient SET StationAcknowledged = GETDATE() WHERE StationAcknowledged IS NULL"},
        {PollKind::DischargeInstructions, "frmDCRInstructionMedicationSheet", "tmrDCRInsMeds", "tmrDCRInstructions",
         "INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, UserID, TransDate) "
         "SELECT IDNUM, 'SNURSE', GETDATE() FROM STATION..TBNURSEDISCHARGENOTICE"},
    };
    for (const char *t : {"tmrComm", "tmrButton", "tmrNewPatients", "tmrChkDischarge", "tmrDCRInstructions"})
        timer(t)->start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        polls().runPoll(c.poll);
        ASSERT_TRUE(polls().isShown(c.poll));
        int opened = 0;
        mdiOrMenu::setOpener(QLatin1String(c.window), [&](mdiOrMenu &) {
            ++opened;
            EXPECT_FALSE(timer(c.pausedTimer)->isActive());
            EXPECT_TRUE(timer(c.runningTimer)->isActive());
            exec(QLatin1String(c.dealWithRows));
        });
        polls().button(c.poll)->click();
        EXPECT_EQ(opened, 1);
        // The poll ran at once: nothing waits any more.
        EXPECT_FALSE(polls().isShown(c.poll));
        if (c.poll != PollKind::DischargeInstructions) {
            EXPECT_TRUE(timer(c.pausedTimer)->isActive());
        }
    }
    EXPECT_TRUE(timer("tmrDCRInstructions")->isActive());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Polls, TheDischargeListNeedsRightFour)
{
    main->loadAgent();
    Assistant *agent = main->assistant();
    readyForDischarge(kServerNow.addSecs(-3600));
    polls().runPoll(PollKind::Discharge);
    ASSERT_TRUE(agent->isShownOnDesktop());
    int opened = 0;
    mdiOrMenu::setOpener(QStringLiteral("frmDischargeComm"), [&](mdiOrMenu &) { ++opened; });

    // SNURSE lacks right 4: neither the button nor the assistant opens the
    // list, and the assistant stays out.
    polls().cmdDischarge_Click();
    emit agent->DblClick(agent->characterId());
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(boxes.count(), 2);
    for (const ui::ShownBox &b : boxes.shown()) {
        EXPECT_EQ(b.text, "Sorry, you have no user rights to discharge patients.");
        EXPECT_EQ(b.title, "Message");
        EXPECT_EQ(b.icon, ui::Icon::Information);
    }
    EXPECT_TRUE(agent->isShownOnDesktop());

    // A double-click on another character does nothing at all.
    boxes.clear();
    polls().Agent1_DblClick(QStringLiteral("merlin"));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(opened, 0);
}

TEST_F(Polls, AfterTheDischargeListTheChosenPatientIsReadAgain)
{
    signIn(QStringLiteral("CNURSE"));
    main->loadAgent();
    Assistant *agent = main->assistant();
    readyForDischarge(kServerNow.addSecs(-3600));
    timer("tmrChkDischarge")->start();
    polls().runPoll(PollKind::Discharge);

    auto owned = std::make_unique<FakePatients>();
    FakePatients &patients = *owned;
    gPatientSearch = std::move(owned);
    const QStringList &refreshed = patients.validated;
    bool pollPaused = false;
    bool agentOut = false;
    mdiOrMenu::setOpener(QStringLiteral("frmDischargeComm"), [&](mdiOrMenu &) {
        pollPaused = !timer("tmrChkDischarge")->isActive();
        agentOut = agent->isShownOnDesktop();
    });

    // The button: the poll keeps running; a blank chosen patient is not
    // read again.
    gAdmissionId = QStringLiteral("   ");
    polls().cmdDischarge_Click();
    EXPECT_FALSE(pollPaused);
    EXPECT_TRUE(agentOut);
    EXPECT_TRUE(refreshed.isEmpty());

    // The assistant's double-click pauses the poll, and runs it once more
    // when the chosen patient is still admitted.
    gAdmissionId = QStringLiteral(" 261101 ");
    qsizetype said = agent->spoken().size();
    emit agent->DblClick(QStringLiteral("genie"));
    EXPECT_TRUE(pollPaused);
    EXPECT_FALSE(agentOut);  // put away while the list is open
    EXPECT_EQ(refreshed, QStringList({"261101"}));
    EXPECT_EQ(patients.admission.refreshed, 1);
    EXPECT_TRUE(timer("tmrChkDischarge")->isActive());
    EXPECT_EQ(agent->spoken().size() - said, 4);  // two polls, two sentences each

    // No longer a valid admission: nothing to read again, one poll.
    patients.stillAdmitted = false;
    said = agent->spoken().size();
    emit agent->DblClick(QStringLiteral("genie"));
    EXPECT_EQ(agent->spoken().size() - said, 2);
    EXPECT_EQ(patients.admission.refreshed, 1);

    // The claim slips need no right; the chosen patient is read again too.
    signIn(QStringLiteral("SNURSE"));
    patients.validated.clear();
    patients.stillAdmitted = true;
    int claimSlips = 0;
    mdiOrMenu::setOpener(QStringLiteral("frmClaimBillSLip"), [&](mdiOrMenu &) { ++claimSlips; });
    polls().runPoll(PollKind::ClaimSlip);
    polls().button(PollKind::ClaimSlip)->click();
    EXPECT_EQ(claimSlips, 1);
    EXPECT_EQ(refreshed, QStringList({"261101"}));
    EXPECT_EQ(patients.admission.refreshed, 2);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Polls, AButtonWhoseWindowIsNotThereYetSaysSo)
{
    polls().runPoll(PollKind::ClaimSlip);
    polls().button(PollKind::ClaimSlip)->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Printing of bill claim slips is not available yet in this version.");
    // The room-transfer alert is never shown, but its handler still opens
    // the notifications and restarts its timer.
    EXPECT_TRUE(polls().roomTransferButton()->isHidden());
    int opened = 0;
    mdiOrMenu::setOpener(QStringLiteral("frmProcessNotification"), [&](mdiOrMenu &) { ++opened; });
    polls().roomTransferButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(timer("tmrRoomTransfer")->isActive());
}

TEST_F(Polls, AFailingPollShowsTheErrorBoxAndKeepsPolling)
{
    polls().runPoll(PollKind::ClaimSlip);
    ASSERT_TRUE(polls().isShown(PollKind::ClaimSlip));
    timer("tmrChkClaimSlip")->start();
    conn().runNativeScript(QStringLiteral("DROP TABLE BILLING__tbBillClaimSlip"));
    tick("tmrChkClaimSlip");
    tick("tmrChkClaimSlip");
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_TRUE(boxes.last().text.endsWith("Please notify your IT department."));
    EXPECT_TRUE(timer("tmrChkClaimSlip")->isActive());
    EXPECT_TRUE(polls().isShown(PollKind::ClaimSlip));  // as the last good tick left it
}
