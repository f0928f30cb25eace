/*
 * Collects the remarks for one examination and, for department "LB", its specimen, and hands them
 * back in gClinicalRemarks and gClinicalSpecimenId. Each time the hidden dialog is shown, load()
 * clears the last answers and reads m_examId and m_deptId, so both must be set beforehand. A
 * picked specimen goes into its global at once, the remarks only when cmdOption_Click() accepts.
 */
#include "assessments/frmClinicalAssessmentRemarks.h"

#include "assessments/ClinicalAssessmentLines.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "rules/LabRules.h"
#include "rules/Mailboxes.h"
#include "shell/Session.h"
#include "ui_frmClinicalAssessmentRemarks.h"

#include <QMouseEvent>
#include <QPlainTextEdit>

using assessments::gClinicalRemarks;
using assessments::gClinicalSpecimenId;

namespace {

constexpr int kMaxRemarks = 100;

} // namespace

frmClinicalAssessmentRemarks::frmClinicalAssessmentRemarks(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmClinicalAssessmentRemarks>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    connect(ui->cmdSpecimen, &QPushButton::clicked, this, [this] { ::ui::guarded([this] { cmdSpecimen_Click(); }); });
    connect(ui->cmdOption, &QPushButton::clicked, this, [this] { ::ui::guarded([this] { cmdOption_Click(); }); });
    connect(ui->mshflexSpecimen, &::ui::FlexGrid::cellClickedAt, this, [this](int row, int) { pickSpecimen(row); });
    // The remarks box takes at most 100 characters (a line break is stored
    // as two blanks, well within the 1000 of the assessment's @Remarks).
    ::ui::limitTexts({{ui->txtRemarks, kMaxRemarks, QStringLiteral("Remarks")}});
    ui->Picture1->hide();
}

frmClinicalAssessmentRemarks::~frmClinicalAssessmentRemarks() = default;

// Loading comes before the base call so the dialog appears already filled. The isVisible() test
// keeps a second show of an open dialog from wiping what was typed.
void frmClinicalAssessmentRemarks::setVisible(bool visible)
{
    if (visible && !isVisible())
        ::ui::guarded([this] { load(); });
    QDialog::setVisible(visible);
}

// Leaves the heading and one blank line. Column 1 has no width but holds the specimen's code,
// which pickSpecimen() reads.
void frmClinicalAssessmentRemarks::resetSpecimenGrid()
{
    ::ui::FlexGrid *g = ui->mshflexSpecimen;
    g->clearGrid();
    g->setRows(2);
    g->setCols(3);
    g->setColWidthTwips(0, 0);
    g->setColWidthTwips(1, 0);
    g->setColWidthTwips(2, 3000);
    g->setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
}

void frmClinicalAssessmentRemarks::load()
{
    m_specimenId.clear();
    gClinicalRemarks.clear();
    gClinicalSpecimenId.clear();
    ui->txtRemarks->clear();
    ui->lblSpecimen_1->clear();
    ui->lblSpecimen_1->setEnabled(true);
    ui->cmdSpecimen->setEnabled(true);
    resetSpecimenGrid();
    ui->Picture1->hide();
    // Other departments need no specimen, so its global stays empty as cleared above.
    if (m_deptId != QLatin1String("LB")) {
        ui->fraSpecimen->setEnabled(false);
        ui->fraSpecimen->hide();
        return;
    }
    ui->fraSpecimen->setEnabled(true);
    ui->fraSpecimen->show();
    // The call also fills m_specimenId, so it has to run before the global is set from it.
    ui->lblSpecimen_1->setText(GetLabExamSpecimen(m_examId.trimmed(), m_specimenId));
    gClinicalSpecimenId = m_specimenId;
    cmdSpecimen_Click();
}

void frmClinicalAssessmentRemarks::cmdSpecimen_Click()
{
    resetSpecimenGrid();
    if (!gHasSeveralSpecimens) {
        ui->Picture1->hide();
        return;
    }
    const db::Recordset rs = shell::connection().callProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"),
                                                               {m_examId.trimmed()});
    ::ui::FlexGrid *g = ui->mshflexSpecimen;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // The reset grid already has one blank line, so only the second and later records add a
        // row: 3 records give 4 rows, with the records in rows 1 to 3.
        if (r > 0)
            g->setRows(g->rows() + 1);
        g->setTextMatrix(r + 1, 1, rs.at(r, rs.columnIndex(QStringLiteral("Code"))).toString());
        g->setTextMatrix(r + 1, 2, rs.at(r, rs.columnIndex(QStringLiteral("Description"))).toString());
    }
    ui->Picture1->show();
}

void frmClinicalAssessmentRemarks::pickSpecimen(int row)
{
    ::ui::FlexGrid *g = ui->mshflexSpecimen;
    // Clicks on the heading are ignored.
    if (row < 1 || row >= g->rows())
        return;
    gClinicalSpecimenId = g->textMatrix(row, 1);
    ui->lblSpecimen_1->setText(g->textMatrix(row, 2));
    ui->Picture1->hide();
}

// A press outside the open specimen panel closes it and keeps the specimen chosen so far.
void frmClinicalAssessmentRemarks::mousePressEvent(QMouseEvent *event)
{
    if (ui->Picture1->isVisible() && !ui->Picture1->geometry().contains(event->position().toPoint()))
        ui->Picture1->hide();
    QDialog::mousePressEvent(event);
}

void frmClinicalAssessmentRemarks::cmdOption_Click()
{
    // Both the code and the shown name must be present; otherwise the specimens are offered again
    // and the dialog stays open.
    if (m_deptId == QLatin1String("LB") && (gClinicalSpecimenId.isEmpty() || ui->lblSpecimen_1->text().isEmpty())) {
        ::ui::msgBox(QStringLiteral("Please select specimen."), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        cmdSpecimen_Click();
        return;
    }
    const QString remarks = ui->txtRemarks->toPlainText().trimmed();
    if (!remarks.isEmpty()) {
        QString text = remarks;
        text.replace(QLatin1Char('\''), QLatin1Char('`'));
        // A line break of the box is a carriage return and a line feed, each
        // of which becomes a blank.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Folding the pair into one line feed first matters: "a\r\nb" becomes "a", two blanks and
        // "b", where the unfolded pair would give three blanks.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QStringLiteral("  "));
        gClinicalRemarks = text;
    }
    // Cleared once used, so the caller has to set both again before the next showing.
    m_examId.clear();
    m_deptId.clear();
    accept();
}
