/*
 * Takes exam requests for one department line by line in an entry grid and hands the finished
 * lines to the chart's order grid. Enter drives the work: entryEnter passes the typed text to the
 * handling of the current column, and moveAfterEnter then finds the next open column. enterCode
 * does the main part, from look-up and price to the checks and the remarks dialog. The skip list
 * in mSkipColumns decides which columns the cursor passes over, and a hidden profile grid holds
 * the members of chosen laboratory profiles until Accept copies them to the chart.
 */
#include "orders/frmRequest.h"

#include "orders/OrderRow.h"
#include "patients/PatientContext.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/WindowFrame.h"
#include "rules/AccountChecks.h"
#include "rules/ExamChecks.h"
#include "rules/LabRules.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"
#include "rules/clsCodeSearch.h"
#include "rules/frmRemarks.h"
#include "shell/Components.h"
#include "shell/clsParameters.h"
#include "ui_frmRequest.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>

namespace orders {

namespace {

const QString kNotification = QStringLiteral("Notification");
constexpr int kGridWidthTwips = 11295;
// The base price of a line (the class price as looked up), kept with its
// amount cell so that a quantity always multiplies the same price.
constexpr int kBasePriceRole = Qt::UserRole + 40;

template <typename Fn>
void guarded(Fn fn)
{
    ::ui::guarded([&] {
        fn();
    });
}

clsCodeSearch *codeSearch()
{
    // The cast gives null when the global holds no object or one of another class; enterCode then
    // does nothing.
    return dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
}

bool isExamSection(const QString &dept)
{
    return dept == QLatin1String("LB") || dept == QLatin1String("XR") || dept == QLatin1String("US");
}

// The section's look-up kind and the field that names the exam.
struct SectionKind {
    // The name field must match the name column that registerExamListings puts into the listing's
    // SELECT, as the description is read from the record by this name.
    int kind;
    const char *nameField;
};
SectionKind sectionKind(const QString &dept)
{
    if (dept == QLatin1String("LB"))
        return {clsCodeSearch::LabExams, "LabExam"};
    if (dept == QLatin1String("XR"))
        return {clsCodeSearch::XrayExams, "XrayExam"};
    if (dept == QLatin1String("US"))
        return {clsCodeSearch::UltrasoundExams, "UltraExam"};
    // Any other department shares one listing, which is narrowed by OtherSectionID; enterCode sets
    // that before it searches.
    return {clsCodeSearch::OtherRevenue, "OtherRevenue"};
}

db::Decimal maxQuantity(const QString &dept, const QString &code)
{
    if (dept == QLatin1String("LB"))
        return GetLabExamMaxQty(code);
    if (dept == QLatin1String("XR"))
        return GetXrayExamMaxQty(code);
    // Reached for US only, since both callers test isExamSection first.
    return GetUltrasoundMaxQty(code);
}

// The leading number of a typed quantity ("2/3" is 2, "1.5" is 1.5); none
// counts as 0.
db::Decimal leadingNumber(const QString &text)
{
    // A sign does not match, so "-2" counts as 0 and enterQuantity refuses it.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return db::Decimal();
    return db::Decimal::parse(m.captured(1)).value_or(db::Decimal());
}

} // namespace

frmRequest::frmRequest(frmFinal &chart, QWidget *parent)
    : QDialog(parent ? parent : &chart), ui(std::make_unique<Ui::frmRequest>()), m_chart(&chart)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    ui->txtDept->hide();
    ui->mshflexProfileList->hide();
    ui->fraReq->setTitle(QString());
    ui->mshflexEntry->attachEditor(ui->txtEntry);
    connect(ui->mshflexEntry, &ui::EntryGrid::enterPressed, this, [this](int, int) { guarded([&] { entryEnter(); }); });
    connect(ui->mshflexEntry, &ui::EntryGrid::cellLeft, this,
            [this](int row, int col) { guarded([&] { cellLeft(row, col); }); });
    connect(ui->mshflexEntry, &ui::FlexGrid::rowColChanged, this, [this](int, int) { applyDescriptionRule(); });
    connect(ui->mshflexEntry, &ui::EntryGrid::functionKey, this, [this](int key) {
        if (key == Qt::Key_F3)
            guarded([&] { DeleteEntryRow(ui->mshflexEntry->row()); });
    });
    // The edit box lies over a cell and would stay behind when the lines scroll under it.
    connect(ui->mshflexEntry->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ui->mshflexEntry->hideEditor(); });
    for (int i = 0; i < 3; ++i) {
        auto *button = findChild<QPushButton *>(QStringLiteral("cmdOption_%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { guarded([&] { cmdOption_Click(i); }); });
    }
    load();
}

frmRequest::~frmRequest() = default;

void frmRequest::open(frmFinal &chart, const QString &caption, const QString &department)
{
    frmRequest dlg(chart);
    dlg.setWindowTitle(caption);
    // The department is kept twice: the look-ups and checks read txtDept, while activate() reads
    // m_department. Both must be set before the dialog is shown, because the first show event runs
    // activate().
    dlg.ui->txtDept->setText(department);
    dlg.setDepartment(department);
    ::ui::execModal(dlg);
}

void frmRequest::setDepartment(const QString &department)
{
    m_department = department;
}

ui::EntryGrid *frmRequest::grid() const
{
    return ui->mshflexEntry;
}

QLineEdit *frmRequest::entryBox() const
{
    return ui->txtEntry;
}

QLabel *frmRequest::messageLabel() const
{
    return ui->lblMessage;
}

ui::FlexGrid *frmRequest::profileGrid() const
{
    return ui->mshflexProfileList;
}

ui::FlexGrid *frmRequest::chartGrid(const char *name) const
{
    // Null when the chart is gone or has no grid of that name, so callers test the result.
    return m_chart ? m_chart->findChild<ui::FlexGrid *>(QLatin1String(name)) : nullptr;
}

QString frmRequest::cell(int row, int col) const
{
    return ui->mshflexEntry->textMatrix(row, col);
}

void frmRequest::setCell(int row, int col, const QString &text)
{
    ui->mshflexEntry->setTextMatrix(row, col, text);
}

// ------------------------------------------------------------- the window

void frmRequest::load()
{
    mMaxLengths = {0, 10, 45, 2, 6, 3, 1, 100};
    mSkipColumns.fill(0);
    // Slot 4 is kept for STAT. activate() and setQuantitySkip() rewrite slots 0 to 3 only, so this
    // skip lasts as long as the window.
    if (gIsStatCashBypass)
        mSkipColumns[4] = Stat;
    mNumericColumns.fill(false);
    mNumericColumns[Qty] = true;
    ui->txtEntry->clear();

    ui::EntryGrid *g = ui->mshflexEntry;
    g->clearGrid();
    g->setRedraw(false);
    g->setRows(2);
    g->setCols(kCols);
    g->resetToOneEmptyRow();
    g->setFormatString(QStringLiteral(" |<CODE|<DESCRIPTION") + QString(38, QLatin1Char(' '))
                       + QStringLiteral("|<QTY|<AMOUNT|<SECTION|STAT|<REMARKS"));
    // 11295 / 13 is 868.8, rounded to 869 twips; the section column then gets 1069 and the remarks
    // column 3519.
    const int w13 = qRound(kGridWidthTwips / 13.0);
    g->setColWidthTwips(0, 1);
    // Built on the width of column 0, which therefore has to be set first.
    g->setColWidthTwips(Description, g->colWidthTwips(0) + 4000);
    g->setColWidthTwips(Code, w13);
    g->setColWidthTwips(Qty, w13);
    g->setColWidthTwips(Stat, w13);
    g->setColWidthTwips(Amount, 1);
    g->setColWidthTwips(Section, w13 + 200);
    g->setColWidthTwips(Remarks, w13 + 2650);
    // The columns from Specimen on have no width. They carry the answers of the remarks dialog and
    // the repeat check along with the line until Accept copies them into the order row.
    for (int c = Specimen; c < kCols; ++c)
        g->setColWidthTwips(c, 0);
    g->setRedraw(true);
    g->maxLengths = QList<int>(mMaxLengths.begin(), mMaxLengths.end());
    g->numericColumns = {Qty};
    applySkips();
    g->setRowHeightMinTwips(g->rowHeightTwips(1));

    // Column 1 is the member exam and column 3 the profile that brought it; CopyProfilesToChart
    // relies on this order.
    ui::FlexGrid *p = ui->mshflexProfileList;
    p->clearGrid();
    p->setRows(2);
    p->setCols(5);
    p->resetToOneEmptyRow();
    p->setFormatString(QStringLiteral(" |<ExamID|<ExamName") + QString(25, QLatin1Char(' ')) + QStringLiteral("|<ProfileID|<ProfileName")
                       + QString(22, QLatin1Char(' ')));
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int c = 0; c < 5; ++c)
        p->setColWidthTwips(c, widths[c]);
}

