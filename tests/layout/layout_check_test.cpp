/*
 * Builds small Qt windows with controls laid out at fixed positions and checks what the layout
 * check says about each. A table pairs each window with either a piece of the expected fault text
 * or an empty string meaning no fault at all. Several helper functions put a ready-made grid into
 * a window, so that a faulty layout and its corrected twin differ in as little as a flag or a
 * width. The single test goes through the table: it builds the window, shows it, lets events
 * settle, runs a late step if there is one, and only then asks for faults. A window lives for one
 * case and takes its controls with it, so nothing carries over between cases.
 */
#include "LayoutCheck.h"

#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for the screen, so the results do not hang on the display the tests run on. Several
// cases size their window against it: width() - 4 gives 1362 px, which leaves a window practically
// no room to grow.
const QRect kWorkArea(0, 0, 1366, 768);

// A small window with one control laid where a window's drawn geometry
// would put it.
struct Case {
    const char *name;
    // Receives a window already named frmSample and sized 600x300, not yet shown. It may resize
    // the window, and it hands each control the window or one of its frames as parent, so there is
    // nothing to delete afterwards.
    std::function<void(QDialog &)> build;
    // A part of a fault the check reports; empty when it finds none.
    const char *reported;
    // What happens once the window is shown, if anything.
    std::function<void(QDialog &)> afterShowing = {};
};

// Gives a grid whose column 1 is far too narrow for "GAUZE-4X4-STERILE". With `fit` false the 40
// px stand and the cell is cut; with `fit` true the same steps are expected to leave no fault. The
// window owns the grid, and callers use the returned pointer only to resize it or change its
// scroll bars.
ui::FlexGrid *grid(QDialog &w, bool fit)
{
    auto *g = new ui::FlexGrid(&w);
    g->setObjectName(QStringLiteral("mshflexList"));
    g->setColumnsFitContents(fit);
    g->setGeometry(10, 10, 500, 200);
    g->setCols(3);
    g->setTextMatrix(0, 1, QStringLiteral("Item Code"));
    g->setTextMatrix(0, 2, QStringLiteral("Description"));
    g->setTextMatrix(1, 1, QStringLiteral("GAUZE-4X4-STERILE"));
    g->setTextMatrix(1, 2, QStringLiteral("GAUZE PAD"));
    g->setColumnWidth(1, 40);
    return g;
}

// Two medicine lines that differ only in their quantities, in a grid whose
// description column takes most of its width: the window's widths kept
// (no free-text column), or fitted with the description giving way.
void lines(QDialog &w, int freeTextColumn)
{
    // Callers that want another width must set it after this call, since this fixes the window at
    // 600x300 again.
    w.setFixedSize(600, 300);
    auto *g = new ui::FlexGrid(&w);
    // A negative column, as in lines(w, -1), stands for no column giving way and also switches
    // fitting off. Any column from 0 up switches it on.
    g->setColumnsFitContents(freeTextColumn >= 0);
    g->setObjectName(QStringLiteral("mshflexMeds"));
    g->setGeometry(10, 10, 400, 200);
    g->setCols(4);
    g->setFormatString(QStringLiteral("|<Description|<Qty|>Amount"));
    // At 15 twips a pixel, 5400 twips are 360 px of a grid 400 px wide. That leaves about 40 px
    // for the quantity and the amount together, so without fitting "Qty" starts in view and runs
    // past the edge.
    g->setColWidthTwips(1, 5400);
    const QString medicine = QStringLiteral("PARACETAMOL 500MG TABLET Q6 HOURS FOR FEVER");
    g->appendLine({medicine, QStringLiteral("10"), QStringLiteral("25.00")});
    g->appendLine({medicine, QStringLiteral("4"), QStringLiteral("10.00")});
    g->setFreeTextColumn(freeTextColumn);
}

