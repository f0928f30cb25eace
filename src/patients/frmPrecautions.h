#pragma once

#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmPrecautions;
}

// "Precautions Entry": shows the precautions to be taken for the chart's
// patient, and lets the nurse edit and save them after signing in.
class frmPrecautions : public QDialog {
    Q_OBJECT
public:
    explicit frmPrecautions(const QString &admissionId, QWidget *parent = nullptr);
    ~frmPrecautions() override;

    bool isEditing() const;

public slots:
    // "Edit", then "Save".
    void editOrSave();

private:
    void save();

    std::unique_ptr<Ui::frmPrecautions> ui;
    QString m_admissionId;
    // The stored precautions the save writes over, as the window shows them.
    db::LoadedRecord m_loaded;
};
