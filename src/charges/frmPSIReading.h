#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmPSIReading;
}
namespace ui {
class CellTable;
}

// "OXYGEN PSI READING": the tank number and the initial and last pressure
// readings of an oxygen line. The opener sets Code, Description, Grid and
// SelectedRow, puts "1" into the row's PSI flag and 0 into gConsumedPsi,
// shows the dialog and takes the quantity from gConsumedPsi; Save writes the
// readings into columns 12 to 14 of the row, Close marks the row as no PSI
// line (column 11 "0").
class frmPSIReading : public QDialog {
    Q_OBJECT
public:
    explicit frmPSIReading(QWidget *parent = nullptr);
    ~frmPSIReading() override;

    QString Code;
    QString Description;
    ui::CellTable *Grid = nullptr;
    int SelectedRow = 0;

public slots:
    // Enter in the three boxes.
    void LookUpTank();
    void initialEntered();
    void lastEntered();
    // lblExit(1) "Save", lblExit(0) "Close"; the Exit picture.
    void save();
    void closeWithoutReading();
    void exitOnly();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Initial minus last while the two readings make a pair (the last one
    // given, not below 0, below the initial one); empty otherwise.
    void showConsumed();
    bool ValidateInitialReading();
    bool ValidateLastReading();
    void notify(const QString &text);
    std::unique_ptr<Ui::frmPSIReading> ui;
};
