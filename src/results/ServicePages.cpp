/*
 * Runs four result pages of the patient chart: rehabilitation, nuclear medicine, pulmonary and
 * neurology. Their load methods take the admission number from the chart's txtId box, call the
 * section's stored procedure and fill the grid through the shared loadList. From then on the grid
 * is the only store of the data: a click copies cells of the current row into boxes or labels, and
 * on the neurology page it enables the button that opens the report. Column numbers in the click
 * and print code therefore depend on the field order given at loading.
 */
#include "results/ServicePages.h"

#include "patients/frmFinal.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultGrids.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "ui_NeuroPage.h"
#include "ui_NuclearPage.h"
#include "ui_PulmoPage.h"
#include "ui_RehabPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace results {

namespace {

// Loads a section's list: the grid keeps its one empty row and is disabled
// when the procedure returns nothing.
bool loadList(::ui::FlexGrid &g, int cols, const QString &format, const QList<int> &widths, const QString &procedure,
              const QString &admission, const QStringList &fields)
{
    // The grid is reset before the database is asked, so a failed call leaves an empty list
    // instead of the rows of the admission shown before.
    resetResultGrid(g, cols, format, widths);
    try {
        db::Recordset rs = shell::connection().callProcedure(procedure, {admission});
        g.setEnabled(!rs.isEmpty());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            appendRecord(g, rs, fields);
        // Makes the first data row current; the click and print code reads its row through row()
        // and not from an argument.
        g.setRow(1);
        return !rs.isEmpty();
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
    }
    return false;
}

// Columns 1 to 8 in this order are what showReading relies on. Format, widths and fields describe
// the same columns and have to be changed together: the entry at index i of the widths and of the
// fields belongs to column i + 1, so index 7 is the interpretation in column 8.
const QString kReadFormat = QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                                           "|<DR. Lastname |<DR. Firstname |<DR. Middlename |<Interpretation");
const QList<int> kReadWidths = {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500};
const QStringList kReadFields = {QStringLiteral("TRANS. NO."),   QStringLiteral("EXAM. NAME"),
                                 QStringLiteral("TRANS. DATE"),  QStringLiteral("RESULT DATE"),
                                 QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"),
                                 QStringLiteral("Dr. MiddleName"), QStringLiteral("Interpretation")};

// A reading page (nuclear medicine, the pulmonary unit): a click on a data
// row shows it, the first button loads the list, the second leaves the
// chart.
void wireReadingPage(QWidget *page, ::ui::FlexGrid *grid, QPushButton *load, QPushButton *exit, frmFinal &chart,
                     std::function<void()> rowClicked, std::function<void()> loadList)
{
    // Row 0 is the heading row, so clicks there are ignored. The page is the connection's context
    // object, which ends the connection when the page is destroyed.
    QObject::connect(grid, &::ui::FlexGrid::cellClickedAt, page, [rowClicked = std::move(rowClicked)](int row, int) {
        if (row > 0)
            rowClicked();
    });
    QObject::connect(load, &QPushButton::clicked, page, std::move(loadList));
    // The capture refers to the chart object itself and not to this function's parameter, so it
    // stays valid after the return as long as the chart outlives the page.
    QObject::connect(exit, &QPushButton::clicked, page, [&chart] { chart.cmdExit_Click(); });
    // As on the radiology pages, the columns give up the room beyond their
    // texts and the exam's name gives way, so that the dates and doctors
    // stay in view.
    grid->setFreeTextColumn(2);
}

// The transaction labels (5 to 9) and the interpretation of a reading page.
void clearReading(const std::function<QLabel *(int)> &label, QPlainTextEdit &interpretation)
{
    // The labels come through a function because the two reading pages name theirs differently.
    // The form has to contain all of 5 to 9, as the pointer is used without a check.
    for (int i = 5; i <= 9; ++i)
        label(i)->clear();
    interpretation.clear();
}

// The same from the list's current row.
void showReading(const ::ui::FlexGrid &g, const std::function<QLabel *(int)> &label, QPlainTextEdit &interpretation)
{
    // Label order differs from column order: the exam's name from column 2 goes to label 8, while
    // the two dates from columns 3 and 4 go to labels 6 and 7. All five labels and the
    // interpretation are overwritten, so nothing of the previous reading remains.
    const int row = g.row();
    label(5)->setText(g.textMatrix(row, 1));
    label(6)->setText(g.textMatrix(row, 3));
    label(7)->setText(g.textMatrix(row, 4));
    label(8)->setText(g.textMatrix(row, 2));
    label(9)->setText(headerDoctor(g.textMatrix(row, 5), g.textMatrix(row, 6), g.textMatrix(row, 7)));
    interpretation.setPlainText(g.textMatrix(row, 8));
}

} // namespace

