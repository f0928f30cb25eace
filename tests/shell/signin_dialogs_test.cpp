/*
 * Drives the transaction sign-in, the supervisor sign-in and the picker of cancellation remarks
 * through their own widgets, with typed keys, clicks and pastes. A test queues a handler before it
 * shows a modal dialog; the handler runs while that dialog is open, and handlers are used up in
 * the order they were queued, nested dialogs included. Answers come back through the result of
 * ask() and through shared globals such as gValidatedUserId, gSupervisorId and gValidationRemarks,
 * so many tests first fill these with stale values to tell emptied from untouched. Messages are
 * read from boxes, which tables of cases clear before a row that counts them.
 */
#include "ShellFixture.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "shell/frmCMRemarks.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/modEncryption.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using testsupport::ShellTest;

namespace {

const QString kNotification = QStringLiteral("Notification");
// The refusal names the station as code, hyphen and name; this is the text for the station the
// tests start with. A test that changes gStationCode or gStationName has to spell out its own
// text.
const QString kUnauthorizedNWX = QStringLiteral("Unauthorized User for this department(NWX-Nexwald Ward)");
const QString kNoReason = QStringLiteral("Please enter reason of cancellation.");
const QString kNoSupervisor = QStringLiteral("Sorry, you don't have supervisory rights.");

// Looks a control up by object name and type, so a control of the right name but another class
// counts as missing too. A miss is recorded with ADD_FAILURE because the ASSERT macros need a
// function returning void; the result is then null.
template <class T>
T *child(QWidget &parent, const char *name)
{
    T *w = parent.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no control " << name;
    return w;
}

// setText sends no key events, so whatever the fields drop while typing still gets in this way.
// The tests with quotes in the user id depend on that; the tests of the keys use keyClicks
// instead.
void fillSignIn(QDialog &d, const QString &userId, const QString &password)
{
    child<QLineEdit>(d, "txtUserID")->setText(userId);
    child<QLineEdit>(d, "txtAccessCode")->setText(password);
}

// Enter in the password confirms; the OK button is not shown for a plain
// sign-in.
void pressEnterInPassword(QDialog &d)
{
    QTest::keyClick(child<QLineEdit>(d, "txtAccessCode"), Qt::Key_Return);
}

class SignInDialogs : public ShellTest {
protected:
    // Fills the four answers with values no case here expects from a check. Afterwards an empty
    // global means it was cleared, and an "earlier" value means it was left alone.
    void earlierAnswers()
    {
        gValidatedUserId = QStringLiteral("EARLIER");
        gValidatedUserName = QStringLiteral("Earlier, Answer X");
        gValidationRemarks = QStringLiteral("earlier reason");
        gSupervisorId = QStringLiteral("EARLIERSUP");
    }

    // Shows the transaction sign-in as an opener does; the handler fills it
    // and confirms with Enter in the password.
    bool transactionSignIn(const QString &userId, const QString &password, int postOrCancel = 0,
                           const QString &reason = QString())
    {
        // Capturing by reference is sound here because the handler runs inside ask() below, while
        // the arguments are still alive.
        dialogs.queue([&](QDialog &d) {
            fillSignIn(d, userId, password);
            // Null and empty differ here: the default QString() leaves the remarks box untouched,
            // while an empty but non-null string would be written to it.
            if (!reason.isNull())
                child<QPlainTextEdit>(d, "txtRemarks")->setPlainText(reason);
            // A plain sign-in hides cmdOK, so Enter in the password is the way to confirm; the
            // other modes show the button, and it gets clicked.
            if (postOrCancel == 0)
                pressEnterInPassword(d);
            else
                child<QPushButton>(d, "cmdOK")->click();
            // Rejected does not undo a sign-in that went through: the dialog has closed itself by
            // then and its own result counts. A dialog still open at this point would end as
            // refused.
            return QDialog::Rejected;
        });
        return frmTransaction_UserValidation::ask(nullptr, postOrCancel);
    }

    // Counterpart of transactionSignIn for the supervisor dialog. It has no mode or reason to
    // pass, and it also confirms with Enter in the password.
    bool supervisorSignIn(const QString &userId, const QString &password)
    {
        dialogs.queue([&](QDialog &d) {
            fillSignIn(d, userId, password);
            pressEnterInPassword(d);
            return QDialog::Rejected;
        });
        return frmSupervisorAccessCode::ask(nullptr);
    }

    // Checks every message shown since the last clear for the password, both as typed without its
    // outer blanks and in the scrambled form the session makes of it.
    void expectNoSecretShown(const QString &password)
    {
        const QString scrambled = gSession->scramble(password.trimmed()).trimmed();
        for (const ui::ShownBox &b : boxes.shown()) {
            // A string contains the empty string, so a blank password would fail this check on
            // whatever message was shown; it is skipped then.
            if (!password.trimmed().isEmpty()) {
                EXPECT_FALSE(b.text.contains(password.trimmed())) << b.text.toStdString();
            }
            EXPECT_FALSE(b.text.contains(scrambled)) << b.text.toStdString();
        }
    }
};

} // namespace

