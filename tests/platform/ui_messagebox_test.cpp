/*
 * Tests the message-box layer in three ways: real QMessageBox objects from ui::createMessageBox,
 * ui::msgBox on the offscreen platform with nobody to answer, and ui::msgBox answered by a
 * ui::ScriptedResponder. The kButtonSets table supplies the expected buttons and Esc answer for
 * both the pure lookup functions and the real boxes. A responder must be alive before the box is
 * asked for; it then supplies the answer and records what was shown. ErrorBoxTest builds on that,
 * pairing a responder with a temporary program log to check the text ShowErrorMessage displays and
 * what it logs. The application title, the log path and the current responder outlive a single
 * call, so the tests put them back before they end.
 */
#include "platform/app/ProgramLog.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TitleWidth.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <stdexcept>

using ui::Answer;
using ui::Buttons;
using ui::Icon;

namespace {

// Has no default branch, so a compiler that checks enum switches can point out an Answer added
// later. A value outside the listed ones falls through to NoButton.
QMessageBox::StandardButton qtButton(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// The order of answers matters: a position in this list is the default-button index passed to
// ui::defaultAnswer and ui::createMessageBox. For YesNo, index 1 is therefore No.
struct ButtonSet {
    Buttons buttons;
    QList<Answer> answers;
    Answer onEscape;
};

// Esc does not follow one position: it is the first button for AbortRetryIgnore but the last for
// YesNoCancel, which is why each row spells it out.
const ButtonSet kButtonSets[] = {
    {Buttons::Ok, {Answer::Ok}, Answer::Ok},
    {Buttons::OkCancel, {Answer::Ok, Answer::Cancel}, Answer::Cancel},
    {Buttons::AbortRetryIgnore, {Answer::Abort, Answer::Retry, Answer::Ignore}, Answer::Abort},
    {Buttons::YesNoCancel, {Answer::Yes, Answer::No, Answer::Cancel}, Answer::Cancel},
    {Buttons::YesNo, {Answer::Yes, Answer::No}, Answer::No},
    {Buttons::RetryCancel, {Answer::Retry, Answer::Cancel}, Answer::Cancel},
};

} // namespace

TEST(MsgBoxButtons, AnswersDefaultsAndEscapeOfEachSet)
{
    for (const ButtonSet &set : kButtonSets) {
        // Names the button set in a failure message, since the same expectations run for all rows.
        SCOPED_TRACE(int(set.buttons));
        EXPECT_EQ(ui::buttonAnswers(set.buttons), set.answers);
        EXPECT_EQ(ui::escapeAnswer(set.buttons), set.onEscape);
        for (int i = 0; i < set.answers.size(); ++i)
            EXPECT_EQ(ui::defaultAnswer(set.buttons, i), set.answers.at(i));
        // An index outside the set falls back to the first button. OkCancel has two answers, so
        // index 2 is one past the end and must give Ok, as must -1.
        EXPECT_EQ(ui::defaultAnswer(set.buttons, int(set.answers.size())), set.answers.first());
        EXPECT_EQ(ui::defaultAnswer(set.buttons, -1), set.answers.first());
    }
}

// The box shown outside tests: its buttons, default, icon and title, and
// what Esc and the title bar's close answer.
TEST(MsgBoxReal, BoxIsMadeUpAsAskedAndEscapeClicksTheEscapeAnswer)
{
    for (const ButtonSet &set : kButtonSets) {
        SCOPED_TRACE(int(set.buttons));
        // Picks the last button as default, so that in sets of two or more a box ignoring the
        // index and using its first button would fail. For RetryCancel the index is 1, which is
        // Cancel.
        const int defaultIndex = int(set.answers.size()) - 1;
        // createMessageBox hands back a raw pointer that the caller owns; the unique_ptr deletes
        // the box at the end of the round.
        std::unique_ptr<QMessageBox> box(
            ui::createMessageBox("Save?", set.buttons, Icon::Question, "Orders", defaultIndex));
        EXPECT_EQ(box->text(), "Save?");
        EXPECT_EQ(box->windowTitle(), "Orders");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        // The size check and the lookups below work together: equal counts plus each expected
        // button present rule out an extra one.
        ASSERT_EQ(box->buttons().size(), set.answers.size());
        for (Answer a : set.answers)
            EXPECT_NE(box->button(qtButton(a)), nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(qtButton(set.answers.at(defaultIndex))));

        // Uses show() rather than exec(), which would start a nested event loop and hold the test
        // there. The key click is delivered synchronously, so clickedButton() can be read on the
        // next line.
        box->show();
        QTest::keyClick(box.get(), Qt::Key_Escape);
        EXPECT_EQ(box->standardButton(box->clickedButton()), qtButton(set.onEscape));

        // Needs a fresh box, because the first one already has a clicked button from Esc and would
        // pass whatever close() did.
        std::unique_ptr<QMessageBox> closed(ui::createMessageBox("x", set.buttons, Icon::None, "", 0));
        closed->show();
        closed->close();
        EXPECT_EQ(closed->standardButton(closed->clickedButton()), qtButton(set.onEscape));
    }
}

TEST(MsgBoxReal, IconsMapToQtIconsAndEmptyTitleIsTheApplicationName)
{
    // Exclamation is the one pair whose names differ: it becomes Qt's Warning.
    const std::pair<Icon, QMessageBox::Icon> icons[] = {
        {Icon::None, QMessageBox::NoIcon},       {Icon::Critical, QMessageBox::Critical},
        {Icon::Question, QMessageBox::Question}, {Icon::Exclamation, QMessageBox::Warning},
        {Icon::Information, QMessageBox::Information},
    };
    for (const auto &[icon, qtIcon] : icons) {
        std::unique_ptr<QMessageBox> box(ui::createMessageBox("t", Buttons::Ok, icon, QString(), 0));
        EXPECT_EQ(box->icon(), qtIcon);
        EXPECT_EQ(box->windowTitle(), QGuiApplication::applicationDisplayName());
    }
    // Guards the title checks in the loop: with an empty display name they would compare two empty
    // strings and prove nothing.
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().isEmpty());
}

