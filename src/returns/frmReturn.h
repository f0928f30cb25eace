#pragma once

#include "returns/ReturnPosting.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Ui {
class frmReturn;
}

namespace ui {
class EntryGrid;
class GridCells;
}

namespace returns {

// The return window: the nurse picks medicines or supplies issued to the
// admitted patient, types the quantities returned, and posts them under one
// credit memo (or, by the ward's setting, sends them to the pharmacy as
// return requests).
class frmReturn : public QDialog {
    Q_OBJECT
public:
    // Entry grid columns.
    enum Col { colSlip = 0, colCode, colDescription, colIssued, colReturned, colStock, colAmount, colRemarks,
               colUnitAmount = 10, colCount = 12 };
    static constexpr int kLines = 30;

    explicit frmReturn(QWidget *parent = nullptr);
    ~frmReturn() override;

    bool isCSRMode = false;
    QString PatientID;
    int ReturnOrAdjustment = 1;

    // The load steps: header, next credit memo, empty grid.
    void loadWindow();
    // The item pick on the current line with the code in the box (a blank
    // box opens the list of issued items).
    void pickItem();
    // Enter in the Qty. Returned box: false when refused.
    bool acceptQuantity();
    // The Post/Send button.
    void post();
    void deleteRow();
    // The up-down control beside the Qty. Returned box: up sets the box to
    // its value rounded plus one, down (above 0) to its value less one;
    // neither accepts the quantity.
    void upDownClicked(bool up);
    // The grid scrolled under the open box.
    void gridScrolled();

    bool CompleteRow(int line) const;
    bool HasCompleteRow() const;
    QString header(int index) const;
    ui::EntryGrid &grid() const { return *m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void enterPressed(int row, int col);
    void lineClose();
    void refreshButtons();
    void placeCompanions();
    void writeQuantity(int line, const QString &typed);
    // The line's amount, unit price times quantity returned, whole: the
    // Amount cell shows every digit of it, as it is posted.
    db::Decimal lineAmount(int line) const;
    QString computeTotal() const;
    QString issuedList(QString *slip, db::Decimal *returnable);
    ReturnContext context() const;

    std::unique_ptr<Ui::frmReturn> ui;
    ui::EntryGrid *m_grid;
    std::unique_ptr<ui::GridCells> m_cells;
    QLineEdit *m_box;
    QLineEdit *m_header[10];
    QPushButton *m_post;
    QPushButton *m_clearRow;
    QPushButton *m_close;
    QPushButton *m_posted;
    QPushButton *m_revoke;
    QPushButton *m_entry;
    QWidget *m_upDown;
    bool m_loaded = false;
    bool m_closing = false;
};

// Registers the chart's opener of "frmReturn".
void registerReturnWindow();

} // namespace returns