void frmRequest::activate()
{
    mSkipColumns[0] = Description;
    static const QStringList qtyOpen = {QStringLiteral("MR"), QStringLiteral("MI"), QStringLiteral("US"),
                                        QStringLiteral("CT"), QStringLiteral("XR"), QStringLiteral("LB")};
    // For these departments the quantity starts open. For LB, XR and US setQuantitySkip() decides
    // again after each accepted code; for MR, MI and CT it changes nothing, so the choice made
    // here stands.
    if (qtyOpen.contains(m_department.trimmed())) {
        mSkipColumns[1] = Amount;
        mSkipColumns[2] = Section;
    } else {
        mSkipColumns[1] = Qty;
        mSkipColumns[2] = Amount;
        mSkipColumns[3] = Section;
    }
    applySkips();
}

void frmRequest::applySkips()
{
    // The grid gets the same six slots that ExcemptCol() tests. The two must cover the same range,
    // or the grid and moveAfterEnter() would disagree about where the cursor may stop.
    ui->mshflexEntry->excluded = QList<int>(mSkipColumns.begin(), mSkipColumns.begin() + 6);
}

void frmRequest::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The skipped columns are set when the window first comes up; after
    // that the look-ups decide the quantity column.
    if (!m_activated) {
        m_activated = true;
        activate();
        moveTo(1, Code);
    }
}

