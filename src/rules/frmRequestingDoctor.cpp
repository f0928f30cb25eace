#include "rules/frmRequestingDoctor.h"

#include "platform/db/DbError.h"
#include "platform/db/ParameterLengths.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "rules/Mailboxes.h"
#include "rules/clsCodeSearch.h"
#include "shell/Components.h"
#include "ui_frmRequestingDoctor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

namespace {

// The doctors' listing of the code search.
constexpr int kDoctorListing = clsCodeSearch::Doctors;

clsCodeSearch &codeSearch()
{
    auto *search = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
    if (!search)
        throw db::DbError(QStringLiteral("The code search component is not available."));
    return *search;
}

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

std::optional<frmRequestingDoctor::Doctor> frmRequestingDoctor::ask(QWidget *parent)
{
    frmRequestingDoctor dlg(parent);
    ui::execModal(dlg);
    // Showing emptied the mailboxes; OK alone fills them, both at once.
    if (gRequestingDoctorCode.isEmpty() && gRequestingDoctorName.isEmpty())
        return std::nullopt;
    return Doctor{gRequestingDoctorCode, gRequestingDoctorName};
}

frmRequestingDoctor::frmRequestingDoctor(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmRequestingDoctor>())
{
    ui->setupUi(this);
    ui->cmdReqDoc->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    for (QLineEdit *box : {ui->txtRequestingDoctor_1, ui->txtRequestingDoctor_0}) {
        // Typed letters arrive in upper case; a typed quote never arrives.
        ::ui::KeyFilter::install(box, ::ui::KeyFilter::UpperCase | ::ui::KeyFilter::NoQuote);
        box->installEventFilter(this);
    }
    // The doctor goes to the assessments, the charges and the requests; the
    // boxes hold no more than the narrowest of them takes.
    const QString assessment = QStringLiteral("STATION..sp_NWX_AssessmentEntry");
    ::ui::limitTexts(
        {{ui->txtRequestingDoctor_1, db::parameterLength(assessment, u"RequestDocID"), QStringLiteral("Doctor Code")},
         {ui->txtRequestingDoctor_0, db::parameterLength(assessment, u"RequestDocName"),
          QStringLiteral("Requesting Doctor")}});
    connect(ui->cmdOption, &QPushButton::clicked, this, &frmRequestingDoctor::cmdOption_Click);
    connect(ui->cmdReqDoc, &QToolButton::clicked, this, &frmRequestingDoctor::cmdReqDoc_Click);
    connect(qApp, &QApplication::focusChanged, this, &frmRequestingDoctor::onFocusChanged);
}

frmRequestingDoctor::~frmRequestingDoctor() = default;

void frmRequestingDoctor::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        load();
    }
    QDialog::setVisible(visible);
}

void frmRequestingDoctor::load()
{
    ui->cmdOption->setFocus();
    ui->txtRequestingDoctor_1->setText(gAttendingDoctorCode);
    ui->txtRequestingDoctor_0->clear();
    ui->txtRequestingDoctor_0->setEnabled(false);
    gRequestingDoctorCode.clear();
    gRequestingDoctorName.clear();
    // The attending doctor's name shows at once, or the message comes
    // before the window does.
    if (!ui->txtRequestingDoctor_1->text().trimmed().isEmpty())
        validateCode();
}

bool frmRequestingDoctor::isBox(const QWidget *w) const
{
    return w && (w == ui->txtRequestingDoctor_1 || w == ui->txtRequestingDoctor_0);
}

void frmRequestingDoctor::fillFromDoctorRecord(clsCodeSearch &search)
{
    ui->txtRequestingDoctor_1->setText(search.DoctorRecord.ResultCode);
    ui->txtRequestingDoctor_0->setText(search.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") +
                                       search.DoctorRecord.FirstName.trimmed());
}

bool frmRequestingDoctor::validateCode()
{
    if (m_validating)
        return true;
    m_validating = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_validating};

    QLineEdit *code = ui->txtRequestingDoctor_1;
    QLineEdit *name = ui->txtRequestingDoctor_0;
    if (code->text().trimmed() != QLatin1String("0")) {
        name->setEnabled(false);
        bool found = false;
        try {
            clsCodeSearch &search = codeSearch();
            found = search.SearchListing(code->text().trimmed(), kDoctorListing);
            if (found)
                fillFromDoctorRecord(search);
        } catch (const db::DbError &e) {
            // The catalogue could not be searched: the nurse stays in the
            // code box, told why.
            ShowErrorMessage(e);
            code->setFocus();
            return false;
        }
        if (found)
            return true;
        ::ui::msgBox(QStringLiteral("Doctor code not exist."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                     QStringLiteral("Notification"));
        code->setFocus();
        return false;
    }
    name->setEnabled(true);
    name->setFocus();
    if (!name->text().isEmpty())
        return true;
    ::ui::msgBox(QStringLiteral("Please Enter the Name of the requesting Doctor."), ::ui::Buttons::Ok,
                 ::ui::Icon::Exclamation, QStringLiteral("Notification"));
    name->setFocus();
    return false;
}

void frmRequestingDoctor::onFocusChanged(QWidget *old, QWidget *now)
{
    // Only a move to another control of this window counts as leaving the
    // box; a message box or another window taking the focus does not.
    if (m_validating || m_movingOn || !isVisible() || !isBox(old) || !now || !isAncestorOf(now)
        || now == ui->cmdReqDoc)
        return;
    if (!validateCode())
        return;
    // The check may have put the focus into the name box; it moves on to
    // where it was going.
    m_movingOn = true;
    now->setFocus();
    m_movingOn = false;
}

bool frmRequestingDoctor::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        if (watched == ui->txtRequestingDoctor_1) {
            // Emptied first, so that a code "0" always asks for the name.
            ui->txtRequestingDoctor_0->clear();
            validateCode();
            return true;
        }
        if (watched == ui->txtRequestingDoctor_0) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRequestingDoctor::cmdOption_Click()
{
    // OK takes the focus from the box being left, whose check runs first;
    // when the check keeps the focus there, the click does not happen.
    if (isBox(focusWidget())) {
        if (!validateCode())
            return;
        ui->cmdOption->setFocus();
    }
    const QString code = ui->txtRequestingDoctor_1->text();
    const QString name = ui->txtRequestingDoctor_0->text();
    if (code.isEmpty() || name.isEmpty())
        return;
    gRequestingDoctorCode = code;
    gRequestingDoctorName = name;
    accept();
}

void frmRequestingDoctor::cmdReqDoc_Click()
{
    try {
        clsCodeSearch &search = codeSearch();
        if (search.SearchListing(ui->txtRequestingDoctor_1->text().trimmed(), kDoctorListing)) {
            fillFromDoctorRecord(search);
            return;
        }
    } catch (const db::DbError &e) {
        ShowErrorMessage(e);
        return;
    }
    ::ui::msgBox(QStringLiteral("Doctor code does not exist."), ::ui::Buttons::Ok, ::ui::Icon::Information,
                 QStringLiteral("Notification"));
}

void frmRequestingDoctor::reject() {}
