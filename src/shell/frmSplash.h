#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class frmSplash;
}

// The splash window shown once after start-up: the product's name spelled
// one label per letter, with the ward's code. It closes itself one second
// after it appears.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    ~frmSplash() override;

    // How long the splash stays.
    static constexpr int kShowMilliseconds = 1000;

    const QTimer &timer() const { return Timer1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void respellForSecondWard();

    std::unique_ptr<Ui::frmSplash> ui;
    QTimer Timer1;
};
