#pragma once

#include "supplies/RequestEntry.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmRequestEntry;
}
namespace ui {
class EntryGrid;
class GridCells;
}

namespace supplies {

// The chart patient as the request windows need it.
struct RequestPatient {
    QString txtId, txtPno, txtPatient, txtAge, txtSex, txtRoom, txtPxAccount;
    QString patientType = QStringLiteral("I");
};

// "Pharmacy Request Entry" (frmPHEntry) and "Central Supply Request Entry"
// (frmCSREntry): the request lines typed into the entry grid, saved into
// the nurses' log book in one transaction, and the request form printed.
class frmRequestEntry : public QDialog {
    Q_OBJECT
public:
    frmRequestEntry(RequestPolicy policy, RequestPatient patient, QWidget *parent = nullptr);
    ~frmRequestEntry() override;

    ui::EntryGrid *grid() const;
    RequestEntry &engine() { return *m_entry; }
    const RequestPolicy &policy() const { return m_policy; }

    void PutTextBox(int col, int row);
    // Save (0), Close (1), Delete (2).
    void cmdMedOption_Click(int index);
    // Enter in the box on the current cell.
    void onEnter(int row, int col);
    void PrintRequestForm();
    // Whether the last Save wrote the lines.
    bool saved() const { return m_saved; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void load();
    void onCellLeft(int row, int col);
    bool save();
    void deleteLine();
    void apply(const RequestOutcome &o, int row, int col);

    std::unique_ptr<Ui::frmRequestEntry> ui;
    RequestPolicy m_policy;
    RequestPatient m_patient;
    std::unique_ptr<::ui::GridCells> m_cells;
    std::unique_ptr<RequestEntry> m_entry;
    bool m_saved = false;
};

} // namespace supplies
