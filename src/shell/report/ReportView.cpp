/*
 * Shows a rendered report in a print preview and lets the user page, zoom, jump to headings, print
 * and save as PDF. setReport gives the preview's printer the report's page layout and asks for a
 * new preview; the preview answers with paintRequested, where the report draws itself, and
 * previewChanged, which refreshes the page controls and the scroll position. m_atStart links the
 * scrolling code: while it is set, a new layout scrolls back to the top, and paging, scrolling or
 * choosing a zoom clears it. Printing and exporting both test m_printEnabled and a loaded report,
 * then ask the print right again before any dialog opens.
 */
#include "shell/report/ReportView.h"

#include "platform/ui/ErrorBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/report/Printing.h"
#include "shell/report/ProgramFiles.h"
#include "shell/report/ReportEngine.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Zoom choices: a percentage, or 0 for the whole page and -1 for the page width.
struct ZoomChoice {
    const char *caption;
    // Stored as the combo box's item data. applyZoomChoice tells the two fit modes from a real
    // zoom by the sign alone, so a real percentage must be above 0.
    int percent;
};
const ZoomChoice kZoomChoices[] = {
    {"Whole Page", 0}, {"Page Width", -1}, {"50%", 50},   {"75%", 75},
    {"100%", 100},     {"125%", 125},      {"150%", 150}, {"200%", 200},
};

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReportView::ReportView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("tbrViewer"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    m_print = toolButton(bar, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print the report"));
    m_export = toolButton(bar, "cmdExport", QStringLiteral("Save as PDF"), QStringLiteral("Save the report as a PDF file"));
    m_first = toolButton(bar, "cmdFirstPage", QStringLiteral("|<"), QStringLiteral("First page"));
    m_previous = toolButton(bar, "cmdPreviousPage", QStringLiteral("<"), QStringLiteral("Previous page"));
    m_page = new QSpinBox(bar);
    m_page->setObjectName(QStringLiteral("txtPage"));
    m_page->setMinimum(1);
    m_page->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_page->setAlignment(Qt::AlignRight);
    m_pageCount = new QLabel(bar);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_next = toolButton(bar, "cmdNextPage", QStringLiteral(">"), QStringLiteral("Next page"));
    m_last = toolButton(bar, "cmdLastPage", QStringLiteral(">|"), QStringLiteral("Last page"));
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    for (const ZoomChoice &z : kZoomChoices)
        m_zoom->addItem(QLatin1String(z.caption), z.percent);
    barLayout->addWidget(m_print);
    barLayout->addWidget(m_export);
    barLayout->addSpacing(12);
    barLayout->addWidget(m_first);
    barLayout->addWidget(m_previous);
    barLayout->addWidget(m_page);
    barLayout->addWidget(m_pageCount);
    barLayout->addWidget(m_next);
    barLayout->addWidget(m_last);
    barLayout->addSpacing(12);
    barLayout->addWidget(m_zoom);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("tvwGroupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // Created before the preview, which is given a plain pointer to it and does not own it.
    m_previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_previewPrinter->setFullPage(true);
    m_preview = new QPrintPreviewWidget(m_previewPrinter.get(), m_splitter);
    m_preview->setObjectName(QStringLiteral("pvwReport"));
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_preview);
    // Extra width goes to the preview; the tree keeps its own width when the window grows.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({200, 800});
    layout->addWidget(m_splitter, 1);
    setGroupTreeVisible(false);

    // Reads m_report when the preview asks for pages, so it draws whichever report is current
    // then; with none, nothing is painted.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (m_report)
            m_report->print(*printer);
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportView::updateNavigation);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportView::keepAtStart);
    // The preview's scrolling area is an inner child widget, so it is looked up by type. The
    // filter goes on both the view and its viewport because wheel and mouse events arrive at the
    // viewport, while key presses go to the view.
    if (auto *view = m_preview->findChild<QGraphicsView *>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // A press on a scroll bar's slider goes to the bar itself and never passes the event
        // filter, so it has to clear m_atStart here.
        for (QScrollBar *bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
            connect(bar, &QScrollBar::sliderPressed, this, [this] { m_atStart = false; });
    }
    connect(m_first, &QToolButton::clicked, this, [this] { setCurrentPage(1); });
    connect(m_previous, &QToolButton::clicked, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setCurrentPage(currentPage() + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount()); });
    // editingFinished waits for Enter or loss of focus, so typing 12 does not first jump to page
    // 1, and the setValue in updateNavigation does not come back here as a page change.
    connect(m_page, &QSpinBox::editingFinished, this, [this] { setCurrentPage(m_page->value()); });
    // activated is emitted for the user's choice only, so the setCurrentIndex in setZoomPercent
    // does not run applyZoomChoice again.
    connect(m_zoom, &QComboBox::activated, this, &ReportView::applyZoomChoice);
    connect(m_print, &QToolButton::clicked, this, &ReportView::printReport);
    connect(m_export, &QToolButton::clicked, this, &ReportView::exportPdf);
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item, int) { goToHeading(item); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { goToHeading(item); });
    updateNavigation();
}

