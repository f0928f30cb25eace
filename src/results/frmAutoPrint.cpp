/*
 * Lists a station's verified results on four tabs, laboratory and three radiology sections, and
 * prints one row or a whole list. Loading fills the grids and m_hasRows, which decides which tabs
 * are enabled and whether there is anything to print. Both print buttons check the right again,
 * send their rows through printRow, and reload afterwards. A row is marked in the database only
 * after its print call succeeded, and requests without a released result are collected and
 * reported once at the end. When no list has rows, the window tells so and closes or never opens.
 */
#include "results/frmAutoPrint.h"

#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "results/Labresultviewer.h"
#include "results/RadiologyPrint.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/UserRights.h"
#include "shell/report/Printing.h"
#include "ui_frmAutoPrint.h"

#include <QApplication>
#include <QCursor>
#include <QProgressBar>

namespace results {

namespace {

// One tab's constants, found by tab number, so the table's order has to match the tabs. The type
// code selects both the list and the report, and the mark is the code recorded after printing.
struct RadiologySection {
    int typeCode;
    const char *mark;
    const char *title;
    const char *caption;
};

// Tabs 1 to 3.
const RadiologySection kSections[4] = {
    {0, "LB", "", ""},
    {1, "XR", "X-RAY SECTION", "Xray Result"},
    {2, "CT", "CT-SCAN SECTION", "CT Result"},
    {3, "US", "ULTRASOUND SECTION", "Ultrasound Result"},
};

void info(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
}

} // namespace

// Connects the controls first and loads the lists last. Loading can already find every list empty,
// which sets m_closedEmpty before the window has been shown.
frmAutoPrint::frmAutoPrint(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmAutoPrint>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (int tab = 0; tab < 4; ++tab) {
        // The frames' bold captions are not the lists' font.
        grid(tab)->setFont(font());
        // The radiology lists carry what the printed result shows of the
        // patient, more columns than the window shows side by side: the
        // columns give up the room beyond their texts, so that the
        // admission number and the columns after it read whole, and the
        // rest scrolls.
        grid(tab)->setRoomBeyondTextsGivesWay(true);
        // The button for a single row is enabled only by a click on a data row, and only while
        // printing is offered to the user.
        connect(grid(tab), &::ui::FlexGrid::cellClickedAt, this, [this, tab](int row, int) {
            if (row > 0)
                printTaggedButton(tab)->setEnabled(shell::printOffered(shell::resultPrintRight()));
        });
        connect(printAllButton(tab), &QPushButton::clicked, this, [this, tab] { printAll(tab); });
        connect(printTaggedButton(tab), &QPushButton::clicked, this, [this, tab] { printTagged(tab); });
    }
    for (QPushButton *close : {ui->cmdClose, ui->cmdXrayExit, ui->cmdCTExit, ui->cmdUltraExit})
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The window's load.
    RefreshAutoPrintLists();
}

frmAutoPrint::~frmAutoPrint() = default;

void frmAutoPrint::showVerifiedResults(QWidget *parent)
{
    frmAutoPrint window(parent);
    // The constructor has then already told the user that there is nothing to print.
    if (window.closedEmpty())
        return;
    ui::execModal(window);
}

::ui::FlexGrid *frmAutoPrint::grid(int tab) const
{
    switch (tab) {
    case Laboratory:
        return ui->grdResults;
    case Xray:
        return ui->mshflexRadiology_0;
    case CT:
        return ui->mshflexRadiology_1;
    default:
        return ui->mshflexRadiology_2;
    }
}

QPushButton *frmAutoPrint::printAllButton(int tab) const
{
    QPushButton *b[4] = {ui->cmdAll, ui->cmdXrayPrintAll, ui->cmdPrintAllCT, ui->cmdPrintAllUltra};
    // A tab number outside 0 to 3 is moved to the nearest end, so the array is not overrun.
    return b[qBound(0, tab, 3)];
}

QPushButton *frmAutoPrint::printTaggedButton(int tab) const
{
    QPushButton *b[4] = {ui->cmdPrint, ui->cmdPrintTag, ui->cmdPrintCT, ui->cmdPrintUltra};
    return b[qBound(0, tab, 3)];
}

QLabel *frmAutoPrint::statusLabel(int tab) const
{
    QLabel *l[4] = {ui->lblStatus, ui->lblXray, ui->lblCT, ui->lblUltra};
    return l[qBound(0, tab, 3)];
}

QProgressBar *frmAutoPrint::progressBar(int tab) const
{
    QProgressBar *p[4] = {ui->pbarPrint, ui->pbarXray, ui->pbarCT, ui->pbarUltra};
    return p[qBound(0, tab, 3)];
}

void frmAutoPrint::SetAutoPrintColumnWidths()
{
    for (int tab = 0; tab < 4; ++tab) {
        ::ui::FlexGrid &g = *grid(tab);
        // Eleven figures for columns 0 to 10; the radiology lists' further columns keep the width
        // they have.
        const int widths[] = {300, 3000, 4000, 2000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
        for (int c = 0; c < 11 && c < g.cols(); ++c)
            g.setColWidthTwips(c, widths[c]);
    }
}

// Reloads one tab's grid and records in m_hasRows whether it has data. A database error is shown
// and then treated as an empty list, so the tab is disabled instead of showing old rows.
void frmAutoPrint::loadList(int tab)
{
    ::ui::FlexGrid &g = *grid(tab);
    db::Recordset rs;
    try {
        db::Connection &conn = shell::connection();
        rs = tab == Laboratory
                 ? conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_LabAutoPrint"), {gStationCode})
                 : conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RadiologyAutoPrint"),
                                      {gStationCode, kSections[tab].typeCode});
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        rs = db::Recordset();
    }
    m_hasRows[tab] = rs.recordCount() > 0;
    if (m_hasRows[tab]) {
        g.bindRecordset(rs);
        // The request time to the second, as "mm/dd/yyyy hh:mm:ss AM/PM".
        for (int r = 0; r < rs.recordCount(); ++r) {
            // Binding puts a field one column further right and a record one row further down, so
            // field 2 of record 0 is the cell in row 1, column 3. Text that is no valid time is
            // cut to 19 characters.
            const QDateTime when = db::Recordset::valueToDateTime(rs.at(r, 2));
            g.setTextMatrix(r + 1, 3, when.isValid() ? text::usDateTime(when) : db::Recordset::valueToText(rs.at(r, 2)).left(19));
        }
    } else {
        // An empty list still has one blank data row, so the row count alone does not tell whether
        // there are records; m_hasRows does.
        g.setRows(2);
        g.clearGrid();
        g.resetToOneEmptyRow();
    }
    SetAutoPrintColumnWidths();
    ui->tabViewResults->setTabEnabled(tab, m_hasRows[tab]);
}

void frmAutoPrint::RefreshAutoPrintLists()
{
    for (int tab = 0; tab < 4; ++tab)
        loadList(tab);
    SetAutoPrintTabs();
}

// Sets the whole-list buttons both ways but only ever turns the single-row buttons off, since
// these also need a chosen row.
void frmAutoPrint::offerPrinting()
{
    const bool offered = shell::printOffered(shell::resultPrintRight());
    for (int tab = 0; tab < 4; ++tab) {
        printAllButton(tab)->setEnabled(offered);
        if (!offered)
            printTaggedButton(tab)->setEnabled(false);
    }
}

// Asks for the right at the moment of printing, as it may have changed since the buttons were
// enabled. The answer starts as false, so a check that does not finish counts as a refusal, and
// the buttons are then brought up to date.
bool frmAutoPrint::printingAllowed()
{
    bool allowed = false;
    ::ui::guarded([&] { allowed = shell::printAllowed(shell::resultPrintRight()); });
    if (!allowed)
        offerPrinting();
    return allowed;
}

void frmAutoPrint::SetAutoPrintTabs()
{
    offerPrinting();
    for (int tab = 0; tab < 4; ++tab)
        ui->tabViewResults->setTabEnabled(tab, false);
    if (!m_hasRows[0] && !m_hasRows[1] && !m_hasRows[2] && !m_hasRows[3]) {
        info(QStringLiteral("No results are available for printing."));
        // Called from the constructor, the window is not visible yet and showVerifiedResults reads
        // this flag instead; after a print run the open window is closed by reject.
        m_closedEmpty = true;
        if (isVisible())
            reject();
        return;
    }
    // With rows on tabs 1 and 3, tab 1 is selected. The return above ensures that at least one tab
    // has rows, so the index is not negative here.
    int first = -1;
    for (int tab = 0; tab < 4; ++tab) {
        ui->tabViewResults->setTabEnabled(tab, m_hasRows[tab]);
        if (m_hasRows[tab] && first < 0)
            first = tab;
    }
    ui->tabViewResults->setCurrentIndex(first);
}

// Errors are left to the caller; printRow catches them.
void frmAutoPrint::mark(const QString &requestNum, const QString &code)
{
    shell::connection().callProcedure(QStringLiteral("STATION..sp_Comm_UpdateMasterFile"), {requestNum.trimmed(), code});
}

// Fills the laboratory viewer from the list row and the admission's record, then lets it print or
// show. Every patient field is set or cleared first, because the viewer object is used again from
// row to row.
bool frmAutoPrint::PrintLabResult(int row)
{
    Labresultviewer *viewer = labResultViewer();
    if (!viewer)
        return false;
    const ::ui::FlexGrid &g = *grid(Laboratory);
    viewer->sqlConnection = &shell::connection();
    viewer->RequestNum = g.textMatrix(row, 5).trimmed();
    viewer->IDNumber = g.textMatrix(row, 6);
    viewer->UserID = shell::employeeCode();
    viewer->CSNumber = g.textMatrix(row, 4);
    // A clinical printout names its patient, as the chart's print does:
    // the admission's own record, read without moving the patient
    // component's current one; nothing is kept from the viewer's last use.
    viewer->PatientName = g.textMatrix(row, 1);
    viewer->HospitalNumber.clear();
    viewer->RoomNumber.clear();
    viewer->Age.clear();
    viewer->Sex.clear();
    viewer->Status.clear();
    viewer->StationID = gStationCode;
    // Without this component or a matching admission, the printout keeps the name from the list
    // and the other patient fields stay blank.
    if (auto *patients = dynamic_cast<components::PatientSearch *>(gPatientSearch.get())) {
        if (const auto stay = patients->FindAdmission(viewer->IDNumber.trimmed())) {
            const components::AdmissionData &a = stay->data();
            viewer->PatientName = a.Patient.fullName();
            viewer->HospitalNumber = a.HospitalNumber.trimmed();
            viewer->RoomNumber = a.Room.RoomID.trimmed();
            viewer->Age = a.Age;
            viewer->Sex = a.Patient.Sex;
        }
    }
    // One site looks at a tagged result before it prints it.
    const bool showOnly = gClientName == QLatin1String("YGX") && !m_printAll;
    // Showing only needs both settings, AutoPrint off and ViewMode 0; a whole-list run prints at
    // every site, because m_printAll is then true.
    viewer->AutoPrint = !showOnly;
    viewer->ViewMode = showOnly ? 0 : 1;
    const Labresultviewer::Outcome outcome = viewer->Show_Results();
    // Qt stacks override cursors: one is taken off and one put on, so the depth is unchanged and
    // the caller's own restore still matches.
    QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return outcome != Labresultviewer::Outcome::Failed;
}

// Prints one row and returns true only when it was also marked. Marking comes second, so a failed
// printout leaves the result unmarked. Database errors end in the error box and false.
bool frmAutoPrint::printRow(int tab, int row)
{
    const ::ui::FlexGrid &g = *grid(tab);
    const QString request = g.textMatrix(row, 5).trimmed();
    try {
        if (tab == Laboratory) {
            if (!PrintLabResult(row))
                return false;
            mark(request, QStringLiteral("LB"));
            return true;
        }
        const auto cell = [&g, row](int c) { return g.textMatrix(row, c).trimmed(); };
        RadiologyPrintInput in;
        // The numbers follow the field order of the radiology procedure, shifted by one for column
        // 0; a change there has to be repeated here.
        in.requestNumber = request;
        in.patientName = cell(1);
        in.examName = cell(2);
        in.transDate = cell(3);
        in.admission = cell(6);
        in.hospitalNumber = cell(7);
        in.room = cell(8);
        in.sex = cell(9);
        in.age = cell(10);
        in.address = cell(11);
        in.civilStatus = cell(12);
        in.attendingDoctor = cell(13);
        in.readingDoctor = cell(14);
        const RadiologySection &s = kSections[tab];
        // The values follow the struct's field order; the two trues are direct printing and
        // trimmed reference fields.
        const RadiologyPrintSettings settings{s.typeCode, QLatin1String(s.title), QLatin1String(s.caption), true, true};
        switch (PrintRadiologyResults(shell::connection(), in, settings)) {
        case PrintOutcome::Printed:
            mark(request, QLatin1String(s.mark));
            return true;
        case PrintOutcome::NotFound:
            // Nothing was printed: the result stays listed until it can be.
            m_notFound << request;
            return false;
        case PrintOutcome::Failed:
            return false;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
    return false;
}

void frmAutoPrint::tellNothingPrinted()
{
    if (m_notFound.isEmpty())
        return;
    info(QStringLiteral("Nothing was printed for %1, whose result the section has not released yet. "
                        "It stays in the list.")
             .arg(m_notFound.join(QStringLiteral(", "))));
    // Emptied after the message, so the next run does not name these requests again.
    m_notFound.clear();
}

void frmAutoPrint::printAll(int tab)
{
    // Asked once for the whole list; each printout asks again.
    if (!printingAllowed())
        return;
    ::ui::FlexGrid &g = *grid(tab);
    // The heading row is not counted: 6 grid rows are 5 results.
    const int rows = m_hasRows[tab] ? g.rows() - 1 : 0;
    // Without a printer that takes jobs nothing could be printed: say so
    // once, mark nothing.
    if (rows > 0) {
        const QString refusal = report::defaultPrinterRefusal(QStringLiteral("Verified Results"));
        if (!refusal.isEmpty()) {
            ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QLabel *status = statusLabel(tab);
    QProgressBar *bar = progressBar(tab);
    status->setVisible(true);
    bar->setVisible(true);
    // A range of 0 to 0 would turn Qt's progress bar into a busy indicator, so the maximum is at
    // least 1.
    bar->setRange(0, qMax(rows, 1));
    bar->setValue(0);
    if (tab == Laboratory)
        m_printAll = true;
    for (int row = 1; row <= rows; ++row) {
        g.setRow(row);
        const QString prefix = tab == Laboratory ? QStringLiteral("  Printing : ") : QStringLiteral("Printing : ");
        status->setText(prefix + QStringLiteral(" ") + g.textMatrix(row, 1) + QStringLiteral("'s ") + g.textMatrix(row, 2)
                        + QStringLiteral(" result."));
        bar->setValue(row);
        // The return value is ignored on purpose of the loop: one failed row does not stop the
        // rest. The list is reloaded only after the loop, which keeps the row numbers valid.
        printRow(tab, row);
    }
    status->setVisible(false);
    bar->setVisible(false);
    QApplication::restoreOverrideCursor();
    // Told before the reload, which may close the window when nothing is left.
    tellNothingPrinted();
    RefreshAutoPrintLists();
}

void frmAutoPrint::printTagged(int tab)
{
    if (!printingAllowed())
        return;
    ::ui::FlexGrid &g = *grid(tab);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (tab == Laboratory)
        m_printAll = false;
    // Prints the grid's current row, the one last clicked.
    if (m_hasRows[tab])
        printRow(tab, g.row());
    QApplication::restoreOverrideCursor();
    // Off until another row is clicked, because the reload replaces the list the choice was made
    // in.
    printTaggedButton(tab)->setEnabled(false);
    tellNothingPrinted();
    if (tab == Laboratory) {
        // Reloads all four lists, which may select another tab or close the window; the radiology
        // tabs reload only their own list.
        RefreshAutoPrintLists();
    } else {
        // The tab stays selected even when its list became empty (and its
        // tab disabled).
        const int current = ui->tabViewResults->currentIndex();
        // Disabling the current tab makes Qt select another one, so the index is taken before this
        // call and set again after it.
        loadList(tab);
        ui->tabViewResults->setCurrentIndex(current);
    }
}

} // namespace results
