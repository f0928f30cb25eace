/*
 * Tests how an employee's rights text is read and edited, and how employees are found:
 * CheckUserRight, the ward's user search, the frmUserRights editor and the frmUser picker. Rights
 * are stored per employee as numbers parted by bars; the tests write that text with storeRights or
 * through the editor, then read it back with rightsRow or CheckUserRight. The editor is worked in
 * a fixed order: search, pick a row, change ticks, save. The picker answers through the globals
 * gPickedEmployeeCode and gPickedEmployeeName, and its tests queue a callback that works the
 * dialog while it is open.
 */
#include "ShellFixture.h"

#include "platform/ui/FlexGrid.h"
#include "shell/NurseUsers.h"
#include "shell/UserRights.h"
#include "shell/SignInCheck.h"
#include "shell/clsCurrentuser.h"
#include "shell/frmLogin.h"
#include "shell/frmUser.h"
#include "shell/frmUserRights.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>

using testsupport::ShellTest;

namespace {

db::Connection &conn()
{
    return gSession->sqlConnection();
}

// Replaces (or, with a null text, removes) an employee's rights row.
void storeRights(const QString &employee, const std::optional<QString> &rights, bool nullText = false)
{
    // Deleting first covers all three outcomes: a text stores a new row, nullText stores a row
    // whose text is NULL, and neither leaves no row at all. *rights is read only when nullText is
    // false, and the condition around the insert then guarantees that it holds a value.
    conn().execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
    if (rights || nullText)
        conn().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                       {employee, nullText ? db::Param(db::Null) : db::Param(*rights)});
}

db::Recordset rightsRow(const QString &employee)
{
    return conn().open(QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
}

// A user of the ward with no rights row, for the insert path of the save.
void addWardUser(const QString &code, const QString &last, const QString &first, const QString &stations = "|NWX|")
{
    conn().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoUsers (EmployeeID, LastName, FirstName, MiddleName, "
                                  "Position, Stations, Station, Status) VALUES (?, ?, ?, '', 'Nursing Aide', ?, 'NWX', 'A')"),
                   {code, last, first, stations});
}

// The order is kept, so comparing the result with a list checks the sorting of the search as well
// as its hits.
QStringList codesOf(const QList<shell::NurseUser> &users)
{
    QStringList out;
    for (const auto &u : users)
        out << u.code;
    return out;
}