// Defined here because the header only forward-declares QPrinter, and the unique_ptr needs the
// complete type to delete it.
ReportView::~ReportView() = default;

// Replaces the report shown. A null report empties the tree and leaves the preview with nothing to
// paint.
void ReportView::setReport(std::shared_ptr<const Rendered> report)
{
    m_report = std::move(report);
    m_tree->clear();
    if (m_report) {
        m_previewPrinter->setPageLayout(m_report->pageLayout());
        // The page layout just set carries its own page mode, which replaces the constructor's
        // full-page setting, so it is set again.
        m_previewPrinter->setFullPage(true);
        m_previewPrinter->setDocName(m_report->title);
        // The tree: each heading under the nearest heading of a higher level.
        QList<std::pair<int, QTreeWidgetItem *>> parents;
        // parents holds the chain of open headings with rising levels. For levels 1, 2, 3, 2 the
        // last heading removes the 3 and the first 2, then goes under the 1. A heading with
        // nothing left above it becomes a top-level item.
        for (const Rendered::Heading &h : m_report->headings()) {
            while (!parents.isEmpty() && parents.last().first >= h.level)
                parents.removeLast();
            auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.last().second);
            item->setText(0, h.text);
            // Heading pages count from 0 and the preview's from 1: a heading on page 0 stores 1,
            // which goToHeading passes on unchanged.
            item->setData(0, Qt::UserRole, h.page + 1);
            parents.append({h.level, item});
        }
        m_tree->expandAll();
    }
    // Set before updatePreview, because the previewChanged it leads to calls keepAtStart, which
    // does nothing while the flag is false.
    m_atStart = true;
    m_preview->updatePreview();
    updateNavigation();
    keepAtStart();
}

void ReportView::keepAtStart()
{
    if (!m_atStart)
        return;
    auto *view = m_preview->findChild<QGraphicsView *>();
    if (!view)
        return;
    // The bar's own minimum is used because a graphics view's scroll range need not begin at 0.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
}

int ReportView::verticalScrollPosition() const
{
    auto *view = m_preview->findChild<QGraphicsView *>();
    return view ? view->verticalScrollBar()->value() : 0;
}

int ReportView::verticalScrollMinimum() const
{
    auto *view = m_preview->findChild<QGraphicsView *>();
    return view ? view->verticalScrollBar()->minimum() : 0;
}

// Watches the preview's view and viewport without consuming anything: the event still reaches its
// widget. Any key or mouse press there counts as the user taking over, even one that does not
// scroll.
bool ReportView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        keepAtStart();
        break;
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        m_atStart = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The flag is kept beside the buttons' state because printReport and exportPdf can be called
// without a click and test it themselves.
void ReportView::setPrintEnabled(bool enabled)
{
    m_printEnabled = enabled;
    m_print->setEnabled(enabled);
    m_export->setEnabled(enabled);
}

void ReportView::requirePrintRight(const shell::PrintRight &guard)
{
    m_printRight = guard;
    setPrintEnabled(shell::printOffered(guard));
}

// After a refusal the buttons stay disabled until setPrintEnabled or requirePrintRight turns them
// on again.
bool ReportView::printStillAllowed()
{
    if (shell::printAllowed(m_printRight))
        return true;
    setPrintEnabled(false);
    return false;
}

void ReportView::setGroupTreeVisible(bool visible)
{
    m_groupTree = visible;
    m_tree->setVisible(visible);
    m_tree->setEnabled(visible);
}

bool ReportView::isGroupTreeVisible() const
{
    // The setting, not the widget's isVisible, which is false as long as the window itself is not
    // shown.
    return m_groupTree;
}

int ReportView::pageCount() const
{
    return m_preview->pageCount();
}

int ReportView::currentPage() const
{
    return m_preview->currentPage();
}

void ReportView::setCurrentPage(int page)
{
    // Without pages the bounds below would be 1 and 0, an invalid range for qBound.
    if (pageCount() <= 0)
        return;
    m_atStart = false;
    // With 8 pages, 9 becomes 8 and 0 becomes 1, so the Previous and Next handlers need no checks
    // of their own.
    m_preview->setCurrentPage(qBound(1, page, pageCount()));
    updateNavigation();
}

