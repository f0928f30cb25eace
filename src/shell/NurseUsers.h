#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace ui {
class FlexGrid;
}

namespace shell {

// One of the ward's users as STATION..spNurse_SearchNurseUsers answers it.
struct NurseUser {
    QString code;      // the employee code
    QString name;      // "Last, First Middle"
    QString position;
};

// The ward's users whose employee code or name matches the typed text, as
// typed. Database errors pass to the caller.
QList<NurseUser> searchNurseUsers(const QString &stationCode, const QString &typedText);

// The user search of the rights editor and of the employee picker: the search
// box, its button, the users frame and its grid. Enter in the box or the
// button fills the grid with the ward's users that match; with no match the
// grid is emptied and it and its frame are disabled, otherwise the grid takes
// the focus. Down in the box moves to the grid when its first row holds an
// employee. A double-click on a row (and Enter in the grid, when asked for)
// picks that row's employee.
class NurseUserSearch : public QObject {
    Q_OBJECT
public:
    // Grid columns after the fixed one.
    enum Column { ColCode = 1, ColName = 2, ColPosition = 3 };

    NurseUserSearch(QLineEdit *searchBox, QAbstractButton *searchButton, QWidget *usersFrame,
                    ui::FlexGrid *grid, QObject *parent = nullptr);

    // Whether Enter in the grid picks the current row (the editor's way).
    void setPickOnEnter(bool on) { m_pickOnEnter = on; }

    // Runs the search for the ward with the box's text; answers whether
    // anybody matched. A database failure shows the common error box and
    // leaves the grid empty and disabled.
    bool search();

signals:
    // Once the frame has been shown and filled.
    void searched(bool found);
    // A row holding an employee was double-clicked (or Enter pressed on it).
    void picked(const QString &employeeCode, const QString &employeeName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickRow(int row);
    void showUsers(const QList<NurseUser> &users);

    QLineEdit *m_box;
    QWidget *m_frame;
    ui::FlexGrid *m_grid;
    bool m_pickOnEnter = false;
};

} // namespace shell