void frmRequest::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        guarded([&] { DeleteEntryRow(ui->mshflexEntry->row()); });
        return;
    }
    // The apostrophe is swallowed here and goes no further.
    if (event->text() == QLatin1String("'"))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;  // Enter belongs to the box, never to a default button
    QDialog::keyPressEvent(event);
}

bool frmRequest::ExcemptCol(int col) const
{
    // Slots not in use hold 0, so the narrow column 0 counts as skipped as well.
    for (int i = 0; i <= 5; ++i)
        if (mSkipColumns[size_t(i)] == col)
            return true;
    return false;
}

void frmRequest::applyDescriptionRule()
{
    // Runs on the grid's rowColChanged signal and again after the moves made by this class, so
    // that a box just placed over a line without an exam is hidden either way. On a skipped column
    // both the box and the hint stay as they are.
    ui::EntryGrid *g = ui->mshflexEntry;
    const int col = g->col();
    if (ExcemptCol(col))
        return;
    // The quantity, STAT and remarks of a row without an exam take no box.
    if (col > Code && cell(g->row(), Description).isEmpty()) {
        ui->txtEntry->hide();
        return;
    }
    // The hint of the column; the others have none.
    switch (col) {
    case Code:
        ui->lblMessage->setText(QStringLiteral("Type the Examination Code or first few Letter(s) of the Examination name "
                                               "then press the <Enter> Key."));
        break;
    case Stat:
        ui->lblMessage->setText(QStringLiteral("Type [Y]-YES if the Examination is STAT and [N]-NO if it is ROUTINE."));
        break;
    case Remarks:
        ui->lblMessage->setText(QStringLiteral("Type additional Remarks."));
        break;
    default:
        ui->lblMessage->clear();
        break;
    }
}

void frmRequest::PutTextBox(int col, int row)
{
    // The arguments are column first, then row, the reverse of cell() and setCell(). The full rule
    // looks at the current cell, so for any other cell only its hiding part is repeated below and
    // the hint is left alone.
    ui->mshflexEntry->putTextBox(col, row);
    if (col == ui->mshflexEntry->col() && row == ui->mshflexEntry->row())
        applyDescriptionRule();
    else if (col > Code && !ExcemptCol(col) && cell(row, Description).isEmpty())
        ui->txtEntry->hide();
}

void frmRequest::EnterCell()
{
    ui::EntryGrid *g = ui->mshflexEntry;
    // The columns after the remarks are the hidden marks of the request and take no box.
    if (g->col() > Remarks)
        return;
    g->enterCell();
    applyDescriptionRule();
}

void frmRequest::moveTo(int row, int col)
{
    ui->mshflexEntry->moveTo(row, col);
    applyDescriptionRule();
}

void frmRequest::cellLeft(int row, int col)
{
    // The range test keeps out the heading and a row that no longer exists. Leaving the remarks
    // column adds nothing here; Enter in that column adds the line through moveAfterEnter().
    if (row >= 1 && row < ui->mshflexEntry->rows() && CompleteRow(row) && col < Remarks)
        AddRow(row);
}

