#include "discharge/transfer/frmPostDiet.h"

#include "discharge/transfer/TransferCommon.h"
#include "platform/db/Connection.h"
#include "platform/db/LoadedRecord.h"
#include "platform/db/ParameterLengths.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/WindowFrame.h"
#include "rules/clsCodeSearch.h"
#include "shell/CommonBoxes.h"
#include "shell/Components.h"
#include "shell/Session.h"
#include "shell/StationLog.h"
#include "shell/clsParameters.h"
#include "shell/frmTransaction_UserValidation.h"
#include "ui_frmPostDiet.h"

#include <QKeyEvent>

namespace {

// The admission's current diet, which a notice replaces: its code, remarks
// and counselling as the dialog loads them, and its name as the chart's
// header shows it (the old diet of the notice).
db::LoadedRecord readStoredDiet(db::Connection &conn, const QString &admissionId)
{
    const db::Recordset rs = conn.open(
        QStringLiteral("SELECT P.DietID, P.DietRemarks, P.isDietCounseling, D.Diet FROM PATIENT_DATA..tbPatient2 P "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDiet D ON D.DietID = P.DietID WHERE P.IDNum = ?"),
        {admissionId.trimmed()});
    db::LoadedRecord record;
    if (!rs.eof())
        for (const char *column : {"DietID", "DietRemarks", "isDietCounseling"})
            record.set(QLatin1String(column), rs.value(QLatin1String(column)));
    return record.set(QStringLiteral("Diet"), rs.eof() ? QString() : rs.text(QStringLiteral("Diet")));
}

} // namespace

frmPostDiet::frmPostDiet(const QString &admissionId, const QString &hospitalNumber, const QString &currentDiet,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmPostDiet>()),
      m_admissionId(admissionId), m_hospitalNumber(hospitalNumber)
{
    ui->setupUi(this);
    // It stays where it opens: the window manager offers no moving.
    ::ui::setWindowMovable(*this, false);
    // The remarks go to @Remarks varchar(250) of the diet request.
    ::ui::limitTexts({{ui->txtRemarks, db::parameterLength(u"STATION..Nurse_AppendDiet", u"Remarks"),
                       QStringLiteral("Diet Remarks")}});
    ui->txtDietCode->hide();
    ui->txtOldDiet->setText(currentDiet);
    connect(ui->cmdSearchDiet, &QToolButton::clicked, this, [this] { searchDiet(QString()); });
    connect(ui->Command1_0, &QPushButton::clicked, this, [this] { save(); });
    connect(ui->Command1_1, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    load();
    // The nurse starts at the new diet, where Enter opens the diet search;
    // the old diet is only shown.
    ui->txtNewDiet->setFocus();
}

frmPostDiet::~frmPostDiet() = default;

QString frmPostDiet::newDiet() const
{
    return ui->txtNewDiet->text();
}

void frmPostDiet::load()
{
    ui->chkCounsel->setVisible(gParameters.showDietCounsel());
    ::ui::guarded([&] {
        db::Connection &conn = shell::connection();
        // The old diet the dialog shows is the chart's: the notice replaces
        // that diet or none.
        m_loaded = readStoredDiet(conn, m_admissionId).set(QStringLiteral("Diet"), ui->txtOldDiet->text());
        const db::Recordset rs = conn.open(
            QStringLiteral("Select DietID,DietRemarks from PATIENT_DATA..tbPatient2 where idnum = ?"), {m_admissionId.trimmed()});
        ui->txtDietCode->setText(rs.eof() ? QString() : rs.text(0));
        ui->txtRemarks->setPlainText(rs.eof() ? QString() : rs.text(1));
        m_remarksAtOpening = ui->txtRemarks->toPlainText();
        if (gParameters.showDietCounsel())
            ui->chkCounsel->setChecked(
                !conn.open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbpatient2 WHERE isDietCounseling = '1' AND IDnum = ?"),
                           {m_admissionId.trimmed()})
                     .isEmpty());
    });
}

void frmPostDiet::searchDiet(const QString &filter)
{
    ::ui::guarded([&] {
        auto *search = dynamic_cast<clsCodeSearch *>(gCodeSearch.get());
        if (!search)
            throw db::DbError(QStringLiteral("The code search component is not available."));
        if (!rules::searchTellingNothingFound(*search, filter, clsCodeSearch::Diets))
            return;
        const clsCodeSearch::clsListingRecord &diet = search->Record(clsCodeSearch::Diets);
        ui->txtNewDiet->setText(diet.field(QStringLiteral("Diet")));
        ui->txtDietCode->setText(diet.ResultCode);
        ui->txtRemarks->setPlainText(diet.field(QStringLiteral("Remarks")));
    });
}

bool frmPostDiet::save()
{
    if (ui->txtDietCode->text().isEmpty()) {
        searchDiet(QString());
        return false;
    }
    const QString extraMeal = ui->chkExtraMeal->isChecked() ? QStringLiteral("Y") : QString();
    const QString counsel = ui->chkCounsel->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    QDateTime stamp;
    if (!::ui::guarded([&] {
        stamp = GetServerDateTime();
    }))
        return false;
    if (!frmTransaction_UserValidation::ask(this))
        return false;
    const QString remarks = ui->txtRemarks->toPlainText();
    // The dietary department's application reads the remarks with
    // backticks in place of apostrophes.
    QString sentRemarks = remarks;
    sentRemarks.replace(QLatin1Char('\''), QLatin1Char('`'));
    db::Params args = {m_admissionId, m_hospitalNumber, ui->txtDietCode->text(), stamp, sentRemarks, gValidatedUserName,
                       extraMeal};
    if (gParameters.showDietCounsel())
        args.append(counsel);
    std::optional<db::LoadedRecord> changedElsewhere;
    try {
        db::Connection &conn = shell::connection();
        changedElsewhere = db::writeBackIfUnchanged(
            conn, db::Hold::admission(m_admissionId), m_loaded,
            [this](db::Connection &c) { return readStoredDiet(c, m_admissionId); }, [&] {
                conn.callProcedure(QStringLiteral("STATION..Nurse_AppendDiet"), args);
                // The notice stands or falls with its log row: a refused row
                // is told as a save that kept nothing, not in the database's
                // words alone.
                stationlog::saveRowOfSave({.nothingDone = QStringLiteral("Nothing was saved"),
                                           .action = QStringLiteral("save"),
                                           .stillSo = QString(),
                                           .notDone = QStringLiteral("Diet notice not saved")},
                                          m_admissionId,
                                          stationlog::dietRemark(ui->txtOldDiet->text(), m_remarksAtOpening,
                                                                 ui->txtNewDiet->text(), remarks),
                                          gValidatedUserId, gStationCode);
            });
    } catch (const db::DbError &e) {
        ::ui::msgBox(QStringLiteral("Error While Saving New Diet  ") + e.description());
        return false;
    }
    if (changedElsewhere) {
        // Another desktop posted a diet meanwhile: it is shown as the old
        // diet. A diet the nurse picked stays picked, with its remarks, to
        // be saved again over the one now shown; without a pick the dialog
        // stands as it opens, on the stored diet.
        ::ui::msgBox(db::changedElsewhereText(), ::ui::Buttons::Ok, ::ui::Icon::Exclamation,
                     QStringLiteral("Notification"));
        ui->txtOldDiet->setText(changedElsewhere->text(QStringLiteral("Diet")));
        if (ui->txtNewDiet->text().isEmpty()) {
            load();
        } else {
            m_loaded = *changedElsewhere;
            m_remarksAtOpening = changedElsewhere->text(QStringLiteral("DietRemarks"));
        }
        return false;
    }
    discharge::transfer::info(QStringLiteral("Successfully updated patient's diet."));
    accept();
    return true;
}

bool frmPostDiet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        if (watched == ui->txtNewDiet && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            searchDiet(ui->txtNewDiet->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
