#pragma once

#include "discharge/caserate/CaseRateOrder.h"
#include "discharge/order/DischargeNotice.h"
#include "discharge/order/OrderPatient.h"

#include <QDialog>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class CaseRateDiagnosisGrid;
class CaseRateDoctorGrids;
namespace Ui {
class frmHBPSCaseRate;
}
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
    ui::FlexGrid &diagnosisGrid();
    ui::FlexGrid &doctorGrid(GridKind kind);
    discharge::CaseTag tagOf(int row) const;
    qint64 caseRate1PF() const;
    qint64 caseRate2PF() const;
    const discharge::NoticeRecord &notice() const { return m_notice; }
    discharge::NoticeWatch &watch() { return m_watch; }
    QTimer &clock() { return m_clock; }
    // The order as the window holds it now.
    discharge::CaseRateOrderValue orderValue() const;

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
    void wireControls();
    void showPopupMenu(const QPoint &pos);
    void openDischargeInstructions();
    void applySettings();
    void applyBounds(QObject *picker);
    void setOperationEnabled(bool on);
    void setPickersToday();
    void run(const std::function<void()> &handler);
    void hideEditors();
    void LoadBillingCheckList();
    void drawCheckPicture(int row, int picture);
    bool refusedByState(db::Connection &conn);
    // What the final send is allowed on, by the switches as they stand.
    static discharge::SendGates sendGates();
    bool confirmAndSignIn(bool send, db::Connection &conn);
    // The window's one connection, the shell's.
    static db::Connection &connection();

    discharge::OrderPatient m_patient;
    discharge::NoticeRecord m_notice;
    discharge::NoticeWatch m_watch;
    QTimer m_clock;
    bool m_feeLayout = false;
    bool m_dxLayout = false;

    std::unique_ptr<Ui::frmHBPSCaseRate> ui;
    std::unique_ptr<CaseRateDiagnosisGrid> m_dx;
    std::unique_ptr<CaseRateDoctorGrids> m_doctors;
    // The controls whose form names are numbered.
    QPushButton *cmdSave, *cmdSend, *cmdClose;
    QRadioButton *optWithOperation0, *optWithOperation1;
    QLabel *StatusBar1[6];
};

namespace discharge {

// Opens the case-rate discharge order modally for a patient; a notice that
// cannot be read shows the common error box and opens nothing.
void openCaseRateOrder(const OrderPatient &patient, QWidget *parent);

} // namespace discharge
