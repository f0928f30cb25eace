/*
 * Runs a prefix search in the database and lets the user take one row as a description and a code.
 * The opener sets query, criteria and caption first; showing the dialog runs the search, and the
 * result is read after it closes. RunSearch and select share the enabled state of cmdSelect, which
 * records whether the last search found rows. SearchHospital tries a query of its own first and
 * opens the dialog only for an empty key or several matches.
 */
#include "patients/frmSearcher.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/SelectedPatient.h"
#include "shell/Session.h"
#include "ui_frmSearcher.h"

#include <QKeyEvent>
#include <QStyle>

frmSearcher::frmSearcher(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmSearcher>())
{
    ui->setupUi(this);
    ui->imgTitle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    ::ui::KeyFilter::install(ui->txtSearchStr, ::ui::KeyFilter::UpperCase);
    ui->txtSearchStr->installEventFilter(this);
    ui->grdDispWindow->installEventFilter(this);
    ui->grdDispWindow->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui->txtSearchStr, &QLineEdit::returnPressed, this, [this] { RunSearch(ui->txtSearchStr->text()); });
    connect(ui->cmdSelect, &QPushButton::clicked, this, &frmSearcher::select);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->grdDispWindow, &::ui::FlexGrid::cellDoubleClickedAt, this, [this](int row, int) {
        if (row >= 1)
            select();
    });
    // Moving through the grid copies the row's description into the search box, so Enter there
    // searches for that text. The header, row 0, is left out.
    connect(ui->grdDispWindow, &::ui::FlexGrid::rowColChanged, this, [this](int row, int) {
        if (row >= 1 && row < ui->grdDispWindow->rows())
            ui->txtSearchStr->setText(ui->grdDispWindow->textMatrix(row, 1));
    });
}

frmSearcher::~frmSearcher() = default;

// Each special character gets a backslash in front and so matches itself. For A_1% the loop builds
// A\_1\% and the return adds the open end, A\_1\%%. Empty text gives a lone %, which matches every
// name that is not null.
QString frmSearcher::likePrefix(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[')
            out += u'\\';
        out += c;
    }
    return out + u'%';
}

void frmSearcher::setVisible(bool visible)
{
    // Only the change from hidden to shown starts afresh. The code and description are not
    // cleared, so after a cancel they may hold an earlier pick and Valid must be asked first.
    if (visible && !isVisible()) {
        m_valid = false;
        RunSearch(m_criteria);
        ui->lblHospital->setText(gHospitalNumber);
        setWindowTitle(m_caption);
        ui->lblSTitle->setText(m_caption);
        ui->lblTitle->setText(m_caption);
        ui->txtSearchStr->setText(m_criteria);
        ui->txtSearchStr->setFocus();
        ui->txtSearchStr->selectAll();
    }
    QDialog::setVisible(visible);
}

void frmSearcher::RunSearch(const QString &text)
{
    ::ui::FlexGrid *g = ui->grdDispWindow;
    g->clearGrid();
    g->resetToOneEmptyRow();
    if (!::ui::guarded([&] {
            db::Params params;
            const QString pattern = likePrefix(text);
            // The pattern is bound once for each question mark counted in m_query, so one inside a
            // literal would count too.
            for (int i = int(m_query.count(QLatin1Char('?'))); i > 0; --i)
                params << pattern;
            const db::Recordset rs = shell::connection().open(m_query, params);
            g->bindRecordset(rs);
            ui->cmdSelect->setEnabled(!rs.isEmpty());
        }))
        ui->cmdSelect->setEnabled(false);
    for (int c = 1; c < g->cols(); ++c)
        g->setCellBold(0, c, true);
    g->setColWidthTwips(0, 200);
    g->setColWidthTwips(1, 4150);
    if (g->cols() > 2)
        g->setColWidthTwips(2, 2000);
    if (ui->cmdSelect->isEnabled()) {
        // Without the block, moving to row 1 could fire rowColChanged, whose handler would replace
        // the typed text with the first row's description.
        const QSignalBlocker block(g);
        g->setRow(1);
        g->setCol(1);
    }
}

void frmSearcher::select()
{
    ::ui::FlexGrid *g = ui->grdDispWindow;
    // Enter and double-click in the grid come here without the button, so its state is checked
    // again.
    if (!ui->cmdSelect->isEnabled())
        return;
    const int row = g->row();
    if (row < 1 || row >= g->rows())
        return;
    // The count includes column 0, so more than two columns means the query gave both a
    // description and a code.
    m_code = g->cols() > 2 ? g->textMatrix(row, 2) : QString();
    m_description = g->textMatrix(row, 1);
    m_valid = true;
    accept();
}

bool frmSearcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == ui->txtSearchStr && key == Qt::Key_Down) {
            ::ui::FlexGrid *g = ui->grdDispWindow;
            if (g->rows() > 1) {
                g->setRow(1);
                g->setFocus();
            }
            return true;
        }
        if (watched == ui->grdDispWindow && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            select();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool clsSearcher::SearchHospital(const QString &key, QWidget *parent)
{
    try {
        if (!key.isEmpty()) {
            const db::Recordset rs = shell::connection().open(
                QStringLiteral("SELECT HospitalID,HospitalName FROM BUILD_FILE..tbcoHospital "
                               "where HospitalName like ? ESCAPE '\\'"),
                {frmSearcher::likePrefix(key)});
            if (rs.recordCount() == 1) {
                m_code = rs.text(QStringLiteral("HospitalID"));
                m_description = rs.text(QStringLiteral("HospitalName"));
                return true;
            }
            if (rs.isEmpty()) {
                ::ui::msgBox(QStringLiteral("No record found."), ::ui::Buttons::Ok, ::ui::Icon::Critical,
                             QStringLiteral("Notification"));
                return false;
            }
        }
        // Several hospitals match, or the key is empty and the pattern lists them all. The name is
        // selected first because select takes the description from column 1 and the code from
        // column 2.
        frmSearcher dlg(parent);
        dlg.setSearchCaption(QStringLiteral("Hospitals"));
        dlg.setCriteria(key);
        dlg.setQuery(QStringLiteral("SELECT HospitalName,HospitalID FROM BUILD_FILE..tbcoHospital "
                                    "WHERE HospitalName like ? ESCAPE '\\' ORDER BY HospitalName"));
        ::ui::execModal(dlg);
        if (!dlg.Valid())
            return false;
        m_code = dlg.Code();
        m_description = dlg.Description();
        return true;
    } catch (const std::exception &e) {
        if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
            ShowErrorMessage(*dbError);
        else
            ShowErrorMessage(e);
        return false;
    }
}