// A user's double-click: a click, then the second click of the pair. (The
// test library's double-click alone is not taken as one by a view that was
// never clicked.)
void doubleClickCell(ui::FlexGrid *grid, int row, int col)
{
    // Grid rows are counted from the heading, which is row 0 and no item, while items start at 0:
    // row 1 is item(0, col). Columns need no shift. The rectangle is in viewport coordinates, so
    // the clicks go to the viewport and not to the grid.
    const QPoint at = grid->visualItemRect(grid->item(row - 1, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The 20 rights on offer, in the order of the editor's list. They are kept as text because rights
// are compared as text, where "05" and "5" differ. The order counts: ticked() is compared with
// this list element by element.
const QStringList kCatalogue = {"1",  "2",  "3",  "4",  "5",  "6",  "8",  "9",  "10", "11",
                                "12", "13", "16", "17", "18", "19", "20", "21", "22", "29"};

} // namespace

// ---------------------------------------------------------------- the right test

TEST_F(ShellTest, CheckUserRightComparesWholeTrimmedElementsAfterTheFirstBar)
{
    // The piece before the first bar is dropped, and the others are trimmed and compared whole.
    // "5|1" therefore grants 1 but not 5, and "| 5 |" grants 5. An empty right is refused even
    // though "|" has an empty piece after its bar.
    struct Case {
        const char *label;
        std::optional<QString> rights;  // nullopt: no row
        bool nullText;
        const char *right;
        bool expected;
    } cases[] = {
        {"whole element", "|1|2|10", false, "1", true},
        {"last element", "|1|2|10", false, "10", true},
        {"not a substring of 10", "|1|2|10", false, "0", false},
        {"not a prefix match", "|1|2|10", false, "11", false},
        {"front element never counts", "5|1", false, "5", false},
        {"after the first bar", "5|1", false, "1", true},
        {"blanks in the text", "| 5 |", false, " 5", true},
        {"blanks in the text, plain number", "| 5 |", false, "5", true},
        {"single bar", "|", false, "1", false},
        {"single bar, empty right", "|", false, "", false},
        {"empty text", "", false, "1", false},
        {"null text", std::nullopt, true, "1", false},
        {"no row", std::nullopt, false, "1", false},
        {"leading zero stored", "|05", false, "5", false},
        {"leading zero asked", "|5", false, "05", false},
        {"leading zero both", "|05", false, "05", true},
        {"case counts", "|a", false, "A", false},
    };
    for (const Case &c : cases) {
        storeRights(QStringLiteral("TESTER"), c.rights, c.nullText);
        EXPECT_EQ(CheckUserRight(QString::fromUtf8(c.right), QStringLiteral("TESTER")), c.expected) << c.label;
        // The rule on the text alone agrees with the database test.
        if (c.rights) {
            // A null text and a missing row have no text to hand over, so those two cases are
            // tested through the database alone.
            EXPECT_EQ(shell::rightsTextHolds(*c.rights, QString::fromUtf8(c.right)), c.expected) << c.label;
        }
    }
}

TEST_F(ShellTest, CheckUserRightWithoutAnIdTestsTheSignedInEmployee)
{
    // SNURSE holds 3 but not 2, and ADMIN holds 2, so the answers show whose rights were read. An
    // id of blanks counts as none given. The last case signs in ADMIN and asks about SNURSE: false
    // proves that the given id wins.
    struct Case {
        const char *signedIn;
        const char *employeeId;
        const char *right;
        bool expected;
    } cases[] = {
        {"SNURSE", "", "3", true},     {"SNURSE", "   ", "3", true}, {"SNURSE", "", "2", false},
        {"ADMIN", "", "2", true},      {"ADMIN", " ", "29", true},
        // An id given is tested, trimmed, whoever is signed in.
        {"SNURSE", " CNURSE ", "29", true}, {"ADMIN", "SNURSE", "2", false},
    };
    for (const Case &c : cases) {
        signIn(QString::fromUtf8(c.signedIn));
        EXPECT_EQ(CheckUserRight(QString::fromUtf8(c.right), QString::fromUtf8(c.employeeId)), c.expected)
            << c.signedIn << " '" << c.employeeId << "' " << c.right;
    }
}

TEST_F(ShellTest, SeededRightsReadAsTheWardExpects)
{
    // The charge nurse's hand-written " 5 " still counts; the relief nurse's
    // single bar holds nothing.
    EXPECT_TRUE(CheckUserRight("5", "CNURSE"));
    EXPECT_TRUE(CheckUserRight("29", "CNURSE"));
    EXPECT_FALSE(CheckUserRight("29", "SNURSE"));
    for (const QString &n : kCatalogue) {
        EXPECT_TRUE(CheckUserRight(n, "ADMIN")) << n.toStdString();
        EXPECT_FALSE(CheckUserRight(n, "RELIEF")) << n.toStdString();
    }
}

// Every demo user the sign-in screen lists signs in at the ward's station
// with the password listed beside it; among them is a nurse who views results
// (right 10) without printing them (right 16), and only the administrator may
// edit rights.
TEST_F(ShellTest, TheSignInScreensDemoUsersSignInAtTheWardWithTheirListedRights)
{
    clsCurrentuser screenSession;
    screenSession.setSettings(ConnectionSettings{});
    frmLogin screen(screenSession);
    const QString listed = screen.findChild<QLabel *>(QStringLiteral("lblDemoUsers"))->text();
    // Captures a name in capitals, then " / ", then lower-case letters followed by digits, which
    // is how the label lists a user with the password.
    static const QRegularExpression pair(QStringLiteral("([A-Z]+) / ([a-z]+[0-9]+)"));
    QStringList users;
    for (auto it = pair.globalMatch(listed); it.hasNext();) {
        const auto m = it.next();
        users << m.captured(1);
        EXPECT_TRUE(shell::checkUserDepartmentAccess(conn(), m.captured(1), m.captured(2), QStringLiteral("NWX")))
            << m.captured(1).toStdString();
    }
    // Also guards the loop above: if the pattern matched nothing, no sign-in would have been tried
    // and no check there could fail.
    EXPECT_EQ(users, (QStringList{"ADMIN", "CNURSE", "SNURSE", "TNURSE"}));
    QStringList viewWithoutPrint;
    for (const QString &u : users)
        if (CheckUserRight(QStringLiteral("10"), u) && !CheckUserRight(QStringLiteral("16"), u))
            viewWithoutPrint << u;
    EXPECT_EQ(viewWithoutPrint, QStringList{"TNURSE"});
}

// ---------------------------------------------------------------- the user search

TEST_F(ShellTest, UserSearchFindsTheWardsUsersByCodePrefixOrNamePart)
{
    // The typed text is compared with the start of the code and with any part of the name,
    // ignoring case. "sn" finds SNURSE by its code, "PAS" finds the same user by the name Pascual,
    // and "nurse" finds nobody, since the codes hold it only after their first letter.
    struct Case {
        const char *station;
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"NWX", "SNURSE", {"SNURSE"}},
        {"NWX", "sn", {"SNURSE"}},
        {"NWX", "nurse", {}},  // the code must begin with it
        {"NWX", "PAS", {"SNURSE"}},
        {"NWX", "ramona", {"CNURSE"}},
        {"NWX", "", {"CNURSE", "SNURSE", "TNURSE", "ADMIN"}},  // by last name
        {" NWX ", "adm", {"ADMIN"}},
        {"NWX", "tolentino", {}},  // another ward's nurse
        {"QOVA", "", {"QNURSE", "ADMIN"}},
        {"NW", "", {}},  // a station is matched whole
    };
    for (const Case &c : cases)
        EXPECT_EQ(codesOf(shell::searchNurseUsers(QString::fromUtf8(c.station), QString::fromUtf8(c.typed))),
                  c.expected)
            << c.station << " / " << c.typed;

    const auto users = shell::searchNurseUsers("NWX", "");
    ASSERT_EQ(users.size(), 4);
    EXPECT_EQ(users[0].name, "Dizon, Ramona Abad");
    EXPECT_EQ(users[0].position, "Charge Nurse");
    EXPECT_EQ(users[1].name, "Pascual, Liza");  // no middle name, no trailing blank
}

TEST_F(ShellTest, UserSearchMatchesHostileTextLiterally)
{
    // This user collects awkward characters: a "%1" that QString::arg would replace, a quote, a
    // letter beyond ASCII, and % and _, which SQL's LIKE would treat as wildcards.
    addWardUser(QStringLiteral("X%1"), QStringLiteral("O'Neil-Muñoz"), QStringLiteral("Ana_Marie"));
    struct Case {
        QString typed;
        QStringList expected;
    } cases[] = {
        {"'", {"X%1"}},
        {"o'neil", {"X%1"}},
        {"'; --", {}},
        {"'; DELETE FROM BUILD_FILE..tbCoUsers; --", {}},
        {"%", {}},           // no code begins with "%", no name holds one
        {"x%", {"X%1"}},
        {"_", {"X%1"}},      // only Ana_Marie holds an underscore
        {"a_m", {"X%1"}},
        {"p_s", {}},         // "_" is no wildcard: Pascual is not found
        {"[a-z]", {}},
        {"MUÑ", {"X%1"}},    // case-insensitive beyond ASCII
        {"ñ", {"X%1"}},
        {"Ø", {}},
    };
    for (const Case &c : cases) {
        QList<shell::NurseUser> users;
        EXPECT_NO_THROW(users = shell::searchNurseUsers("NWX", c.typed)) << c.typed.toStdString();
        EXPECT_EQ(codesOf(users), c.expected) << c.typed.toStdString();
    }
    // Five seeded users and the one added above: the typed DELETE was matched as text and removed
    // nobody.
    EXPECT_EQ(conn().open("SELECT COUNT(*) AS n FROM BUILD_FILE..tbCoUsers").integer("n"), 6);
}

// ---------------------------------------------------------------- the rights editor

namespace {

// Opens the editor as ADMIN, which is also the name expected in UpdatedBy after a save. The
// helpers act on whatever dlg holds, so a test may call open() again and go on with the same
// helpers.
class RightsEditorTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        signIn(QStringLiteral("ADMIN"));
        open();
    }

    void open()
    {
        dlg = std::make_unique<frmUserRights>(QStringLiteral("ADMIN"), nullptr);
        dlg->show();
        dlg->activateWindow();
        // Focus checks and typed keys need an active window. A failed ASSERT leaves just open(),
        // not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }

    template <class T>
    T *child(const char *name)
    {
        T *w = dlg->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The accessors look the widget up on each call and do not keep pointers, so they stay right
    // after open() has replaced the dialog.
    QLineEdit *txtEmployeeID() { return child<QLineEdit>("txtEmployeeID"); }
    QLineEdit *txtEmployee() { return child<QLineEdit>("txtEmployee"); }
    ui::FlexGrid *grid() { return child<ui::FlexGrid>("grdUsers"); }
    QWidget *fmeUsers() { return child<QWidget>("fmeUsers"); }
    QListWidget *list() { return child<QListWidget>("lstRights"); }
    QWidget *fraRights() { return child<QWidget>("fraRights"); }
    QCheckBox *chkSelectAll() { return child<QCheckBox>("chkSelectAll"); }
    QPushButton *cmdSave() { return child<QPushButton>("cmdSave"); }

    // The box is cleared because keyClicks() adds to what is there. Keys pass the box's filter,
    // which drops quotes; a test that needs such a text to reach the search uses setText()
    // instead.
    void searchFor(const QString &typed)
    {
        txtEmployeeID()->setFocus();
        txtEmployeeID()->clear();
        QTest::keyClicks(txtEmployeeID(), typed);
        QTest::keyClick(txtEmployeeID(), Qt::Key_Return);
    }

    enum class PickBy { DoubleClick, Enter };
    // Enter acts on the grid's current row, so that has to be set first; the double-click chooses
    // its row by position.
    void pickRow(int row, PickBy by = PickBy::DoubleClick)
    {
        ui::FlexGrid *g = grid();
        if (by == PickBy::Enter) {
            g->setRow(row);
            QTest::keyClick(g, Qt::Key_Return);
        } else {
            QCoreApplication::processEvents();  // lay out the frame just shown
            doubleClickCell(g, row, 2);
        }
    }
    // Pass a full employee code that is the first hit, since row 1 is picked. The first ASSERT
    // stops a wrong row from being opened, and the second confirms that the pick reached the ID
    // box. Either one ends this helper only.
    void searchAndPick(const QString &employee, PickBy by = PickBy::DoubleClick)
    {
        searchFor(employee);
        ASSERT_EQ(grid()->textMatrix(1, 1), employee);
        pickRow(1, by);
        ASSERT_EQ(txtEmployeeID()->text(), employee);
    }

    QStringList ticked()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->checkState() == Qt::Checked)
                out << frmUserRights::rightNumberOfLine(list()->item(i)->text());
        return out;
    }
    // A number that is not in the list changes nothing and raises no failure, so pass one from
    // kCatalogue.
    void setTick(const QString &number, bool on)
    {
        for (int i = 0; i < list()->count(); ++i)
            if (frmUserRights::rightNumberOfLine(list()->item(i)->text()) == number)
                list()->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    std::unique_ptr<frmUserRights> dlg;
};

} // namespace