// Leaves m_atStart as it is, so a zoom set by the program while the report opens keeps the top in
// view; applyZoomChoice clears the flag first for a user's choice. 150 gives a factor of 1.5.
void ReportView::setZoomPercent(int percent)
{
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(percent / 100.0);
    keepAtStart();
    const int index = m_zoom->findData(percent);
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    else
        m_zoom->setEditText(QStringLiteral("%1%").arg(percent));
}

qreal ReportView::zoomFactor() const
{
    return m_preview->zoomFactor();
}

void ReportView::applyZoomChoice(int index)
{
    m_atStart = false;
    const int percent = m_zoom->itemData(index).toInt();
    if (percent == 0)
        m_preview->fitInView();
    else if (percent < 0)
        m_preview->fitToWidth();
    else
        setZoomPercent(percent);
}

void ReportView::updateNavigation()
{
    const int pages = pageCount();
    const int page = currentPage();
    // The maximum comes before the value, since a spin box cuts a value down to its range: with an
    // old maximum of 2, page 5 would show as 2. It stays at least 1 when there are no pages.
    m_page->setMaximum(qMax(1, pages));
    m_page->setValue(qMax(1, page));
    m_pageCount->setText(QStringLiteral(" of %1 ").arg(pages));
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < pages);
    m_last->setEnabled(page < pages);
}

// Leads to the page, not to the place on it, so headings on one page all show the same view.
void ReportView::goToHeading(QTreeWidgetItem *item)
{
    if (item)
        setCurrentPage(item->data(0, Qt::UserRole).toInt());
}

void ReportView::printReport()
{
    if (!m_printEnabled || !m_report)
        return;
    ::ui::guarded([&] {
        if (!printStillAllowed())
            return;
        // A printer of its own, so the dialog's choices do not touch the preview's printer. It is
        // declared before the dialog that points to it and so is destroyed after it.
        std::unique_ptr<QPrinter> printer = defaultPrinter(*m_report);
        if (!printer) {
            showNoPrinterBox();
            return;
        }
        // A print to file named as one of the program's own files is
        // refused before the dialog tries the file.
        const std::unique_ptr<QPrintDialog> dialog = ui::makePrintDialog(printer.get(), window(), &ownFileRefusal);
        dialog->setObjectName(QStringLiteral("dlgPrint"));
        dialog->setMinMax(1, qMax(1, m_report->pageCount()));
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (ui::execModal(*dialog) != QDialog::Accepted)
            return;
        printOrTell(*m_report, *printer);
    });
}

bool ReportView::exportPdf()
{
    if (!m_printEnabled || !m_report)
        return false;
    bool allowed = false;
    // allowed starts false and is set only inside the guarded call, so an error while asking the
    // right also ends the export.
    if (!::ui::guarded([&] { allowed = printStillAllowed(); }) || !allowed)
        return false;
    QString name = m_report->title;
    // Turns characters that Windows does not accept in file names into spaces; simplified() below
    // then joins the gaps, so "Lab: A/B" is proposed as "Lab A B.pdf".
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|]+)")), QStringLiteral(" "));
    // The documents folder where the desktop has one, else the home folder:
    // a folder that is not there would open the dialog in whatever folder
    // the program was started from.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString proposed = QDir(folder).filePath(name.simplified() + QStringLiteral(".pdf"));
    // Repeats only after a refused path; cancelling or saving leaves the loop.
    for (;;) {
        const std::unique_ptr<QFileDialog> dialog =
            ui::makeSaveFileDialog(window(), QStringLiteral("Save Report as PDF"), proposed, QStringLiteral("PDF files (*.pdf)"));
        dialog->setObjectName(QStringLiteral("dlgSavePdf"));
        // A name typed as "labs" comes back as "labs.pdf", so the check below sees the name that
        // will be written.
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
        if (ui::execModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return false;
        const QString path = dialog->selectedFiles().first();
        // The program's own files are never written over (QPdfWriter would
        // empty the database file); the dialog asks again in the same folder.
        if (const QString why = ownFileRefusal(path); !why.isEmpty()) {
            ui::msgBox(why, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Notification"));
            // Takes the folder the user went to but the proposed file name, not the refused one.
            proposed = QFileInfo(path).dir().filePath(QFileInfo(proposed).fileName());
            continue;
        }
        return ::ui::guarded([&] { saveAsPdf(path); });
    }
}

// Without a report it returns normally and writes no file.
void ReportView::saveAsPdf(const QString &path) const
{
    if (m_report)
        savePdf(*m_report, path);
}

} // namespace report
