/*
 * These tests drive the chart's lstListOthers lines and its "More" buttons, and check which window
 * opens or which message refuses it. Ticking a line runs the gates (access right, closed account,
 * clearance, cash basis) before control reaches the hooks in orders::gSectionWindows, which the
 * tests replace with recorders. Message boxes and sign-ins are answered from queues, so answers
 * have to be queued before the tick or click that uses them, in the order they will be asked. The
 * gates read global switches and ward database rows, which the tests change between steps to send
 * the same chart down another path.
 */
#include "OrdersFixture.h"

#include "shell/Settings.h"

using testsupport::OrdersTest;

namespace {

// The pick-lists and the request entry window as the next subsystem will
// provide them: each opening recorded with what it was handed.
class OtherSectionsTest : public OrdersTest {
protected:
    struct Opening {
        QString window;   // pick-list name, or "frmRequest"
        QString caption;  // frmRequest's caption
        QString department;
        // Copied from gIsStatCashBypass inside the hook. The flag is down again once the window
        // call returns, so reading it after the tick would miss it.
        bool bypass = false;
    };
    QList<Opening> openings;

    // Call this before ticking a line or pressing a button; a test that leaves it out gets the
    // "not available yet" answer instead of an opening.
    void installWindows()
    {
        orders::gSectionWindows.showPickList = [this](frmFinal &, const QString &window, const QString &line) {
            // A pick-list hook receives the whole list line, whose last two characters are the
            // section code, so the CT line records "CT".
            openings.append({window, QString(), line.right(2), gIsStatCashBypass});
        };
        orders::gSectionWindows.showRequestEntry = [this](frmFinal &, const QString &caption, const QString &dept) {
            openings.append({QStringLiteral("frmRequest"), caption, dept, gIsStatCashBypass});
        };
    }
    QListWidgetItem *section(frmFinal &chart, const char *code) { return line(list(chart, "lstListOthers"), code); }
};

} // namespace

TEST_F(OtherSectionsTest, EachSectionOpensItsWindowWhenTheGatePasses)
{
    installWindows();
    recordChartWindows({"frmPTRequestEntry"});
    frmFinal *chart = patientChart();
    const struct {
        const char *code;
        const char *window;
        const char *caption;
        // A request entry has finished when its hook returns, so its line is unticked at once,
        // while a pick-list's line remains ticked.
        bool staysTicked;
    } cases[] = {
        {"CT", "frmCTfile", "", true},  // the pick-list unticks it when it closes
        {"PA", "frmRTfile", "", true},
        {"AU", "frmAudio", "", true},
        {"NU", "frmNuclear", "", true},
        {"HS", "frmHeart", "", true},
        {"NE", "frmNeuRoExams", "", true},
        {"PT", "frmPTFile", "", true},
        {"MI", "frmRequest", "MRI Request Entry", false},
        {"WC", "frmRequest", "Centre for Women Request Entry", false},
        {"MR", "frmRequest", "MRI (OUTSIDE PROVIDER)", false},
        {"EN", "frmRequest", "ENDOSCOPY", false},  // a null hold is no hold
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied for each case, so that size 1 and index 0 speak of this section alone.
        openings.clear();
        QListWidgetItem *item = section(*chart, c.code);
        tick(item);
        ASSERT_EQ(openings.size(), 1);
        EXPECT_EQ(openings[0].window, QLatin1String(c.window));
        // Trimmed because a section name can carry padding blanks, as ENDOSCOPY does in the
        // clearance message tested further down.
        EXPECT_EQ(openings[0].caption.trimmed(), QLatin1String(c.caption));
        EXPECT_EQ(openings[0].department, QLatin1String(c.code));
        EXPECT_FALSE(openings[0].bypass);
        EXPECT_EQ(ticked(item), c.staysTicked);
        // Pick-list lines are still ticked here, so each case puts its line back before the next
        // one starts.
        tick(item, false);
    }
    // Counted after the whole table: none of the sections may have raised a box on its way to the
    // window.
    EXPECT_EQ(boxes.count(), 0);

    // With free typing, rehabilitation opens the free-text window with the
    // chart's header, and the line is unticked after it.
    wardDb().execute("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES ('FreeTypingPT', '1', '1')");
    // The chart was opened before the setting was inserted, so the order entry is initialized
    // again to take it up.
    orders::OrderEntry::of(*chart).Initialize();
    ASSERT_TRUE(gParameters.FreeTypingPT());
    openings.clear();
    QListWidgetItem *pt = section(*chart, "PT");
    tick(pt);
    // The free-text window goes through the chart's own window launcher, not through the pick-list
    // hook, so it shows in openedNames() and leaves openings empty.
    EXPECT_TRUE(openings.isEmpty());
    ASSERT_EQ(openedNames(), QStringList{"frmPTRequestEntry"});
    const QVariantMap props = opened.last().launch.properties;
    // Only three values are compared below; the count also catches a property added or dropped.
    EXPECT_EQ(props.size(), 10);
    EXPECT_EQ(props.value("ID").toString(), "261116");
    EXPECT_EQ(props.value("Hosp").toString(), "104226");
    EXPECT_EQ(props.value("Room").toString(), "315-A");
    EXPECT_FALSE(ticked(pt));
}