bool frmRequest::CompleteRow(int row) const
{
    // Code, description, quantity and amount must be filled. The section is not asked for, because
    // enterCode() fills it for laboratory exams only.
    for (int c = Code; c <= Amount; ++c)
        if (cell(row, c).isEmpty())
            return false;
    return true;
}

void frmRequest::AddRow(int row)
{
    ui::EntryGrid *g = ui->mshflexEntry;
    const int last = g->rows() - 1;
    if (last > 1 && !CompleteRow(last))
        return;
    if (CompleteRow(row)) {
        // Signals are held back so that growing the grid cannot start cellLeft() or the
        // description rule in the middle of the change.
        const QSignalBlocker block(g);
        g->setRows(g->rows() + 1);
    }
}

bool frmRequest::IsDuplicateInEntry(const QString &code) const
{
    const ui::EntryGrid *g = ui->mshflexEntry;
    // The current row is left out because enterCode() has already written the new code into it by
    // the time this is asked.
    for (int r = 1; r < g->rows() - 1; ++r)
        if (r != g->row() && cell(r, Code).trimmed() == code.trimmed())
            return true;
    return false;
}

bool frmRequest::IsAlreadyInOrders(const QString &code) const
{
    const ui::FlexGrid *orders = chartGrid("mshflexOrders");
    const QString dept = ui->txtDept->text().trimmed();
    // Column 1 of the chart's order grid is the department and column 2 the code. Both must match,
    // so the same code under another department is no duplicate.
    for (int r = 1; orders && r < orders->rows(); ++r)
        if (orders->textMatrix(r, 1).trimmed() == dept && orders->textMatrix(r, 2).trimmed() == code.trimmed())
            return true;
    return false;
}

bool frmRequest::IsRowFilled(int row) const
{
    // The hidden columns count too, so a line that holds nothing but a mark is still confirmed
    // before it is deleted.
    for (int c = 1; c < ui->mshflexEntry->cols(); ++c)
        if (!cell(row, c).trimmed().isEmpty())
            return true;
    return false;
}

void frmRequest::clearRow(int row)
{
    for (int c = 0; c < kCols; ++c)
        setCell(row, c, QString());
    // The base price and the row note are kept apart from the cell texts and have to be emptied
    // separately. Item rows are counted without the heading, so grid row 1 is item row 0.
    if (QTableWidgetItem *amount = ui->mshflexEntry->item(row - 1, Amount))
        amount->setData(kBasePriceRole, QVariant());
    ::ui::GridCells(*ui->mshflexEntry).setRowNote(row, QString());
}

void frmRequest::DeleteEntryRow(int row)
{
    ui::EntryGrid *g = ui->mshflexEntry;
    if (row < 1 || row >= g->rows())
        return;
    // Done first, while the line still holds the code by which its profile members are found.
    RemoveProfileRows(cell(row, Code).trimmed(), *ui->mshflexProfileList);
    if (row == 1) {
        clearRow(1);
    } else {
        const QSignalBlocker block(g);
        g->removeItem(row);
    }
    moveTo(g->rows() - 1, Code);
}

void frmRequest::cmdOption_Click(int index)
{
    ui::EntryGrid *g = ui->mshflexEntry;
    switch (index) {
    case 0: {  // Accept
        ui::FlexGrid *orders = chartGrid("mshflexOrders");
        const QString dept = ui->txtDept->text().trimmed();
        for (int r = 1; orders && r < g->rows(); ++r) {
            // Blank lines, such as the one waiting at the end, are not sent to the chart.
            if (cell(r, Code).isEmpty())
                continue;
            OrderRow row;
            row.dept = dept;
            row.code = cell(r, Code);
            row.description = cell(r, Description);
            row.quantity = cell(r, Qty);
            row.amount = cell(r, Amount);
            row.section = cell(r, Section);
            row.stat = cell(r, Stat);
            row.remarks = cell(r, Remarks);
            row.specimen = cell(r, Specimen);
            row.transplant = cell(r, Transplant);
            row.dialysis = cell(r, Dialysis);
            row.amPickUp = cell(r, AmPickUp);
            row.portable = cell(r, Portable);
            row.reason = cell(r, Reason);
            row.repeatSeen = cell(r, RepeatSeen);
            appendOrderRow(*orders, row);
        }
        // The profile members are chosen by the codes in the entry grid, so this runs while the
        // accepted lines are still there.
        CopyProfilesToChart();
        accept();
        return;
    }
    case 1:  // Exit
        reject();
        return;
    case 2: {  // Delete
        const int row = g->row();
        if (!::ui::confirmLineDelete(IsRowFilled(row), QStringLiteral("Are you sure to delete the request?")))
            return;
        RemoveProfileRows(cell(row, Code).trimmed(), *ui->mshflexProfileList);
        // Two rows mean the heading and one line. That line is emptied instead of removed, so the
        // grid keeps a place to type; otherwise the row goes and the box takes the text of the
        // cell that is then current.
        if (g->rows() == 2) {
            ui->txtEntry->clear();
            clearRow(1);
        } else {
            const QSignalBlocker block(g);
            g->removeItem(row);
            ui->txtEntry->setText(g->text());
        }
        g->hideEditor();
        return;
    }
    default:
        return;
    }
}

