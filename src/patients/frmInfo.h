#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmInfo;
}

// "Patient Information": who the patient chosen in the patient list is.
// Everything it shows comes from the one selected-patient record, so the
// number, name, date and room always belong to the same patient.
class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(QWidget *parent = nullptr);
    ~frmInfo() override;

    // Shows the box modally.
    static void showInfo(QWidget *parent = nullptr);

private:
    std::unique_ptr<Ui::frmInfo> ui;
};
