#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmRoomList;
}
namespace db {
class Connection;
}

// The patient component's list of rooms, shown when a room is to be
// validated without a code: the nurse narrows it by the room's first
// characters and picks one.
class frmRoomList : public QDialog {
    Q_OBJECT
public:
    explicit frmRoomList(db::Connection &conn, QWidget *parent = nullptr);
    ~frmRoomList() override;

    // The room picked at this showing; empty when none was.
    const QString &SelectedRoom() const { return m_selected; }

    // Shows the list modally; answers the room picked or an empty text.
    static QString pick(db::Connection &conn, QWidget *parent = nullptr);

public slots:
    void search();
    void selectRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmRoomList> ui;
    db::Connection &m_conn;
    QString m_selected;
};
