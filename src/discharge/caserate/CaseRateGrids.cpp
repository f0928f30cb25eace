/*
 * Runs the grids of the case-rate window: three lists of doctors with their fees, and the list of
 * diagnoses and procedures with their case rates. Each list is edited through a line edit laid
 * over the clicked cell; typing reaches the grid at once, and committing the entry looks the code
 * up and fills the rest of the line. Tagging a diagnosis line as first or second case rate changes
 * its fees, and also resets amounts in the doctor grids or switches the second one on and off, so
 * the two classes share those widgets. Row 0 is the heading in the grid's own numbering, while its
 * Qt model counts from the first line below it.
 */
#include "discharge/caserate/CaseRateGrids.h"

#include "discharge/caserate/CaseRateLookups.h"
#include "discharge/caserate/CaseRateStore.h"
#include "discharge/caserate/frmSpecificDiagnosis.h"
#include "discharge/order/ICDCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/OldForms.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "shell/Settings.h"
#include "ui_frmHBPSCaseRate.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using discharge::CaseTag;

namespace {

// The no-case-rate text is both shown in the grid and tested for, without regard to case, to tell
// lines that have no package.
const QString kNotification = QStringLiteral("Notification");
const QString kNoCaseRate = QStringLiteral("No case rate.");
// These colour numbers hold blue in the high byte and red in the low one, so 0xFF0000 is blue and
// 0xFF is red.
const QColor kBlue = ui::vbColor(0xFF0000);
const QColor kRed = ui::vbColor(0xFF);
const QColor kBlack = ui::vbColor(0);

bool isAmountChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
}

QString fee(const std::optional<db::Decimal> &value)
{
    // A fee that was not found leaves the cell blank, which keeps it apart from a figure.
    return value ? text::formatNumber(*value, QStringLiteral("#,###")) : QString();
}

ICDCodeSearch *icdSearch()
{
    // The cast gives null both when no search object is set and when it is of another type, so one
    // test covers the two and callers can use the result unchecked.
    auto *search = dynamic_cast<ICDCodeSearch *>(gICDCodeSearch.get());
    if (!search)
        throw db::DbError(QStringLiteral("The diagnosis-code search is not available."));
    return search;
}

clsCodeSearch *codeSearch()
{
    auto *search = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!search)
        throw db::DbError(QStringLiteral("The code search is not available."));
    return search;
}

