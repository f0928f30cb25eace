#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmUserRights;
}
namespace shell {
class NurseUserSearch;
}
class QListWidgetItem;

// The rights editor: the administrator finds one of the ward's users, ticks
// the rights the employee is to hold and saves them. Shown modally from the
// main menu's "User Settings" once a user-rights administrator has signed in
// there; saving closes it.
class frmUserRights : public QDialog {
    Q_OBJECT
public:
    // The saved rights record the administrator who signed in at "User
    // Settings" (the current-user component's rightsAdministrator()). Without
    // one the editor shows the rights but saves nothing.
    explicit frmUserRights(QWidget *parent = nullptr);
    frmUserRights(const QString &administratorCode, QWidget *parent);

    const QString &administratorCode() const { return m_administrator; }
    ~frmUserRights() override;

    // The right number at the end of a list line (its last two characters,
    // trimmed): the catalogue numbers run from 1 to 99.
    static QString rightNumberOfLine(const QString &line);
    // A list line: the caption, 120 blanks, then the number, so that the
    // number sits out of sight at the end of the line.
    static QString lineOfRight(const QString &description, const QString &itemId);

private:
    void loadCatalogue();
    void pickEmployee(const QString &employeeCode, const QString &employeeName);
    void tickRightsOf(const QString &employeeCode);
    // Ticks the lines the rights text holds; the save compares against it.
    void tickRights(const QString &rights);
    void setAllTicks(bool ticked);
    QString rightsTextOfTicks() const;
    void save();

    std::unique_ptr<Ui::frmUserRights> ui;
    shell::NurseUserSearch *m_search = nullptr;
    QString m_administrator;
    // The picked employee's rights text as the ticks were set from it.
    QString m_rightsAsRead;
};
