/*
 * Fills the chart's laboratory page and hands the chosen result on to the shared viewer or to the
 * trend graph report. load reads the admission number from the chart's boxes, fills and tints the
 * list, then lets the shared tabular object fill the second grid. A click on the list stores its
 * row in m_selectedRow, and viewClicked copies that row and the patient's boxes into the viewer
 * before calling Show_Results. List and table take turns in the same place, and the view buttons
 * are enabled only while the list is up with a row chosen.
 */
#include "results/LabPage.h"

#include "patients/frmFinal.h"
#include "platform/components/ActivityResults.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "results/Labresultviewer.h"
#include "results/ResultGrids.h"
#include "results/clsLaboratoryTabularFormat.h"
#include "shell/Components.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "ui_LabPage.h"

#include <QHash>

namespace results {

namespace {

// Seven columns, the first without a heading. Other methods read them by number (1 request, 5
// section, 6 reference), so a column moved here must be moved there and in load's field list as
// well.
const QString kListFormat =
    QStringLiteral(" |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name               |<Section Name             |<Reference");

} // namespace

// Keys are matched in full after trimming: " HEMATOLOGY " gets its tint, "Hematology" does not. A
// section that is not found gives a default QColor, whose isValid is false, and load leaves such
// rows uncoloured.
QColor LabPage::sectionTint(const QString &sectionName)
{
    static const QHash<QString, quint32> tints = {
        {QStringLiteral("BLOOD CHEMISTRY"), 0xC0C0FF}, {QStringLiteral("HEMATOLOGY"), 0x8080FF},
        {QStringLiteral("SEROLOGY"), 0x80FF},          {QStringLiteral("HISTOPATHOLOGY"), 0x80FFFF},
        {QStringLiteral("MICBIOLOGY"), 0x80FF80},      {QStringLiteral("BLOOD BANK"), 0xFFFF80},
        {QStringLiteral("VIROLOGY"), 0xFF8080},        {QStringLiteral("CLINICAL MICROSCOPY"), 0xFF80FF},
    };
    const auto it = tints.constFind(sectionName.trimmed());
    return it == tints.constEnd() ? QColor() : ::ui::vbColor(*it);
}

// The page keeps a reference to the chart, not a copy, so the chart must outlive it. Both grids
// pass on clicks from row 1 down, since row 0 holds the headings.
LabPage::LabPage(frmFinal &chart, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::LabPage>()), m_chart(chart)
{
    ui->setupUi(this);
    resetResultGrid(*ui->mshflexLab, 7, kListFormat, {1000, 2000, 1000, 4000, 2000, 1000});
    connect(ui->mshflexLab, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            listClicked(row);
    });
    connect(ui->mshflexLabTabular, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) {
        if (row > 0)
            tableClicked(row);
    });
    connect(ui->cmdLabView_0, &QPushButton::clicked, this, [this] { viewClicked(0); });
    connect(ui->cmdLabView_1, &QPushButton::clicked, this, [this] { viewClicked(1); });
    connect(ui->cmdTabular, &QPushButton::clicked, this, &LabPage::switchViews);
    connect(ui->cmdExitResultL_0, &QPushButton::clicked, this, [this] { m_chart.cmdExit_Click(); });
    // The two exit buttons differ: the first leaves the chart, this one reloads the page.
    connect(ui->cmdExitResultL_1, &QPushButton::clicked, this, &LabPage::load);
}

// Defined here and not in the header because the unique_ptr needs the complete Ui::LabPage to
// delete it, and only this file includes that type.
LabPage::~LabPage() = default;

::ui::FlexGrid *LabPage::list() const
{
    return ui->mshflexLab;
}

::ui::FlexGrid *LabPage::table() const
{
    return ui->mshflexLabTabular;
}

QPushButton *LabPage::viewButton(int index) const
{
    return index == 0 ? ui->cmdLabView_0 : ui->cmdLabView_1;
}

QPushButton *LabPage::tabularButton() const
{
    return ui->cmdTabular;
}

void LabPage::load()
{
    // The chart is reused for the next patient: nothing chosen on the
    // previous list may be sent to the viewer.
    ui->cmdLabView_0->setEnabled(false);
    ui->cmdLabView_1->setEnabled(false);
    m_chargeSlip.clear();
    // viewClicked and showList both take 0 as nothing chosen, so the reset must come before either
    // can run on the new list.
    m_selectedRow = 0;
    ::ui::FlexGrid &g = *ui->mshflexLab;
    resetResultGrid(g, 7, kListFormat, {1000, 2000, 1000, 4000, 2000, 1000});
    // Drawing is held back while rows are added and tinted. The error path turns it on again too,
    // or the grid would stay frozen after a failed query.
    g.setRedraw(false);
    try {
        // The cast gives null when the global holds no such component. The Recordset is then
        // empty, and the list ends up disabled without an error message.
        auto *component = dynamic_cast<components::ActivityResults *>(gActivityResults.get());
        db::Recordset rs = component ? component->GetResults(m_chart.box(QStringLiteral("txtId")), QStringLiteral("4"))
                                     : db::Recordset();
        g.setEnabled(!rs.isEmpty());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            appendRecord(g, rs,
                         {QStringLiteral("RequestNum"), QStringLiteral("Resultdate"), QStringLiteral("LabExamID"),
                          QStringLiteral("LabExam"), QStringLiteral("SectionName"), QStringLiteral("Reference")});
        // Tinting starts at column 1, so column 0 keeps its normal colour. The section is read
        // from column 5, where the field list above puts SectionName.
        for (int r = 1; r < g.rows(); ++r) {
            const QColor tint = sectionTint(g.textMatrix(r, 5));
            if (!tint.isValid())
                continue;
            for (int c = 1; c < g.cols(); ++c)
                g.setCellBackColor(r, c, tint);
        }
        g.setRedraw(true);
        // This moves only the grid's own current row. The view buttons go by m_selectedRow, which
        // a click sets.
        g.setRow(1);

        clsLaboratoryTabularFormat &table = labTabularFormat();
        // The tabular object is told the admission first, because Load_Results gets only the grid
        // to fill.
        table.AdmissionNumber = m_chart.box(QStringLiteral("txtId"));
        table.Load_Results(*ui->mshflexLabTabular);
        // Text in row 2, column 0 is taken as the sign that the table holds results. Without it
        // the button stays off and the table cannot be opened.
        ui->cmdTabular->setEnabled(!ui->mshflexLabTabular->textMatrix(2, 0).isEmpty());
    } catch (const db::DbError &e) {
        g.setRedraw(true);
        ui->cmdTabular->setEnabled(!ui->mshflexLabTabular->textMatrix(2, 0).isEmpty());
        ShowErrorMessage(e);
    }
    // An empty table cannot be left again by its button: show the list.
    if (!ui->mshflexLabTabular->isHidden() && !ui->cmdTabular->isEnabled())
        showList();
}