void frmRequest::CopyProfilesToChart()
{
    ui::FlexGrid *mine = ui->mshflexProfileList;
    ui::FlexGrid *chart = chartGrid("mshflexProfileList");
    // A blank first member in a grid of at most two rows means that no profile was loaded.
    if (!chart || (mine->textMatrix(1, 1).isEmpty() && mine->rows() <= 2))
        return;
    // Only the profiles of lines that are being accepted.
    QStringList accepted;
    for (int r = 1; r < ui->mshflexEntry->rows(); ++r)
        if (!cell(r, Code).isEmpty())
            accepted << cell(r, Code).trimmed();
    for (int r = 1; r < mine->rows(); ++r) {
        // A profile is requested under its own code, so the profile ID in column 3 is compared
        // with the codes of the lines. Members of a profile whose line is gone stay behind.
        if (!accepted.contains(mine->textMatrix(r, 3).trimmed()))
            continue;
        QStringList cells;
        for (int c = 1; c <= 4; ++c)
            cells << mine->textMatrix(r, c);
        chart->appendLine(cells);
    }
}

// ----------------------------------------------------------------- Enter

void frmRequest::entryEnter()
{
    ui::EntryGrid *g = ui->mshflexEntry;
    const int row = g->row();
    const int col = g->col();
    switch (col) {
    case Code:
        // A handler that returns false ends the Enter here: the cursor does not advance and no
        // line is added.
        if (!enterCode(row))
            return;
        break;
    case Qty:
        if (!enterQuantity(row))
            return;
        break;
    case Stat: {
        // A small letter is accepted and stored as a capital. Any other text leaves the flag in
        // the cell unchanged.
        const QString flag = ui->txtEntry->text().toUpper();
        if (flag == QLatin1String("Y") || flag == QLatin1String("N")) {
            setCell(row, Stat, flag);
        } else {
            ui->txtEntry->clear();
            ::ui::msgBox(QStringLiteral("Please enter Y (STAT) or N (Routine)."), ::ui::Buttons::Ok,
                         ::ui::Icon::Information, kNotification);
        }
        break;
    }
    case Remarks:
        setCell(row, Remarks, ui->txtEntry->text());
        break;
    default:
        break;
    }
    moveAfterEnter(row, col);
}

void frmRequest::moveAfterEnter(int row, int col)
{
    ui::EntryGrid *g = ui->mshflexEntry;
    // The new line has to exist before the next position is worked out: Enter in the remarks of
    // the last complete line then finds a following line to go to. Without one the cursor returns
    // to the code of the same line.
    if (CompleteRow(row))
        AddRow(row);
    if (col >= Remarks) {
        moveTo(row < g->rows() - 1 ? row + 1 : row, Code);
        return;
    }
    // For an exam with a maximum of one, columns 2 to 5 are skipped and Enter on the code leads to
    // STAT, or to the remarks when STAT is skipped as well. With a higher maximum it stops at the
    // quantity. The search ends at the remarks at the latest.
    int next = col + 1;
    while (next < Remarks && ExcemptCol(next))
        ++next;
    moveTo(row, next);
}

