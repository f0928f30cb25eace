#pragma once

#include "discharge/caserate/frmHBPSCaseRate.h"

#include <QList>
#include <QVector>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;
namespace Ui {
class frmHBPSCaseRate;
}

// The two editable parts of the case-rate order window, each over its grids
// of the window's form: what a click, a typed key or Enter does there. The
// window loads them, wires the controls to them and reads the order from
// them; every look-up runs on the window's connection.

// The doctor grids: case rate 1, case rate 2 and the other doctors, with
// the editor laid over the clicked cell.
class CaseRateDoctorGrids {
public:
    using GridKind = frmHBPSCaseRate::GridKind;
    // `leastFee(k)` is the least total of the doctors of case rate k.
    CaseRateDoctorGrids(Ui::frmHBPSCaseRate &ui, const discharge::OrderPatient &patient,
                        std::function<db::Connection &()> connection, std::function<qint64(int)> leastFee);

    ui::FlexGrid &grid(GridKind kind);
    QLineEdit *editorOf(GridKind kind) const;
    QList<QLineEdit *> editors() const { return {m_other, m_case1, m_case2}; }

    // The saved fees, or else the admission's doctors.
    void load();
    void clickCell(GridKind kind, int row, int col);
    void textEdited(const QString &text);
    void commitEntry();

private:
    void setUp(ui::FlexGrid &grid);
    void setRowColor(ui::FlexGrid &grid, int row, const QColor &color);
    void addPatientDoctor(GridKind kind, const QString &code, const QString &name);
    bool isListed(const QString &code, int row, GridKind kind) const;
    void placeEditor(GridKind kind, int col, int row);

    Ui::frmHBPSCaseRate &m_ui;
    const discharge::OrderPatient &m_patient;
    std::function<db::Connection &()> m_connection;
    std::function<qint64(int)> m_leastFee;
    QLineEdit *m_other, *m_case1, *m_case2;
    GridKind m_kind = frmHBPSCaseRate::OtherDoctors;
    int m_row = -1;
    int m_col = -1;
};

// The final-diagnosis grid: the ICD and RVS rows with their case rates and
// fees, the first and second case-rate tags and their totals.
class CaseRateDiagnosisGrid {
public:
    CaseRateDiagnosisGrid(QWidget &window, Ui::frmHBPSCaseRate &ui, const discharge::OrderPatient &patient,
                          std::function<db::Connection &()> connection);

    QLineEdit *editor() const { return m_editor; }
    QList<QPushButton *> searchButtons() const { return m_search; }
    int editRow() const { return m_editRow; }
    discharge::CaseTag tagOf(int row) const
    {
        return row < m_tags.size() ? m_tags.at(row) : discharge::CaseTag::None;
    }
    const QVector<discharge::CaseTag> &tags() const { return m_tags; }
    qint64 caseRate1PF() const { return m_pf1; }
    qint64 caseRate2PF() const { return m_pf2; }

    // Loading: the posted procedures' grid (fee layout), the diagnoses with
    // their saved tags, the search buttons, the procedures carried into the
    // diagnoses, the totals.
    void loadPostedProcedures();
    void load(bool withProcedures);

    void enterCode(int row, const QString &text);
    void textEdited(int row, const QString &text);
    void placeEditor(int row);
    QList<bool> menuItemsFor(int row) const;
    void applyMenuAction(int row, int action);

private:
    void setUp();
    void loadFinalDiagnoses();
    void restoreDiagnosisCaseRate(const QString &icd, int row);
    void restoreProcedureCaseRate(const QString &rvs, int row);
    bool isPostedProcedure(const QString &code) const;
    void placeSearchButtons();
    void addPostedProcedures();
    void computeTotals();
    bool allowsAnySecondCaseRate();
    void setTag(int row, discharge::CaseTag tag);
    void removeTagOf(int row);
    void writeFees(int row, const QString &packageId, qint16 caseRate);
    void setCaseRateCell(int row, const QString &text);
    void clearRow(int row);
    bool isSelected(const QString &code, int row) const;
    void ensureTagRows();
    void editIcdDescription(int row);
    void editRvsDescription(int row);

    QWidget &m_window;
    Ui::frmHBPSCaseRate &m_ui;
    const discharge::OrderPatient &m_patient;
    std::function<db::Connection &()> m_connection;
    QLineEdit *m_editor;
    QList<QPushButton *> m_search;
    QVector<discharge::CaseTag> m_tags;
    qint64 m_pf1 = 0;
    qint64 m_pf2 = 0;
    int m_editRow = -1;
};