// ---------------------------------------------------------- rehabilitation

RehabPage::RehabPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::RehabPage>()), m_chart(chart)
{
    // Creates the child widgets, so it has to run before the connections below use them.
    ui->setupUi(this);
    connect(ui->mshflexPT, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            rowClicked();
    });
}

// Defined here, where Ui::RehabPage is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it. The same holds for the other pages' destructors.
RehabPage::~RehabPage() = default;

::ui::FlexGrid *RehabPage::grid() const
{
    return ui->mshflexPT;
}

QPlainTextEdit *RehabPage::box(int index) const
{
    // Looks the box up by its object name in the form, txtPT_0 to txtPT_2; another index yields a
    // null pointer.
    return findChild<QPlainTextEdit *>(QStringLiteral("txtPT_%1").arg(index));
}

// Empties the three boxes first, so that they stay blank until a row of the new list is clicked.
// The constructor ties no button to this method, so the page's owner has to call it.
void RehabPage::load()
{
    for (int i = 0; i < 3; ++i)
        box(i)->clear();
    loadList(*ui->mshflexPT, 8,
             QStringLiteral(" |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<RESULT |<INITIALEVALUATION |<ENDORSEMENT "),
             {1000, 1000, 2500, 1200, 2000, 2000, 2000}, QStringLiteral("STATION..Nurse_GetPT"),
             m_chart.box(QStringLiteral("txtId")),
             {QStringLiteral("REF. NO"), QStringLiteral("REQ. NO"), QStringLiteral("EXAM. NAME"),
              QStringLiteral("RESULT DATE"), QStringLiteral("result"), QStringLiteral("INITIALEVALUATION"),
              QStringLiteral("Endorsement")});
}

void RehabPage::rowClicked()
{
    const ::ui::FlexGrid &g = *ui->mshflexPT;
    // Boxes 0, 1 and 2 take columns 5, 6 and 7, which load fills with the result, the initial
    // evaluation and the endorsement.
    for (int i = 0; i < 3; ++i)
        box(i)->setPlainText(g.textMatrix(g.row(), 5 + i));
}

// ----------------------------------------------------------------- nuclear

NuclearPage::NuclearPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::NuclearPage>()), m_chart(chart)
{
    ui->setupUi(this);
    // Button 0 loads the list and button 1 leaves the chart; the lambdas capture this, and the
    // page as context keeps them from running after its destruction.
    wireReadingPage(this, ui->mshflexNuclear, ui->cmdNuclear_0, ui->cmdNuclear_1, m_chart, [this] { rowClicked(); },
                    [this] { load(); });
}

NuclearPage::~NuclearPage() = default;

::ui::FlexGrid *NuclearPage::grid() const
{
    return ui->mshflexNuclear;
}

QLabel *NuclearPage::label(int index) const
{
    return findChild<QLabel *>(QStringLiteral("lblNuclearInfo_%1").arg(index));
}

QPlainTextEdit *NuclearPage::interpretation() const
{
    return ui->txtNucInterp;
}

void NuclearPage::load()
{
    // Cleared before loading, so that an empty or failed load does not leave the last reading
    // beside an empty list.
    clearReading([this](int i) { return label(i); }, *ui->txtNucInterp);
    loadList(*ui->mshflexNuclear, 9, kReadFormat, kReadWidths, QStringLiteral("STATION..Nurse_GetNuclear"),
             m_chart.box(QStringLiteral("txtId")), kReadFields);
}

void NuclearPage::rowClicked()
{
    // Needs no clearing first, because showReading replaces every field it shows.
    showReading(*ui->mshflexNuclear, [this](int i) { return label(i); }, *ui->txtNucInterp);
}

// --------------------------------------------------------------- pulmonary

PulmoPage::PulmoPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PulmoPage>()), m_chart(chart)
{
    ui->setupUi(this);
    wireReadingPage(this, ui->mshflexPulmo, ui->cmdPulmo_0, ui->cmdPulmo_1, m_chart, [this] { rowClicked(); },
                    [this] { load(); });
}

PulmoPage::~PulmoPage() = default;

::ui::FlexGrid *PulmoPage::grid() const
{
    return ui->mshflexPulmo;
}