// The editor laid over a grid's cells.
QLineEdit *cellEditor(ui::FlexGrid &grid, const char *name)
{
    // The viewport is the parent because visualRect gives cell positions in its coordinates. It
    // also owns the editor and deletes it with the grid.
    auto *e = new QLineEdit(grid.viewport());
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

// The editors are created here, so the three grids must already exist in the window's ui. The
// connection and the least fee are kept as functions and asked for at each use, so both reflect
// the moment of the call.
CaseRateDoctorGrids::CaseRateDoctorGrids(Ui::frmHBPSCaseRate &ui, const discharge::OrderPatient &patient,
                                         std::function<db::Connection &()> connection, std::function<qint64(int)> leastFee)
    : m_ui(ui), m_patient(patient), m_connection(std::move(connection)), m_leastFee(std::move(leastFee)),
      m_other(cellEditor(*ui.mshflxPF, "txtEntry")), m_case1(cellEditor(*ui.flxCaseRate1Dr, "txtCase1Dr")),
      m_case2(cellEditor(*ui.flxCaseRate2Dr, "txtCase2Dr"))
{
}

// Maps a kind to its grid. editorOf must keep the same pairing, since an editor is a child of its
// own grid's viewport and would be laid out over the wrong cells otherwise.
ui::FlexGrid &CaseRateDoctorGrids::grid(GridKind kind)
{
    switch (kind) {
    case frmHBPSCaseRate::CaseRate1:
        return *m_ui.flxCaseRate1Dr;
    case frmHBPSCaseRate::CaseRate2:
        return *m_ui.flxCaseRate2Dr;
    case frmHBPSCaseRate::OtherDoctors:
        break;
    }
    return *m_ui.mshflxPF;
}

QLineEdit *CaseRateDoctorGrids::editorOf(GridKind kind) const
{
    switch (kind) {
    case frmHBPSCaseRate::CaseRate1:
        return m_case1;
    case frmHBPSCaseRate::CaseRate2:
        return m_case2;
    case frmHBPSCaseRate::OtherDoctors:
        break;
    }
    return m_other;
}

// Leaves the heading and one empty line, which load either replaces with saved lines or fills with
// the admission's doctors.
void CaseRateDoctorGrids::setUp(ui::FlexGrid &grid)
{
    grid.clearGrid();
    grid.setCols(3);
    grid.setRows(2);
    const QStringList heads = {QStringLiteral("Doctor's ID"), QStringLiteral("Doctor's Name"), QStringLiteral("Amount")};
    const int widths[] = {1000, 4000, 1000};
    for (int c = 0; c < 3; ++c) {
        grid.setTextMatrix(0, c, heads.at(c));
        grid.setColWidthTwips(c, widths[c]);
    }
}

void CaseRateDoctorGrids::setRowColor(ui::FlexGrid &grid, int row, const QColor &color)
{
    for (int c = 0; c < grid.cols(); ++c)
        grid.setCellForeColor(row, c, color);
}

// Fills the three grids from the fees saved for the admission if there are any. Without them it
// proposes the admission's doctors, then the additional ones, with no amounts. The two sources are
// not mixed.
void CaseRateDoctorGrids::load()
{
    for (ui::FlexGrid *g : {m_ui.mshflxPF, m_ui.flxCaseRate1Dr, m_ui.flxCaseRate2Dr})
        setUp(*g);
    db::Connection &conn = m_connection();
    const QString id = m_patient.admissionId.trimmed();
    const QString attending = m_patient.attendingDoctorCode;
    if (const std::optional<discharge::SavedFees> saved = discharge::loadSavedFees(conn, id)) {
        const struct {
            ui::FlexGrid *grid;
            const QVector<discharge::DoctorFeeLine> *lines;
        } grids[] = {{m_ui.mshflxPF, &saved->others}, {m_ui.flxCaseRate1Dr, &saved->caseRate1},
                     {m_ui.flxCaseRate2Dr, &saved->caseRate2}};
        for (const auto &g : grids) {
            // A grid without saved lines keeps the empty line from setUp, so there is still a line
            // to click.
            if (g.lines->isEmpty())
                continue;
            // One row for the heading plus one per line. Each saved line names its own row, which
            // has to lie between 1 and the number of lines.
            g.grid->setRows(1 + g.lines->size());
            for (const discharge::DoctorFeeLine &l : *g.lines) {
                g.grid->setTextMatrix(l.row, 0, l.doctorId);
                g.grid->setTextMatrix(l.row, 1, l.name);
                g.grid->setTextMatrix(l.row, 2, l.amount);
                if (!attending.isEmpty() && l.doctorId == attending)
                    setRowColor(*g.grid, l.row, kBlue);
            }
        }
        return;
    }
    for (const discharge::AdmissionDoctor &d : discharge::loadAdmissionDoctors(conn, id))
        addPatientDoctor(d.caseRate1 ? frmHBPSCaseRate::CaseRate1 : frmHBPSCaseRate::OtherDoctors, d.code, d.name);
    // These run after the admission's doctors so that isListed can see them. The new row is added
    // first and passed as the row to skip; a doctor already shown in one of the three grids has
    // the row taken away again.
    for (const discharge::AdmissionDoctor &d : discharge::loadAdditionalDoctors(conn, id)) {
        m_ui.mshflxPF->setRows(m_ui.mshflxPF->rows() + 1);
        const int row = m_ui.mshflxPF->rows() - 1;
        if (isListed(d.code, row, frmHBPSCaseRate::OtherDoctors)) {
            m_ui.mshflxPF->removeItem(row);
            continue;
        }
        m_ui.mshflxPF->setTextMatrix(row, 0, d.code);
        m_ui.mshflxPF->setTextMatrix(row, 1, d.name);
    }
}

void CaseRateDoctorGrids::addPatientDoctor(GridKind kind, const QString &code, const QString &name)
{
    ui::FlexGrid &g = grid(kind);
    int row = 1;
    for (int scanned = 0; scanned < 30 && row < g.rows() && !g.textMatrix(row, 0).isEmpty(); ++scanned) {
        ++row;
        if (row >= g.rows())
            g.setRows(row + 1);
    }
    if (isListed(code, row, kind)) {
        // With two rows the free line is the single one under the heading and must stay. Otherwise
        // the free line is removed, since the doctor is not added.
        if (g.rows() > 2)
            g.removeItem(row);
        return;
    }
    if (code == m_patient.attendingDoctorCode)
        setRowColor(g, row, kBlue);
    g.setTextMatrix(row, 0, code);
    g.setTextMatrix(row, 1, name);
    g.setTextMatrix(row, 2, QString());
}

// Tells whether a doctor already stands on a line other than the given one. An empty code and "0",
// which marks a name typed by hand, do not count as doctors, so several such lines may exist.
bool CaseRateDoctorGrids::isListed(const QString &code, int row, GridKind kind) const
{
    if (code.isEmpty() || code == QLatin1String("0"))
        return false;
    const auto search = [&](const ui::FlexGrid &g, int skip) {
        for (int r = 1; r < g.rows(); ++r) {
            if (r == skip)
                continue;
            const QString c = g.textMatrix(r, 0);
            if (!c.isEmpty() && c != QLatin1String("0") && c.compare(code, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    // The other doctors are checked against all three grids. A case-rate grid is checked against
    // itself and the other doctors, but not against the other case rate, so one doctor can serve
    // both. A skip of -1 matches no row and searches the whole grid.
    switch (kind) {
    case frmHBPSCaseRate::OtherDoctors:
        return search(*m_ui.mshflxPF, row) || search(*m_ui.flxCaseRate1Dr, -1) || search(*m_ui.flxCaseRate2Dr, -1);
    case frmHBPSCaseRate::CaseRate1:
        return search(*m_ui.mshflxPF, -1) || search(*m_ui.flxCaseRate1Dr, row);
    case frmHBPSCaseRate::CaseRate2:
        return search(*m_ui.mshflxPF, -1) || search(*m_ui.flxCaseRate2Dr, row);
    }
    return false;
}

// Lays the kind's editor over a cell and records which cell it is. textEdited and commitEntry work
// on that record, not on the grid's current cell. The row must be at least 1, because the model
// index is one less than the grid row.
void CaseRateDoctorGrids::placeEditor(GridKind kind, int col, int row)
{
    ui::FlexGrid &g = grid(kind);
    QLineEdit *e = editorOf(kind);
    const QRect cell = g.visualRect(g.model()->index(row - 1, col));
    e->setGeometry(cell.adjusted(2, 1, -2, -1));
    // Amounts take the characters of a figure (digits, the grouping comma
    // and the point, so that a pasted "1,234,567.50" keeps its value); every
    // key arrives in capitals.
    if (auto *filter = e->findChild<::ui::KeyFilter *>()) {
        filter->setModes(::ui::KeyFilter::NoQuote | ::ui::KeyFilter::UpperCase);
        // The same editor serves all three columns, so the empty rule is needed to lift the
        // figures-only rule an amount cell left behind.
        filter->setAllowed(col == 2 ? ::ui::KeyFilter::CharRule(isAmountChar) : ::ui::KeyFilter::CharRule());
    }
    e->show();
    e->setText(g.textMatrix(row, col));
    m_kind = kind;
    m_row = row;
    m_col = col;
    g.setRow(row);
    g.setCol(col);
}

// Opens the editor on a clicked cell if that cell may be edited. The editors of all three grids
// are hidden first, so a click that is turned down also closes whatever entry was open.
void CaseRateDoctorGrids::clickCell(GridKind kind, int row, int col)
{
    for (GridKind other : {frmHBPSCaseRate::OtherDoctors, frmHBPSCaseRate::CaseRate1, frmHBPSCaseRate::CaseRate2})
        editorOf(other)->hide();
    ui::FlexGrid &g = grid(kind);
    if (row < 1 || !g.isEnabled())
        return;
    // A name can be typed only on a line with code "0"; for other codes it comes from the doctor
    // look-up.
    if (col == 1 && g.textMatrix(row, 0) != QLatin1String("0"))
        return;
    // An amount needs a doctor's name on its line.
    if (col == 2 && g.textMatrix(row, 1).trimmed().isEmpty())
        return;
    placeEditor(kind, col, row);
    QLineEdit *e = editorOf(kind);
    e->setFocus();
    e->end(false);
}

// Copies each change from the editor to the grid. Names and amounts are written as typed, while a
// code is not written here but waits for commitEntry to look it up.
void CaseRateDoctorGrids::textEdited(const QString &text)
{
    if (m_row < 1)
        return;
    ui::FlexGrid &g = grid(m_kind);
    QLineEdit *e = editorOf(m_kind);
    if (m_col != 0) {
        // An amount is rewritten as it is typed, and the editor gets the new text only if it
        // differs, so grid and editor show the same figure.
        const QString shown = m_col == 2 ? discharge::typedAmountText(text) : text;
        g.setTextMatrix(m_row, m_col, shown);
        if (shown != text) {
            e->setText(shown);
        }
        e->end(false);
        return;
    }
    e->end(false);
    // Typing over a doctor's code takes the doctor off the line at once.
    if (g.textMatrix(m_row, 0) != text) {
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(m_row, c, QString());
        // The line may have been blue for the attending doctor, and that no longer holds once the
        // doctor is gone.
        setRowColor(g, m_row, kBlack);
    }
}

// Finishes the cell under the editor and moves the entry on: from code to amount, or for code "0"
// to the name and then the amount, and from there to the next line's code. Refused input returns
// early and the editor does not move on. Without a placed editor it does nothing.
void CaseRateDoctorGrids::commitEntry()
{
    if (m_row < 1)
        return;
    const GridKind kind = m_kind;
    ui::FlexGrid &g = grid(kind);
    QLineEdit *e = editorOf(kind);
    const int row = m_row;
    if (m_col == 0) {
        const QString typed = e->text();
        if (typed != QLatin1String("0")) {
            clsCodeSearch *search = codeSearch();
            if (search->SearchListing(typed.trimmed(), clsCodeSearch::Doctors)) {
                const QString code = search->DoctorRecord.ResultCode;
                // The code the search returned is tested, not the text typed, since the search may
                // have led to another doctor. Nothing has been written at this point, so a
                // duplicate leaves the line as it is with the editor still open.
                if (isListed(code, row, kind)) {
                    ::ui::msgBox(QStringLiteral("Name of doctor already exists. Please double-check the list."),
                                 ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
                    return;
                }
                // Set both ways, because the line may carry the colour of the doctor it held
                // before.
                setRowColor(g, row, code == m_patient.attendingDoctorCode ? kBlue : kBlack);
                g.setTextMatrix(row, 0, code);
                g.setTextMatrix(row, 1, search->DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") +
                                            search->DoctorRecord.FirstName.trimmed() + QLatin1Char(' ') +
                                            search->DoctorRecord.MiddleName.trimmed());
                placeEditor(kind, 2, row);
                e->setFocus();
            } else {
                // An unknown code empties the line, amount included, and closes the editor before
                // the message is shown.
                for (int c = 0; c < 3; ++c)
                    g.setTextMatrix(row, c, QString());
                e->hide();
                ::ui::msgBox(QStringLiteral("You have entered an invalid doctor code."), ::ui::Buttons::Ok,
                             ::ui::Icon::Information, kNotification);
                g.setFocus();
            }
        } else {
            // Code "0" skips the look-up and opens the name cell, which clickCell also leaves open
            // to typing for this code.
            g.setTextMatrix(row, 0, QStringLiteral("0"));
            placeEditor(kind, 1, row);
        }
        return;
    }
    // With a single doctor per case rate the minimum is checked at once. The total is read from
    // the grid, where textEdited has already put the typed figure. With a minimum of 5,000 an
    // entry of 4,000 is refused, and both the cell and the editor are emptied for a new figure.
    if (m_col == 2 && !gMultipleDxNurseCaseRate && kind != frmHBPSCaseRate::OtherDoctors) {
        const qint64 minimum = m_leastFee(kind == frmHBPSCaseRate::CaseRate1 ? 1 : 2);
        if (discharge::ComputeTotalPF(g) < minimum) {
            ::ui::msgBox(QStringLiteral("The total amount for 'Case Rate %1 Doctor' must not be less than ")
                                 .arg(kind == frmHBPSCaseRate::CaseRate1 ? 1 : 2) +
                             text::formatNumber(db::Decimal(static_cast<long long>(minimum)), QStringLiteral("#,###")) +
                             QLatin1Char('.'),
                         ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
            g.setTextMatrix(row, 2, QString());
            e->setText(QString());
            return;
        }
    }
    // A typed "0" is stored as it stands, because the pattern used for other amounts has no
    // mandatory digit.
    const QString typed = e->text();
    if (m_col == 2)
        g.setTextMatrix(row, 2, typed == QLatin1String("0") ? typed : text::formatNumber(typed, QStringLiteral("#,###")));
    else
        g.setTextMatrix(row, 1, typed);
    // These grids take several doctors, so the entry goes on to another cell. A case-rate grid
    // limited to one doctor ends the entry by hiding the editor.
    if (kind == frmHBPSCaseRate::OtherDoctors || gMultipleDxNurseCaseRate) {
        if (m_col == 2) {
            const bool added = row == g.rows() - 1;
            if (added)
                g.setRows(g.rows() + 1);
            g.scrollTo(g.model()->index(row, 0));
            placeEditor(kind, 0, row + 1);
            if (added)
                e->clear();
            e->setFocus();
        } else {
            placeEditor(kind, 2, row);
            e->setFocus();
        }
    } else {
        e->hide();
    }
}


CaseRateDiagnosisGrid::CaseRateDiagnosisGrid(QWidget &window, Ui::frmHBPSCaseRate &ui,
                                             const discharge::OrderPatient &patient,
                                             std::function<db::Connection &()> connection)
    : m_window(window), m_ui(ui), m_patient(patient), m_connection(std::move(connection)),
      m_editor(cellEditor(*ui.mshflxICD, "txtDiagEntry"))
{
    // The buttons are found by object name, so the window's widgets must exist before this object
    // is built. placeSearchButtons uses them without a test for null.
    for (int k = 0; k < 10; ++k)
        m_search << m_window.findChild<QPushButton *>(QStringLiteral("cmdICDSearch_%1").arg(k));
}

// Builds the diagnosis list from the database. The procedures grid should already be filled by
// loadPostedProcedures, because restoring a saved case rate looks there for its procedure and
// addPostedProcedures copies from it. Totals come last, when the fees and tags are in place.
void CaseRateDiagnosisGrid::load(bool withProcedures)
{
    setUp();
    loadFinalDiagnoses();
    placeSearchButtons();
    if (withProcedures)
        addPostedProcedures();
    computeTotals();
}

// Copies the posted procedures into their own grid, at most seven columns wide. The other methods
// read the code from column 0, the description from 1, the units from 2 and the two fees from 4
// and 5. An empty result leaves the grid untouched.
void CaseRateDiagnosisGrid::loadPostedProcedures()
{
    const db::Recordset rs = discharge::loadPostedProcedures(m_connection(), m_patient.admissionId.trimmed());
    if (rs.isEmpty())
        return;
    m_ui.flxRVS->setRows(1 + rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < qMin(7, rs.fieldCount()); ++c)
            m_ui.flxRVS->setTextMatrix(r + 1, c, db::Recordset::valueToText(rs.at(r, c)));
}

bool CaseRateDiagnosisGrid::isPostedProcedure(const QString &code) const
{
    for (int r = 1; r < m_ui.flxRVS->rows(); ++r)
        if (m_ui.flxRVS->textMatrix(r, 0) == code)
            return true;
    return false;
}

// Adds the posted procedures that no diagnosis line carries yet, starting at the first line
// without a diagnosis code. It must follow loadFinalDiagnoses, which may have joined some of the
// procedures to their diagnoses.
void CaseRateDiagnosisGrid::addPostedProcedures()
{
    db::Connection &conn = m_connection();
    int r = 1;
    while (r < m_ui.mshflxICD->rows() && !m_ui.mshflxICD->textMatrix(r, 1).isEmpty())
        ++r;
    for (int j = 1; j < m_ui.flxRVS->rows(); ++j) {
        const QString code = m_ui.flxRVS->textMatrix(j, 0);
        bool carried = false;
        // The scan covers lines written earlier in this loop too, so a procedure posted twice gets
        // one line.
        for (int i = 1; i < m_ui.mshflxICD->rows(); ++i)
            carried = carried || m_ui.mshflxICD->textMatrix(i, 2) == code;
        if (carried)
            continue;
        // An empty row always follows the one written.
        if (r >= m_ui.mshflxICD->rows() - 1)
            m_ui.mshflxICD->setRows(r + 2);
        // The tags are indexed by grid row and have to grow with it.
        ensureTagRows();
        m_ui.mshflxICD->setTextMatrix(r, 2, code);
        m_ui.mshflxICD->setTextMatrix(r, 3, m_ui.flxRVS->textMatrix(j, 1));
        m_ui.mshflxICD->setTextMatrix(r, 4, m_ui.flxRVS->textMatrix(j, 2));
        setCaseRateCell(r, GetPackageNameByRvs(conn, code));
        m_ui.mshflxICD->setTextMatrix(r, 6, text::formatNumber(m_ui.flxRVS->textMatrix(j, 4), QStringLiteral("#,###")));
        m_ui.mshflxICD->setTextMatrix(r, 7, text::formatNumber(m_ui.flxRVS->textMatrix(j, 5), QStringLiteral("#,###")));
        // Runs after the fees are written, because a saved second case rate replaces them with the
        // fees of that rate.
        restoreProcedureCaseRate(code, r);
        ++r;
    }
    m_ui.mshflxICD->setCol(1);
}

// Puts back the tag saved for a procedure line. A first case rate keeps the fees already on the
// line, while a second one takes its own fees and opens the second doctor grid. Without a saved
// record the line stays untagged.
void CaseRateDiagnosisGrid::restoreProcedureCaseRate(const QString &rvs, int row)
{
    if (rvs.isEmpty())
        return;
    db::Connection &conn = m_connection();
    const std::optional<discharge::SavedCaseRate> saved = discharge::loadSavedProcedureCaseRate(conn, m_patient.admissionId, rvs);
    if (!saved)
        return;
    const CaseTag tag = saved->tag;
    if (tag == CaseTag::First) {
        setTag(row, CaseTag::First);
        m_ui.lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (tag == CaseTag::Second) {
        setTag(row, CaseTag::Second);
        m_ui.flxCaseRate2Dr->setEnabled(true);
        writeFees(row, GetPackageIdByRvs(conn, saved->rvs), 2);
    }
}

// Joins a diagnosis line with the procedure and tag saved for it. When a procedure was saved, its
// code, description, units, package and fees replace those of the diagnosis, whose own text
// remains in column 0.
void CaseRateDiagnosisGrid::restoreDiagnosisCaseRate(const QString &icd, int row)
{
    db::Connection &conn = m_connection();
    const std::optional<discharge::SavedCaseRate> saved = discharge::loadSavedDiagnosisCaseRate(conn, m_patient.admissionId, icd);
    if (!saved) {
        m_ui.mshflxICD->setCol(1);
        return;
    }
    m_ui.mshflxICD->setRow(row);
    const QString rvs = saved->rvs;
    if (!rvs.isEmpty()) {
        // A procedure no longer posted leaves the row as loaded, untagged.
        if (!isPostedProcedure(rvs)) {
            m_ui.mshflxICD->setCol(1);
            return;
        }
        m_ui.mshflxICD->setTextMatrix(row, 2, rvs);
        // The wording saved for this admission goes before the standard description.
        const QString saved = GetSavedRvsDescription(conn, rvs, m_patient.admissionId);
        m_ui.mshflxICD->setTextMatrix(row, 3, saved.isEmpty() ? GetRvsDescription(conn, rvs) : saved);
        const std::optional<db::Decimal> unit = GetRvsUnit(conn, rvs);
        m_ui.mshflxICD->setTextMatrix(row, 4, unit ? text::formatNumber(*unit, QStringLiteral("#,##0.##")) : QString());
        setCaseRateCell(row, GetPackageNameByRvs(conn, rvs));
        writeFees(row, GetPackageIdByRvs(conn, rvs), 1);
    }
    const CaseTag tag = saved->tag;
    if (tag == CaseTag::First) {
        setTag(row, CaseTag::First);
        m_ui.lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (tag == CaseTag::Second) {
        setTag(row, CaseTag::Second);
        m_ui.flxCaseRate2Dr->setEnabled(true);
        // Overwrites the fees of rate 1 written before. The package is the procedure's if the line
        // has one, otherwise the diagnosis's.
        writeFees(row, rvs.isEmpty() ? GetPackageIdByIcd(conn, m_ui.mshflxICD->textMatrix(row, 1)) : GetPackageIdByRvs(conn, rvs), 2);
    }
    m_ui.mshflxICD->setCol(1);
}

// Keeps at least one tag for each grid row, heading included. It grows the list and never shortens
// it; added rows start untagged.
void CaseRateDiagnosisGrid::ensureTagRows()
{
    if (m_tags.size() < m_ui.mshflxICD->rows())
        m_tags.resize(m_ui.mshflxICD->rows(), CaseTag::None);
}

// The stored tag and the row's background change together, so tags should be set through here.
// Totals are computed from the tags and not from the colour.
void CaseRateDiagnosisGrid::setTag(int row, CaseTag tag)
{
    ensureTagRows();
    m_tags[row] = tag;
    for (int c = 0; c < m_ui.mshflxICD->cols(); ++c)
        m_ui.mshflxICD->setCellBackColor(row, c, discharge::caseTagColor(tag));
}

// Writes the hospital and professional fee of a package at case rate 1 or 2. The totals are not
// refreshed here, so callers run computeTotals once their changes are done.
void CaseRateDiagnosisGrid::writeFees(int row, const QString &packageId, qint16 caseRate)
{
    db::Connection &conn = m_connection();
    m_ui.mshflxICD->setTextMatrix(row, 6, fee(GetHospitalFee(conn, packageId, caseRate)));
    m_ui.mshflxICD->setTextMatrix(row, 7, fee(GetProfessionalFee(conn, packageId, caseRate)));
}

// Blue marks a line with a package, red one that has none, whether the text is empty or says so.
void CaseRateDiagnosisGrid::setCaseRateCell(int row, const QString &text)
{
    m_ui.mshflxICD->setTextMatrix(row, 5, text);
    const bool package = !text.isEmpty() && text.compare(kNoCaseRate, Qt::CaseInsensitive) != 0;
    m_ui.mshflxICD->setCellForeColor(row, 5, package ? kBlue : kRed);
}

// Resets the grid to its headings and two empty lines. Column 0 has no width and holds the
// diagnosis text out of sight, which is needed where column 3 shows a procedure's description
// instead.
void CaseRateDiagnosisGrid::setUp()
{
    m_ui.mshflxICD->clearGrid();
    m_ui.mshflxICD->setCols(9);
    m_ui.mshflxICD->setRows(3);
    const QStringList heads = {QString(), QStringLiteral("ICD"), QStringLiteral("RVS Code"),
                               QStringLiteral("Description/Diagnosis"), QStringLiteral("RUV Pts."),
                               QStringLiteral("Case Rate/Subgroup"), QStringLiteral("Hosp. Fee"),
                               QStringLiteral("Prof. Fee"), QStringLiteral("Operation Date")};
    const int widths[] = {0, 1000, 1000, 4300, 1000, 4000, 1000, 1000, 2000};
    for (int c = 0; c < 9; ++c) {
        m_ui.mshflxICD->setTextMatrix(0, c, heads.at(c));
        m_ui.mshflxICD->setColWidthTwips(c, widths[c]);
    }
    // The diagnosis gives way to the codes and fees that tell the lines apart.
    m_ui.mshflxICD->setFreeTextColumn(3);
    m_ui.mshflxICD->setRow(1);
    m_ui.mshflxICD->setCol(1);
    // Cleared first, since ensureTagRows only adds and would leave the tags of the previous
    // content in place.
    m_tags.clear();
    ensureTagRows();
}

// Loads the saved diagnoses in two passes: first the raw result columns, then for each line with a
// code the package, fees, description and saved case rate, which overwrite what the first pass put
// in those columns.
void CaseRateDiagnosisGrid::loadFinalDiagnoses()
{
    db::Connection &conn = m_connection();
    const db::Recordset rs = discharge::loadFinalDiagnoses(conn, m_patient.admissionId);
    if (rs.isEmpty()) {
        m_ui.lblCase1->setText(QStringLiteral("Attending Doctor:"));
    } else {
        // Each saved diagnosis is a row with its code in column 1; any
        // further result columns follow it.
        m_ui.mshflxICD->setRows(1 + rs.recordCount());
        for (int r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < rs.fieldCount() && c + 1 < m_ui.mshflxICD->cols(); ++c)
                m_ui.mshflxICD->setTextMatrix(r + 1, c + 1, db::Recordset::valueToText(rs.at(r, c)));
    }
    // Gives the list at least nine lines under the heading, the number placeSearchButtons can
    // serve. Three diagnoses make four rows and are brought up to ten, while twelve diagnoses keep
    // their thirteen.
    if (m_ui.mshflxICD->rows() < 11)
        m_ui.mshflxICD->setRows(10);
    ensureTagRows();
    if (rs.isEmpty())
        return;
    m_ui.lblCase1->setText(QStringLiteral("Attending Doctor:"));
    for (int r = 1; r < m_ui.mshflxICD->rows(); ++r) {
        const QString code = m_ui.mshflxICD->textMatrix(r, 1);
        if (code.isEmpty())
            continue;
        const QString pkg = GetPackageIdByIcd(conn, code);
        m_ui.mshflxICD->setTextMatrix(r, 5, GetPackageName(conn, pkg));
        writeFees(r, pkg, 1);
        const QString saved = GetSavedIcdDescription(conn, code, m_patient.admissionId);
        // The wording saved for the admission comes first, then the case-rate description if the
        // code has a package, then the plain description of the code.
        m_ui.mshflxICD->setTextMatrix(r, 3, !saved.isEmpty() ? saved
                                        : !pkg.isEmpty() ? GetCaseRateDescription(conn, code)
                                                         : GetIcdDescription(conn, code));
        // Copied before the saved case rate is restored, because that step may put a procedure's
        // description in column 3 and the diagnosis text would be lost.
        m_ui.mshflxICD->setTextMatrix(r, 0, m_ui.mshflxICD->textMatrix(r, 3));
        setCaseRateCell(r, m_ui.mshflxICD->textMatrix(r, 5).isEmpty() ? kNoCaseRate : m_ui.mshflxICD->textMatrix(r, 5));
        restoreDiagnosisCaseRate(code, r);
    }
}

// Lines up the search buttons with the first nine lines at most; later lines have none.
void CaseRateDiagnosisGrid::placeSearchButtons()
{
    const int top = m_ui.mshflxICD->geometry().top();
    for (int i = 1; i < m_ui.mshflxICD->rows() && i <= 9; ++i) {
        QPushButton *b = m_search.at(i - 1);
        const int y = m_ui.mshflxICD->horizontalHeader()->height() + m_ui.mshflxICD->rowViewportPosition(i - 1);
        b->setGeometry(b->x(), top + y + 2, b->width(), m_ui.mshflxICD->rowHeight(i - 1));
        b->show();
        b->raise();
        b->setEnabled(true);
    }
}

// Has to be called after any change of fees or tags. Besides the two labels it refreshes the
// stored professional fees of both case rates.
void CaseRateDiagnosisGrid::computeTotals()
{
    const discharge::CaseRateTotals t = discharge::computeCaseRateTotals(*m_ui.mshflxICD, m_tags);
    m_pf1 = t.caseRate1PF;
    m_pf2 = t.caseRate2PF;
    m_ui.lblHF->setText(text::formatNumber(t.hospitalFee, QStringLiteral("#,###")));
    m_ui.lblPF->setText(text::formatNumber(t.professionalFee, QStringLiteral("#,###")));
}

// Looks for a line whose package may serve as second case rate and stops at the first one. On a
// line with both codes the procedure decides the package, as it does for the fees.
bool CaseRateDiagnosisGrid::allowsAnySecondCaseRate()
{
    db::Connection &conn = m_connection();
    for (int r = 1; r < m_ui.mshflxICD->rows(); ++r) {
        const QString rvs = m_ui.mshflxICD->textMatrix(r, 2);
        const QString icd = m_ui.mshflxICD->textMatrix(r, 1);
        if (rvs.isEmpty() && icd.isEmpty())
            continue;
        const QString pkg = !rvs.isEmpty() ? GetPackageIdByRvs(conn, rvs) : GetPackageIdByIcd(conn, icd);
        if (!pkg.isEmpty() && IsSecondCaseRateAllowed(conn, pkg))
            return true;
    }
    return false;
}

// Looks for a diagnosis code on the other lines, ignoring case. The line being edited is left out
// so that its own code can be entered again.
bool CaseRateDiagnosisGrid::isSelected(const QString &code, int row) const
{
    for (int r = 1; r < m_ui.mshflxICD->rows(); ++r) {
        if (r == row)
            continue;
        const QString c = m_ui.mshflxICD->textMatrix(r, 1);
        if (!c.isEmpty() && c.compare(code, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Lays the one editor of this grid over the code cell of a line. It stays in column 1, so only the
// row has to be remembered.
void CaseRateDiagnosisGrid::placeEditor(int row)
{
    const QRect cell = m_ui.mshflxICD->visualRect(m_ui.mshflxICD->model()->index(row - 1, 1));
    m_editor->setGeometry(cell.adjusted(2, 1, -1, -1));
    m_editor->show();
    m_editor->setText(m_ui.mshflxICD->textMatrix(row, 1));
    m_editRow = row;
    m_ui.mshflxICD->setRow(row);
    m_ui.mshflxICD->setCol(1);
}

// Removes a line's tag along with its effect on the doctor grids: the caption returns to the
// attending doctor for a first case rate, the second grid is switched off for a second one, and
// the amount on that grid's first line is emptied. Fees and totals are left to the caller.
void CaseRateDiagnosisGrid::removeTagOf(int row)
{
    const CaseTag was = tagOf(row);
    if (was == CaseTag::First) {
        m_ui.lblCase1->setText(QStringLiteral("Attending Doctor:"));
        m_ui.flxCaseRate1Dr->setTextMatrix(1, 2, QString());
    } else if (was == CaseTag::Second) {
        m_ui.flxCaseRate2Dr->setEnabled(false);
        m_ui.flxCaseRate2Dr->setTextMatrix(1, 2, QString());
    }
    setTag(row, CaseTag::None);
}

// Takes the diagnosis off a line. If the line also carries a procedure, the procedure with its
// fees and tag stays; otherwise the whole line is emptied and untagged.
void CaseRateDiagnosisGrid::clearRow(int row)
{
    m_ui.mshflxICD->setTextMatrix(row, 1, QString());
    m_ui.mshflxICD->setTextMatrix(row, 0, QString());
    if (m_ui.mshflxICD->textMatrix(row, 2).isEmpty()) {
        for (int c = 3; c <= 8; ++c)
            m_ui.mshflxICD->setTextMatrix(row, c, QString());
        removeTagOf(row);
        // The line's codes are empty by now, so it no longer counts in this test. If no remaining
        // line allows a second case rate, the doctor on the first line of the second grid is
        // removed as well.
        if (!allowsAnySecondCaseRate()) {
            m_ui.flxCaseRate2Dr->setTextMatrix(1, 1, QString());
            m_ui.flxCaseRate2Dr->setTextMatrix(1, 0, QString());
        }
    }
    computeTotals();
}

void CaseRateDiagnosisGrid::textEdited(int row, const QString &text)
{
    if (row < 1 || row >= m_ui.mshflxICD->rows())
        return;
    // The diagnosis goes at the first differing character, so the line does not show a description
    // and fees that belong to another code. enterCode fills it again.
    if (text != m_ui.mshflxICD->textMatrix(row, 1))
        clearRow(row);
}

// Validates a typed or searched code and fills the line from it. The code itself is written near
// the end, so an entry that is refused or cancelled does not put the new code on the line. On
// success the editor closes and the totals are renewed.
void CaseRateDiagnosisGrid::enterCode(int row, const QString &text)
{
    if (row < 1 || row >= m_ui.mshflxICD->rows())
        return;
    // The grid is off while the entry runs, and on again at every exit.
    m_ui.mshflxICD->setEnabled(false);
    // The pointer owns nothing. It is given the window's address because a unique_ptr calls its
    // deleter only when it is not null; the deleter ignores the address and switches the grid back
    // on.
    const std::unique_ptr<void, std::function<void(void *)>> enable(&m_window, [this](void *) { m_ui.mshflxICD->setEnabled(true); });
    // Empty text passes this test and goes on to the search.
    if (!text.isEmpty() && text.size() < 3) {
        ShowCustomMessage(QStringLiteral("Please enter at least three characters for the search keyword."));
        return;
    }
    db::Connection &conn = m_connection();
    ICDCodeSearch *search = icdSearch();
    search->clsICD.isphilhealth = true;
    if (!search->ValidateICDCode(text, QStringLiteral("Diagnosis")))
        return;
    // Read back from the search, as the code it settled on may differ from the text entered.
    const QString code = search->clsICD.ICDCode.trimmed();
    if (isSelected(code, row)) {
        ShowCustomMessage(code.toUpper() + QStringLiteral(" is already selected. Please double-check the code."));
        return;
    }
    const QString pkg = GetPackageIdByIcd(conn, code);
    const bool procedureRow = !m_ui.mshflxICD->textMatrix(row, 2).isEmpty();
    // On a procedure line column 3 belongs to the procedure, so the diagnosis text goes to the
    // hidden column 0.
    const auto writeDescription = [&](const QString &d) { m_ui.mshflxICD->setTextMatrix(row, procedureRow ? 0 : 3, d); };
    if (!pkg.isEmpty()) {
        const QString description = GetCaseRateDescription(conn, code).trimmed();
        frmSpecificDiagnosis dialog(&m_window);
        // The choice is offered when the look-up finds specific diagnoses to list. Otherwise the
        // case-rate description is taken as it is.
        if (FillSpecificDiagnoses(conn, dialog.list(), description, code, kSpecificDiagnosisCheck)) {
            dialog.setCode(code);
            dialog.SplitDiagnosis(description, code);
            // A cancelled choice stops the entry: the code is not written.
            if (::ui::execModal(dialog) != QDialog::Accepted)
                return;
            if (!procedureRow)
                m_ui.mshflxICD->setTextMatrix(row, 3, dialog.finalText());
            m_ui.mshflxICD->setTextMatrix(row, 0, dialog.finalText());
        } else {
            writeDescription(description);
        }
    } else {
        writeDescription(GetIcdDescription(conn, code).trimmed());
    }
    if (!procedureRow) {
        // A new diagnosis brings a different package, so a tag given to the old one is dropped. A
        // procedure line skips this block and keeps its tag, case rate and fees.
        removeTagOf(row);
        if (!pkg.isEmpty()) {
            if (m_ui.mshflxICD->textMatrix(row, 3).isEmpty())
                return;
            setCaseRateCell(row, GetPackageName(conn, pkg));
            writeFees(row, pkg, 1);
        } else {
            setCaseRateCell(row, kNoCaseRate);
            m_ui.mshflxICD->setTextMatrix(row, 6, QString());
            m_ui.mshflxICD->setTextMatrix(row, 7, QString());
        }
    }
    m_ui.mshflxICD->setTextMatrix(row, 1, code);
    // The grid only grows: a code in the last row brings a new empty one.
    if (row == m_ui.mshflxICD->rows() - 1) {
        m_ui.mshflxICD->setRows(m_ui.mshflxICD->rows() + 1);
        ensureTagRows();
        if (m_ui.mshflxICD->rows() > 10)
            m_ui.mshflxICD->scrollTo(m_ui.mshflxICD->model()->index(m_ui.mshflxICD->rows() - 2, 1));
    }
    m_editor->hide();
    m_ui.mshflxICD->setRow(row);
    m_ui.mshflxICD->setCol(3);
    computeTotals();
}

// The position in this list is the action number applyMenuAction takes: first case rate, second
// case rate, untag, edit the diagnosis text, edit the procedure text. Both must keep the same
// order.
QList<bool> CaseRateDiagnosisGrid::menuItemsFor(int row) const
{
    const QString caseRate = m_ui.mshflxICD->textMatrix(row, 5);
    const bool taggable = !caseRate.isEmpty() && caseRate.compare(QStringLiteral("No Case Rate."), Qt::CaseInsensitive) != 0;
    // A row never tagged offers Untag as well: it has no colour of its own.
    return {taggable, taggable, true, !m_ui.mshflxICD->textMatrix(row, 1).isEmpty(), !m_ui.mshflxICD->textMatrix(row, 2).isEmpty()};
}

// Carries out a menu choice on a line. Tagging keeps at most one first and one second case rate:
// the line that held the tag before loses it and returns to the fees of rate 1. The two text edits
// return early, as they change neither fees nor tags.
void CaseRateDiagnosisGrid::applyMenuAction(int row, int action)
{
    db::Connection &conn = m_connection();
    const auto packageOf = [&](int r) {
        const QString rvs = m_ui.mshflxICD->textMatrix(r, 2);
        return rvs.isEmpty() ? GetPackageIdByIcd(conn, m_ui.mshflxICD->textMatrix(r, 1)) : GetPackageIdByRvs(conn, rvs);
    };
    const auto hasCode = [&](int r) { return !m_ui.mshflxICD->textMatrix(r, 1).isEmpty() || !m_ui.mshflxICD->textMatrix(r, 2).isEmpty(); };
    const auto clearAmounts = [](ui::FlexGrid &g) {
        for (int r = 1; r < g.rows(); ++r)
            g.setTextMatrix(r, 2, QString());
    };
    switch (action) {
    case 3:
        editIcdDescription(row);
        m_ui.mshflxICD->setCol(1);
        return;
    case 4:
        editRvsDescription(row);
        return;
    case 0:
        for (int r = 1; r < m_ui.mshflxICD->rows(); ++r) {
            if (r == row) {
                // The old tag is read before setTag replaces it. Amounts are emptied when the tag
                // really changes, so choosing the same tag again keeps them. A line that was
                // second case rate also closes the second doctor grid.
                const CaseTag was = tagOf(r);
                if (was != CaseTag::First)
                    clearAmounts(*m_ui.flxCaseRate1Dr);
                if (was == CaseTag::Second) {
                    m_ui.flxCaseRate2Dr->setEnabled(false);
                    clearAmounts(*m_ui.flxCaseRate2Dr);
                }
                setTag(r, CaseTag::First);
                m_ui.lblCase1->setText(QStringLiteral("Case Rate1 Doctor:"));
                writeFees(r, packageOf(r), 1);
            } else if (tagOf(r) != CaseTag::Second) {
                setTag(r, CaseTag::None);
                if (hasCode(r))
                    writeFees(r, packageOf(r), 1);
            }
        }
        break;
    case 1: {
        const QString pkg = packageOf(row);
        // Tested before any line is touched, so a refusal leaves the tags, fees and doctors as
        // they were.
        if (!IsSecondCaseRateAllowed(conn, pkg)) {
            ShowCustomMessage(QStringLiteral("Case rate ") + m_ui.mshflxICD->textMatrix(row, 5).toUpper() +
                              QStringLiteral(" is not allowed for PHIC Second Case Rate."));
            break;
        }
        for (int r = 1; r < m_ui.mshflxICD->rows(); ++r) {
            if (r == row) {
                const CaseTag was = tagOf(r);
                if (was != CaseTag::Second) {
                    m_ui.flxCaseRate2Dr->setEnabled(true);
                    clearAmounts(*m_ui.flxCaseRate2Dr);
                }
                if (was == CaseTag::First) {
                    m_ui.lblCase1->setText(QStringLiteral("Attending Doctor:"));
                    clearAmounts(*m_ui.flxCaseRate1Dr);
                }
                setTag(r, CaseTag::Second);
                writeFees(r, pkg, 2);
            } else if (tagOf(r) != CaseTag::First) {
                setTag(r, CaseTag::None);
                if (hasCode(r))
                    writeFees(r, packageOf(r), 1);
            }
        }
        break;
    }
    case 2:
        removeTagOf(row);
        // The line may have shown the fees of rate 2, so those of rate 1 are written back.
        writeFees(row, packageOf(row), 1);
        break;
    default:
        break;
    }
    m_ui.mshflxICD->setCol(1);
    computeTotals();
}

// Lets the nurse reword a diagnosis. The current text is read from column 3, or from the hidden
// column 0 when a procedure occupies column 3. A cancelled dialog changes nothing.
void CaseRateDiagnosisGrid::editIcdDescription(int row)
{
    db::Connection &conn = m_connection();
    const QString code = m_ui.mshflxICD->textMatrix(row, 1).trimmed();
    frmSpecificDiagnosis dialog(&m_window);
    dialog.setCode(code);
    dialog.setFinalText((m_ui.mshflxICD->textMatrix(row, 2).isEmpty() ? m_ui.mshflxICD->textMatrix(row, 3)
                                                                 : m_ui.mshflxICD->textMatrix(row, 0))
                            .trimmed());
    // A code with a package has its case-rate description split into parts, while any other code
    // is offered with its plain description whole.
    if (!GetPackageIdByIcd(conn, code).isEmpty())
        dialog.SplitDiagnosis(GetCaseRateDescription(conn, code).trimmed(), code);
    else
        dialog.SetDiagnosis(GetIcdDescription(conn, code).trimmed());
    if (::ui::execModal(dialog) != QDialog::Accepted)
        return;
    if (m_ui.mshflxICD->textMatrix(row, 2).isEmpty())
        m_ui.mshflxICD->setTextMatrix(row, 3, dialog.finalText());
    // Column 0 is updated on both kinds of line, so it holds the diagnosis text whichever
    // description is visible.
    m_ui.mshflxICD->setTextMatrix(row, 0, dialog.finalText());
}

// Lets the nurse reword a procedure, with the standard description beside the line's present text.
// The result goes to column 3 and leaves the diagnosis text in column 0 alone.
void CaseRateDiagnosisGrid::editRvsDescription(int row)
{
    const QString rvs = m_ui.mshflxICD->textMatrix(row, 2).trimmed();
    frmSpecificProcedure dialog(&m_window);
    dialog.setCode(rvs);
    dialog.setOriginal(GetRvsDescription(m_connection(), rvs));
    dialog.setProcedure(m_ui.mshflxICD->textMatrix(row, 3).trimmed());
    if (::ui::execModal(dialog) != QDialog::Accepted)
        return;
    m_ui.mshflxICD->setTextMatrix(row, 3, dialog.procedureText());
}
