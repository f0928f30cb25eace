/*
 * Tests ui::execModal, which runs a dialog and returns its result code, with a ui::ModalResponder
 * standing in for the user. A queued handler receives the dialog once it is visible and may close
 * it; the dialog's own result then wins, and otherwise the handler's return value is used. Dialogs
 * still open afterwards are closed through reject(), and each run is recorded with its name, title
 * and result. Message boxes raised by a dialog go to a separate ui::ScriptedResponder, so both
 * responders must exist before the dialog runs.
 */
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small name dialog: OK refuses an empty name with a message box.
class NameDialog : public QDialog {
public:
    NameDialog()
    {
        // The handlers find the child widgets by object name, and the responder records the dialog
        // under its own, so the tests depend on these strings.
        setObjectName("frmName");
        setWindowTitle("Patient name");
        auto *layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        name->setObjectName("txtName");
        ok = new QPushButton("OK", this);
        ok->setObjectName("cmdOk");
        layout->addWidget(name);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (name->text().isEmpty()) {
                ui::msgBox("Enter the name.", ui::Buttons::Ok, ui::Icon::Exclamation);
                // Returning without accept() leaves the dialog open, which is the state the tests
                // of a left-open dialog need.
                return;
            }
            accept();
        });
    }
    QLineEdit *name;
    QPushButton *ok;
};

// Closes itself from the event it posts while showing, as a dialog with
// nothing to show does.
class SelfClosingDialog : public QDialog {
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        setWindowTitle("No records");
        // The zero timer fires from the event loop, after showEvent has returned, so the dialog
        // closes once it is shown and not in the middle of showing.
        QTimer::singleShot(0, this, [this] { done(7); });
    }
};

} // namespace

// Both responders are members and so are in place before the test body runs; a box from NameDialog
// is then answered and does not reach the headless fallback.
class ModalResponderTest : public ::testing::Test {
protected:
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    NameDialog dlg;
};

TEST_F(ModalResponderTest, HandlerTypesAndClicksOk)
{
    bool visibleInHandler = false;
    dialogs.queue([&](QDialog &d) {
        visibleInHandler = d.isVisible();
        d.findChild<QLineEdit *>("txtName")->setText("DELA CRUZ");
        QTest::mouseClick(d.findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
        return int(QDialog::Rejected);  // not used: the dialog closed itself
    });
    QSignalSpy accepted(&dlg, &QDialog::accepted);

    // Accepted comes from the dialog's own accept(); the Rejected returned by the handler is
    // ignored because the dialog was already closed.
    EXPECT_EQ(ui::execModal(dlg), QDialog::Accepted);
    EXPECT_TRUE(visibleInHandler);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.name->text(), "DELA CRUZ");
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.shown().at(0).objectName, "frmName");
    EXPECT_EQ(dialogs.shown().at(0).windowTitle, "Patient name");
    EXPECT_EQ(dialogs.shown().at(0).result, QDialog::Accepted);
    EXPECT_TRUE(dialogs.shown().at(0).handled);
}

TEST_F(ModalResponderTest, DialogLeftOpenAnswersTheHandlersCode)
{
    // Answers the refusal box that the click raises inside the first handler.
    boxes.queue(ui::Answer::Ok);
    dialogs.queue([](QDialog &d) {
        d.findChild<QPushButton *>("cmdOk")->click();  // empty name: refused
        return int(QDialog::Rejected);
    });
    // The second run of the same dialog: this handler does not touch it, so its 42 becomes both
    // the return value and dlg.result(), showing that codes other than Accepted and Rejected pass
    // through.
    dialogs.queue([](QDialog &) { return 42; });

    EXPECT_EQ(ui::execModal(dlg), QDialog::Rejected);
    EXPECT_EQ(boxes.texts(), QStringList{"Enter the name."});
    EXPECT_EQ(ui::execModal(dlg), 42);
    EXPECT_EQ(dlg.result(), 42);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ModalResponderTest, CodeGivenToDoneIsTheResult)
{
    dialogs.queue([](QDialog &d) {
        // The dialog closes with 3, so the 0 returned next must not replace it.
        d.done(3);
        return 0;
    });
    EXPECT_EQ(ui::execModal(dlg), 3);
}

TEST_F(ModalResponderTest, UnansweredDialogIsRejectedAsByEscAndRecorded)
{
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    EXPECT_EQ(ui::execModal(dlg), QDialog::Rejected);
    // The signal shows that the dialog went through reject(), and was not merely hidden with a
    // Rejected code.
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(dialogs.unexpected(), 1);
    EXPECT_EQ(dialogs.shownNames(), QStringList{"frmName"});
    EXPECT_FALSE(dialogs.shown().at(0).handled);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ModalResponderTest, DialogThatClosesItselfWhileShowingSkipsTheHandler)
{
    SelfClosingDialog self;
    bool ran = false;
    dialogs.queue([&](QDialog &) {
        ran = true;
        return 0;
    });
    // The 7 comes from the posted done(7), which ran before the queued handler had its turn.
    EXPECT_EQ(ui::execModal(self), 7);
    EXPECT_FALSE(ran);
    // The title is set during showEvent, so the record must reflect the dialog as shown, not as
    // constructed.
    EXPECT_EQ(dialogs.shown().at(0).windowTitle, "No records");
}

