#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmTranscriptionStatus;
}
namespace ui {
class FlexGrid;
}

namespace supplies {

// "Transcription Status": the transcription-note lines of the chart's
// admission with their status; a line neither revoked nor processed by the
// pharmacy can be revoked (double-click or Revoke).
class frmTranscriptionStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmTranscriptionStatus(QString admissionId, QWidget *parent = nullptr);
    ~frmTranscriptionStatus() override;

    ui::FlexGrid *grid() const;
    void Form_Load();
    // 0 Revoke (the current line), 1 Close.
    void cmdOption_Click(int index);

private:
    void load();
    void revoke();

    std::unique_ptr<Ui::frmTranscriptionStatus> ui;
    QString m_admissionId;
};

} // namespace supplies
