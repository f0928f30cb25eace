#pragma once

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class frmPSIReading;
}
namespace ui {
class CellTable;
}

// "OXYGEN PSI READING": the tank number and the initial and last pressure
// readings of an oxygen line. The opener puts "1" into the row's PSI flag
// and asks (ask); Save writes the readings into columns 12 to 14 of the row
// and leaves the PSI consumed in gConsumedPsi, Close marks the row as no PSI
// line (column 11 "0").
class frmPSIReading : public QDialog {
    Q_OBJECT
public:
    explicit frmPSIReading(QWidget *parent = nullptr);
    ~frmPSIReading() override;

    // Shows the dialog for the row (its code and description) with
    // gConsumedPsi cleared, and answers the PSI consumed, or no value when
    // no reading above 0 was saved.
    static std::optional<qint32> ask(QWidget *parent, ui::CellTable &grid, int row);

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
