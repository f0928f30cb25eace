/*
 * Drives the real patient list window against the ward's test database and checks what a nurse
 * sees and what the program remembers. The tests open the list, read its grid by admission number
 * and search or choose a row, then check the grid, the labels and the globals the list shares with
 * the chart, above all gSelectedPatient. Moving to a row and choosing it are separate steps: the
 * row drives the note and position, while the choice fills gSelectedPatient, which opening a chart
 * needs. Message boxes, dialogs and sign-ins are answered from queues, so answers must be queued
 * before the call that asks for them.
 */
#include "PatientsFixture.h"

#include "patients/frmInfo.h"
#include "platform/text/OldForms.h"
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

using testsupport::child;
using testsupport::PatientsTest;

namespace {

class PatientList : public PatientsTest {
protected:
    // The list fills itself on opening, so tests read rows without calling search() first. Events
    // are processed before it is returned, so that work the window posts while being shown is
    // finished by then.
    frmSearch *openList()
    {
        auto *list = new frmSearch;
        list->show();
        QApplication::processEvents();
        return list;
    }
    ui::FlexGrid &grid(frmSearch &list) { return *list.grid(); }
    // Row 0 holds the headings, so the scan starts at 1. ADD_FAILURE marks the test failed but
    // does not stop it, so after a miss the caller goes on with -1.
    int rowOf(frmSearch &list, const QString &admissionId)
    {
        for (int r = 1; r < grid(list).rows(); ++r)
            if (grid(list).textMatrix(r, frmSearch::colAdmNum) == admissionId)
                return r;
        ADD_FAILURE() << "no row for " << admissionId.toStdString();
        return -1;
    }
    // Gives the admission numbers in grid order. A search that found nothing leaves one empty row,
    // which comes back as one empty string and not as an empty list.
    QStringList listed(frmSearch &list)
    {
        QStringList out;
        for (int r = 1; r < grid(list).rows(); ++r)
            out << grid(list).textMatrix(r, frmSearch::colAdmNum);
        return out;
    }
    // The box gets the focus, and the focus change is processed, before the text goes in. setText
    // places the string whole, without key events, and Return then starts the search.
    void searchBy(frmSearch &list, int box, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(list, QStringLiteral("txtSearch_%1").arg(box));
        edit->setFocus();
        QApplication::processEvents();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(PatientList, RowColoursFollowBillingBeforeCashBasis)
{
    ui::FlexGrid g;
    g.setCols(9);
    // One heading row and four data rows: case i is written to and read from row i + 1.
    g.setRows(5);
    struct Row {
        const char *billing, *cashFlag;
        quint32 text;               // expected text colour (&HBBGGRR)
        const char *flagAfter;
    } rows[] = {
        {"", "0", 0x80000008, "0"},                     // plain
        {"", "1", 0x0000FF, "1"},                        // cash basis: red
        {"12/13/2026 3:00:00 PM", "1", 0xFF0000, "0"},    // billed wins, flag cleared
        {"  ", "1", 0x0000FF, "1"},                      // a blank billing date is no billing
    };
    for (int i = 0; i < 4; ++i) {
        g.setTextMatrix(i + 1, 1, QStringLiteral("H"));
        g.setTextMatrix(i + 1, frmSearch::colBillDate, QLatin1String(rows[i].billing));
        g.setTextMatrix(i + 1, frmSearch::colCashBasis, QLatin1String(rows[i].cashFlag));
    }
    // Colouring also writes to the grid: it works from the billing date and flag columns set above
    // and clears the flag of a billed row, so the third case goes in as 1 and comes out as 0.
    frmSearch::ColourPatientRows(g);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int r = i + 1;
        EXPECT_EQ(g.cellForeColor(r, 3), ui::vbColor(rows[i].text));
        // Colours are written blue first, so 0xFEE2C5 is red C5, green E2, blue FE, a pale blue.
        // Odd rows are white and even rows pale blue, counted from grid row 1.
        EXPECT_EQ(g.cellBackColor(r, 2), ui::vbColor(r % 2 ? 0xFFFFFF : 0xFEE2C5));
        EXPECT_EQ(g.textMatrix(r, frmSearch::colCashBasis), QLatin1String(rows[i].flagAfter));
    }
    EXPECT_EQ(frmSearch::recNumText(3, 25), "3  out of  25");
    EXPECT_EQ(frmSearch::recNumText(1, 1), "1  out of  1");
}

// The list is coloured as it is filled; it must look as colouring the filled
// grid makes it look, in the ward's list and in all patients.
TEST_F(PatientList, SearchedRowsAreColouredAsTheFilledGridWouldBe)
{
    frmSearch *list = openList();
    // The ward's list must come first: the radio button is clicked only in the second pass, and
    // nothing switches it back.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        if (all)
            child<QRadioButton>(*list, QStringLiteral("optSearchType_1"))->click();
        list->search();
        ui::FlexGrid &g = grid(*list);
        ASSERT_GT(g.rows(), 10);
        struct Look {
            QColor back, fore;
            QString flag;
            bool operator==(const Look &) const = default;
        };
        // Takes a copy of each cell's colours and its row's flag. The flag belongs in the
        // comparison because colouring can change it as well as the colours.
        const auto looks = [&] {
            QList<Look> out;
            for (int r = 1; r < g.rows(); ++r)
                for (int c = 1; c < g.cols(); ++c)
                    out.append({g.cellBackColor(r, c), g.cellForeColor(r, c), g.textMatrix(r, frmSearch::colCashBasis)});
            return out;
        };
        const QList<Look> filled = looks();
        // Makes sure that at least one billed row, written in blue, is listed. Without one the
        // comparison below could pass on plain rows alone.
        EXPECT_TRUE(std::any_of(filled.begin(), filled.end(), [](const Look &l) { return l.fore == ui::vbColor(0xFF0000); }));
        // Colouring a second time must change nothing. A row whose flag was cleared while filling
        // must therefore still come out as billed from its billing date.
        frmSearch::ColourPatientRows(g);
        EXPECT_TRUE(filled == looks());
    }
}

TEST_F(PatientList, ListsTheWardWithRowOneCurrent)
{
    frmSearch *list = openList();
    const QStringList ids = listed(*list);
    EXPECT_GE(ids.size(), 30);
    EXPECT_TRUE(ids.contains(QStringLiteral("45001B")));
    EXPECT_FALSE(ids.contains(QStringLiteral("261140")));  // not yet acknowledged
    EXPECT_EQ(grid(*list).cols(), 9);
    EXPECT_EQ(grid(*list).row(), 1);
    EXPECT_EQ(gPatientListRow, 1);
    // The total leaves out the heading row, hence rows() - 1.
    EXPECT_EQ(child<QLabel>(*list, QStringLiteral("lblRecNum"))->text(),
              frmSearch::recNumText(1, grid(*list).rows() - 1));
    EXPECT_EQ(gPatientType, "I");
    // Nothing is chosen until a row is clicked; the links wait for it too.
    EXPECT_TRUE(gSelectedPatient.isEmpty());
    EXPECT_FALSE(child<QLabel>(*list, QStringLiteral("lblProcedures_0"))->isEnabled());

    // The same colours as in the hand-made grid, now from database rows: 261108 is billed and
    // blue, 261103 is on cash basis and red.
    const int billed = rowOf(*list, QStringLiteral("261108"));
    EXPECT_EQ(grid(*list).cellForeColor(billed, 1), ui::vbColor(0xFF0000));
    const int cash = rowOf(*list, QStringLiteral("261103"));
    EXPECT_EQ(grid(*list).cellForeColor(cash, 1), ui::vbColor(0x0000FF));
}

TEST_F(PatientList, SearchesByNameHospitalAndAdmissionNumber)
{
    frmSearch *list = openList();
    struct Case {
        int box;
        const char *typed;
        QStringList expected;
    } cases[] = {
        {0, "SANT", {"261101", "261121"}},
        {1, "104212", {"261102"}},
        {2, "4500", {"45001B", "45002B", "45003B"}},
        {2, "261140", {}},
    };
    // The last case finds nothing, and the checks after the loop read the grid and label it leaves
    // behind. A new case has to go before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        searchBy(*list, c.box, QLatin1String(c.typed));
        QStringList ids = listed(*list);
        // Dropping the empty string turns the single empty row into an empty list, which is what
        // the last case expects. Sorting then makes the comparison independent of the order in the
        // grid.
        ids.removeAll(QString());
        ids.sort();
        EXPECT_EQ(ids, c.expected);
        // One criterion at a time: the other boxes were emptied.
        for (int other = 0; other < 3; ++other)
            if (other != c.box)
                EXPECT_TRUE(child<QLineEdit>(*list, QStringLiteral("txtSearch_%1").arg(other))->text().isEmpty());
    }
    // Nothing found: one empty row, enabled, and no record number.
    EXPECT_EQ(grid(*list).rows(), 2);
    EXPECT_TRUE(grid(*list).isEnabled());
    EXPECT_TRUE(child<QLabel>(*list, QStringLiteral("lblRecNum"))->text().isEmpty());