TEST(MsgBoxReal, ABoxIsWideEnoughForItsTitleAndTheProgramsTitleStandsInForNone)
{
    for (const char *title : {"Notification", "Confirmation", "Information", "Ostrel Kelvor - Nexwald Ward"}) {
        SCOPED_TRACE(title);
        std::unique_ptr<QMessageBox> box(ui::createMessageBox("No.", Buttons::Ok, Icon::None, QLatin1String(title), 0));
        // The text is only "No.", so the message itself asks for little width and the title has to
        // be what widens the box.
        EXPECT_GE(box->sizeHint().width(), ui::titleBarWidth(QLatin1String(title), box->font()));
    }
    // This title is kept beyond the call and affects later boxes, so the null string set further
    // down must restore the fallback to the application display name before other tests run.
    ui::setApplicationTitle(QStringLiteral("Ostrel Kelvor"));
    std::unique_ptr<QMessageBox> untitled(ui::createMessageBox("Invalid Password", Buttons::Ok, Icon::Critical, QString(), 0));
    EXPECT_EQ(untitled->windowTitle(), "Ostrel Kelvor");
    // A title of the box's own wins even while an application title is set.
    EXPECT_EQ(ui::effectiveTitle(QStringLiteral("Notification")), "Notification");
    ui::setApplicationTitle(QString());
    EXPECT_EQ(ui::effectiveTitle(QString()), QGuiApplication::applicationDisplayName());
}

TEST(MsgBoxHeadless, WithoutResponderAnswersTheDefaultInsteadOfWaiting)
{
    // The assertion stops the test before either msgBox call on another platform, where a box
    // might wait for a user.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    // Index 1 of YesNo is No; the next call leaves the index out and gets the first button, Yes.
    EXPECT_EQ(ui::msgBox("Delete?", Buttons::YesNo, Icon::Question, "", 1), Answer::No);
    EXPECT_EQ(ui::msgBox("Delete?", Buttons::YesNo), Answer::Yes);
}