TEST_F(RightsEditorTest, OpensWithTheActiveCatalogueAndNothingToEdit)
{
    EXPECT_EQ(list()->font().family(), "Courier New");
    EXPECT_EQ(list()->font().pointSize(), 9);
    ASSERT_EQ(list()->count(), kCatalogue.size());  // the withdrawn right 7 is not offered
    QStringList numbers;
    for (int i = 0; i < list()->count(); ++i) {
        const QString line = list()->item(i)->text();
        numbers << frmUserRights::rightNumberOfLine(line);
        EXPECT_EQ(list()->item(i)->checkState(), Qt::Unchecked);
    }
    // One-digit numbers come back from " n" at the line's end.
    EXPECT_EQ(numbers, kCatalogue);
    // Item 2 is the third line. Its 12 characters of name are followed by 120 blanks and the
    // number, 133 characters in all, and rightNumberOfLine has to find the 3 at the end.
    EXPECT_EQ(list()->item(2)->text(), "Post Charges" + QString(120, ' ') + "3");

    EXPECT_FALSE(fraRights()->isEnabled());
    EXPECT_FALSE(cmdSave()->isEnabled());
    EXPECT_FALSE(fmeUsers()->isVisible());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(RightsEditorTest, SearchFillsTheUsersGridOrEmptiesAndDisablesIt)
{
    searchFor("pas");
    EXPECT_TRUE(fmeUsers()->isVisible());
    EXPECT_TRUE(fmeUsers()->isEnabled());
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_TRUE(grid()->hasFocus());
    const QStringList headings = {" ", " Employee Code ", " Employee Name ", " Position "};
    const int widths[] = {80, 1200, 3000, 1900};
    ASSERT_EQ(grid()->cols(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid()->textMatrix(0, c), headings[c]);
        EXPECT_GE(grid()->colWidthTwips(c), widths[c]);   // drawn, widened to the content
    }
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_EQ(grid()->textMatrix(1, 1), "SNURSE");
    EXPECT_EQ(grid()->textMatrix(1, 2), "Pascual, Liza");
    EXPECT_EQ(grid()->textMatrix(1, 3), "Staff Nurse");

    // The search button searches too; the whole ward for an empty box.
    txtEmployeeID()->clear();
    QTest::mouseClick(child<QPushButton>("cmdSearch"), Qt::LeftButton);
    EXPECT_EQ(grid()->rows(), 5);

    // Nobody found: no message, the frame stays visible but disabled. Pasted
    // text is not filtered and is matched as written.
    for (const QString &typed : {QStringLiteral("zzz"), QStringLiteral("'; --"), QStringLiteral("%")}) {
        txtEmployeeID()->setText(typed);
        QTest::keyClick(txtEmployeeID(), Qt::Key_Return);
        EXPECT_TRUE(grid()->isEmptyGrid()) << typed.toStdString();
        // An emptied grid keeps its heading and one more row, the same count as a single hit, so
        // isEmptyGrid() is needed to tell the two apart.
        EXPECT_EQ(grid()->rows(), 2);
        EXPECT_FALSE(grid()->isEnabled());
        EXPECT_TRUE(fmeUsers()->isVisible());
        EXPECT_FALSE(fmeUsers()->isEnabled());
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(RightsEditorTest, DownArrowMovesToTheGridOnlyWhenItHoldsAnEmployee)
{
    searchFor("zzz");
    txtEmployeeID()->setFocus();
    QTest::keyClick(txtEmployeeID(), Qt::Key_Down);
    EXPECT_TRUE(txtEmployeeID()->hasFocus());

    searchFor("dizon");
    // A successful search moves the focus to the grid by itself. Without taking it back here, the
    // check below would pass even if the arrow key did nothing.
    txtEmployeeID()->setFocus();
    QTest::keyClick(txtEmployeeID(), Qt::Key_Down);
    EXPECT_TRUE(grid()->hasFocus());
}

TEST_F(RightsEditorTest, PickingTicksTheStoredRightsTrimmed)
{
    // The charge nurse's text holds " 5 ": the editor ticks 5, as the right
    // test grants it.
    const QStringList cnurse = {"1", "2", "3", "4", "5", "6", "8", "9", "10", "11", "12", "16", "17", "18", "19", "21", "22", "29"};
    for (PickBy by : {PickBy::DoubleClick, PickBy::Enter}) {
        // A new dialog for each way of picking, so that ticks from the double-click cannot satisfy
        // the checks for Enter.
        open();
        searchAndPick("CNURSE", by);
        EXPECT_EQ(txtEmployee()->text(), "Dizon, Ramona Abad");
        EXPECT_TRUE(txtEmployee()->isReadOnly());
        EXPECT_EQ(ticked(), cnurse);
        EXPECT_FALSE(fmeUsers()->isVisible());
        EXPECT_TRUE(fraRights()->isEnabled());
        EXPECT_TRUE(cmdSave()->isEnabled());
    }
}

TEST_F(RightsEditorTest, PickingAnotherEmployeeReplacesTheTicks)
{
    // ADMIN holds all 20 rights and SNURSE six, so the second pick has to clear 14 ticks, not just
    // set new ones.
    searchAndPick("ADMIN");
    EXPECT_EQ(ticked(), kCatalogue);
    searchAndPick("SNURSE");
    EXPECT_EQ(ticked(), QStringList({"1", "3", "6", "10", "11", "16"}));
    EXPECT_EQ(txtEmployee()->text(), "Pascual, Liza");

    // Texts that hold nothing tick nothing.
    for (const QString &text : {QStringLiteral("|"), QStringLiteral(""), QStringLiteral("7|")}) {
        // Stored before the pick, because the editor reads the text when a row is picked. In "7|"
        // the 7 stands before the first bar and so grants nothing.
        storeRights("CNURSE", text);
        searchAndPick("CNURSE");
        EXPECT_TRUE(ticked().isEmpty()) << text.toStdString();
    }
}

TEST_F(RightsEditorTest, SelectAllTicksAndClearsEveryLine)
{
    searchAndPick("SNURSE");
    chkSelectAll()->click();
    EXPECT_EQ(ticked(), kCatalogue);
    chkSelectAll()->click();
    EXPECT_TRUE(ticked().isEmpty());
}

TEST_F(RightsEditorTest, SaveStoresTheTickedNumbersInListOrderWithTheAdministrator)
{
    searchAndPick("CNURSE");
    setTick("1", false);
    // 13 is ticked last but has to be stored between 12 and 16, because the text follows the list
    // and not the order of ticking.
    setTick("13", true);
    cmdSave()->click();

    // " 5 " comes back as plain 5: saving kept the right.
    const db::Recordset row = rightsRow("CNURSE");
    // The text has to start with a bar, because the piece before the first bar is not read:
    // without it right 2 would be lost.
    EXPECT_EQ(row.text("EmployeeRights"), "|2|3|4|5|6|8|9|10|11|12|13|16|17|18|19|21|22|29");
    EXPECT_EQ(row.text("UpdatedBy"), "ADMIN");
    EXPECT_TRUE(row.dateTime("UpdatedOn").isValid());
    EXPECT_TRUE(CheckUserRight("5", "CNURSE"));
    EXPECT_FALSE(CheckUserRight("1", "CNURSE"));

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "User rights successfully updated.");
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(RightsEditorTest, SavingNothingTickedStoresAnEmptyTextAndNoRight)
{
    searchAndPick("SNURSE");
    chkSelectAll()->click();
    // The first click ticks all 20 lines and the second clears them, which leaves nothing ticked
    // whatever SNURSE had.
    chkSelectAll()->click();
    cmdSave()->click();

    const db::Recordset row = rightsRow("SNURSE");
    ASSERT_FALSE(row.eof());
    // NULL and an empty text are kept apart here: clearing all rights has to leave a row with a
    // text in it, not null the column or delete the row.
    EXPECT_FALSE(row.isNull("EmployeeRights"));
    EXPECT_EQ(row.text("EmployeeRights"), "");
    for (const QString &n : kCatalogue)
        EXPECT_FALSE(CheckUserRight(n, "SNURSE")) << n.toStdString();
}

TEST_F(RightsEditorTest, SaveAddsARowForAnEmployeeWithoutRights)
{
    addWardUser("NAIDE", "Reyes", "Carmela");
    searchAndPick("NAIDE");
    EXPECT_TRUE(ticked().isEmpty());
    setTick("3", true);
    setTick("10", true);
    cmdSave()->click();

    const db::Recordset row = rightsRow("NAIDE");
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("EmployeeRights"), "|3|10");
    EXPECT_EQ(row.text("UpdatedBy"), "ADMIN");
    EXPECT_TRUE(CheckUserRight("10", "NAIDE"));
}

TEST_F(RightsEditorTest, CloseLeavesTheRightsAsStored)
{
    searchAndPick("SNURSE");
    chkSelectAll()->click();
    child<QPushButton>("cmdClose")->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(rightsRow("SNURSE").text("EmployeeRights"), "|1|3|6|10|11|16");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(RightsEditorTest, ATypedQuoteIsDropped)
{
    txtEmployeeID()->setFocus();
    QTest::keyClicks(txtEmployeeID(), "O'Neil");
    EXPECT_EQ(txtEmployeeID()->text(), "ONeil");
}

// ---------------------------------------------------------------- the employee picker

namespace {

// A short way to the picker's widgets from inside a queued callback. It holds a reference and owns
// nothing, so it must not outlive the dialog.
struct Picker {
    explicit Picker(frmUser &d) : dlg(d) {}
    QLineEdit *box(const char *name) { return dlg.findChild<QLineEdit *>(name); }
    ui::FlexGrid *grid() { return dlg.findChild<ui::FlexGrid *>("grdUsers"); }
    // Does not clear the box first, unlike the editor's searchFor(), so a second call types on
    // after the first text.
    void searchFor(const QString &typed)
    {
        QTest::keyClicks(box("txtEmployeeID"), typed);
        QTest::keyClick(box("txtEmployeeID"), Qt::Key_Return);
    }
    void doubleClickRow(int row)
    {
        doubleClickCell(grid(), row, 1);
    }
    frmUser &dlg;
};

} // namespace

TEST_F(ShellTest, PickerDoubleClickAnswersTheEmployeeAndCloses)
{
    gPickedEmployeeCode = "STALE";
    gPickedEmployeeName = "Left, Over";
    frmUser dlg;
    // execModal() below runs this callback while the dialog is open, so the checks in it happen
    // before the ones after execModal().
    dialogs.queue([](QDialog &d) {
        Picker p(static_cast<frmUser &>(d));
        // Opening emptied the boxes and the mailboxes of the earlier showing.
        EXPECT_TRUE(p.box("txtEmployeeID")->text().isEmpty());
        EXPECT_TRUE(gPickedEmployeeCode.isEmpty());
        EXPECT_TRUE(gPickedEmployeeName.isEmpty());
        EXPECT_EQ(d.findChild<QWidget *>("lblHeading")->property("text").toString(), "List Of Users");
        p.searchFor("ramona");
        EXPECT_TRUE(p.grid()->isEnabled());
        EXPECT_TRUE(d.findChild<QWidget *>("fmeUsers")->isEnabled());
        EXPECT_EQ(p.grid()->textMatrix(0, 2), " Employee Name ");
        p.doubleClickRow(1);
        EXPECT_EQ(p.box("txtEmployee")->text(), "Dizon, Ramona Abad");
        return int(QDialog::Rejected);  // not used: the double-click closed it
    });
    EXPECT_EQ(ui::execModal(dlg), QDialog::Accepted);
    EXPECT_EQ(gPickedEmployeeCode, "CNURSE");
    EXPECT_EQ(gPickedEmployeeName, "Dizon, Ramona Abad");
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(ShellTest, PickerClosedWithoutAChoiceLeavesTheMailboxesEmpty)
{
    struct Case {
        const char *label;
        std::function<void(frmUser &)> close;
    } cases[] = {
        {"Close", [](frmUser &d) { d.findChild<QPushButton *>("cmdClose")->click(); }},
        // The picker has no cancel button: Esc leaves it open, its close
        // box closes it.
        {"close box after Esc", [](frmUser &d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             d.close();
         }},
    };
    for (const Case &c : cases) {
        gPickedEmployeeCode = "STALE";
        gPickedEmployeeName = "Left, Over";
        frmUser dlg;
        dialogs.queue([&c](QDialog &d) {
            Picker p(static_cast<frmUser &>(d));
            p.searchFor("zzz");
            // Nobody found: the grid is emptied and disabled, without a message.
            EXPECT_TRUE(p.grid()->isEmptyGrid());
            EXPECT_FALSE(p.grid()->isEnabled());
            p.searchFor("'");  // dropped as typed: the box holds "zzz" again
            EXPECT_EQ(p.box("txtEmployeeID")->text(), "zzz");
            c.close(static_cast<frmUser &>(d));
            return int(QDialog::Accepted);  // not used: closing answered
        });
        EXPECT_EQ(ui::execModal(dlg), QDialog::Rejected) << c.label;
        EXPECT_TRUE(gPickedEmployeeCode.isEmpty()) << c.label;
        EXPECT_TRUE(gPickedEmployeeName.isEmpty()) << c.label;
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(RightsEditorTest, TypingOverThePickedIdWithdrawsTheTicksUntilTheNextPick)
{
    searchAndPick("SNURSE");
    EXPECT_TRUE(cmdSave()->isEnabled());
    // Saving now would give SNURSE's ticks to whoever the box names.
    QTest::keyClicks(txtEmployeeID(), "X");
    EXPECT_FALSE(cmdSave()->isEnabled());
    EXPECT_FALSE(fraRights()->isEnabled());
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_TRUE(txtEmployee()->text().isEmpty());
    searchAndPick("CNURSE");
    EXPECT_TRUE(cmdSave()->isEnabled());
    EXPECT_TRUE(ticked().contains("29"));
}

// Another administrator took right 22 from CNURSE after this editor showed
// CNURSE's rights: saving these ticks would give it back unseen. The save
// is refused, says so and shows the rights as they are now; a save made
// from them is stored.
TEST_F(RightsEditorTest, ASaveFromTicksAnotherAdministratorChangedIsRefusedAndTheRightsShownAgain)
{
    searchAndPick("CNURSE");
    EXPECT_TRUE(ticked().contains("22"));
    // Written past the editor, straight to the table. Only 22 is missing from the new text, so the
    // editor has to notice a change even though its own edit concerns another right, 13.
    conn().execute(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = "
                                  "'|1|2|3|4|5|6|8|9|10|11|12|16|17|18|19|21|29' WHERE EmployeeID = 'CNURSE'"));
    setTick("13", true);
    cmdSave()->click();

    EXPECT_FALSE(CheckUserRight("22", "CNURSE"));
    EXPECT_FALSE(CheckUserRight("13", "CNURSE"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The rights of this user were changed by another user after they were shown here. "
                                 "They are shown again as they are now: tick them again and save.");
    EXPECT_EQ(boxes.last().icon, ui::Icon::Exclamation);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(ticked().contains("22"));
    // The unsaved tick for 13 goes too: the list shows what is stored, not a blend of both edits.
    EXPECT_FALSE(ticked().contains("13"));

    // The refusal reloaded the rights, so this save starts from the changed text and goes through:
    // 13 is added and 22 stays out.
    setTick("13", true);
    cmdSave()->click();
    EXPECT_EQ(rightsRow("CNURSE").text("EmployeeRights"), "|1|2|3|4|5|6|8|9|10|11|12|13|16|17|18|19|21|29");
    EXPECT_EQ(boxes.last().text, "User rights successfully updated.");
}
