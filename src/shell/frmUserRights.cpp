/*
 * Edits one employee's stored rights as ticks in a catalogue list. A pick from the user search
 * reads the rights text from the database, ticks the matching lines and enables the list and the
 * Save button; typing over the id undoes this. Saving turns the ticks back into a text of right
 * numbers and hands it over together with the text they were set from, so that a change made
 * meanwhile is noticed and shown instead of overwritten.
 */
#include "shell/frmUserRights.h"
#include "ui_frmUserRights.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "shell/NurseUsers.h"
#include "shell/Session.h"
#include "shell/UserRights.h"
#include "shell/clsCurrentuser.h"

#include <QListWidget>

// A null session gives an empty administrator code, which save() refuses.
frmUserRights::frmUserRights(QWidget *parent)
    : frmUserRights(gSession ? gSession->rightsAdministrator() : QString(), parent)
{
}

// Trimmed, so that a code made of blanks only counts as none in the test of save().
frmUserRights::frmUserRights(const QString &administratorCode, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmUserRights>()), m_administrator(administratorCode.trimmed())
{
    ui->setupUi(this);

    // The window drops a typed single quote whichever control has the focus.
    for (QWidget *w : {static_cast<QWidget *>(ui->txtEmployeeID), static_cast<QWidget *>(ui->grdUsers),
                       static_cast<QWidget *>(ui->lstRights)})
        ::ui::KeyFilter::install(w, ::ui::KeyFilter::NoQuote);

    m_search = new shell::NurseUserSearch(ui->txtEmployeeID, ui->cmdSearch, ui->fmeUsers, ui->grdUsers, this);
    m_search->setPickOnEnter(true);
    connect(m_search, &shell::NurseUserSearch::picked, this, &frmUserRights::pickEmployee);

    // The ticks belong to the employee picked; once the id is typed over,
    // they would be saved under someone else, so the rights wait for a new pick.
    connect(ui->txtEmployeeID, &QLineEdit::textEdited, this, [this] {
        // A pick enables Save, so a disabled button means there are no ticks to discard and
        // further keystrokes return here at once.
        if (!ui->cmdSave->isEnabled())
            return;
        ui->txtEmployee->clear();
        setAllTicks(false);
        ui->fraRights->setEnabled(false);
        ui->cmdSave->setEnabled(false);
    });
    // This works one way only: changing single lines or picking an employee leaves the box as it
    // was.
    connect(ui->chkSelectAll, &QCheckBox::toggled, this, &frmUserRights::setAllTicks);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmUserRights::save);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    loadCatalogue();
    ui->fraRights->setEnabled(false);
    ui->cmdSave->setEnabled(false);
}

frmUserRights::~frmUserRights() = default;

QString frmUserRights::lineOfRight(const QString &description, const QString &itemId)
{
    return description + QString(120, QLatin1Char(' ')) + itemId;
}

QString frmUserRights::rightNumberOfLine(const QString &line)
{
    // The 120 blanks of lineOfRight() make two characters enough for both lengths: "5" comes back
    // as " 5" and is trimmed to "5", while "12" comes back whole.
    return line.right(2).trimmed();
}

void frmUserRights::loadCatalogue()
{
    ui->lstRights->clear();
    ::ui::guarded([&] {
        db::Recordset rs = shell::connection().open(
            QStringLiteral("Select * From  STATION..tbNurseUserSettings Where Status = 'A'"));
        for (; !rs.eof(); rs.moveNext()) {
            // Passing the list to the constructor appends the item and gives the list its
            // ownership.
            auto *item = new QListWidgetItem(lineOfRight(rs.text(QStringLiteral("Description")),
                                                         rs.text(QStringLiteral("ItemID"))),
                                             ui->lstRights);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // An item shows a checkbox only once it has a check state; the flag alone is not
            // enough.
            item->setCheckState(Qt::Unchecked);
        }
    });
}

void frmUserRights::pickEmployee(const QString &employeeCode, const QString &employeeName)
{
    // setText() does not emit textEdited, so filling in the code here does not set off the handler
    // that clears the ticks.
    ui->txtEmployeeID->setText(employeeCode);
    ui->txtEmployee->setText(employeeName);
    setAllTicks(false);
    if (!::ui::guarded([&] { tickRightsOf(employeeCode); })) {
        // Ticks that do not show the stored rights must not be saved.
        setAllTicks(false);
        return;
    }
    ui->fmeUsers->setVisible(false);
    ui->fraRights->setEnabled(true);
    ui->cmdSave->setEnabled(true);
    ui->lstRights->setFocus();
}

void frmUserRights::tickRightsOf(const QString &employeeCode)
{
    tickRights(shell::storedRightsText(shell::connection(), employeeCode));
}

// Adds ticks but never removes one, so callers clear the list with setAllTicks(false) first.
void frmUserRights::tickRights(const QString &rights)
{
    m_rightsAsRead = rights;
    // The list is ticked by the rule CheckUserRight tests with, elements
    // trimmed: a right stored as " 5 " shows ticked and is kept by the next
    // save, rather than silently dropped.
    for (int i = 0; i < ui->lstRights->count(); ++i) {
        QListWidgetItem *item = ui->lstRights->item(i);
        if (shell::rightsTextHolds(rights, rightNumberOfLine(item->text())))
            item->setCheckState(Qt::Checked);
    }
}

void frmUserRights::setAllTicks(bool ticked)
{
    for (int i = 0; i < ui->lstRights->count(); ++i)
        ui->lstRights->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Each ticked line adds a bar and its number, in list order: ticks on 3 and 12 give "|3|12", and
// no ticks give an empty text. Only numbers that have a line in the list can appear.
QString frmUserRights::rightsTextOfTicks() const
{
    QString text;
    for (int i = 0; i < ui->lstRights->count(); ++i) {
        const QListWidgetItem *item = ui->lstRights->item(i);
        if (item->checkState() == Qt::Checked)
            text += QLatin1Char('|') + rightNumberOfLine(item->text());
    }
    return text;
}

void frmUserRights::save()
{
    if (m_administrator.isEmpty()) {
        ::ui::msgBox(QStringLiteral("User rights can only be saved by a user-rights administrator."), ::ui::Buttons::Ok,
                     ::ui::Icon::Exclamation, QStringLiteral("Notification"));
        return;
    }
    std::optional<QString> changed;
    const bool saved = ::ui::guarded([&] {
        // An empty result means the rights were written; a value is the text stored now, which
        // differs from the one read at the pick.
        changed = shell::saveRightsIfUnchanged(shell::connection(), ui->txtEmployeeID->text(), m_rightsAsRead,
                                               rightsTextOfTicks(), m_administrator);
    });
    // After a failed save the dialog stays open with its ticks, so the administrator can try
    // again.
    if (!saved)
        return;
    if (changed) {
        // Saving these ticks would undo the other administrator's change
        // unseen: the rights are shown as they are now, to be ticked again.
        ::ui::msgBox(QStringLiteral("The rights of this user were changed by another user after they were shown here. "
                                    "They are shown again as they are now: tick them again and save."),
                     ::ui::Buttons::Ok, ::ui::Icon::Exclamation, QStringLiteral("Notification"));
        setAllTicks(false);
        // This also replaces m_rightsAsRead, so the next save compares against the newer text and
        // can succeed.
        tickRights(*changed);
        return;
    }
    ::ui::msgBox(QStringLiteral("User rights successfully updated."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                 QStringLiteral("Notification"));
    accept();
}
