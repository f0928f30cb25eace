#pragma once

#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmDCRInstructionMedicationSheet;
}
namespace ui {
class FlexGrid;
}

// The discharge instructions and medication sheet: the ward's patients
// with a final discharge order whose sheet is not written yet (in the ward,
// or discharged within the day), and the entry of one patient's
// instructions, medications and follow-up, saved under a sign-in and
// printed for the patient to take home.
class frmDCRInstructionMedicationSheet : public QDialog {
    Q_OBJECT
public:
    explicit frmDCRInstructionMedicationSheet(QWidget *parent = nullptr);
    ~frmDCRInstructionMedicationSheet() override;

    // Reset, list reload, back to the list.
    void refresh();
    // Opens the list's row for entry (a double-click).
    void pickRow(int row);
    // "Save & Print"; answers whether the sheet was saved.
    bool saveAndPrint();

    ui::FlexGrid *list() const;
    int loadedTransNum() const { return m_transNum; }
    // Whether any of the four texts differs from what was loaded.
    bool changed() const;

private:
    void resetEntry();
    void loadList();
    // Reads the admission's sheet; false when none comes back.
    bool loadSheet(const QString &admissionId, bool fillBoxes);

    std::unique_ptr<Ui::frmDCRInstructionMedicationSheet> ui;
    QString m_instructions, m_medications, m_checkUpTo, m_checkUpInOn;
    int m_transNum = 0;
    QString m_patientName;
    // The admission's stored sheets as the entry loaded them: the save
    // writes only while they are still so, so that a sheet another desktop
    // wrote meanwhile is never written over (nor one taken for "none").
    db::LoadedRecord m_loaded;
};
