#pragma once

#include "discharge/caserate/CaseRateOrder.h"
#include "discharge/order/DischargeNotice.h"
#include "discharge/order/OrderPatient.h"

#include <QDialog>
#include <QTimer>
#include <QVector>

class QDateEdit;
class QTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QGroupBox;
class QMenu;
namespace db {
class Connection;
}
namespace ui {
class FlexGrid;
}

// "Discharge Order" with the insurance's case rates: the final diagnoses by
// ICD code and the posted operations by RVS code, each priced by its
// case-rate package; the first and second case-rate tags; the doctors'
// professional fees; the billing checklist; the order and bill-up-to dates
// and remarks. Saved (S) or sent to billing (F) in one transaction, or
// revoked. Opened modally from the chart for the chart's patient.
class frmHBPSCaseRate : public QDialog {
    Q_OBJECT
public:
    frmHBPSCaseRate(const discharge::OrderPatient &patient, QWidget *parent = nullptr);
    ~frmHBPSCaseRate() override;

    // The window's loading, in its fixed order. A database error passes to
    // the opener, which then shows the error box and no window.
    void load();
    // Reads the notice and sets the window from it; answers whether there is
    // one.
    bool Check_Notice();

    // The grid kinds of the doctor grids.
    enum GridKind { OtherDoctors = 1, CaseRate1 = 2, CaseRate2 = 3 };

    // Read by tests and the save.
    ui::FlexGrid &diagnosisGrid() { return *mshflxICD; }
    ui::FlexGrid &doctorGrid(GridKind kind);
    discharge::CaseTag tagOf(int row) const { return row < m_tags.size() ? m_tags.at(row) : discharge::CaseTag::None; }
    qint64 caseRate1PF() const { return m_pf1; }
    qint64 caseRate2PF() const { return m_pf2; }
    const discharge::NoticeRecord &notice() const { return m_notice; }
    discharge::NoticeWatch &watch() { return m_watch; }
    QTimer &clock() { return m_clock; }

    // The nurse's actions, as the controls run them.
    // Enter in the ICD editor of a row with the typed text.
    void enterCode(int row, const QString &text);
    // The ICD-search button k (beside the grid's row TopRow + k).
    void clickIcdSearch(int k);
    // The typed ICD editor text of a row changed: the row is cleared when it
    // no longer shows the row's code.
    void diagnosisTextEdited(int row, const QString &text);
    // The pop-up menu's choice on a row: 0 first, 1 second, 2 untag, 3 edit
    // ICD description, 4 edit RVS description, 5 nothing.
    void applyMenuAction(int row, int action);
    // Which pop-up items a row offers (in menu order).
    QList<bool> menuItemsFor(int row) const;
    // Opens the editor over a doctor grid cell (as a click does).
    void clickDoctorCell(GridKind kind, int row, int col);
    // The open doctor editor's text changed to `text` (a key release).
    void doctorTextEdited(const QString &text);
    // Enter in the open doctor editor.
    void commitDoctorEntry();
    // A click on a checklist row.
    void clickCheckList(int row);
    // The clock's tick.
    void clockTick();

    // Save (0), Send (1), Close (2).
    void command1Click(int index);
    void revoke();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void applySettings();
    void applyBounds(QObject *picker);
    void setOperationEnabled(bool on);
    void run(const std::function<void()> &handler);

    // Loading.
    void setUpDoctorGrid(ui::FlexGrid &grid);
    void LoadProfessionalFeeGrids();
    void AddPatientDoctor(GridKind kind, const QString &code, const QString &name);
    void LoadAdditionalDoctors();
    void LoadPostedProcedures();
    void setUpDiagnosisGrid();
    void LoadFinalDiagnoses();
    void RestoreSavedDiagnosisCaseRate(const QString &icd, int row);
    void RestoreSavedProcedureCaseRate(const QString &rvs, int row);
    bool IsPostedProcedure(const QString &code) const;
    void PlaceICDSearchButtons();
    void AddPostedProceduresToDiagnoses();
    void ComputeCaseRateTotals();
    bool AllowsAnySecondCaseRate();
    void LoadBillingCheckList();
    void drawCheckPicture(int row, int picture);

    // The diagnosis grid.
    void setTag(int row, discharge::CaseTag tag);
    void removeTagOf(int row);
    void writeFees(int row, const QString &packageId, qint16 caseRate);
    void setCaseRateCell(int row, const QString &text);
    void ClearDiagnosisRow(int row);
    bool IsIcdCodeSelected(const QString &code, int row) const;
    void placeDiagnosisEditor(int row);
    void hideEditors();
    void editIcdDescription(int row);
    void editRvsDescription(int row);
    void ensureTagRows();

    // Doctor grids.
    bool IsDoctorListed(const QString &code, int row, GridKind kind) const;
    void setRowColor(ui::FlexGrid &grid, int row, const QColor &color);
    void PlaceCellEditor(GridKind kind, int col, int row);
    QLineEdit *editorOf(GridKind kind) const;

    // Save and send.
    bool checksPass(bool send, bool &hasDx);
    void writeOrder(db::Connection &conn, const QString &status, const QString &user, const QDateTime &noticeDate,
                    bool send);
    void SaveBillingCheckList(db::Connection &conn, const QString &user);

    discharge::OrderPatient m_patient;
    discharge::NoticeRecord m_notice;
    discharge::NoticeWatch m_watch;
    QTimer m_clock;
    bool m_feeLayout = false;
    bool m_dxLayout = false;
    QVector<discharge::CaseTag> m_tags;
    qint64 m_pf1 = 0;
    qint64 m_pf2 = 0;
    int m_dxEditRow = -1;
    GridKind m_doctorKind = OtherDoctors;
    int m_doctorRow = -1;
    int m_doctorCol = -1;

    // Controls.
    QGroupBox *Frame6, *Frame3, *Frame2, *Frame4, *frmNewOR, *frmGridPF, *fraCheckList, *Frame1, *Frame5;
    ui::FlexGrid *mshflxICD, *flxRVS, *flxCaseRate1Dr, *flxCaseRate2Dr, *mshflxPF, *mshFlexCheckList;
    QLineEdit *txtDiagEntry, *txtEntry, *txtCase1Dr, *txtCase2Dr, *txtOREntry;
    QList<QPushButton *> cmdICDSearch;
    QLabel *lblCase1, *lblcase2, *lblHF, *lblPF, *lblServerDateTime, *lblAuto, *Label4;
    QRadioButton *optWithOperation0, *optWithOperation1;
    QCheckBox *chkNoOperation;
    QDateEdit *dtpOrder, *dtpBill, *dtpOperation;
    QTimeEdit *dtpOrderTime, *dtpOperTime;
    QPlainTextEdit *txtMedDiagnosis, *txtMedicalFees, *txtOperation, *txtRemarks;
    QPushButton *btnDischargeMedication, *cmdSave, *cmdSend, *cmdClose, *cmdRevoke;
    QLabel *StatusBar1[6];
};

namespace discharge {

// Opens the case-rate discharge order modally for a patient; a notice that
// cannot be read shows the common error box and opens nothing.
void openCaseRateOrder(const OrderPatient &patient, QWidget *parent);

} // namespace discharge
