#include "shell/frmReport.h"
#include "ui_frmReport.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/EscKey.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TitleWidth.h"
#include "platform/ui/WindowFrame.h"
#include "shell/CommonBoxes.h"
#include "shell/Reports.h"
#include "shell/Session.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// The system's short date form, as the report menus hand the dates on.
const QString kShortDate = QStringLiteral("M/d/yyyy");
} // namespace

frmReport::frmReport(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmReport>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    setFixedSize(sizeHint());
    // Its own caption shows whole too.
    ui::fitWidthToTitle(*this);

    gReportDateFrom.clear();
    gReportDateTo.clear();
    // The server's day, read now: a prompt opened after midnight offers the
    // new day even when the clock panel has not been refreshed yet.
    QDateTime now;
    try {
        now = GetServerDateTime();
    } catch (const std::exception &) {
        now = gServerNow;
    }
    m_serverDate = now.isValid() ? now.date() : QDate::currentDate();
    for (::ui::DateEdit *picker : {ui->dtpFrom, ui->dtpTo}) {
        picker->setMaximumDate(m_serverDate);
        picker->setDate(m_serverDate);
    }
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmReport::ok);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &frmReport::reject);
    ::ui::setCancelButton(this, ui->cmdOption_1);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmReport::~frmReport() = default;

bool frmReport::askDates(const QString &caption, QWidget *parent)
{
    frmReport prompt(parent);
    if (!caption.isEmpty()) {
        prompt.setWindowTitle(caption);
        // The caption is shown whole: the prompt widens for a long one.
        const QPoint centre = prompt.geometry().center();
        ui::fitWidthToTitle(prompt);
        prompt.move(centre - prompt.rect().center());
    }
    ui::execModal(prompt);
    return !gReportDateFrom.isEmpty() || !gReportDateTo.isEmpty();
}

void frmReport::ok()
{
    gReportDateFrom.clear();
    gReportDateTo.clear();
    // A date typed that the box refused (02/31, 00/00, a year half typed)
    // would run the report from a day the nurse never chose: it is told,
    // and the box shows again its date from before the typing.
    if (::ui::DateEdit::refusedIn(*this))
        return;
    const QDate from = ui->dtpFrom->date();
    const QDate to = ui->dtpTo->date();
    if (from > to) {
        ::ui::msgBox(QStringLiteral("Invalid dates."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     QStringLiteral("Notification"));
        return;
    }
    gReportDateFrom = from.toString(kShortDate);
    gReportDateTo = to.toString(kShortDate);
    QDialog::done(QDialog::Accepted);
}

void frmReport::done(int result)
{
    // Every way out but OK (Cancel, Esc, the title bar) answers a cancel.
    if (result != QDialog::Accepted) {
        gReportDateFrom.clear();
        gReportDateTo.clear();
    }
    QDialog::done(result);
}
