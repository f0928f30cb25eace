#pragma once

#include "charges/ChargeLines.h"
#include "platform/db/LoadedRecord.h"

#include <QDateTime>
#include <QDialog>
#include <memory>

namespace Ui {
class frmPipe;
}

// "PIPE IN": starts and stops piped oxygen for the opener's patient by the
// hour, showing the hourly rate, the start, the stop and the amount so far.
// Save records the start (ON) or the stop (OFF) of the patient's piped
// oxygen. Nothing in the ward's windows opens it.
class frmPipe : public QDialog {
    Q_OBJECT
public:
    frmPipe(const charges::ChargeContext &patient, QWidget *parent = nullptr);
    ~frmPipe() override;

    ui::CellTable *Grid = nullptr;
    int SelectedRow = 0;
    QString Code;
    QString Description;

    // The loading steps; showing the dialog runs them.
    void load();
    // The amount for the running time: the rate for every clock-hour
    // boundary from the start to the stop.
    static db::Decimal amountFor(const db::Decimal &rate, const QDateTime &start, const QDateTime &stop);

public slots:
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::frmPipe> ui;
    charges::ChargeContext m_patient;
    QString m_rate;
    QDateTime m_start;
    // The running oxygen as the dialog showed it (load).
    db::LoadedRecord m_shown;
};