void frmRequest::setQuantitySkip(const QString &code)
{
    const QString dept = ui->txtDept->text().trimmed();
    if (!isExamSection(dept))
        return;
    mSkipColumns[0] = Description;
    // One unit factor is the number 1, so the quantity opens only when the maximum is above one.
    // In that case slot 3 may still hold Section from an earlier code, which does no harm as slot
    // 2 names it too. Slot 4 is left alone for STAT.
    if (maxQuantity(dept, code) > db::Decimal::fromUnits(db::Decimal::kFactor)) {
        mSkipColumns[1] = Amount;
        mSkipColumns[2] = Section;
    } else {
        mSkipColumns[1] = Qty;
        mSkipColumns[2] = Amount;
        mSkipColumns[3] = Section;
    }
    applySkips();
}

bool frmRequest::enterCode(int row)
{
    // Fills the line from the exam found, then lets each check refuse it. The line is written
    // before the checks run, so most refusals have to clear it again, and the row note is set at
    // the very end as the sign that the line was accepted.
    clsCodeSearch *cs = codeSearch();
    if (!cs || !m_chart)
        return false;
    const QString dept = ui->txtDept->text().trimmed();
    const SectionKind kind = sectionKind(dept);
    // The listing for other departments is limited by this section, so it must be set before the
    // search below.
    if (!isExamSection(dept))
        cs->OtherSectionID = dept;
    if (!rules::searchTellingNothingFound(*cs, ui->txtEntry->text().trimmed(), kind.kind))
        return false;
    const clsCodeSearch::clsListingRecord &rec = cs->Record(kind.kind);
    const QString code = rec.ResultCode;
    // The exam the line was accepted with, found again: the line stays as
    // the nurse finished it (quantity, STAT, remarks, specimen and the other
    // marks of its request, the members its profile brought).
    ::ui::GridCells cells(*ui->mshflexEntry);
    // The note and the code cell must both agree with the code found. A line that was refused or
    // broken off has no note and so goes through the whole look-up again.
    if (::ui::sameCode(cells.rowNote(row), code) && ::ui::sameCode(cell(row, Code), code)) {
        ui->txtEntry->setText(code);
        setQuantitySkip(code);
        return true;
    }
    // The exam typed over goes whole: its price, remarks, specimen and the
    // other marks of its request, and the members its profile brought.
    const QString earlier = cell(row, Code).trimmed();
    // The old code is read before the cells are emptied, since the profile members can be found
    // only through it.
    if (!earlier.isEmpty())
        RemoveProfileRows(earlier, *ui->mshflexProfileList);
    for (int c = Code; c < kCols; ++c)
        setCell(row, c, QString());
    if (QTableWidgetItem *amount = ui->mshflexEntry->item(row - 1, Amount))
        amount->setData(kBasePriceRole, QVariant());
    cells.setRowNote(row, QString());
    ui->txtEntry->setText(code);
    setCell(row, Code, code);
    setCell(row, Description, rec.field(QLatin1String(kind.nameField)));

    const QString admission = m_chart->box(QStringLiteral("txtId"));
    // The price depends on the admission, the patient type and the room, so it is worked out for
    // each look-up instead of being kept by the form.
    const rules::PatientPricing pricing =
        rules::patientPricing(admission, m_chart->patient().patientType(), m_chart->box(QStringLiteral("txtRoom")));
    const std::optional<db::Decimal> price = pricing.servicePrice(rec);
    if (!price) {
        // Refused as every route refuses an exam without a price for the
        // patient: its request would reach the bill with no amount.
        ::ui::msgBox(rules::missingRateMessage(), ::ui::Buttons::Ok, ::ui::Icon::Critical, kNotification);
        ui->txtEntry->clear();
        clearRow(row);
        return false;
    }
    setCell(row, Amount, price->toPlainString());
    // Taken while the quantity is one, so the amount shown is still the price of a single exam.
    // enterQuantity() multiplies this value and never the amount cell.
    if (QTableWidgetItem *amount = ui->mshflexEntry->item(row - 1, Amount))
        amount->setData(kBasePriceRole, cell(row, Amount));
    if (dept == QLatin1String("LB"))
        setCell(row, Section, rec.field(QStringLiteral("LabSectionID")));
    setCell(row, Qty, QStringLiteral("1"));
    // A first value only: the flag from the remarks dialog replaces it once the line is accepted.
    setCell(row, Stat, gIsStatCashBypass ? QStringLiteral("Y") : QStringLiteral("N"));

    if (IsDuplicateInEntry(code)) {
        ::ui::msgBox(QStringLiteral("Can't request the same examination."), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     kNotification);
        ui->txtEntry->clear();
        clearRow(row);
        return false;
    }
    if (IsAlreadyInOrders(code)) {
        ::ui::msgBox(QStringLiteral("Examination is already in the Orders List."), ::ui::Buttons::Ok,
                     ::ui::Icon::Exclamation, kNotification);
        ui->txtEntry->clear();
        clearRow(row);
        return false;
    }
    // An empty optional means the exam must not be ordered. An optional that holds a text, even an
    // empty one, lets the line go on.
    const std::optional<QString> repeatSeen = examMayBeOrdered(admission, code, dept);
    if (!repeatSeen) {
        clearRow(row);
        return false;
    }
    // The nurse's answer goes with the line to the order grid, for the save.
    setCell(row, RepeatSeen, *repeatSeen);
    ui::FlexGrid *profiles = ui->mshflexProfileList;
    bool isProfile = false;
    if (dept == QLatin1String("LB")) {
        // A profile looked up again replaces the members it brought before.
        RemoveProfileRows(code, *profiles);
        isProfile = LoadProfileExams(code, *profiles);
        // A profile and a single exam are checked in opposite directions: a profile looks for its
        // members among the lines already requested, while a single exam is looked for among the
        // members of profiles already chosen.
        if (isProfile) {
            if (IsOrderInProfile(*profiles, *ui->mshflexEntry, Code)) {
                RemoveProfileExamsFromOrders(*profiles, *ui->mshflexEntry, Code);
                // The row note is not set yet, so another Enter on this code runs the whole
                // look-up again, including these checks.
                return false;
            }
            ui::FlexGrid *orders = chartGrid("mshflexOrders");
            // The same check against the chart's orders, where the code is in column 2.
            if (orders && IsOrderInProfile(*profiles, *orders, 2)) {
                RemoveProfileExamsFromOrders(*profiles, *orders, 2, [this](int, const QString &lineText) {
                    auto *list = m_chart->findChild<QListWidget *>(QStringLiteral("lstListLaboratory"));
                    if (!list)
                        return;
                    // The tick is taken off with the list's signals held back, so that clearing it
                    // does not set off whatever the chart does when a tick changes.
                    const QSignalBlocker block(list);
                    for (QListWidgetItem *item : list->findItems(lineText, Qt::MatchExactly))
                        item->setCheckState(Qt::Unchecked);
                });
                return false;
            }
        } else {
            const ui::FlexGrid *chartProfiles = chartGrid("mshflexProfileList");
            // Both lists are asked: the profiles chosen in this window, and those that an earlier
            // Accept has already copied to the chart.
            if (IsExamInChosenProfile(code, *profiles) || (chartProfiles && IsExamInChosenProfile(code, *chartProfiles))) {
                clearRow(row);
                return false;
            }
        }
    }
    const std::optional<rules::RequestRemarks> remarks =
        rules::AskRequestRemarks(this, dept, dept == QLatin1String("LB") ? code : QString(), admission);
    // Cancelling the remarks undoes the whole line. The global flag is set back, the members just
    // loaded for a profile are taken out again, and the line is emptied.
    if (!remarks) {
        gIsRemarksCancelled = false;
        if (isProfile)
            RemoveProfileRows(code, *profiles);
        clearRow(row);
        return false;
    }
    QString text = remarks->remarks;
    // The remarks stay on one line in the grid. Each character is replaced by itself, so a line
    // break of two characters becomes two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    setCell(row, Stat, remarks->statFlag);
    setCell(row, Remarks, text);
    setCell(row, Specimen, remarks->specimenCode);
    setCell(row, Transplant, remarks->transplantId);
    setCell(row, Dialysis, remarks->dialysisId);
    setCell(row, AmPickUp, remarks->amPickUp ? QStringLiteral("1") : QStringLiteral("0"));
    setCell(row, Portable, remarks->usePortableMachine ? QStringLiteral("1") : QStringLiteral("0"));
    setCell(row, Reason, remarks->reason);
    // Must come before the return, because moveAfterEnter() uses the new skip list to choose
    // between the quantity and the next open column.
    setQuantitySkip(code);
    cells.setRowNote(row, code);
    return true;
}

