#pragma once

#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmCheckData;
}

// "Please Enter the Missing Information": the admitting diagnosis and the
// chief complaints of the chart's admission, saved in one transaction.
class frmCheckData : public QDialog {
    Q_OBJECT
public:
    frmCheckData(const QString &admissionId, const QString &admittingDiagnosis, const QString &chiefComplaint,
                 QWidget *parent = nullptr);
    ~frmCheckData() override;

    bool saved() const { return m_saved; }
    QString admittingDiagnosis() const;
    QString chiefComplaint() const;

public slots:
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmCheckData> ui;
    QString m_admissionId;
    bool m_saved = false;
    // The stored texts the save writes over, as they were when the window
    // opened.
    db::LoadedRecord m_loaded;
};