    // All patients, with the criterion still in its box: another ward's too.
    child<QLineEdit>(*list, QStringLiteral("txtSearch_2"))->setText(QStringLiteral("26115"));
    // The click alone starts the search, as no Return is sent here. 26115 is matched as a prefix,
    // so it finds 261150 and 261151, compared this time in grid order.
    child<QRadioButton>(*list, QStringLiteral("optSearchType_1"))->click();
    EXPECT_EQ(listed(*list), (QStringList{"261150", "261151"}));

    // A click on the empty row of a search that found nothing finds no
    // record and counts none.
    searchBy(*list, 2, QStringLiteral("999999"));
    boxes.clear();
    ui::FlexGrid &g = grid(*list);
    // The model does not count the heading row, so its row 0 is grid row 1, the empty one. The
    // view's own rectangle gives the point to click.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(0, frmSearch::colName)).center());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("No records found.")});
    EXPECT_TRUE(child<QLabel>(*list, QStringLiteral("lblRecNum"))->text().isEmpty());
}

TEST_F(PatientList, HostileTextInEverySearchBoxFindsOnlyItself)
{
    frmSearch *list = openList();
    QLineEdit *name = child<QLineEdit>(*list, QStringLiteral("txtSearch_0"));
    name->setFocus();
    // Sent key by key, so that the box can filter each character as it arrives. The quote and the
    // 1 are dropped and the rest is raised: o'ne1l becomes ONEL.
    QTest::keyClicks(name, QStringLiteral("o'ne1l"));
    // Digits and the quote never reach the last-name box; letters go up.
    EXPECT_EQ(name->text(), "ONEL");
    for (int box = 0; box < 3; ++box) {
        for (const char *hostile : {"%", "_", "[A-Z]%", "'; DROP TABLE PATIENT_DATA..tbPatient; --", "O'NEIL"}) {
            SCOPED_TRACE(std::string(hostile) + " in box " + std::to_string(box));
            boxes.clear();
            // searchBy sets the text without key events, so this does not depend on the filtering
            // of keys checked above. A % taken as a wildcard would list patients, and a quote that
            // ended the string would make the statement fail.
            searchBy(*list, box, QLatin1String(hostile));
            // A search without a match shows no message, so a box here would mean that something
            // went wrong. Its text is printed with the failure.
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(grid(*list).textMatrix(1, 1).isEmpty());
        }
    }
    // The table must still exist and hold its patients after the DROP TABLE text has gone through
    // each box.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient")), 30);
}