TEST_F(OtherSectionsTest, CashBasisRefusesAndTheStatBypassOpensTheWindowAfterASupervisor)
{
    installWindows();
    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = patientChart("104211", "261101");  // MI, WC, MR and EN on cash basis
    const QString credit = "Please refer to Credit & Collection Department for further instructions.";

    // The bypass switch off: the refusal stands.
    gIsAllowByPassClinicalDepartmentCashBasis = false;
    QListWidgetItem *mr = section(*chart, "MR");
    tick(mr);
    EXPECT_EQ(boxes.texts(),
              QStringList{"The patient's account has been placed under cash basis \rfor ( MRI (OUTSIDE PROVIDER) ) by the "
                          "Credit & Collection Officer. \r" + credit});
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_FALSE(ticked(mr));
    EXPECT_TRUE(openings.isEmpty());

    // On: No to the offer; then Yes, an empty supervisor sign-in and No.
    gIsAllowByPassClinicalDepartmentCashBasis = true;
    boxes.clear();
    // Ok closes the refusal and No declines the offer that follows it.
    boxes.queue({ui::Answer::Ok, ui::Answer::No});
    tick(section(*chart, "MI"));
    EXPECT_EQ(boxes.shown()[0].title, "Message");
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("Note: You can by pass the cash basis condition"));
    boxes.clear();
    // The last No answers the closing question, which comes only because the supervisor sign-in
    // was cancelled.
    boxes.queue({ui::Answer::Ok, ui::Answer::Yes, ui::Answer::No});
    queueSignInCancelled();
    tick(section(*chart, "WC"));
    EXPECT_TRUE(boxes.last().text.startsWith("Selected transaction will not continue! "));
    EXPECT_EQ(boxes.last().title, "Confirmation");
    EXPECT_TRUE(openings.isEmpty());
    EXPECT_FALSE(gIsStatCashBypass);

    // Yes and a supervisor: MR opens as "MRI Request Entry", marked STAT
    // while it is open, and not after.
    boxes.clear();
    boxes.queue({ui::Answer::Ok, ui::Answer::Yes});
    queueSupervisor();
    tick(section(*chart, "MR"));
    ASSERT_EQ(openings.size(), 1);
    // Without the bypass the same line opens as "MRI (OUTSIDE PROVIDER)". Only the caption
    // changes; the department stays MR.
    EXPECT_EQ(openings[0].caption, "MRI Request Entry");
    EXPECT_EQ(openings[0].department, "MR");
    EXPECT_TRUE(openings[0].bypass);
    EXPECT_FALSE(gIsStatCashBypass);
    EXPECT_EQ(gSupervisorId, "CNURSE");
    EXPECT_EQ(gValidatedUserId, "CNURSE");

    // A section the program knows by its flag: rehabilitation after a
    // bypass opens its pick-list, never the free-text window.
    wardDb().execute("UPDATE PATIENT_DATA..tbPatient2 SET OkeyPT = 0 WHERE IDNum = '261101'");
    openings.clear();
    boxes.clear();
    boxes.queue({ui::Answer::Ok, ui::Answer::Yes});
    queueSupervisor();
    tick(section(*chart, "PT"));
    // Sections held by a flag in tbPatient2 name the charges and the Billing Officer, where MR
    // above names the Credit & Collection Officer.
    EXPECT_TRUE(boxes.shown()[0].text.contains("for ( Physical Therapy Charges ) by the Billing Officer. "));
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].window, "frmPTFile");
    EXPECT_TRUE(openings[0].bypass);
}

TEST_F(OtherSectionsTest, GatesBeforeTheRouteAndWindowsNotYetAvailable)
{
    frmFinal *chart = patientChart();
    // Without the pick-list subsystem: the gate runs, then the function is
    // not available yet and the line is unticked.
    QListWidgetItem *ct = section(*chart, "CT");
    tick(ct);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith("is not available yet in this version."));
    EXPECT_FALSE(ticked(ct));

    // Cleared: the section's name, CT with its trailing blank.
    wardDb().execute("INSERT INTO STATION..tbNurseDeptClearance (IDNum, DepartmentID, ClearDate, ClearBy) VALUES "
                     "('261116', 'CT', GETDATE(), 'CT1'), ('261116', 'EN', GETDATE(), 'EN1')");
    boxes.clear();
    // The unavailable window left CT unticked, so the same line can be ticked again.
    tick(ct);
    tick(section(*chart, "EN"));
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Patient is already cleared by (CT-Scan  Department). "));
    // The name goes into the message with its 100 padding blanks, so the expected text must carry
    // them too.
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("Patient is already cleared by (ENDOSCOPY" + QString(100, ' ') + " Department). "));

    // A closed account: the line keeps its tick and nothing opens.
    wardDb().execute("UPDATE PATIENT_DATA..tbPatient SET BillingDate = GETDATE() WHERE IDNum = '261116'");
    boxes.clear();
    QListWidgetItem *ne = section(*chart, "NE");
    tick(ne);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, "Message");
    EXPECT_TRUE(ticked(ne));

    // No right 1.
    signIn(QStringLiteral("RELIEF"));
    boxes.clear();
    // Clearing a tick also passes the access check, so the refusal appears even though nothing is
    // being requested.
    tick(ne, false);
    EXPECT_EQ(boxes.texts(), QStringList{"Sorry, you don't have access right to Request Exams."});
}