// A list whose columns the window sized itself (no fitting), the given
// columns marked as giving way: headings, widths in pixels, one row.
void sized(QDialog &w, const QStringList &headings, const QList<int> &widths, const QStringList &cells,
           const QList<int> &givingWay)
{
    // `widths` and `cells` need at least as many entries as `headings`, because the loop indexes
    // all three by the heading's position. List position c lands in grid column c + 1, as column 0
    // is hidden with a width of 0. `givingWay` is not shifted: it holds grid columns, so {1} marks
    // the first heading.
    auto *g = new ui::FlexGrid(&w);
    g->setObjectName(QStringLiteral("mshflxICD"));
    g->setColumnsFitContents(false);
    g->setGeometry(10, 10, 580, 200);
    g->setCols(int(headings.size()) + 1);
    g->setColWidthTwips(0, 0);
    for (int c = 0; c < headings.size(); ++c) {
        g->setTextMatrix(0, c + 1, headings[c]);
        g->setColumnWidth(c + 1, widths[c]);
        g->setTextMatrix(1, c + 1, cells[c]);
    }
    QVariantList marked;
    for (int c : givingWay)
        marked << c;
    // The property is found by its name as a string. A misspelt name would still compile and
    // merely create another property, leaving the intended one unset.
    g->setProperty("givingWayColumns", marked);
}

const QString kPneumonia = QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK");

// A patient's assessments in a list narrower than the widths the window
// gives its columns (the amount's 3000 twips among them), fitted to their
// texts; `freeText` names the column that gives way, if any.
ui::FlexGrid *assessments(QDialog &w, const QString &freeText)
{
    auto *g = new ui::FlexGrid(&w);
    g->setObjectName(QStringLiteral("mshflexList"));
    g->setGeometry(10, 10, 480, 120);
    g->setCols(6);
    g->setFormatString(QStringLiteral("|Ref. No.|Amount|<Department|<Date|<Status"));
    // At 15 twips a pixel these come to about 0, 67, 200, 167, 67 and 67 px. The date in column 4
    // therefore starts near 434 px in a list 480 px wide, which is why its case expects it cut to
    // 44 px while the amount sits in 200 px.
    const int twips[] = {1, 1000, 3000, 2500, 1000, 1000};
    for (int c = 0; c < 6; ++c)
        g->setColWidthTwips(c, twips[c]);
    // The values fill the columns from 1 on, leaving column 0 empty: the reference number goes to
    // column 1 and the date to column 4, the number the expected message gives.
    g->appendLine({QStringLiteral("400102"), QStringLiteral("1500"), QStringLiteral("INTENSIVE CARE"),
                   QStringLiteral("12/02/2026"), QStringLiteral("UNPAID")});
    if (!freeText.isEmpty())
        g->setFreeTextColumn(freeText);
    return g;
}

// Vital signs in a list a little narrower than its columns, beside the box
// of a three-digit value `boxWidth` wide.
void vitals(QDialog &w, int boxWidth)
{
    w.setFixedSize(700, 300);
    auto *box = new QLineEdit(&w);
    box->setObjectName(QStringLiteral("txtPulserate"));
    box->setMaxLength(3);
    box->setGeometry(10, 10, boxWidth, 24);
    auto *g = new ui::FlexGrid(&w);
    g->setObjectName(QStringLiteral("mshflexProcessed_3"));
    // The list keeps its 240 px whatever `boxWidth` is and only moves, always 10 px to the right
    // of the box. The two cases thus differ in the room the box could give up, not in the list's
    // own columns.
    g->setGeometry(boxWidth + 20, 10, 240, 200);
    g->setCols(4);
    g->setFormatString(QStringLiteral("|<Date / Time|<Pulse Rate|<Encoder"));
    g->setColWidthTwips(0, 1);
    g->appendLine({QStringLiteral("12/02/2026 04:00:00 PM"), QStringLiteral("88"), QStringLiteral("CNURSE")});
    g->appendLine({QStringLiteral("12/02/2026 08:45:00 AM"), QStringLiteral("98"), QStringLiteral("SNURSE")});
    g->setColWidthTwips(1, 1900);
    // 1900 and 1200 twips are about 127 and 80 px, so "Encoder" starts near 207 px and has some 33
    // px before the list's right edge.
    g->setColWidthTwips(2, 1200);
}