TEST_F(PatientList, ChoosingARowSetsTheSelectedPatientWhole)
{
    frmSearch *list = openList();
    struct Case {
        const char *admission;
        const char *hosp, *name, *room, *roomClass, *account, *company;
    } cases[] = {
        {"261101", "104211", "SANTOS, MARIA LOPEZ", "301", "E", "104211", "PERSONAL"},
        {"261102", "104212", "REYES, JOSE CRUZ", "302", "E", "C0101", "MERIDIAN HEALTH CARE (HMO)"},
        {"261112", "104222", "VILLANUEVA, PAOLO GO", "312-A", "C", "104222", "PERSONAL"},
        {"261104", "104214", "OCAMPO, RAMON ", "304", "D", "104214", "PERSONAL"},
    };
    // The cases share one window, so a field left over from the patient before would show. After
    // 261102, with company account C0101, patient 261112 must be back to PERSONAL with the
    // hospital number as account.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admission);
        list->choosePatient(rowOf(*list, QLatin1String(c.admission)));
        const SelectedPatient &p = gSelectedPatient;
        EXPECT_EQ(p.admissionId, QLatin1String(c.admission));
        EXPECT_EQ(p.hospitalNumber, QLatin1String(c.hosp));
        EXPECT_EQ(p.patientName, QLatin1String(c.name));
        EXPECT_EQ(p.roomId, QLatin1String(c.room));
        EXPECT_EQ(p.roomClassId, QLatin1String(c.roomClass));
        EXPECT_EQ(p.accountNumber, QLatin1String(c.account));
        // In the three PERSONAL cases the account number equals the hospital number; only the
        // company patient has an account of its own.
        EXPECT_EQ(p.accountCompany, QLatin1String(c.company));
        EXPECT_FALSE(p.patientAddress.isEmpty());
        EXPECT_EQ(p.patientType, "I");
        EXPECT_TRUE(child<QLabel>(*list, QStringLiteral("lblProcedures_2"))->isEnabled());
    }
    // A new search forgets the choice.
    list->search();
    EXPECT_TRUE(gSelectedPatient.isEmpty());
}