TEST_F(OtherSectionsTest, SectionButtonsOfferTheBypassWithTheirOwnTitles)
{
    installWindows();
    signIn(QStringLiteral("CNURSE"));
    // Only laboratory and ultrasound are put on hold. X-ray is left alone and shows that the
    // bypass switch by itself neither asks anything nor marks an opening.
    wardDb().execute("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0, OkeyUltra = 0 WHERE IDNum = '261116'");
    frmFinal *chart = patientChart();
    gIsAllowByPassClinicalDepartmentCashBasis = true;
    testsupport::child<QPushButton>(*chart, "cmdXrayMore")->click();
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].caption, "Xray Request Entry");
    EXPECT_FALSE(openings[0].bypass);

    boxes.queue({ui::Answer::Ok, ui::Answer::Yes, ui::Answer::No});
    queueSignInCancelled();
    testsupport::child<QPushButton>(*chart, "cmdUltraMore")->click();
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.shown()[0].text,
              "The patient's account has been placed under cash basis for ( Ultrasound Charges ) by the Billing Officer. "
              "Please advice the patient/watcher to see the Billing staff immediately for further instructions.");
    EXPECT_EQ(boxes.shown()[0].title, "Message");
    // After a cancelled sign-in the buttons title the closing box "Message", where the section
    // lines use "Confirmation".
    EXPECT_EQ(boxes.shown()[2].title, "Message");

    boxes.clear();
    boxes.queue({ui::Answer::Ok, ui::Answer::Yes});
    queueSupervisor();
    testsupport::child<QPushButton>(*chart, "cmdLabMore")->click();
    // The list is not cleared in this test: index 0 is still the X-ray opening, and the refused
    // ultrasound added nothing.
    ASSERT_EQ(openings.size(), 2);
    EXPECT_EQ(openings[1].caption, "Laboratory Request Entry");
    EXPECT_EQ(openings[1].department, "LB");
    EXPECT_TRUE(openings[1].bypass);
    EXPECT_FALSE(gIsStatCashBypass);
}

TEST_F(OtherSectionsTest, TheResetFillsLoadedPickListsAndTheSaveUnloadsFiveOfThem)
{
    // Both locals are captured by reference and used from the chart's opening until its exit, and
    // the hooks are set before patientChart() because opening the chart already fills the list.
    QListWidget ct;
    QStringList unloaded;
    // A null answer stands for a pick-list that is not loaded; only lstListCT is offered here.
    orders::gSectionWindows.pickList = [&](const QString &name) { return name == "lstListCT" ? &ct : nullptr; };
    orders::gSectionWindows.unloadPickLists = [&](const QStringList &names) { unloaded = names; };
    frmFinal *chart = patientChart();
    ASSERT_EQ(ct.count(), 2);
    EXPECT_EQ(ct.item(0)->checkState(), Qt::Unchecked);
    // Characters 50 and 51 of a filled line hold the department code.
    EXPECT_EQ(ct.item(0)->text().mid(50, 2), "CT");

    order(*chart, "lstListXray", "XR001");
    queueSignIn();
    queueDoctor();
    testsupport::child<QPushButton>(*chart, "cmdSave")->click();
    // The comparison covers the order of the names as well as the names.
    EXPECT_EQ(unloaded, (QStringList{"frmPTFile", "frmCTfile", "frmRTfile", "frmAudio", "frmNuclear"}));
    // The chart's exit closes the seven.
    boxes.queue(ui::Answer::Yes);
    chart->cmdExit_Click();
    // The hook overwrites the list on each call, so seven names can only come from the exit, not
    // from the five of the save.
    EXPECT_EQ(unloaded.size(), 7);
}

TEST_F(OtherSectionsTest, MriAndWomensCentreWithoutTheWardRowDoNothing)
{
    installWindows();
    frmFinal *chart = patientChart();
    // Deleted after the chart has opened, so the chart is loaded as usual and the row is gone only
    // when the line is ticked.
    wardDb().execute("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '261116'");
    for (const char *code : {"MI", "WC"}) {
        SCOPED_TRACE(code);
        QListWidgetItem *item = section(*chart, code);
        tick(item);
        // With no row there is neither a refusal nor a window, so nothing takes the tick away.
        EXPECT_TRUE(ticked(item));
        EXPECT_TRUE(openings.isEmpty());
        EXPECT_EQ(boxes.count(), 0);
    }
}
