#include "patients/frmHtWt.h"

#include "platform/db/Connection.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmHtWt.h"

#include <QKeyEvent>
#include <QLineEdit>

frmHtWt::frmHtWt(const QString &admissionId, const QString &height, const QString &weight, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(std::make_unique<Ui::frmHtWt>()),
      m_admissionId(admissionId), m_oldHeight(height), m_oldWeight(weight)
{
    ui->setupUi(this);
    ui->txtHeight_1->setText(height);
    ui->txtHeight_0->setText(weight);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // Only the number characters enter the two boxes, however the text comes
    // (typed, pasted, dropped); a typed quote is dropped like everywhere in
    // the window, a pasted one is refused with the other characters.
    for (QLineEdit *box : {ui->txtHeight_0, ui->txtHeight_1})
        ::ui::KeyFilter::install(box, ::ui::KeyFilter::NoQuote, &::ui::KeyFilter::isNumberChar);
    connect(ui->cmdOption_0, &QPushButton::clicked, this, &frmHtWt::save);
    connect(ui->cmdOption_1, &QPushButton::clicked, this, &QDialog::reject);
}

frmHtWt::~frmHtWt() = default;

QString frmHtWt::height() const
{
    return ui->txtHeight_1->text();
}

QString frmHtWt::weight() const
{
    return ui->txtHeight_0->text();
}

bool frmHtWt::acceptsKey(QChar typed)
{
    return ::ui::KeyFilter::isNumberChar(typed) || typed.unicode() == 8;
}

bool frmHtWt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        if (typed == QLatin1String("'"))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmHtWt::save()
{
    if (!frmTransaction_UserValidation::ask(this))
        return;
    const QString newHeight = height();
    const QString newWeight = weight();
    try {
        db::Connection &conn = shell::connection();
        db::Transaction tx(conn, db::Hold::admission(m_admissionId));
        conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), {m_admissionId, newHeight, newWeight});
        SaveStationLogs(m_admissionId,
                        stationlog::heightWeightRemark(m_oldHeight, m_oldWeight, newHeight, newWeight),
                        gValidatedUserId, gStationCode);
        tx.commit();
    } catch (const db::DbError &e) {
        ::ui::msgBox(e.description(), ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
        return;
    }
    ::ui::msgBox(QStringLiteral("Height and Weight was succesfully updated."), ::ui::Buttons::Ok,
                 ::ui::Icon::Information, QStringLiteral("Notification"));
    m_saved = true;
    accept();
}