bool frmRequest::enterQuantity(int row)
{
    const QString dept = ui->txtDept->text().trimmed();
    // Sections without a maximum keep their quantity of one.
    if (!isExamSection(dept) || cell(row, Code).isEmpty())
        return true;
    // The maximum is looked up again for the code in the line, so the check does not depend on the
    // skip list set earlier.
    const db::Decimal max = maxQuantity(dept, cell(row, Code).trimmed());
    const db::Decimal value = leadingNumber(ui->txtEntry->text());
    if (value <= db::Decimal() || value > max) {
        const QString text = max == db::Decimal::fromUnits(db::Decimal::kFactor)
                                 ? QStringLiteral("You can only enter one(1) as quantity for this procedure.")
                                 : QStringLiteral("Quantity should be > 0 and <=  ") + max.toPlainString() + QStringLiteral(".");
        ::ui::msgBox(text, ::ui::Buttons::Ok, ::ui::Icon::Information, kNotification);
        // Puts the box back on the quantity cell; with the false below, the nurse stays there
        // until the number is accepted.
        EnterCell();
        return false;
    }
    // The quantity stored is the number validated and priced.
    setCell(row, Qty, value.toPlainString());
    const QTableWidgetItem *amount = ui->mshflexEntry->item(row - 1, Amount);
    const QString baseText = amount ? amount->data(kBasePriceRole).toString().trimmed() : QString();
    // Multiplying the stored base price keeps repeated changes from piling up: with a base of 150,
    // entering 3 gives 450 and then entering 2 gives 300, not 900. Without a readable base price
    // the amount stays as it is.
    if (const std::optional<db::Decimal> base = db::Decimal::parse(baseText))
        setCell(row, Amount, (value * *base).toPlainString());
    return true;
}