// ---------------------------------------------------------------- sign-in

TEST_F(SignInDialogs, TransactionSignInChecksUserPasswordAndStation)
{
    // Outer blanks are trimmed from both fields, inner ones are not: "  nurse123\t " becomes
    // "nurse123" and passes, while "nurse 123" stays as it is and is refused. QNURSE has a valid
    // password in the next test but belongs to another station, so here it gets the same message
    // as an unknown user.
    struct Case {
        const char *what;
        QString userId, password;
        QString signedInAs;  // empty: refused
        QString name;
    } cases[] = {
        {"right user and password", "SNURSE", "nurse123", "SNURSE", "Pascual, Liza "},
        {"charge nurse", "CNURSE", "charge123", "CNURSE", "Dizon, Ramona Abad"},
        {"wrong password", "SNURSE", "nurse124", "", ""},
        {"unknown user", "NOBODY", "nurse123", "", ""},
        {"user of another station", "QNURSE", "nurse123", "", ""},
        {"blanks around the password", "SNURSE", "  nurse123\t ", "SNURSE", "Pascual, Liza "},
        {"blank inside the password", "SNURSE", "nurse 123", "", ""},
        {"blanks around the user id", "  CNURSE ", "charge123", "CNURSE", "Dizon, Ramona Abad"},
        {"password in other letter case", "SNURSE", "NURSE123", "", ""},
        {"nothing typed", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // A failed check empties the answers of an earlier sign-in too.
        earlierAnswers();
        const bool ok = transactionSignIn(c.userId, c.password);
        // The expected result is derived from the row: an empty signedInAs means refused, so ask()
        // must return false and both the id and the name must be empty.
        EXPECT_EQ(ok, !c.signedInAs.isEmpty());
        EXPECT_EQ(gValidatedUserId, c.signedInAs);
        EXPECT_EQ(gValidatedUserName, c.name);
        // A plain sign-in keeps the earlier reason.
        EXPECT_EQ(gValidationRemarks, "earlier reason");
        // A transaction sign-in must leave the supervisor's answer alone, whether it succeeds or
        // fails.
        EXPECT_EQ(gSupervisorId, "EARLIERSUP");
        if (c.signedInAs.isEmpty()) {
            // ASSERT rather than EXPECT, since last() needs a box to read. A failure here leaves
            // the whole test, not just this row.
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, kUnauthorizedNWX);
            EXPECT_EQ(boxes.last().title, kNotification);
            EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        } else {
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(u'|').toStdString();
        }
        expectNoSecretShown(c.password);
        EXPECT_EQ(dialogs.shown().last().objectName, "frmTransaction_UserValidation");
    }
}

