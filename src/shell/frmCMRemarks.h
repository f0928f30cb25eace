#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmCMRemarks;
}

// The list of standard cancellation and return remarks, from which the
// sign-in's reason is picked.
class frmCMRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmCMRemarks(QWidget *parent = nullptr);
    ~frmCMRemarks() override;

    // The remark chosen at this showing; empty when the picker was left
    // without a choice.
    const QString &SelectedRemarks() const { return m_selectedRemarks; }

    // Loads the list on showing.
    void setVisible(bool visible) override;

public slots:
    // Takes the remark of a data row and closes the picker.
    void selectRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadRemarks();

    std::unique_ptr<Ui::frmCMRemarks> ui;
    QString m_selectedRemarks;
};