TEST_F(PatientList, ARowWhoseAdmissionIsGoneIsNotChosen)
{
    frmSearch *list = openList();
    list->choosePatient(rowOf(*list, QStringLiteral("261101")));
    ASSERT_FALSE(gSelectedPatient.isEmpty());
    const int row = rowOf(*list, QStringLiteral("261102"));
    // The row goes from the database but not from the open grid, which is not searched again. The
    // list therefore still offers a patient who can no longer be read.
    wardDb().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '261102'"));
    list->choosePatient(row);
    // An ASSERT, because last() below needs a box to look at.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "No records found.");
    EXPECT_EQ(boxes.last().title, "Notification");
    // Neither the earlier patient nor half of this one stays chosen.
    EXPECT_TRUE(gSelectedPatient.isEmpty());
    EXPECT_TRUE(gPatientName.isEmpty());
}

TEST_F(PatientList, TheCurrentRowShowsItsCashBasisNoteAndPosition)
{
    frmSearch *list = openList();
    QLabel *note = child<QLabel>(*list, QStringLiteral("lblLegend_1"));
    const int cash = rowOf(*list, QStringLiteral("261103"));
    // Setting the current row is enough to update the note and gPatientListHoverRow; no click or
    // choice is needed.
    grid(*list).setRow(cash);
    EXPECT_TRUE(note->isVisibleTo(list));
    // The stored procedure's note ends in a comma, "WARD CHARGES, LABORATORY,", and the label
    // shows it without.
    EXPECT_EQ(note->text(), "CASH BASIS: WARD CHARGES, LABORATORY");
    EXPECT_EQ(gPatientListHoverRow, cash);
    // A billed row never shows the note, whatever its flag was.
    grid(*list).setRow(rowOf(*list, QStringLiteral("261108")));
    EXPECT_FALSE(note->isVisibleTo(list));
    // Moving does not choose.
    EXPECT_TRUE(gSelectedPatient.isEmpty());
}

