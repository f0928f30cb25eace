#pragma once

#include "patients/frmFinal.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmRequest;
}

namespace ui {
class EntryGrid;
class FlexGrid;
}

namespace orders {

// The request entry window: the exams of one section typed by code (or the
// first letters of their names) into the grid mshflexEntry, through one
// floating box over the current cell. Each Enter in the code column looks
// the exam up, prices it, runs the request checks and asks the remarks;
// Accept copies the lines into the chart's order grid and the laboratory
// profiles picked into the chart's profile grid. Opened modally for the
// chart after its own gate; it applies none.
class frmRequest : public QDialog {
    Q_OBJECT
public:
    // The entry grid's columns (RequestEntryRow).
    enum Col { Code = 1, Description = 2, Qty = 3, Amount = 4, Section = 5, Stat = 6, Remarks = 7, Specimen = 8,
               Transplant = 9, Dialysis = 10, AmPickUp = 11, Portable = 12, Reason = 13,
               // Hidden: what the line's repeat question stood on (OrderRow::repeatSeen).
               RepeatSeen = 14 };
    static constexpr int kCols = 15;

    frmRequest(frmFinal &chart, QWidget *parent = nullptr);
    ~frmRequest() override;

    // Shows the window modally for the chart: the caption, then the
    // section code into txtDept and Department.
    static void open(frmFinal &chart, const QString &caption, const QString &department);

    QString Department() const { return m_department; }
    void setDepartment(const QString &department);

    ui::EntryGrid *grid() const;
    QLineEdit *entryBox() const;
    QLabel *messageLabel() const;
    ui::FlexGrid *profileGrid() const;

    bool ExcemptCol(int col) const;
    void PutTextBox(int col, int row);
    bool CompleteRow(int row) const;
    void AddRow(int row);
    bool IsDuplicateInEntry(const QString &code) const;
    bool IsAlreadyInOrders(const QString &code) const;
    bool IsRowFilled(int row) const;
    void DeleteEntryRow(int row);
    void CopyProfilesToChart();
    // The cell-entry step on the grid's current cell.
    void EnterCell();
    // Makes a cell current and runs the cell-entry step.
    void moveTo(int row, int col);

    // The buttons: 0 Accept, 1 Exit, 2 Delete.
    void cmdOption_Click(int index);
    // Enter in the box on the current cell.
    void entryEnter();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void activate();
    void applySkips();
    void applyDescriptionRule();
    void cellLeft(int row, int col);
    void clearRow(int row);
    void setCell(int row, int col, const QString &text);
    QString cell(int row, int col) const;
    bool enterCode(int row);
    bool enterQuantity(int row);
    void moveAfterEnter(int row, int col);
    void setQuantitySkip(const QString &code);
    ui::FlexGrid *chartGrid(const char *name) const;

    std::unique_ptr<Ui::frmRequest> ui;
    QPointer<frmFinal> m_chart;
    QString m_department;
    std::array<int, 8> mSkipColumns{};
    std::array<int, 8> mMaxLengths{};
    std::array<bool, 8> mNumericColumns{};
    bool m_activated = false;
};

// The code-search listings of the laboratory, x-ray and ultrasound
// catalogues (kinds 18, 29 and 27), each by its code or the beginning of its
// code or name, with RateA to RateH.
void registerExamListings();

} // namespace orders