QLabel *PulmoPage::label(int index) const
{
    return findChild<QLabel *>(QStringLiteral("lblPulmoInfo_%1").arg(index));
}

QPlainTextEdit *PulmoPage::interpretation() const
{
    return ui->txtPulmoInterpretation;
}

void PulmoPage::load()
{
    // The reading goes first, as on the nuclear page, and the list is then rebuilt with the same
    // columns, which lets both pages share showReading.
    clearReading([this](int i) { return label(i); }, *ui->txtPulmoInterpretation);
    loadList(*ui->mshflexPulmo, 9, kReadFormat, kReadWidths, QStringLiteral("STATION..Nurse_GetPulmo"),
             m_chart.box(QStringLiteral("txtId")), kReadFields);
}

void PulmoPage::rowClicked()
{
    const auto labels = [this](int i) { return label(i); };
    // Clears before the row count is checked, so a grid with nothing but its heading row ends with
    // blank fields.
    clearReading(labels, *ui->txtPulmoInterpretation);
    if (ui->mshflexPulmo->rows() > 1)
        showReading(*ui->mshflexPulmo, labels, *ui->txtPulmoInterpretation);
}

// ---------------------------------------------------------------- neurology

NeuroPage::NeuroPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::NeuroPage>()), m_chart(chart)
{
    ui->setupUi(this);
    // A click only enables the report button; print reads the current row when the button is
    // pressed.
    connect(ui->mshflexNeuro, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            ui->cmdNeuro_1->setEnabled(true);
    });
    connect(ui->cmdNeuro_0, &QPushButton::clicked, this, &NeuroPage::load);
    connect(ui->cmdNeuro_1, &QPushButton::clicked, this, &NeuroPage::print);
    connect(ui->cmdNeuro_2, &QPushButton::clicked, this, [this] { m_chart.cmdExit_Click(); });
}

NeuroPage::~NeuroPage() = default;

::ui::FlexGrid *NeuroPage::grid() const
{
    return ui->mshflexNeuro;
}

QPushButton *NeuroPage::button(int index) const
{
    return findChild<QPushButton *>(QStringLiteral("cmdNeuro_%1").arg(index));
}

void NeuroPage::load()
{
    // Columns 6 and 7, the section and the file number, are the ones print reads; moving a field
    // here means changing the numbers there.
    const bool rows = loadList(*ui->mshflexNeuro, 8,
                               QStringLiteral(" |<Exam. No  |<Exam. Name               |<Trans. Date        |<Charge Slip"
                                              "|<Request No.|<Section|<File Number"),
                               {1000, 3000, 2000, 1000, 1000, 1000, 1000}, QStringLiteral("STATION..Nurse_GetNeuro"),
                               m_chart.box(QStringLiteral("txtId")),
                               {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Request Date/Time"),
                                QStringLiteral("Charge Slip"), QStringLiteral("Request No."), QStringLiteral("Section"),
                                QStringLiteral("File Number")});
    // No rows or a failed load turn the report button off. A filled list leaves it as it was, and
    // a click on a data row turns it on.
    if (!rows)
        ui->cmdNeuro_1->setEnabled(false);
}

// Chooses the report by the current row's section: "A" opens the EEG report with the file number
// alone, any other text the EMG/NCV report, whose two subreports also need the hospital number
// from the chart.
void NeuroPage::print()
{
    const ::ui::FlexGrid &g = *ui->mshflexNeuro;
    const int row = g.row();
    const QString file = g.textMatrix(row, 7).trimmed();
    ::ui::guarded([&] {
        if (g.textMatrix(row, 6).trimmed() == QLatin1String("A")) {
            OpenCrystalReport(reportTemplatePath(QStringLiteral("EEGReport.Rpt")), {file});
        } else {
            const QString hospitalNumber = m_chart.box(QStringLiteral("txtPno")).trimmed();
            // The main report is opened before its subreports, which are addressed by name and
            // take two parameters each, the file number first.
            OpenCrystalReport(reportTemplatePath(QStringLiteral("EMG-NCVReport.Rpt")), {file});
            OpenCrystalSubreport(QStringLiteral("NCVDataReport"), {file, hospitalNumber});
            OpenCrystalSubreport(QStringLiteral("EMGDataReport"), {file, hospitalNumber});
        }
        // gReport is shared between reports, so the print right is set anew for this one before it
        // is shown.
        gReport.printRight = shell::resultPrintRight();
        ShowCrystalReport(false, QStringLiteral("Neurology Results Viewing"), false, false);
    });
}

} // namespace results
