#pragma once

#include "platform/db/Decimal.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmDoctorsFee;
}

namespace charges {

// The professional-fee picker's protocol, one for the run: the opener sets
// DoctorCode and DoctorName, asks SearchRecord, then pick() shows the list
// of the doctor's fees and answers the amount picked. Every showing starts
// with no fee: closed without a pick it answers 0 (no price).
class DoctorsFeePicker {
public:
    static DoctorsFeePicker &instance();

    QString DoctorCode;
    QString DoctorName;
    db::Decimal SelectedDoctorFee;

    // Whether the doctor has a fee offered (active, above zero).
    bool SearchRecord() const;
    db::Decimal pick(QWidget *parent);
};

} // namespace charges

// The list of the professional fees of one doctor; a double click or Enter
// picks the current row's amount.
class frmDoctorsFee : public QDialog {
    Q_OBJECT
public:
    frmDoctorsFee(const QString &doctorCode, const QString &doctorName, QWidget *parent = nullptr);
    ~frmDoctorsFee() override;

    // The amount picked; no value when the window closed without a pick.
    std::optional<db::Decimal> picked() const { return m_picked; }

public slots:
    void pickRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmDoctorsFee> ui;
    std::optional<db::Decimal> m_picked;
};
