#include "shell/frmUserLogs.h"
#include "platform/ui/WindowFrame.h"

#include "platform/db/DbError.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/frmUser.h"
#include "shell/mdiOrMenu.h"
#include "ui_frmUserLogs.h"

#include <QMdiArea>
#include <QPointer>
#include <exception>

namespace {

const QString kNotification = QStringLiteral("Notification");
// The system's short date form, the form the template reads its dates in.
const QString kShortDate = QStringLiteral("M/d/yyyy");

struct TransactionType {
    const char *name;
    const char *letter;
};
// In the list's order; the letters are the template's.
constexpr TransactionType kTransactionTypes[] = {
    {"Cancel Request", "A"},
    {"Change Diet", "B"},
    {"Change Height and Weight", "C"},
    {"Edit Patient Profile", "D"},
    {"Precaution", "P"},
    {"Revoke Discharge Order", "E"},
    {"Send Request", "F"},
};

QPointer<frmUserLogs> &openWindow()
{
    static QPointer<frmUserLogs> window;
    return window;
}

} // namespace

frmUserLogs::frmUserLogs(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::frmUserLogs>())
{
    ui->setupUi(this);
    // A window of its own with a title bar to move it by, and no close,
    // minimise or maximise button: it closes by its own Close.
    setWindowFlags(Qt::Dialog);
    ::ui::setTitleBarButtons(*this, ::ui::NoTitleBarButtons);
    ui->txtEmployeeCode->hide();

    ui->cboTransactions->addItems(transactionTypes());
    ui->cboTransactions->setCurrentIndex(-1);
    ui->cboTransactions->setEditText(QString());

    connect(ui->optTransaction, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selectTransactionSearch();
    });
    connect(ui->optUser, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selectUserSearch();
    });
    connect(ui->cmdViewTransaction, &QPushButton::clicked, this, &frmUserLogs::viewByTransaction);
    connect(ui->cmdViewUser, &QPushButton::clicked, this, &frmUserLogs::viewByUser);
    connect(ui->cmdSearchEmployee, &QPushButton::clicked, this, &frmUserLogs::searchEmployee);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The logs are dated by the server, so the pickers start at the server's
    // date, not the desktop's.
    QDate today;
    try {
        today = GetServerDateTime().date();
    } catch (const std::exception &e) {
        ShowErrorMessage(e);
        today = gServerNow.isValid() ? gServerNow.date() : QDate::currentDate();
    }
    for (::ui::DateEdit *picker : {ui->dtpStartDate, ui->dtpEndDate, ui->dtpStartUser, ui->dtpEndUser}) {
        picker->setDisplayFormat(kShortDate);
        picker->setDate(today);
    }

    ui->optTransaction->setChecked(true);
    selectTransactionSearch();
}

frmUserLogs::~frmUserLogs() = default;

frmUserLogs *frmUserLogs::showWindow(QWidget *owner)
{
    QPointer<frmUserLogs> &window = openWindow();
    auto *main = qobject_cast<mdiOrMenu *>(owner);
    if (!window) {
        window = new frmUserLogs(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A dialog window of the main window: a title bar to move it by, it
        // stays above the main window (it cannot be lost behind it on a
        // click), and it opens in the middle of the work area, clear of the
        // menu bar and the toolbar.
        window->adjustSize();
        if (QMdiArea *area = main ? main->mdiArea() : nullptr) {
            const QRect room(area->mapToGlobal(QPoint(0, 0)), area->size());
            QRect placed(QPoint(0, 0), window->size().boundedTo(room.size()));
            placed.moveCenter(room.center());
            window->setGeometry(placed);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QStringList frmUserLogs::transactionTypes()
{
    QStringList names;
    for (const TransactionType &t : kTransactionTypes)
        names.append(QLatin1String(t.name));
    return names;
}

QString frmUserLogs::transactionLetter(const QString &transactionType)
{
    const QString typed = transactionType.toUpper();
    for (const TransactionType &t : kTransactionTypes) {
        if (typed == QString::fromLatin1(t.name).toUpper())
            return QLatin1String(t.letter);
    }
    return QString();
}

QVariantList frmUserLogs::reportParameters(const QString &letter, QDate startDate, QDate endDate,
                                           const QString &employeeCode)
{
    // The hospital's name heads the values as in every other report of the
    // ward (the window once passed the last chosen patient's number here).
    return {gHospitalName,
            gHospitalAddress,
            letter,
            startDate.toString(kShortDate),
            endDate.toString(kShortDate),
            employeeCode,
            QString()};
}

void frmUserLogs::selectTransactionSearch()
{
    if (!ui->optTransaction->isChecked())
        ui->optTransaction->setChecked(true);
    ui->fraUser->setEnabled(false);
    ui->fraUser->hide();
    ui->fraTransaction->setEnabled(true);
    ui->fraTransaction->show();
}

void frmUserLogs::selectUserSearch()
{
    if (!ui->optUser->isChecked())
        ui->optUser->setChecked(true);
    ui->fraTransaction->hide();
    ui->fraUser->setEnabled(true);
    ui->fraUser->show();
}

void frmUserLogs::viewByTransaction()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    const QString type = ui->cboTransactions->currentText();
    const QString letter = type.trimmed().isEmpty() ? QString() : transactionLetter(type);
    if (letter.isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please select transaction type."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     kNotification);
        return;
    }
    printReport(letter, ui->dtpStartDate->date(), ui->dtpEndDate->date(), QString());
    selectTransactionSearch();
}

void frmUserLogs::viewByUser()
{
    // A date typed and refused is told, and nothing goes on with the date
    // the box shows again in its place.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    if (ui->txtEmployee->text().trimmed().isEmpty()) {
        ::ui::msgBox(QStringLiteral("Please select employee."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     kNotification);
        return;
    }
    printReport(QStringLiteral("V"), ui->dtpStartUser->date(), ui->dtpEndUser->date(),
                ui->txtEmployeeCode->text());
    selectUserSearch();
}

void frmUserLogs::searchEmployee()
{
    if (!::ui::guarded([&] {
        frmUser picker(this);
        ::ui::execModal(picker);
    }))
        return;
    // Closing the picker without a choice leaves both empty, and so the
    // user name: "View" then asks for an employee.
    ui->txtEmployee->setText(gPickedEmployeeName);
    ui->txtEmployeeCode->setText(gPickedEmployeeCode);
}

void frmUserLogs::printReport(const QString &letter, QDate startDate, QDate endDate, const QString &employeeCode)
{
    ::ui::guarded([&] {
        OpenCrystalReport(reportTemplatePath(QStringLiteral("NurseLogs.RPT")),
                          reportParameters(letter, startDate, endDate, employeeCode));
        ShowCrystalReport(false, QStringLiteral("Nurse Log"), false, false);
    });
}
