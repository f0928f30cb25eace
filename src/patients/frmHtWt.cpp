#include "patients/frmHtWt.h"

#include "patients/ChartQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmHtWt.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The height and weight the save writes over, as the chart's header shows
// them: what the nurse saw is what the stored values must still be.
db::LoadedRecord heightWeightRecord(const QString &height, const QString &weight)
{
    return db::LoadedRecord().set(QStringLiteral("Height"), height).set(QStringLiteral("Weight"), weight);
}

db::LoadedRecord readHeightWeight(db::Connection &conn, const QString &admissionId)
{
    const patients::ShownHistory stored = patients::readShownHistory(conn, admissionId);
    return heightWeightRecord(stored.height, stored.weight);
}

} // namespace

frmHtWt::frmHtWt(const QString &admissionId, const QString &height, const QString &weight, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(std::make_unique<Ui::frmHtWt>()),
      m_admissionId(admissionId), m_oldHeight(height), m_oldWeight(weight),
      m_loaded(heightWeightRecord(height, weight))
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
    // A paste longer than a box holds is refused whole: cut, it would be
    // stored as another number than the one pasted.
    ::ui::limitTexts({{ui->txtHeight_1, ui->txtHeight_1->maxLength(), QStringLiteral("Height")},
                      {ui->txtHeight_0, ui->txtHeight_0->maxLength(), QStringLiteral("Weight")}});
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
    std::optional<db::LoadedRecord> changedElsewhere;
    try {
        db::Connection &conn = shell::connection();
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(m_admissionId), m_loaded,
            [this](db::Connection &c) { return readHeightWeight(c, m_admissionId); }, [&] {
                conn.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"),
                                   {m_admissionId, newHeight, newWeight});
                // The values stand or fall with their log row: a refused row
                // is told as a save that kept nothing, not in the database's
                // words alone.
                stationlog::saveRowOfSave({.nothingDone = QStringLiteral("Nothing was saved"),
                                           .action = QStringLiteral("save"),
                                           .stillSo = QString(),
                                           .notDone = QStringLiteral("Height and weight not saved")},
                                          m_admissionId,
                                          stationlog::heightWeightRemark(m_oldHeight, m_oldWeight, newHeight, newWeight),
                                          gValidatedUserId, gStationCode);
            });
    } catch (const db::DbError &e) {
        ::ui::msgBox(e.description(), ::ui::Buttons::Ok, ::ui::Icon::Information, QStringLiteral("Notification"));
        return;
    }
    if (changedElsewhere) {
        // The values typed would undo the other desktop's unseen: the
        // stored ones are shown, and they are the old values of the log
        // row of the next save.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        m_loaded = *changedElsewhere;
        m_showsStored = true;
        m_oldHeight = m_loaded.text(QStringLiteral("Height"));
        m_oldWeight = m_loaded.text(QStringLiteral("Weight"));
        ui->txtHeight_1->setText(m_oldHeight);
        ui->txtHeight_0->setText(m_oldWeight);
        return;
    }
    ::ui::msgBox(QStringLiteral("Height and Weight was succesfully updated."), ::ui::Buttons::Ok,
                 ::ui::Icon::Information, QStringLiteral("Notification"));
    m_saved = true;
    accept();
}