// Many requests in a list `height` high, its rows `rowHeight` apart.
void requests(QDialog &w, int height, int rowHeight)
{
    // Four rows never fit in the 70 px both cases use: 4 x 30 is 120 and 4 x 19 is 76. Having to
    // scroll is therefore no fault by itself; what gets reported is that rows of 30 px leave just
    // one whole.
    auto *g = new ui::FlexGrid(&w);
    g->setObjectName(QStringLiteral("mshflexProcessed_0"));
    g->setGeometry(10, 10, 400, height);
    g->verticalHeader()->setDefaultSectionSize(rowHeight);
    g->setCols(3);
    g->setFormatString(QStringLiteral("|<ITEM DESCRIPTION|<Code"));
    for (const char *exam : {"COMPLETE BLOOD COUNT", "CAPILLARY BLOOD GLUCOSE", "URINALYSIS", "CHEST PA"})
        g->appendLine({QString::fromLatin1(exam), QStringLiteral("LB")});
}

// The expected texts are matched as parts of a message, so some stop before a measured width that
// may vary with the font. Rewording a message in the check means changing it here too. A case with
// an empty text is stricter: any fault at all fails it, so its other controls must have their room
// as well.
const Case kCases[] = {
    {"a grid column narrower than its cell", [](QDialog &w) { grid(w, false); },
     R"(mshflexList: cell "GAUZE-4X4-STERILE" of column 1 ("Item Code") cut)"},
    {"the same grid fitting its columns", [](QDialog &w) { grid(w, true); }, ""},
    {"columns past the grid's width with no scroll bar",
     [](QDialog &w) {
         ui::FlexGrid *g = grid(w, true);
         // The fitted columns need more than 120 px. With the scroll bar off the rest cannot be
         // reached, which is the fault; the next case keeps the width but leaves the scroll bar,
         // and passes.
         g->resize(120, 200);
         g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
     },
     "past the grid's width with no scroll bar"},
    {"the same grid scrolling", [](QDialog &w) { grid(w, true)->resize(120, 200); }, ""},
    {"a label narrower than its text",
     [](QDialog &w) {
         auto *l = new QLabel(QStringLiteral("Total Professional Fee :"), &w);
         l->setObjectName(QStringLiteral("Label12_1"));
         l->setGeometry(10, 10, 60, 20);
     },
     R"(Label12_1: label "Total Professional Fee :" cut)"},
    {"a label cut by its frame",
     [](QDialog &w) {
         auto *frame = new QGroupBox(&w);
         frame->setGeometry(10, 10, 80, 60);
         auto *l = new QLabel(QStringLiteral("LEGEND: checked"), frame);
         l->setObjectName(QStringLiteral("lblLegend"));
         // The label itself is wide enough for its text. It starts at 40 in a frame 80 px wide,
         // and Qt clips a child to its parent, so only 40 of its 200 px show.
         l->setGeometry(40, 20, 200, 20);
     },
     R"(lblLegend: label "LEGEND: checked" cut)"},
    {"a button narrower than its caption",
     [](QDialog &w) {
         auto *b = new QPushButton(QStringLiteral("Discharge Instructions and Medications Sheet/Home Care Plan"), &w);
         b->setObjectName(QStringLiteral("btnDischargeMedication"));
         b->setGeometry(10, 10, 230, 29);
     },
     R"(btnDischargeMedication: caption "Discharge Instructions and Medications Sheet/Home Care Plan" cut)"},
    {"a frame narrower than its caption",
     [](QDialog &w) {
         auto *g = new QGroupBox(QStringLiteral("Total PhilHealth Benefit"), &w);
         g->setObjectName(QStringLiteral("Frame6"));
         g->setGeometry(10, 10, 60, 60);
     },
     R"(Frame6: frame caption "Total PhilHealth Benefit" cut)"},
    {"a text box scrolled to the end of its text",
     [](QDialog &w) {
         auto *e = new QLineEdit(&w);
         e->setObjectName(QStringLiteral("txtPatient"));
         e->setGeometry(10, 10, 90, 24);
         e->setText(QStringLiteral("DEL ROSARIO, LOURDES MACARAEG"));
     },
     R"(txtPatient: text box shows "DEL ROSARIO, LOURDES MACARAEG" from the middle)",
     // a window that moves the cursor to the end itself
     [](QDialog &w) {
         // Runs after the window has settled, so nothing set off by showing it can move the cursor
         // back. The position equals the length, 29, which is past the last character and makes
         // the 90 px box scroll to the end. Looking up by type alone works because the case has a
         // single text box.
         auto *e = w.findChild<QLineEdit *>();
         e->clearFocus();
         e->setCursorPosition(int(e->text().size()));
     }},
    {"a text box the program filled",
     [](QDialog &w) {
         auto *e = new QLineEdit(&w);
         e->setGeometry(10, 10, 90, 24);
         e->setText(QStringLiteral("DEL ROSARIO, LOURDES MACARAEG"));
     },
     ""},
    {"a window taller than the work area", [](QDialog &w) { w.setFixedSize(800, 800); },
     "larger than the work area 1366x768"},
    {"a frame running past the bottom of its window",
     [](QDialog &w) {
         auto *g = new QGroupBox(QStringLiteral("Message"), &w);
         g->setObjectName(QStringLiteral("fraMessage"));
         // 230 + 81 = 311, which is 11 px more than the window's 300. The twin case starts at 210
         // and ends at 291, inside the window.
         g->setGeometry(10, 230, 400, 81);
     },
     "fraMessage: stands partly outside its window (11 px past the bottom)"},
    {"the same frame within its window",
     [](QDialog &w) {
         auto *g = new QGroupBox(QStringLiteral("Message"), &w);
         g->setGeometry(10, 210, 400, 81);
     },
     ""},
    {"a list covering the heading above it",
     [](QDialog &w) {
         auto *l = new QLabel(QStringLiteral("LIST OF POSSIBLE DESCRIPTIONS FOR FINAL DIAGNOSIS:"), &w);
         l->setObjectName(QStringLiteral("lblHeading"));
         l->setGeometry(10, 10, 400, 20);
         auto *list = new QTableWidget(3, 1, &w);
         list->setObjectName(QStringLiteral("lstDescriptions"));
         // The heading covers 10 to 30 and the list starts at 21, so the two share 9 px.
         list->setGeometry(10, 21, 400, 150);
     },
     "lblHeading: overlaps lstDescriptions"},
    {"a frame holding its controls",
     [](QDialog &w) {
         auto *g = new QGroupBox(QStringLiteral("Patient"), &w);
         g->setGeometry(10, 10, 400, 100);
         // The label and the box are children of the window, not of the frame, and merely lie
         // within its rectangle. A frame around its controls must not count as an overlap, even
         // though the rectangles intersect.
         auto *l = new QLabel(QStringLiteral("Name :"), &w);
         l->setGeometry(20, 30, 60, 20);
         auto *e = new QLineEdit(&w);
         e->setGeometry(90, 30, 200, 22);
     },
     ""},
    {"a box the program filled cut at its length limit",
     [](QDialog &w) {
         auto *e = new QLineEdit(&w);
         e->setObjectName(QStringLiteral("txtCivilStatus"));
         e->setReadOnly(true);
         // The text has 13 characters, so the box keeps only the first 12, "WIDOW/WIDOWE", and the
         // message quotes what is left.
         e->setMaxLength(12);
         e->setGeometry(10, 10, 200, 22);
         e->setText(QStringLiteral("WIDOW/WIDOWER"));
     },
     R"(txtCivilStatus: text box cuts "WIDOW/WIDOWE" at its limit of 12 characters)"},
    {"a read-only box narrower than the text the program put in it",
     [](QDialog &w) {
         auto *e = new QLineEdit(&w);
         e->setObjectName(QStringLiteral("txtProcedure"));
         e->setReadOnly(true);
         e->setGeometry(10, 10, 120, 22);
         e->setText(QStringLiteral("OPEN REDUCTION, INTERNAL FIXATION"));
     },
     R"(txtProcedure: text box cuts the end of "OPEN REDUCTION, INTERNAL FIXATION")"},
    {"a code that fills its box's limit",
     [](QDialog &w) {
         auto *e = new QLineEdit(&w);
         e->setReadOnly(true);
         // The code has exactly 6 characters and loses nothing. A text as long as its limit is
         // therefore not enough for a fault, although the cut text in the civil status case also
         // fills its box exactly.
         e->setMaxLength(6);
         e->setGeometry(10, 10, 200, 22);
         e->setText(QStringLiteral("104211"));
     },
     ""},
    {"a fixed window opening with the quantity past the grid's edge",
     [](QDialog &w) { lines(w, -1); },
     R"(mshflexMeds: column "Qty" opens)"},
    {"the same grid whose description gives way, its window as wide as the work area",
     [](QDialog &w) {
         lines(w, 1);
         // Must follow lines(), which fixes the width at 600. At 1362 px the window cannot
         // usefully widen, so the cut description is accepted; the next case leaves it at 600 and
         // the same cut is reported.
         w.setFixedWidth(kWorkArea.width() - 4);
     },
     ""},
    {"the same grid giving way in a window with room on the screen", [](QDialog &w) { lines(w, 1); },
     R"(mshflexMeds: cell "PARACETAMOL 500MG TABLET Q6 HOURS FOR FEVER" of column 1 ("Description") cut to)"
     R"( 292 px while the window could be)"},
    {"the same grid giving way beside a list of empty room",
     [](QDialog &w) {
         lines(w, 1);
         w.setFixedWidth(kWorkArea.width() - 4);
         auto *packages = new ui::FlexGrid(&w);
         packages->setObjectName(QStringLiteral("mshflexPackage"));
         // Starts 10 px after the medicine grid, which ends at 410, and spends 500 px on a
         // four-letter code. With the window already as wide as the screen allows, this neighbour
         // is the only place left to take room from.
         packages->setGeometry(420, 10, 500, 200);
         packages->setCols(2);
         packages->setFormatString(QStringLiteral("|<Code"));
         packages->setTextMatrix(1, 1, QStringLiteral("AP01"));
     },
     R"(while mshflexPackage beside it holds)"},
    {"the same grid giving way beside department codes with room beyond their names",
     [](QDialog &w) {
         lines(w, 1);
         w.setFixedWidth(kWorkArea.width() - 4);
         // A plain tree widget instead of a FlexGrid: spare room in a neighbour counts whichever
         // kind of list it is.
         auto *departments = new QTreeWidget(&w);
         departments->setObjectName(QStringLiteral("lvwDepartments"));
         departments->setRootIsDecorated(false);
         departments->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
         departments->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("LB"), QStringLiteral("LABORATORY")}));
         departments->setGeometry(420, 10, 700, 200);
     },
     R"(while lvwDepartments beside it holds)"},
    {"a description cut while the case rate holds room beyond its short text",
     [](QDialog &w) {
         sized(w, {QStringLiteral("Description/Diagnosis"), QStringLiteral("Case Rate/Subgroup")}, {150, 266},
               {kPneumonia, QStringLiteral("No case rate.")}, {1});
     },
     R"(mshflxICD: cell "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK" of column 1 ("Description/Diagnosis") cut to 150 px while column 2)"},
    {"a description given way to its heading while a wider text column keeps its width",
     [](QDialog &w) {
         sized(w, {QStringLiteral("Description"), QStringLiteral("Patient Name")}, {90, 200},
               {QStringLiteral("Patient Name: DELA CRUZ, JUAN PONCE, ROOM 301 TO ROOM 415"),
                QStringLiteral("DELA CRUZ, JUAN PONCE JUNIOR")},
               {1});
     },
     R"(mshflxICD: cell "Patient Name: DELA CRUZ, JUAN PONCE, ROOM 301 TO ROOM 415" of column 1 ("Description") cut to 90 px while the wider text column 2)"},
    {"a date that gives way like a text",
     [](QDialog &w) {
         // Column 1 is marked as giving way, which can excuse a cut text but not a cut date.
         sized(w, {QStringLiteral("Result Date"), QStringLiteral("Med. Tech.")}, {90, 200},
               {QStringLiteral("12/01/2026 09:00:00 AM"), QStringLiteral("REYES, ANA")}, {1});
     },
     R"(mshflxICD: cell "12/01/2026 09:00:00 AM" of column 1 ("Result Date") cut)"},
    {"an exam's name cut in a list that scrolls sideways all the same",
     [](QDialog &w) {
         w.setFixedWidth(kWorkArea.width() - 4);
         // The widths add up to 80 + 140 + 140 + 120 + 120 = 600 px in a grid of 580. It scrolls
         // sideways in any case, so squeezing the exam's name to 80 px gains nothing.
         sized(w,
               {QStringLiteral("Exam. Name"), QStringLiteral("Trans. Date"), QStringLiteral("Result Date"),
                QStringLiteral("DR. Lastname"), QStringLiteral("DR. Firstname")},
               {80, 140, 140, 120, 120},
               {QStringLiteral("CHEST PA AND LATERAL"), QStringLiteral("12/11/2026 2:01:30 PM"),
                QStringLiteral("12/11/2026 6:01:30 PM"), QStringLiteral("REYES"), QStringLiteral("ANTONIO")},
               {1});
     },
     R"(mshflxICD: cell "CHEST PA AND LATERAL" of column 1 ("Exam. Name") cut to 80 px in a grid that scrolls sideways)"},
    {"texts given way together with no room left elsewhere",
     [](QDialog &w) {
         w.setFixedWidth(kWorkArea.width() - 4);
         // Both columns are marked and both texts are longer than their 150 px, so neither column
         // has room to lend the other.
         sized(w, {QStringLiteral("Description/Diagnosis"), QStringLiteral("Case Rate/Subgroup")}, {150, 150},
               {kPneumonia, QStringLiteral("PHIC FIRST CASE RATE, PNEUMONIA, MODERATE RISK")}, {1, 2});
     },
     ""},
    {"a procedure cut at the end of its box with empty room to its left",
     [](QDialog &w) {
         auto *l = new QLabel(QStringLiteral("Procedure:"), &w);
         l->setGeometry(10, 10, 60, 22);
         auto *e = new QLineEdit(&w);
         e->setObjectName(QStringLiteral("txtOperation_1"));
         e->setGeometry(220, 10, 120, 22);
         e->setText(QStringLiteral("OPEN REDUCTION, INTERNAL FIXATION"));
         // Shows the text from its start, so that the fault is the cut end and not a text shown
         // from the middle.
         e->setCursorPosition(0);
     },
     R"(txtOperation_1: text box cuts the end of "OPEN REDUCTION, INTERNAL FIXATION" while)"},
    {"the same box taking the room beside its label",
     [](QDialog &w) {
         auto *l = new QLabel(QStringLiteral("Procedure:"), &w);
         l->setGeometry(10, 10, 60, 22);
         auto *e = new QLineEdit(&w);
         // Keeps the right edge at 340 (76 + 264, as 220 + 120 before) and grows to the left into
         // the 150 px that stood empty after the label.
         e->setGeometry(76, 10, 264, 22);
         e->setText(QStringLiteral("OPEN REDUCTION, INTERNAL FIXATION"));
         e->setCursorPosition(0);
     },
     ""},
    {"an assessment's date cut by the list's edge while its amount holds three times its text",
     [](QDialog &w) { assessments(w, QString()); },
     R"(mshflexList: cell "12/02/2026" of column 4 ("Date") cut by the grid's right edge to 44 px while column 2)"
     R"( ("Amount") holds)"},
    {"the same list giving way", [](QDialog &w) { assessments(w, QStringLiteral("Department")); }, ""},
    {"the same list beside a list of empty room",
     [](QDialog &w) {
         assessments(w, QString());
         // The window is widened to hold the second list, which ends at 980. The cut date is still
         // expected to be reported.
         w.setFixedSize(1000, 300);
         auto *reports = new ui::FlexGrid(&w);
         reports->setObjectName(QStringLiteral("mshflexReports"));
         reports->setGeometry(500, 10, 480, 120);
         reports->setCols(2);
         reports->setFormatString(QStringLiteral("|<Report Name"));
         reports->setTextMatrix(1, 1, QStringLiteral("Diet List"));
     },
     R"(mshflexList: cell "12/02/2026" of column 4 ("Date") cut by the grid's right edge)"},
    {"the encoder cut by the list's edge beside a wide box of three digits", [](QDialog &w) { vitals(w, 230); },
     R"(mshflexProcessed_3: cell "CNURSE" of column 3 ("Encoder") cut by the grid's right edge to )"},
    {"the same list beside a box as wide as its digits", [](QDialog &w) { vitals(w, 36); }, ""},
    {"a list of requests showing one of them whole", [](QDialog &w) { requests(w, 70, 30); },
     "mshflexProcessed_0: shows 1 of its 4 rows whole"},
    {"the same list with rows of one line", [](QDialog &w) { requests(w, 70, 19); }, ""},
    {"a window narrower than its title",
     [](QDialog &w) {
         w.setWindowTitle(QStringLiteral("Enter Report Date for Income Report"));
         // The title belongs to the window itself, so the message names frmSample twice: first as
         // the window, with its title in brackets, then as the control.
         w.setFixedSize(300, 150);
     },
     "frmSample (Enter Report Date for Income Report) > frmSample: title cut in its title bar"},
    {"the same window as wide as its title",
     [](QDialog &w) {
         w.setWindowTitle(QStringLiteral("Enter Report Date for Income Report"));
         w.setFixedSize(450, 150);
     },
     ""},
};