TEST_F(ModalResponderTest, DialogOpenedFromADialogIsRecordedAfterIt)
{
    QDialog inner;
    inner.setObjectName("frmInner");
    int innerResult = -1;
    // Handlers are taken in the order dialogs open: this one serves dlg, and the nested execModal
    // takes the next one for inner.
    dialogs.queue([&](QDialog &d) {
        innerResult = ui::execModal(inner);
        d.accept();
        return 0;
    });
    dialogs.queue([](QDialog &d) {
        d.accept();
        return 0;
    });
    EXPECT_EQ(ui::execModal(dlg), QDialog::Accepted);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    // The outer dialog comes first although inner finishes earlier, so records follow the order of
    // opening.
    EXPECT_EQ(dialogs.shownNames(), QStringList({"frmName", "frmInner"}));
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST(ModalHeadless, WithoutResponderRejectsInsteadOfWaiting)
{
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    NameDialog dlg;
    EXPECT_EQ(ui::execModal(dlg), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
}

namespace {

// A sign-in that, once the user is accepted, still waits for a required
// reason; its cancel path forgets the user, as the program's does.
class ReasonDialog : public QDialog {
public:
    ReasonDialog()
    {
        ok = new QPushButton("OK", this);
        ok->setObjectName("cmdOK");
        connect(ok, &QPushButton::clicked, this, [this] {
            // The user is stored before the reason is checked, so a click without a reason leaves
            // "NURSE1" set in a dialog that is still open. Only reject() clears it.
            validatedUser = "NURSE1";
            if (!reasonGiven)
                return;  // "Please enter reason of cancellation.": stays open
            accept();
        });
    }
    // Clears the user and counts the call even when keepsOpen holds back QDialog::reject(), so the
    // cancel path can be checked apart from the closing.
    void reject() override
    {
        validatedUser.clear();
        ++rejects;
        if (!keepsOpen)
            QDialog::reject();
    }
    QPushButton *ok;
    QString validatedUser;
    bool reasonGiven = false;
    bool keepsOpen = false;  // a dialog without a close box
    int rejects = 0;
};

} // namespace

// A dialog the handler leaves open is closed as its close box would close it,
// running its cancel path: a sign-in that still waits for its reason never
// reports a user. A dialog that will not close is noted.
TEST(ModalResponderClose, ADialogLeftOpenIsClosedThroughItsCancelPath)
{
    ui::ScriptedResponder boxes;
    ui::ModalResponder dialogs;
    const struct {
        const char *name;
        bool keepsOpen;
        // A negative value means that no handler is queued for the case.
        int answer;
        int result;
        int rejects;
        bool stayedOpen;
    } cases[] = {
        {"left open, answered Rejected", false, QDialog::Rejected, QDialog::Rejected, 1, false},
        {"unanswered", false, -1, QDialog::Rejected, 1, false},
        {"no close box", true, QDialog::Rejected, QDialog::Rejected, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReasonDialog dlg;
        dlg.keepsOpen = c.keepsOpen;
        if (c.answer >= 0)
            dialogs.queue([&c](QDialog &d) {
                d.findChild<QPushButton *>("cmdOK")->click();
                return c.answer;
            });
        dialogs.clear();
        EXPECT_EQ(ui::execModal(dlg), c.result);
        // In the cases with a handler, the click has already set "NURSE1"; an empty value here
        // proves that reject() ran afterwards.
        EXPECT_EQ(dlg.validatedUser, QString());
        EXPECT_EQ(dlg.rejects, c.rejects);
        // Holds for the dialog that refuses to close as well: execModal leaves it hidden, and
        // stayedOpen is what records the refusal.
        EXPECT_FALSE(dlg.isVisible());
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.shown().at(0).stayedOpen, c.stayedOpen);
        EXPECT_EQ(dialogs.stayedOpen(), c.stayedOpen ? 1 : 0);
    }
    // Given the reason, OK closes it with the user.
    ReasonDialog dlg;
    dlg.reasonGiven = true;
    dialogs.queue([](QDialog &d) {
        d.findChild<QPushButton *>("cmdOK")->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ui::execModal(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.validatedUser, "NURSE1");
    // A dialog that accepts itself must not be sent through reject() as well, as that would wipe
    // the user just signed in.
    EXPECT_EQ(dlg.rejects, 0);
}