TEST(ScriptedResponder, RecordsEachBoxAndReturnsQueuedAnswersInOrder)
{
    ui::ScriptedResponder responder;
    // Answers are taken first in, first out: No goes to the discard question, Retry to the printer
    // box.
    responder.queue({Answer::No, Answer::Retry});

    EXPECT_EQ(ui::msgBox("Discard the changes?", Buttons::YesNo, Icon::Question, "Orders", 1), Answer::No);
    EXPECT_EQ(ui::msgBox("Printer busy", Buttons::RetryCancel, Icon::Exclamation), Answer::Retry);
    EXPECT_EQ(responder.pending(), 0);
    EXPECT_EQ(responder.unexpected(), 0);

    ASSERT_EQ(responder.count(), 2);
    const ui::ShownBox &first = responder.shown().at(0);
    EXPECT_EQ(first.text, "Discard the changes?");
    EXPECT_EQ(first.title, "Orders");
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.buttons, Buttons::YesNo);
    EXPECT_EQ(first.defaultButton, 1);
    EXPECT_EQ(first.answer, Answer::No);
    // Tells a queued answer from a fallback one. The answer alone could not: No is also the
    // default at index 1 here.
    EXPECT_TRUE(first.scripted);

    const ui::ShownBox &second = responder.last();
    // The second call passed no title, and the record holds the title in effect, not the empty
    // argument.
    EXPECT_EQ(second.title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(second.icon, Icon::Exclamation);
    EXPECT_EQ(responder.texts(), QStringList({"Discard the changes?", "Printer busy"}));
}

TEST(ScriptedResponder, EmptyQueueAnswersTheDefaultButtonAndCountsItUnexpected)
{
    ui::ScriptedResponder responder;
    // Nothing is queued, so index 2 of YesNoCancel decides and gives Cancel. The call is still
    // recorded, but as unexpected.
    EXPECT_EQ(ui::msgBox("Save?", Buttons::YesNoCancel, Icon::Question, "", 2), Answer::Cancel);
    EXPECT_EQ(ui::msgBox("Done"), Answer::Ok);
    EXPECT_EQ(responder.unexpected(), 2);
    ASSERT_EQ(responder.count(), 2);
    EXPECT_FALSE(responder.last().scripted);
    EXPECT_EQ(responder.shown().at(0).answer, Answer::Cancel);

    // Clearing drops the records and the unexpected count together, so one responder can serve
    // several cases.
    responder.clear();
    EXPECT_EQ(responder.count(), 0);
    EXPECT_EQ(responder.unexpected(), 0);
}