// The check names the window, the control and the text of what it finds,
// and finds nothing on the same controls given their room.
TEST(LayoutCheck, ReportsEachCutTextByWindowControlAndText)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        QDialog window;
        window.setObjectName(QStringLiteral("frmSample"));
        window.resize(600, 300);
        c.build(window);
        // The order matters: the size is set before build so that a case can override it, and the
        // window is shown before the check so that its controls have their final geometry.
        window.show();
        // Settled: what the first round of events set off has run too.
        QApplication::processEvents();
        QApplication::processEvents();
        if (c.afterShowing)
            c.afterShowing(window);
        const QStringList found = layoutcheck::faults(window, kWorkArea);
        if (QLatin1String(c.reported).isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // Other faults beside the expected one are tolerated here; one matching message is enough.
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](const QString &f) { return f.contains(QLatin1String(c.reported)); });
        // Ends the whole test when the message is missing, since `it` could not be read below.
        // Cases further down the table then do not run, whereas a failed EXPECT lets the loop go
        // on.
        ASSERT_NE(it, found.end()) << found.join(QLatin1Char('\n')).toStdString();
        // The window, then the control, then what is wrong with it.
        EXPECT_TRUE(it->startsWith(layoutcheck::windowName(window) + QStringLiteral(" > "))) << it->toStdString();
    }
}

} // namespace
