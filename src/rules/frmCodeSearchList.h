#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmCodeSearchList;
}

namespace db {
class Recordset;
}

// The code search's pick-list: the rows of one listing, from which the nurse
// picks one. Leaving it by Cancel or Esc picks nothing.
class frmCodeSearchList : public QDialog {
    Q_OBJECT
public:
    frmCodeSearchList(const QString &caption, const db::Recordset &rows, QWidget *parent = nullptr);
    ~frmCodeSearchList() override;

    // The record (0-based) picked, or -1.
    int pickedRecord() const { return m_picked; }

public slots:
    // Picks the grid's data row (1-based) and closes the list.
    void pickRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmCodeSearchList> ui;
    int m_records = 0;
    int m_picked = -1;
};