// ------------------------------------------------------------ listings

namespace {

clsCodeSearch::Listing examListing(const QString &caption, const QString &table, const QString &codeColumn,
                                   const QString &nameColumn, const QString &extra)
{
    // The table and column names are put into the text here and come from the literals in
    // registerExamListings(); what the user types is bound to the ? marks instead. A row whose
    // Status is null counts as 'A' and is listed. The extra column brings its own leading comma,
    // so an empty one leaves the statement valid.
    const QString select = QStringLiteral("SELECT %1 AS Code, %2%3, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH "
                                          "FROM %4 WHERE ISNULL(Status, 'A') = 'A' ")
                               .arg(codeColumn, nameColumn, extra, table);
    clsCodeSearch::Listing listing;
    listing.caption = caption;
    // The functions capture their strings by value, as they are called long after examListing()
    // has returned.
    listing.byCode = [select, codeColumn](db::Connection &conn, const QString &text, const clsCodeSearch &) {
        return conn.open(select + QStringLiteral("AND %1 = ?").arg(codeColumn), {text});
    };
    listing.matching = [select, codeColumn, nameColumn](db::Connection &conn, const QString &text, const clsCodeSearch &) {
        // One pattern serves both columns, so the typed letters may begin either the code or the
        // name. The ESCAPE clause lets the pattern contain a literal % or _.
        const QString pattern = clsCodeSearch::likePrefix(text);
        return conn.open(select
                             + QStringLiteral("AND (%1 LIKE ? ESCAPE '\\' OR %2 LIKE ? ESCAPE '\\') ORDER BY %2, %1")
                                   .arg(codeColumn, nameColumn),
                         {pattern, pattern});
    };
    return listing;
}

} // namespace

void registerExamListings()
{
    // A kind that already has a listing is left alone, so calling this again changes nothing. The
    // laboratory listing also selects LabSectionID, from which enterCode() fills the section
    // column.
    if (!clsCodeSearch::hasListing(clsCodeSearch::LabExams))
        clsCodeSearch::registerListing(clsCodeSearch::LabExams,
                                       examListing(QStringLiteral("List of Laboratory Exams"),
                                                   QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabexamID"),
                                                   QStringLiteral("LabExam"), QStringLiteral(", LabSectionID")));
    if (!clsCodeSearch::hasListing(clsCodeSearch::XrayExams))
        clsCodeSearch::registerListing(clsCodeSearch::XrayExams,
                                       examListing(QStringLiteral("List of X-Ray Exams"),
                                                   QStringLiteral("BUILD_FILE..tbCoXrayExam"), QStringLiteral("XrayexamID"),
                                                   QStringLiteral("XrayExam"), QString()));
    if (!clsCodeSearch::hasListing(clsCodeSearch::UltrasoundExams))
        clsCodeSearch::registerListing(clsCodeSearch::UltrasoundExams,
                                       examListing(QStringLiteral("List of Ultrasound Exams"),
                                                   QStringLiteral("BUILD_FILE..tbCoUltraExam"),
                                                   QStringLiteral("UltraexamID"), QStringLiteral("UltraExam"), QString()));
}

} // namespace orders
