#pragma once

#include "supplies/Transcription.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmTranscription;
}
namespace ui {
class EntryGrid;
class GridCells;
}

namespace supplies {

// The chart's patient as the transcription window shows it.
struct TranscriptionPatient {
    QString txtPatient, txtDoctor1, txtDoctor2, txtId, txtPno, txtDateAdmitted, account, diagnosis, txtRoom, txtStatus,
        txtSex, txtAge;
    QString attendingDoctorCode;
};

// "PHARMACY TRANSCRIPTION NOTES": medicine, dosage, quantity and remarks
// lines typed into the entry grid and saved together as one note under one
// "AS" number; its list button opens the patient's notes with their
// revocation.
class frmTranscription : public QDialog {
    Q_OBJECT
public:
    explicit frmTranscription(TranscriptionPatient patient, QWidget *parent = nullptr);
    ~frmTranscription() override;

    ui::EntryGrid *grid() const;
    TranscriptionEntry &engine() { return *m_entry; }
    // Save (0), Close (1), Delete (2).
    void cmdMedOption_Click(int index);
    void cmdListTranscription_Click();
    void onEnter(int row, int col);
    // The number of the last save ("AS..."), empty before one.
    QString assessmentNumber() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void save();
    void deleteLine();
    void DeleteRow();
    void apply(const RequestOutcome &o, int row, int col);

    std::unique_ptr<Ui::frmTranscription> ui;
    TranscriptionPatient m_patient;
    std::unique_ptr<::ui::GridCells> m_cells;
    std::unique_ptr<TranscriptionEntry> m_entry;
};

} // namespace supplies