TEST(ScriptedResponder, NewestResponderAnswersUntilItIsDestroyed)
{
    ui::ScriptedResponder outer;
    outer.queue(Answer::Cancel);
    {
        ui::ScriptedResponder inner;
        inner.queue(Answer::Yes);
        EXPECT_EQ(ui::msgBox("inner", Buttons::YesNo), Answer::Yes);
        EXPECT_EQ(inner.count(), 1);
    }
    // The inner responder is gone at the closing brace, so outer answers again. Its Cancel is
    // still queued and its record lacks the inner box, which shows that only the newest responder
    // saw that call.
    EXPECT_EQ(ui::msgBox("outer", Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(outer.texts(), QStringList{"outer"});
    EXPECT_EQ(ui::ScriptedResponder::current(), &outer);
}

// --- the common error box ----------------------------------------------------

class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a log
        // path in an invalid directory.
        ASSERT_TRUE(dir.isValid());
        app::setProgramLogPath(dir.filePath("program.log"));
    }
    // Runs before the fixture's members are destroyed, so the log path is reset while the
    // temporary directory still exists.
    void TearDown() override { app::setProgramLogPath(QString()); }

    // Gives an empty string when the log cannot be opened, so a missing log shows up as a failed
    // contains() check.
    QString logText() const
    {
        QFile f(dir.filePath("program.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own empty directory,
    // which is removed with the fixture.
    QTemporaryDir dir;
    ui::ScriptedResponder responder;
};

TEST_F(ErrorBoxTest, ShowsTheDescriptionAndTheNoticeInANotificationBox)
{
    struct Case {
        const char *name;
        std::function<void()> show;
        QString text;
    };
    const Case cases[] = {
        {"text", [] { ShowErrorMessage(QString("Disk full")); },
         "Disk full\n\nPlease notify your IT department."},
        {"empty description", [] { ShowErrorMessage(QString()); },
         "\n\nPlease notify your IT department."},
        {"std::exception", [] { ShowErrorMessage(std::runtime_error("Timeout expired")); },
         "Timeout expired\n\nPlease notify your IT department."},
        {"database error", [] { ShowErrorMessage(db::DbError("Invalid column name 'x'.")); },
         "Invalid column name 'x'.\n\nPlease notify your IT department."},
        {"database error caught as std::exception",
         [] {
             // Catching by reference to the base keeps the object a DbError. The non-ASCII name
             // also checks that the text comes through the std::exception route undamaged.
             try {
                 throw db::DbError(QString::fromUtf8("Peña: deadlock"), "SELECT 1");
             } catch (const std::exception &e) {
                 ShowErrorMessage(e);
             }
         },
         QString::fromUtf8("Peña: deadlock\n\nPlease notify your IT department.")},
        // Another desktop's save in the way is no fault for IT: the refusal
        // is its own sentence alone, however it was caught.
        {"busy refusal",
         [] {
             ShowErrorMessage(db::DbError("Another desktop is saving. Nothing was saved.", "SELECT 1",
                                          db::DbError::Kind::Busy));
         },
         "Another desktop is saving. Nothing was saved."},
        {"busy refusal caught as std::exception",
         [] {
             try {
                 throw db::DbError("Another desktop is saving. Nothing was saved.", "SELECT 1", db::DbError::Kind::Busy);
             } catch (const std::exception &e) {
                 ShowErrorMessage(e);
             }
         },
         "Another desktop is saving. Nothing was saved."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The responder is shared by all cases; without this the count of exactly one box would
        // fail from the second case on.
        responder.clear();
        c.show();
        ASSERT_EQ(responder.count(), 1);
        const ui::ShownBox &box = responder.last();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.title, "Notification");
        EXPECT_EQ(box.icon, Icon::Information);
        EXPECT_EQ(box.buttons, Buttons::Ok);
    }
}

TEST_F(ErrorBoxTest, DatabaseErrorKeepsTheFailedStatementInTheProgramLog)
{
    // The statement has to be looked for in the log, as the database cases above show that the box
    // text leaves it out.
    ShowErrorMessage(db::DbError("Conversion failed", "UPDATE tbl SET a = ? WHERE b = ?"));
    const QString log = logText();
    EXPECT_TRUE(log.contains("Conversion failed")) << log.toStdString();
    EXPECT_TRUE(log.contains("UPDATE tbl SET a = ? WHERE b = ?")) << log.toStdString();
}

namespace {

// A box stands centred over the window that asked: a modal dialog in front
// (framed, or frameless as the sign-in dialogs are), else the active window.
TEST(MsgBoxReal, ABoxStandsCentredOverTheWindowThatAsked)
{
    QWidget main;
    main.setGeometry(100, 80, 700, 500);
    main.show();
    main.activateWindow();
    QApplication::processEvents();
    struct Case {
        const char *what;
        Qt::WindowFlags flags;  // of a dialog in front; none: the main window asks
        bool modal;
    };
    const QList<Case> cases = {
        {"a modal dialog", Qt::Dialog, true},
        {"a frameless modal dialog", Qt::Dialog | Qt::FramelessWindowHint, true},
        {"a frameless dialog of the main window", Qt::Dialog | Qt::FramelessWindowHint, false},
        {"the main window", Qt::WindowFlags(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the if so that the dialog stays open while the box is placed and
        // measured. The box, declared later, is destroyed first.
        std::unique_ptr<QDialog> dialog;
        QWidget *asking = &main;
        // Makes the main window active again after the previous round's dialog, so the last case
        // really has it as the asking window.
        main.activateWindow();
        QApplication::processEvents();
        if (c.flags) {
            dialog = std::make_unique<QDialog>(&main, c.flags);
            // Set off from the main window on purpose: the centres are about (585, 385) and (450,
            // 330), some 135 and 55 pixels apart. Both exceed the tolerances of 30 and 50 below,
            // so a box centred over the wrong window fails.
            dialog->setGeometry(420, 300, 330, 170);
            dialog->setModal(c.modal);
            dialog->show();
            dialog->activateWindow();
            QApplication::processEvents();
            asking = dialog.get();
        }
        std::unique_ptr<QMessageBox> box(
            ui::createMessageBox(QStringLiteral("Unauthorized User for this department(NWX-Nexwald Ward)"), Buttons::Ok,
                                 Icon::Information, QStringLiteral("Notification"), 0));
        box->show();
        // Lets pending show and move events run before the positions are read.
        QApplication::processEvents();
        const QPoint centre = asking->frameGeometry().center();
        const QPoint boxCentre = box->frameGeometry().center();
        EXPECT_LE(std::abs(boxCentre.x() - centre.x()), 30) << boxCentre.x() << " " << centre.x();
        EXPECT_LE(std::abs(boxCentre.y() - centre.y()), 50) << boxCentre.y() << " " << centre.y();
        box->hide();
    }
}

} // namespace
