#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmNewPatients;
}

// "Acknowledge New Patients": the patients newly admitted to the ward that
// wait for a nurse's acknowledgement before they appear on the patient
// list. The window closes itself when nobody (or nobody any more) waits.
class frmNewPatients : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPatients(QWidget *parent = nullptr);
    ~frmNewPatients() override;

    // Shows the window modally.
    static void showNewPatients(QWidget *parent = nullptr);

    // Loads the list on showing.
    void setVisible(bool visible) override;

public slots:
    void refresh();
    void acknowledge();

private:
    void resetGrid();
    void fitToGrid();
    void FillNewPatientsGrid();

    std::unique_ptr<Ui::frmNewPatients> ui;
};