// Three patients are in play: 261102 is chosen, 261101 is on the current row and 261131 is the
// component's admission. The dialog has to take its texts from the choice, so reading either of
// the others would show here.
TEST_F(PatientList, PersonalInfoShowsTheChosenPatientWhereverTheCursorMoves)
{
    frmSearch *list = openList();
    list->choosePatient(rowOf(*list, QStringLiteral("261102")));
    grid(*list).setRow(rowOf(*list, QStringLiteral("261101")));
    // The chart of yet another patient moves the component's admission.
    ASSERT_TRUE(component().ValidateAdmission(QStringLiteral("261131")));
    QStringList shown;
    // Queued before showInfo(), because the labels can be read only while the dialog is up. The
    // handler copies them into shown and ends the dialog by returning Rejected.
    dialogs.queue([&](QDialog &d) {
        for (const char *name : {"lblInfo_0", "lblInfo_1", "lblPatient", "lblInfo_2", "lblInfo_3"})
            shown << child<QLabel>(d, QLatin1String(name))->text();
        return int(QDialog::Rejected);
    });
    frmInfo::showInfo();
    EXPECT_EQ(shown, (QStringList{"104212", "261102", "REYES, JOSE CRUZ", "12/02/2026 10:40:00 AM", "302"}));
}

TEST_F(PatientList, APendingRoomTransferIsSettledBeforeTheChartOpens)
{
    struct Case {
        const char *what;
        // Answers are used in the order the boxes appear. For the revoked case that is No to
        // confirming the transfer, Yes to the next question and Ok to the last box.
        QList<ui::Answer> answers;
        bool signIn;
        bool chartOpens;
        const char *status;  // afterwards
    } cases[] = {
        {"confirmed", {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Ok}, true, true, "C"},
        {"revoked", {ui::Answer::No, ui::Answer::Yes, ui::Answer::Ok}, true, false, "R"},
        {"neither", {ui::Answer::No, ui::Answer::No}, false, false, ""},
        {"confirm, then not sure", {ui::Answer::Yes, ui::Answer::No}, true, false, ""},
        {"sign-in cancelled, then given up", {ui::Answer::Yes, ui::Answer::No}, false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the chart a previous case opened. Otherwise frmFinal::instance() would still be
        // set, and a case that must not open a chart would fail.
        closeWindows();
        // Each case starts from an unsettled transfer. The room is set again as well, because the
        // revoked case moves the patient back to 322-6.
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication SET RecordStatus = NULL, "
                                        "ProcessedBy = NULL WHERE IDNum = '261113'"));
        wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '312-B' WHERE IDNum = '261113'"));
        frmSearch *list = openList();
        boxes.clear();
        for (ui::Answer a : c.answers)
            boxes.queue(a);
        // The word "cancelled" in the case's description selects the cancelled sign-in, so
        // rewording that text changes what is queued. The case called neither queues no sign-in at
        // all.
        if (c.signIn)
            queueSignIn();
        else if (QString::fromLatin1(c.what).contains(QLatin1String("cancelled")))
            queueSignInCancelled();
        const int row = rowOf(*list, QStringLiteral("261113"));
        list->choosePatient(row);
        list->openChart();
        EXPECT_EQ(frmFinal::instance() != nullptr, c.chartOpens);
        EXPECT_EQ(text(QStringLiteral("SELECT ISNULL(RecordStatus,'') FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                                      "WHERE IDNum = '261113'")),
                  QLatin1String(c.status));
        // No answer may be left over: a remaining one means that fewer questions were asked than
        // the case describes.
        EXPECT_EQ(boxes.pending(), 0);
        ASSERT_GE(boxes.count(), 1);
        // Compared character by character, so the spelling and the \n\r order of the line breaks
        // are part of what is checked.
        EXPECT_EQ(boxes.shown().first().text,
                  "Record(s) indicate that this Patient was transfered from Room:322-6 To:312-B\n\r"
                  "Please confirm first the transfer before doing any transactions.\n\r"
                  "Do you want to confirm the Room Transfer?");
        if (QLatin1String(c.status) == QLatin1String("R")) {
            // The revoked transfer takes the patient back.
            EXPECT_EQ(text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '261113'")), "322-6");
        }
        if (QLatin1String(c.status) == QLatin1String("C")) {
            // ProcessedBy was set to NULL at the start of the case, so the name found here was
            // written by this confirmation.
            EXPECT_EQ(text(QStringLiteral("SELECT ProcessedBy FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                                          "WHERE IDNum = '261113'")),
                      "SNURSE");
            // Confirmed once, the patient opens without asking again.
            closeWindows();
            list = openList();
            boxes.clear();
            list->choosePatient(rowOf(*list, QStringLiteral("261113")));
            list->openChart();
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_TRUE(frmFinal::instance());
        }
    }
}

TEST_F(PatientList, DoubleClickOpensTheChartOnItsFirstPageAndLinksOnTheirs)
{
    frmSearch *list = openList();
    list->choosePatient(rowOf(*list, QStringLiteral("261101")));
    list->openChart();
    ASSERT_TRUE(frmFinal::instance());
    EXPECT_EQ(frmFinal::instance()->box(QStringLiteral("txtId")), "261101");
    EXPECT_EQ(frmFinal::instance()->tabs()->currentIndex(), 0);
    EXPECT_TRUE(gReloadORSchedule);
    EXPECT_TRUE(gReloadNeuroResults);

    closeWindows();
    // The first opening set both flags. They are cleared so that the checks below show what
    // opening by a link sets by itself.
    gReloadORSchedule = gReloadNeuroResults = false;
    list = openList();
    grid(*list).setRow(rowOf(*list, QStringLiteral("261102")));
    list->choosePatient(grid(*list).row());
    // The link's number is not the page's index: link 1 opens the tab at index 2. Of the two flags
    // it sets only gReloadORSchedule.
    list->openChartByLink(1);
    ASSERT_TRUE(frmFinal::instance());
    EXPECT_EQ(frmFinal::instance()->box(QStringLiteral("txtId")), "261102");
    EXPECT_EQ(frmFinal::instance()->tabs()->currentIndex(), 2);
    EXPECT_TRUE(gReloadORSchedule);
    EXPECT_FALSE(gReloadNeuroResults);
    // The link searches again; the patient whose chart opened stays chosen
    // and its row current.
    EXPECT_EQ(grid(*list).row(), rowOf(*list, QStringLiteral("261102")));
    EXPECT_EQ(gSelectedPatient.admissionId, "261102");
}

} // namespace

namespace {

// Dates show whole ("12/13/2026 2:50:00 PM") in the grid's real font, and a
// column the nurse dragged keeps her width across searches.
TEST_F(PatientList, ColumnsFitTheirTextsAndKeepTheNursesWidths)
{
    frmSearch *list = openList();
    ui::FlexGrid &g = grid(*list);
    // Measures with the font the grid really uses, so the test follows a change of font instead of
    // relying on fixed widths.
    const QFontMetrics fm(g.font());
    ASSERT_GT(g.rows(), 2);
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r < g.rows(); ++r)
            EXPECT_GE(g.columnWidth(c), fm.horizontalAdvance(g.textMatrix(r, c))) << c << "/" << r;
    g.horizontalHeader()->resizeSection(3, 123);  // as by dragging the heading's edge
    // Column 2 was not dragged. Its width is noted to show that a new search leaves it alone too,
    // and not just the dragged column.
    const int admissionWidth = g.columnWidth(2);
    list->search();
    EXPECT_EQ(g.columnWidth(3), 123);
    EXPECT_EQ(g.columnWidth(2), admissionWidth);
}

} // namespace