// An empty grid still has a blank row that can be clicked; the check keeps it from counting as a
// choice. The list's Reference column supplies the charge slip number.
void LabPage::listClicked(int row)
{
    const ::ui::FlexGrid &g = *ui->mshflexLab;
    if (g.isEmptyGrid())
        return;
    m_selectedRow = row;
    m_chargeSlip = g.textMatrix(row, 6).trimmed();
    ui->cmdLabView_0->setEnabled(true);
    ui->cmdLabView_1->setEnabled(true);
}

// Button 0 sends the request number, so one request is shown; button 1 sends it empty, so the
// viewer takes the whole charge slip. With ViewMode 0 the AutoPrint flag does not print by itself,
// as Show_Results prints at once only without a window.
void LabPage::viewClicked(int index)
{
    Labresultviewer *viewer = labResultViewer();
    const ::ui::FlexGrid &g = *ui->mshflexLab;
    if (!viewer || m_selectedRow < 1 || m_selectedRow >= g.rows())
        return;
    // Both values come from the one row the nurse chose.
    viewer->CSNumber = g.textMatrix(m_selectedRow, 6).trimmed();
    viewer->RequestNum = index == 0 ? g.textMatrix(m_selectedRow, 1).trimmed() : QString();
    viewer->AutoPrint = index == 0;
    viewer->ViewMode = 0;
    viewer->sqlConnection = &shell::connection();
    viewer->HospitalNumber = m_chart.box(QStringLiteral("txtPno")).trimmed();
    viewer->IDNumber = m_chart.box(QStringLiteral("txtId")).trimmed();
    viewer->RoomNumber = m_chart.box(QStringLiteral("txtRoom")).trimmed();
    viewer->PatientName = m_chart.box(QStringLiteral("txtPatient"));
    viewer->Age = m_chart.box(QStringLiteral("txtAge"));
    viewer->Sex = m_chart.box(QStringLiteral("txtSex"));
    // The viewer object is shared and keeps old values, so a status left by an earlier caller has
    // to be emptied.
    viewer->Status.clear();
    viewer->UserID = shell::employeeCode();
    viewer->StationID = gStationCode;
    viewer->Show_Results();
}

void LabPage::showList()
{
    ui->mshflexLabTabular->setVisible(false);
    ui->mshflexLab->setVisible(true);
    ui->cmdTabular->setText(QStringLiteral("View Tabular Format"));
    // The choice survives a visit to the table: coming back enables the buttons again if a row was
    // chosen before.
    const bool chosen = m_selectedRow > 0;
    ui->cmdLabView_0->setEnabled(chosen);
    ui->cmdLabView_1->setEnabled(chosen);
}

void LabPage::switchViews()
{
    // isHidden tells whether the grid itself was hidden. isVisible would also be false while the
    // whole page sits on a tab not shown, and the switch would go the wrong way.
    if (ui->mshflexLabTabular->isHidden()) {
        ui->mshflexLabTabular->setVisible(true);
        ui->mshflexLab->setVisible(false);
        ui->cmdTabular->setText(QStringLiteral("View Complete List"));
        // These buttons act on a list row, which the user cannot see while the table is up.
        ui->cmdLabView_0->setEnabled(false);
        ui->cmdLabView_1->setEnabled(false);
    } else {
        showList();
    }
}

// A row with column 1 blank offers no graph. For the others the last column goes to the report as
// its second value, after the admission number.
void LabPage::tableClicked(int row)
{
    const ::ui::FlexGrid &t = *ui->mshflexLabTabular;
    if (t.textMatrix(row, 1).trimmed().isEmpty())
        return;
    if (::ui::msgBox(QStringLiteral("View Graph?"), ::ui::Buttons::YesNo, ::ui::Icon::Question,
                     QStringLiteral("Confirmation"))
        != ::ui::Answer::Yes)
        return;
    ::ui::guarded([&] {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("LaboratoryResult_InTabularFormat_Graph.rpt")),
                          {m_chart.box(QStringLiteral("txtId")).trimmed(), t.textMatrix(row, t.cols() - 1).trimmed()});
        // The settings of gReport belong between opening and showing: they apply to the report
        // just opened.
        gReport.printRight = shell::resultPrintRight();
        // The viewer has no caption: the Window menu names it by the
        // examination and the patient.
        gReport.windowMenuText = t.textMatrix(row, 0).trimmed() + QStringLiteral(" - ")
                                 + m_chart.box(QStringLiteral("txtPatient")).trimmed();
        ShowCrystalReport(false, QString(), false, false);
    });
}

} // namespace results