TEST_F(SignInDialogs, TheStationGoesTrimmedAndNamesItselfInTheRefusal)
{
    // The blanks around code and name are part of the test: QNURSE is found only if " QOVA " is
    // trimmed before the lookup, and the message must read "QOVA-Tarvish Ward" with no stray
    // blanks.
    gStationCode = QStringLiteral(" QOVA ");
    gStationName = QStringLiteral("Tarvish Ward  ");
    EXPECT_TRUE(transactionSignIn("QNURSE", "nurse123"));
    EXPECT_EQ(gValidatedUserName, "Tolentino, Mark Bello");
    // SNURSE passes at the station the tests start with, so this refusal comes from the changed
    // station and not from the password.
    EXPECT_FALSE(transactionSignIn("SNURSE", "nurse123"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Unauthorized User for this department(QOVA-Tarvish Ward)");
}

// Values reach the database bound, never spliced: quotes, comment marks,
// wildcards and characters outside the old character set are just a user id
// that does not exist.
TEST_F(SignInDialogs, HostileUserIdsAreMatchedLiterally)
{
    // Each entry would change the outcome if it were read as SQL or as a pattern. As LIKE
    // patterns, for example, "SN%" and "SNURS_" would both match SNURSE, whose password is the one
    // typed below.
    const QString hostile[] = {
        QStringLiteral("'"),
        QStringLiteral("'; --"),
        QStringLiteral("SNURSE' OR '1'='1"),
        QStringLiteral("SNURSE'--"),
        QStringLiteral("%"),
        QStringLiteral("SN%"),
        QStringLiteral("SNURS_"),
        QStringLiteral("SNÜRSE"),
        QStringLiteral("看護師"),
    };
    for (const QString &id : hostile) {
        SCOPED_TRACE(id.toStdString());
        boxes.clear();
        EXPECT_FALSE(transactionSignIn(id, "nurse123"));
        EXPECT_TRUE(gValidatedUserId.isEmpty());
        EXPECT_EQ(boxes.texts(), QStringList{kUnauthorizedNWX});

        // The supervisor sign-in gets the same ids with a password that is right for CNURSE, and
        // it must give the very same refusal.
        boxes.clear();
        EXPECT_FALSE(supervisorSignIn(id, "charge123"));
        EXPECT_TRUE(gSupervisorId.isEmpty());
        EXPECT_EQ(boxes.texts(), QStringList{kUnauthorizedNWX});
    }
    // The real user must still get in afterwards, which shows that none of the ids above changed
    // the user data and that the refusals did not come from a broken lookup.
    EXPECT_TRUE(transactionSignIn("SNURSE", "nurse123"));
}

TEST_F(SignInDialogs, ADatabaseFailureIsReportedAndSignsNobodyIn)
{
    // With the table renamed the user lookup raises an error instead of finding no row, which is a
    // different path from the refusal of an unknown user.
    conn().runNativeScript(QStringLiteral("ALTER TABLE BUILD_FILE__tbCoUsers RENAME TO BUILD_FILE__tbCoUsers_away;"));
    earlierAnswers();
    EXPECT_FALSE(transactionSignIn("SNURSE", "nurse123"));
    EXPECT_TRUE(gValidatedUserId.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    // Only the closing sentence is compared; the text before it may vary with the database error.
    EXPECT_TRUE(boxes.last().text.endsWith("Please notify your IT department.")) << boxes.last().text.toStdString();
    expectNoSecretShown("nurse123");

    boxes.clear();
    earlierAnswers();
    EXPECT_FALSE(supervisorSignIn("CNURSE", "charge123"));
    EXPECT_TRUE(gSupervisorId.isEmpty());
    // Unlike the transaction sign-in, the supervisor sign-in owns gValidationRemarks as well, so a
    // failure has to empty "earlier reason" too.
    EXPECT_TRUE(gValidationRemarks.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    expectNoSecretShown("charge123");
}

TEST_F(SignInDialogs, KeysOfTheSignInFields)
{
    // Built directly instead of through ask(), so PostOrCancel keeps its initial 0 and the dialog
    // is shown as a plain sign-in.
    frmTransaction_UserValidation dlg;
    dialogs.queue([](QDialog &d) {
        auto *user = child<QLineEdit>(d, "txtUserID");
        auto *password = child<QLineEdit>(d, "txtAccessCode");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        // A typed quote is dropped in the sign-in's fields; the reason keeps
        // it.
        QTest::keyClicks(user, "SN'URSE");
        EXPECT_EQ(user->text(), "SNURSE");
        auto *remarks = child<QPlainTextEdit>(d, "txtRemarks");
        QTest::keyClicks(remarks, "patient's");
        EXPECT_EQ(remarks->toPlainText(), "patient's");
        // Enter in the user id moves on to the password and confirms nothing.
        user->setFocus();
        // Key_Return is the main Enter key and Key_Enter the one on the keypad. This handler uses
        // the first to move on and the second to confirm, so both codes are covered.
        QTest::keyClick(user, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), password);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(gValidatedUserId.isEmpty());
        QTest::keyClicks(password, "nurse'123");
        EXPECT_EQ(password->text(), "nurse123");
        QTest::keyClick(password, Qt::Key_Enter);
        EXPECT_FALSE(d.isVisible());
        return QDialog::Rejected;
    });
    EXPECT_EQ(ui::execModal(dlg), QDialog::Accepted);
    EXPECT_EQ(gValidatedUserId, "SNURSE");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SignInDialogs, EscAndTheTitleBarCancelTheSignIn)
{
    // Esc is sent once to a line edit and once to the multi-line reason box, because the dialog
    // has to react whichever field has the focus. close() stands for the title bar.
    const std::function<void(QDialog &)> closers[] = {
        [](QDialog &d) { QTest::keyClick(child<QLineEdit>(d, "txtAccessCode"), Qt::Key_Escape); },
        [](QDialog &d) { QTest::keyClick(child<QPlainTextEdit>(d, "txtRemarks"), Qt::Key_Escape); },
        [](QDialog &d) { d.close(); },
    };
    for (const auto &close : closers) {
        earlierAnswers();
        dialogs.queue([&](QDialog &d) {
            fillSignIn(d, "SNURSE", "nurse123");
            close(d);
            EXPECT_FALSE(d.isVisible());
            // Accepted is returned on purpose: the dialog has already closed as cancelled, so
            // ask() must still return false in spite of this value and of the correct password in
            // the fields.
            return QDialog::Accepted;
        });
        EXPECT_FALSE(frmTransaction_UserValidation::ask(nullptr, 1));
        EXPECT_TRUE(gValidatedUserId.isEmpty());
        EXPECT_TRUE(gValidatedUserName.isEmpty());
        // Mode 1 normally replaces the reason, but cancelling runs no check, so the earlier one
        // stays although id and name are emptied.
        EXPECT_EQ(gValidationRemarks, "earlier reason");
    }
    EXPECT_EQ(boxes.count(), 0);
}

// ---------------------------------------------------------------- the reason

TEST_F(SignInDialogs, PlainSignInShowsOnlyTheFieldsAndThePropertyResetsOnClose)
{
    // The same dialog object is shown twice, because the reset of PostOrCancel and the change of
    // height can only be seen on a second showing.
    frmTransaction_UserValidation dlg;
    EXPECT_EQ(dlg.PostOrCancel(), 0);
    int heightWithReason = 0;
    dlg.setPostOrCancel(1);
    dialogs.queue([&](QDialog &d) {
        EXPECT_TRUE(child<QGroupBox>(d, "fraRemarks")->isVisible());
        EXPECT_TRUE(child<QPushButton>(d, "cmdOK")->isVisible());
        heightWithReason = d.height();
        d.reject();
        return QDialog::Rejected;
    });
    ui::execModal(dlg);
    // Closing put the property back: the next showing is a plain sign-in.
    EXPECT_EQ(dlg.PostOrCancel(), 0);
    dialogs.queue([&](QDialog &d) {
        EXPECT_FALSE(child<QGroupBox>(d, "fraRemarks")->isVisible());
        EXPECT_FALSE(child<QPushButton>(d, "cmdOK")->isVisible());
        // The dialog must shrink again after the taller showing, yet not below its plain height.
        // Dividing by 15 turns twips into pixels at 96 dpi, where 1440 twips make one inch.
        EXPECT_LT(d.height(), heightWithReason);
        EXPECT_GE(d.height(), frmTransaction_UserValidation::kPlainHeightTwips / 15);
        return QDialog::Rejected;
    });
    ui::execModal(dlg);
    EXPECT_GE(heightWithReason, frmTransaction_UserValidation::kReasonHeightTwips / 15);
}

TEST_F(SignInDialogs, TheReasonOfACancellation)
{
    // A reason is taken in mode 1 alone; modes 0 and 2 leave gValidationRemarks as it was. Line
    // breaks turn into blanks first and the ends are trimmed after that: "  Double\n\nentry \n"
    // becomes "  Double  entry  " and then "Double  entry", with both inner blanks kept. "\n \r\n"
    // ends up empty, which passes because the setting is off.
    struct Case {
        const char *what;
        bool settingOn;
        int postOrCancel;
        QString reason;
        bool signedIn;
        QString remarks;  // gValidationRemarks afterwards
    } cases[] = {
        {"two lines become one", true, 1, "Wrong patient\ncharged", true, "Wrong patient charged"},
        // The box keeps a line break as one character (also one given as
        // CR LF), and each becomes one blank.
        {"each line break is a blank", true, 1, "  Double\n\nentry \n", true, "Double  entry"},
        {"setting off: no reason needed", false, 1, "", true, ""},
        {"setting off: only line breaks", false, 1, "\n \r\n", true, ""},
        {"plain sign-in keeps the earlier reason", true, 0, "ignored", true, "earlier reason"},
        {"other values show the frame but take no reason", true, 2, "ignored", true, "earlier reason"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        earlierAnswers();
        gIsAllowEntryOfReasonForCancellation = c.settingOn;
        dialogs.queue([&](QDialog &d) {
            fillSignIn(d, "SNURSE", "nurse123");
            child<QPlainTextEdit>(d, "txtRemarks")->setPlainText(c.reason);
            // Enter in the password works in every mode, whereas cmdOK is hidden in mode 0, so all
            // rows can share this handler.
            pressEnterInPassword(d);
            return QDialog::Rejected;
        });
        EXPECT_EQ(frmTransaction_UserValidation::ask(nullptr, c.postOrCancel), c.signedIn);
        EXPECT_EQ(gValidatedUserId, "SNURSE");
        EXPECT_EQ(gValidationRemarks, c.remarks);
        EXPECT_EQ(boxes.count(), 0);
    }
}

// A pasted reason of the full length with quotes in it is kept as pasted,
// every quote and character of it: none is dropped without a word.
TEST_F(SignInDialogs, APastedReasonKeepsItsQuotes)
{
    gIsAllowEntryOfReasonForCancellation = true;
    QString reason;
    // Indexes 0, 13, 26 and so on up to 195 get a quote, which makes 16 quotes in 200 characters.
    for (int i = 0; reason.size() < shell::kValidationRemarksLength; ++i)
        reason += i % 13 == 0 ? QStringLiteral("'") : QStringLiteral("x");
    ASSERT_EQ(reason.count(QLatin1Char('\'')), 16);
    ASSERT_EQ(reason.size(), 200);
    // A distinct last character shows a cut at the end as well; in a run of equal letters the
    // difference would be harder to see.
    reason[199] = QLatin1Char('.');
    dialogs.queue([&](QDialog &d) {
        fillSignIn(d, "SNURSE", "nurse123");
        auto *remarks = child<QPlainTextEdit>(d, "txtRemarks");
        remarks->setFocus();
        // A real paste with Ctrl+V takes the path through the box's own input handling, which
        // setPlainText would bypass.
        QApplication::clipboard()->setText(reason);
        QTest::keyClick(remarks, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(remarks->toPlainText(), reason);
        pressEnterInPassword(d);
        return QDialog::Rejected;
    });
    EXPECT_TRUE(frmTransaction_UserValidation::ask(nullptr, 1));
    EXPECT_EQ(gValidationRemarks, reason);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SignInDialogs, AMissingReasonKeepsTheDialogOpenUntilGivenOrCancelled)
{
    // What the user does after the first refusal for a missing reason. Each way starts from the
    // same open dialog with a correct user and password.
    enum class Then { GiveReason, Cancel, RetryWithWrongPassword };
    gIsAllowEntryOfReasonForCancellation = true;
    for (const Then then : {Then::GiveReason, Then::Cancel, Then::RetryWithWrongPassword}) {
        SCOPED_TRACE(int(then));
        boxes.clear();
        earlierAnswers();
        dialogs.queue([&](QDialog &d) {
            fillSignIn(d, "SNURSE", "nurse123");
            auto *reason = child<QPlainTextEdit>(d, "txtRemarks");
            // Blanks and line breaks alone count as no reason, since nothing is left once they are
            // trimmed.
            reason->setPlainText(" \n\n  \n");
            child<QPushButton>(d, "cmdOK")->click();
            // The message is shown and answered within click(), so the state right after it can be
            // checked here: dialog open, focus in the reason box, and the stale reason already
            // emptied.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), reason);
            EXPECT_EQ(boxes.texts(), QStringList{kNoReason});
            EXPECT_EQ(boxes.last().icon, ui::Icon::Critical);
            EXPECT_EQ(boxes.last().title, kNotification);
            EXPECT_TRUE(gValidationRemarks.isEmpty());
            switch (then) {
            case Then::GiveReason:
                reason->setPlainText("Patient refused");
                pressEnterInPassword(d);
                break;
            case Then::Cancel:
                QTest::keyClick(reason, Qt::Key_Escape);
                break;
            case Then::RetryWithWrongPassword:
                // The whole check runs again; its refusal takes back the
                // sign-in that was waiting for the reason.
                reason->setPlainText("Patient refused");
                fillSignIn(d, "SNURSE", "nurse999");
                pressEnterInPassword(d);
                break;
            }
            EXPECT_FALSE(d.isVisible());
            return QDialog::Rejected;
        });
        const bool signedIn = then == Then::GiveReason;
        EXPECT_EQ(frmTransaction_UserValidation::ask(nullptr, 1), signedIn);
        // Only GiveReason leaves a user behind. On the retry the typed reason is lost as well:
        // "Patient refused" stands in the box, but the failed password check leaves
        // gValidationRemarks empty.
        EXPECT_EQ(gValidatedUserId, signedIn ? "SNURSE" : "");
        EXPECT_EQ(gValidationRemarks, signedIn ? "Patient refused" : "");
        // The retry shows two messages, one for the missing reason and one for the wrong password;
        // the other two ways show just the first.
        EXPECT_EQ(boxes.count(), then == Then::RetryWithWrongPassword ? 2 : 1);
    }
}

// ---------------------------------------------------------------- standard remarks

TEST_F(SignInDialogs, AppendingAPickedRemark)
{
    // The picked remark is trimmed, and ", " goes in front of it only when the reason holds more
    // than blanks. Leading blanks of the reason survive: "  " gives "  DOUBLE ENTRY". A remark
    // already listed is not added again, but letter case matters, so "double entry" does not count
    // as the same remark. A blank pick changes nothing.
    struct Case {
        QString reason, picked, expected;
    } cases[] = {
        {"", "DOUBLE ENTRY", "DOUBLE ENTRY"},
        {"  ", "DOUBLE ENTRY", "  DOUBLE ENTRY"},
        {"Checked by pharmacy", "  DOUBLE ENTRY ", "Checked by pharmacy, DOUBLE ENTRY"},
        {"DOUBLE ENTRY", "DOUBLE ENTRY", "DOUBLE ENTRY"},
        {"WRONG QUANTITY, DOUBLE ENTRY", "DOUBLE ENTRY", "WRONG QUANTITY, DOUBLE ENTRY"},
        {"double entry", "DOUBLE ENTRY", "double entry, DOUBLE ENTRY"},
        {"Checked", "", "Checked"},
        {"Checked", "   ", "Checked"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell::appendRemark(c.reason, c.picked), c.expected)
            << c.reason.toStdString() << " + " << c.picked.toStdString();
}

// The reason holds no more than its narrowest receiver keeps: a paste or a
// picked remark that would take it over is refused with a message naming
// it, and what the box holds reaches the opener whole.
TEST_F(SignInDialogs, TheReasonHoldsWhatItsReceiversKeepAndIsNeverCut)
{
    const int limit = shell::kValidationRemarksLength;
    ASSERT_EQ(limit, 200);  // sp_Nurse_Revoke_Request's and the billing adjustments' @Remarks
    // Built with the key filter's own function, so a change of its wording does not break this
    // test; the field name and the limit must still match.
    const QString refusal = ui::KeyFilter::tooLongMessage(QStringLiteral("Reason"), limit);
    // The limit includes the separator. "Checked" with ", " and "WRONG PATIENT CHARGED" makes 7 +
    // 2 + 21 = 30 characters and fits; 195 held characters would grow to 218, so the pick is
    // refused and the box keeps its 195. A refused paste adds nothing at all, not even the part
    // that would fit.
    struct Case {
        const char *what;
        QString held;    // set before, as by an earlier paste
        QString pasted;  // empty: the first remark is picked instead
        QString reason;  // what reaches the opener
        bool refused;
    } cases[] = {
        {"pasted at the limit", "", QString(limit, QLatin1Char('r')), QString(limit, QLatin1Char('r')), false},
        {"pasted one over", "", QString(limit + 1, QLatin1Char('r')), "", true},
        {"pasted far over", "", QString(300, QLatin1Char('r')), "", true},
        {"a picked remark that fits", "Checked", "", "Checked, WRONG PATIENT CHARGED", false},
        {"a picked remark that does not fit", QString(limit - 5, QLatin1Char('h')), "",
         QString(limit - 5, QLatin1Char('h')), true},
    };
    // With the setting off an empty reason is accepted, so the rows whose paste is refused can
    // still sign in and show what reached the opener.
    gIsAllowEntryOfReasonForCancellation = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        earlierAnswers();
        dialogs.queue([&](QDialog &d) {
            fillSignIn(d, "SNURSE", "nurse123");
            auto *reason = child<QPlainTextEdit>(d, "txtRemarks");
            reason->setPlainText(c.held);
            // setPlainText leaves the cursor at the start; moving it puts a paste after the text
            // already held.
            reason->moveCursor(QTextCursor::End);
            reason->setFocus();
            if (!c.pasted.isEmpty()) {
                QApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(reason, Qt::Key_V, Qt::ControlModifier);
            } else {
                // Queued from inside the running handler and before the click: the search button
                // opens the picker as a nested modal dialog, and click() returns only once that is
                // closed.
                dialogs.queue([](QDialog &picker) {
                    auto *grid = child<ui::FlexGrid>(picker, "mshFlexCMRemarks");
                    grid->setRow(1);
                    QTest::keyClick(grid, Qt::Key_Return);
                    return QDialog::Rejected;
                });
                child<QToolButton>(d, "cmdSearch")->click();
            }
            child<QPushButton>(d, "cmdOK")->click();
            return QDialog::Rejected;
        });
        // True for the refused rows too: refusing a paste or a pick blocks the addition, not the
        // sign-in.
        EXPECT_TRUE(frmTransaction_UserValidation::ask(nullptr, 1));
        EXPECT_EQ(gValidationRemarks, c.reason);
        if (c.refused)
            EXPECT_EQ(boxes.texts(), QStringList{refusal});
        else
            EXPECT_EQ(boxes.count(), 0);
    }
}

TEST_F(SignInDialogs, ThePickerListsTheActiveCancellationRemarks)
{
    frmCMRemarks picker;
    dialogs.queue([](QDialog &d) {
        auto *grid = child<ui::FlexGrid>(d, "mshFlexCMRemarks");
        EXPECT_TRUE(grid->isEnabled());
        EXPECT_EQ(grid->cols(), 3);
        // Column 0 has no width and so stays hidden; the remark text is read from column 2 below.
        EXPECT_EQ(grid->colWidthTwips(0), 0);
        // The drawn widths, widened to their content.
        EXPECT_GE(grid->colWidthTwips(1), 800);
        EXPECT_GE(grid->colWidthTwips(2), 2500);
        // Row 0 is the heading, so remarks start at row 1. The order matters beyond this test:
        // others choose by number and expect row 2 to be "DOUBLE ENTRY", row 3 "WRONG QUANTITY"
        // and row 5 "PATIENT REFUSED".
        QStringList remarks;
        for (int r = 1; r < grid->rows(); ++r)
            remarks << grid->textMatrix(r, 2);
        // Kind 2 only, the inactive one left out.
        EXPECT_EQ(remarks, (QStringList{"WRONG PATIENT CHARGED", "DOUBLE ENTRY", "WRONG QUANTITY",
                                        "ORDER CANCELLED BY ATTENDING PHYSICIAN", "PATIENT REFUSED",
                                        "PATIENT DISCHARGED", "UNUSED ITEM RETURNED", "WRONG ITEM ISSUED"}));
        return QDialog::Rejected;
    });
    ui::execModal(picker);
    // Nothing was chosen before the picker closed, so there is no selection, although the grid had
    // a current row.
    EXPECT_TRUE(picker.SelectedRemarks().isEmpty());
}

TEST_F(SignInDialogs, ThePickerHandsBackTheChosenRowOrNothing)
{
    struct Case {
        const char *what;
        std::function<void(QDialog &, ui::FlexGrid &)> act;
        QString expected;
    } cases[] = {
        {"double-click", [](QDialog &, ui::FlexGrid &g) {
             // item() counts from the first remark, while setRow() counts the heading as row 0.
             // Item row 2 is therefore grid row 3, "WRONG QUANTITY".
             const QRect cell = g.visualItemRect(g.item(2, 1));
             // QTest's double-click event is only the second click.
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
             QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
         }, "WRONG QUANTITY"},
        {"Enter on the current row", [](QDialog &, ui::FlexGrid &g) {
             g.setRow(5);
             QTest::keyClick(&g, Qt::Key_Return);
         }, "PATIENT REFUSED"},
        {"arrow keys then Enter", [](QDialog &, ui::FlexGrid &g) {
             g.setRow(1);
             // Down moves from row 1 to row 2, so the keypad Enter must hand back "DOUBLE ENTRY"
             // and not the row that was set.
             QTest::keyClick(&g, Qt::Key_Down);
             QTest::keyClick(&g, Qt::Key_Enter);
         }, "DOUBLE ENTRY"},
        // Mended: leaving without a choice hands back nothing, even when
        // this picker handed back a remark at its earlier showing.
        {"exit picture", [](QDialog &d, ui::FlexGrid &) { child<QToolButton>(d, "imgExit")->click(); }, ""},
        // The picker has no cancel button: Esc leaves it open; its close box
        // closes it without a choice.
        {"close box after Esc", [](QDialog &d, ui::FlexGrid &g) {
             QTest::keyClick(&g, Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             d.close();
         }, ""},
    };
    // One picker serves all rows, so a selection left over from an earlier showing would turn up
    // in the cases that expect nothing.
    frmCMRemarks picker;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier choice at this same picker.
        dialogs.queue([](QDialog &d) {
            // Enter without choosing a row takes the first remark. This must hold on each pass,
            // even after row 5 was chosen in an earlier one, so every showing has to start again
            // at row 1.
            QTest::keyClick(child<ui::FlexGrid>(d, "mshFlexCMRemarks"), Qt::Key_Return);
            return QDialog::Rejected;
        });
        ui::execModal(picker);
        ASSERT_EQ(picker.SelectedRemarks(), "WRONG PATIENT CHARGED");

        dialogs.queue([&](QDialog &d) {
            c.act(d, *child<ui::FlexGrid>(d, "mshFlexCMRemarks"));
            // Checked after each act: every way listed, with or without a choice, has to close the
            // picker by itself before the handler returns.
            EXPECT_FALSE(d.isVisible());
            return QDialog::Rejected;
        });
        ui::execModal(picker);
        EXPECT_EQ(picker.SelectedRemarks(), c.expected);
    }
}

TEST_F(SignInDialogs, WithoutRemarksThePickerGridIsEmptyAndDisabled)
{
    // Takes away just the kind the picker lists; the table itself stays, so the query succeeds
    // with no rows.
    conn().execute(QStringLiteral("DELETE STATION..tbNurseCMRemarks WHERE Kind = 2"));
    frmCMRemarks picker;
    dialogs.queue([](QDialog &d) {
        auto *grid = child<ui::FlexGrid>(d, "mshFlexCMRemarks");
        EXPECT_FALSE(grid->isEnabled());
        EXPECT_TRUE(grid->isEmptyGrid());
        // An empty grid still has the heading and one blank row. Enter on it must not hand that
        // blank row back as a choice.
        EXPECT_EQ(grid->rows(), 2);
        QTest::keyClick(grid, Qt::Key_Return);
        return QDialog::Rejected;
    });
    ui::execModal(picker);
    EXPECT_TRUE(picker.SelectedRemarks().isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SignInDialogs, TheSearchButtonAppendsEachPickedRemarkOnce)
{
    // Queues one visit to the picker. The row is captured by value because the handler runs long
    // after pick() has returned.
    auto pick = [this](int row) {
        dialogs.queue([row](QDialog &d) {
            auto *grid = child<ui::FlexGrid>(d, "mshFlexCMRemarks");
            grid->setRow(row);
            QTest::keyClick(grid, Qt::Key_Return);
            return QDialog::Rejected;
        });
    };
    gIsAllowEntryOfReasonForCancellation = true;
    // Queued before the picks, since the sign-in is the first dialog to open. Its four search
    // clicks then use up the picker handlers in turn: row 3, row 3 again, row 2, and the exit
    // picture.
    dialogs.queue([](QDialog &d) {
        fillSignIn(d, "CNURSE", "charge123");
        auto *search = child<QToolButton>(d, "cmdSearch");
        EXPECT_EQ(search->toolTip(), "Search CM Remarks");
        auto *reason = child<QPlainTextEdit>(d, "txtRemarks");
        search->click();
        EXPECT_EQ(reason->toPlainText(), "WRONG QUANTITY");
        search->click();
        EXPECT_EQ(reason->toPlainText(), "WRONG QUANTITY");
        search->click();
        EXPECT_EQ(reason->toPlainText(), "WRONG QUANTITY, DOUBLE ENTRY");
        search->click();  // left by the exit picture: nothing added
        EXPECT_EQ(reason->toPlainText(), "WRONG QUANTITY, DOUBLE ENTRY");
        child<QPushButton>(d, "cmdOK")->click();
        return QDialog::Rejected;
    });
    pick(3);
    pick(3);
    pick(2);
    dialogs.queue([](QDialog &d) {
        child<QToolButton>(d, "imgExit")->click();
        return QDialog::Rejected;
    });
    EXPECT_TRUE(frmTransaction_UserValidation::ask(nullptr, 1));
    // No handler may be left over. This proves that all four clicks opened the picker, so the
    // second click added nothing because the remark was already there.
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(gValidatedUserId, "CNURSE");
    EXPECT_EQ(gValidationRemarks, "WRONG QUANTITY, DOUBLE ENTRY");
}

// ---------------------------------------------------------------- supervisor

// The supervisory right is the typed user's own, whoever sits at the desktop.
TEST_F(SignInDialogs, SupervisorSignInNeedsTheTypedUsersRight29)
{
    // The name is filled as soon as user, password and station are right, so a nurse without the
    // right is refused but still named. When that first check fails the name is empty. The desktop
    // user has no say either way: CNURSE at the desktop does not help SNURSE, and SNURSE there
    // does not hinder CNURSE.
    struct Case {
        const char *what;
        QString desktop, userId, password;
        QString approved;     // gSupervisorId afterwards
        QString message;      // empty: none
        QString name;         // gValidatedUserName afterwards
    } cases[] = {
        {"supervisor at a nurse's desktop", "SNURSE", "CNURSE", "charge123", "CNURSE", "", "Dizon, Ramona Abad"},
        {"typed id trimmed", "SNURSE", "  ADMIN ", " admin123 ", "ADMIN", "", "Villareal, Teodora Marquez"},
        {"nurse at a supervisor's desktop", "CNURSE", "SNURSE", "nurse123", "", kNoSupervisor, "Pascual, Liza "},
        {"nurse at her own desktop", "SNURSE", "SNURSE", "nurse123", "", kNoSupervisor, "Pascual, Liza "},
        {"wrong password", "ADMIN", "CNURSE", "charge124", "", kUnauthorizedNWX, ""},
        {"user of another station", "ADMIN", "QNURSE", "nurse123", "", kUnauthorizedNWX, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        signIn(c.desktop);
        boxes.clear();
        earlierAnswers();
        // An approval leaves "Allowed ", with its trailing blank, in the remarks. The preset
        // matters for the refused rows, which have to empty it; it cannot fake an approval,
        // because showing the dialog clears it first.
        gValidationRemarks = QStringLiteral("Allowed ");
        EXPECT_EQ(supervisorSignIn(c.userId, c.password), !c.approved.isEmpty());
        EXPECT_EQ(gSupervisorId, c.approved);
        EXPECT_EQ(gValidationRemarks, c.approved.isEmpty() ? "" : "Allowed ");
        EXPECT_EQ(gValidatedUserName, c.name);
        // The nurse's own sign-in is not the supervisor's business.
        EXPECT_EQ(gValidatedUserId, "EARLIER");
        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(u'|').toStdString();
        } else {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().title, kNotification);
            EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
        }
        expectNoSecretShown(c.password);
        EXPECT_EQ(dialogs.shown().last().objectName, "frmSupervisorAccessCode");
    }
}

TEST_F(SignInDialogs, ClosingTheSupervisorSignInApprovesNothing)
{
    const std::function<void(QDialog &)> closers[] = {
        [](QDialog &d) { child<QPushButton>(d, "cmdClose")->click(); },
        [](QDialog &d) { QTest::keyClick(child<QLineEdit>(d, "txtUserID"), Qt::Key_Escape); },
        [](QDialog &d) { d.close(); },
    };
    for (const auto &close : closers) {
        // Each way of closing starts from a real approval, so there is something that a cancelled
        // second sign-in could wrongly leave standing.
        ASSERT_TRUE(supervisorSignIn("CNURSE", "charge123"));
        ASSERT_EQ(gValidationRemarks, "Allowed ");
        // The approval just set this to the supervisor's name. Another value is put in so that the
        // check at the end can tell that closing does not touch it.
        gValidatedUserName = QStringLiteral("Pascual, Liza ");
        dialogs.queue([&](QDialog &d) {
            // Showing alone empties both answers.
            EXPECT_TRUE(gSupervisorId.isEmpty());
            EXPECT_TRUE(gValidationRemarks.isEmpty());
            fillSignIn(d, "CNURSE", "charge123");
            close(d);
            EXPECT_FALSE(d.isVisible());
            // As with the transaction sign-in, an Accepted from the handler must not turn a dialog
            // that was closed without confirming into an approval.
            return QDialog::Accepted;
        });
        EXPECT_FALSE(frmSupervisorAccessCode::ask(nullptr));
        EXPECT_TRUE(gSupervisorId.isEmpty());
        EXPECT_TRUE(gValidationRemarks.isEmpty());
        EXPECT_EQ(gValidatedUserName, "Pascual, Liza ");
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SignInDialogs, SupervisorFieldsTakeKeysLikeTheSignIn)
{
    dialogs.queue([](QDialog &d) {
        auto *user = child<QLineEdit>(d, "txtUserID");
        auto *password = child<QLineEdit>(d, "txtAccessCode");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        // The quote has to be dropped while typing: "CNUR'SE" must arrive as "CNURSE" and
        // "'charge123" as "charge123", or the sign-in below would be refused.
        QTest::keyClicks(user, "CNUR'SE");
        user->setFocus();
        QTest::keyClick(user, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), password);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClicks(password, "'charge123");
        // In this dialog the OK button is used to confirm, which complements the helper's Enter in
        // the password.
        child<QPushButton>(d, "cmdOK")->click();
        return QDialog::Rejected;
    });
    EXPECT_TRUE(frmSupervisorAccessCode::ask(nullptr));
    EXPECT_EQ(gSupervisorId, "CNURSE");
}
