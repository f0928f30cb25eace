#pragma once

#include "discharge/order/DischargeNotice.h"
#include "discharge/order/OrderPatient.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmHBPS;
}

// "Discharge Order" without case rates: the nurse records when the doctor
// ordered the discharge, the bill-up-to date, the operation, the final
// diagnosis, the doctors' fees and remarks, and sends them to billing as the
// final discharge notice; a notice billing has not processed can be revoked.
// Opened modally from the chart for the chart's patient.
class frmHBPS : public QDialog {
    Q_OBJECT
public:
    frmHBPS(const discharge::OrderPatient &patient, QWidget *parent = nullptr);
    ~frmHBPS() override;

    // The window's loading: reads the notice and fills the window from it,
    // or prepares a new order. A database error passes to the opener, which
    // then does not show the window.
    void load();

    // Reads the notice and fills the window from it; answers whether there
    // is one.
    bool Check_Notice();

    // Whether the admission has unpaid assessments in the department; a
    // database error shows the common error box and answers False.
    static bool HasUnpaidAssessments(const QString &admissionId, const QString &deptCode);

    const discharge::NoticeRecord &notice() const { return m_notice; }
    discharge::NoticeWatch &watch() { return m_watch; }

public slots:
    void send();
    void revoke();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyBounds(QObject *picker);
    void setOperationEnabled(bool on);
    void onForwarded();

    std::unique_ptr<Ui::frmHBPS> ui;
    discharge::OrderPatient m_patient;
    discharge::NoticeRecord m_notice;
    discharge::NoticeWatch m_watch;
};

namespace discharge {

// Opens the plain discharge order modally for a patient; a notice that
// cannot be read shows the common error box and opens nothing.
void openPlainOrder(const OrderPatient &patient, QWidget *parent);

} // namespace discharge
