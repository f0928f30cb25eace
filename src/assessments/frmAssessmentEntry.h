#pragma once

#include "assessments/CashAssessmentLines.h"
#include "charges/EntryBox.h"
#include "shell/mdiOrMenu.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace Ui {
class frmAssessmentEntry;
}
namespace ui {
class EntryGrid;
class FlexGrid;
class GridCells;
}

namespace assessments {

// The nine values of the walk-in slip "Assessment_Slip.RPT": number, date,
// name, "CASH" twice, "ER/OPD", time, an empty value and the station name.
QVariantList walkInSlipValues(const QString &number, const QDateTime &when, const QString &patientName);

// Writes the walk-in's complete lines under one number of the charge-slip
// series ("C" n "A"), for "CASH", in one transaction. Nothing is drawn when
// no line is complete. Throws on a failure, leaving nothing written.
QString writeWalkIn(const ui::CellTable &grid, const AssessmentLines &lines, const QString &patientName,
                    const QString &userId, const QString &doctorCode, const QString &doctorName,
                    const QDateTime &now);

} // namespace assessments

// "ASSESSMENT ENTRY": the walk-in assessment of an emergency-room or
// out-patient known only by the name the nurse types, its lines entered in
// the grid, saved under a number of the charge-slip series and printed on
// the walk-in slip; the list shows the ward's walk-in assessments, which are
// reprinted or cancelled from it. One window inside the main window.
class frmAssessmentEntry : public QWidget, public charges::EntryWindowParts {
    Q_OBJECT
public:
    explicit frmAssessmentEntry(QWidget *parent = nullptr);
    ~frmAssessmentEntry() override;

    // Opens the one window (an open one is refilled and brought forward
    // without loading again).
    static frmAssessmentEntry *open(mdiOrMenu &main, const mdiOrMenu::WalkInAssessment &setup);
    static frmAssessmentEntry *instance();

    // The captions of lblDepartment(0) to (8).
    void setDepartments(const QStringList &captions);

    assessments::AssessmentLines &lines() { return *m_lines; }
    ui::FlexGrid *assessmentList() const { return listGrid(); }

    void loadForm();
    void Get_Charges();
    void cmdOption_Click(int index);
    void mshflexList_Click();
    void mshflexList_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEnter(int row, int col);
    void onCellLeft(int row, int col);
    void save();
    void reprint();
    void revoke();
    void deleteCurrentLine();

    std::unique_ptr<Ui::frmAssessmentEntry> ui;
    std::unique_ptr<assessments::AssessmentLines> m_lines;
};
