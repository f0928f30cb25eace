#pragma once

#include "shell/UserRights.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class Rendered;

// The viewer control of both report viewers: the report's pages in a print
// preview with page navigation and zoom, the group tree (the report's
// headings, each leading to its page), Print and Save as PDF. It keeps its
// own report, so it goes on showing it after the program has opened another.
class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget *parent = nullptr);
    ~ReportView() override;

    void setReport(std::shared_ptr<const Rendered> report);
    const std::shared_ptr<const Rendered> &report() const { return m_report; }

    // The print button, and with it Save as PDF: a report the user may not
    // print is not handed out as a file either.
    void setPrintEnabled(bool enabled);
    bool isPrintEnabled() const { return m_printEnabled; }
    // Print and Save as PDF for the holders of a right: offered now by the
    // signed-in user's right, and the right asked again at every print or
    // save; a refusal then is told and takes the two buttons away.
    void requirePrintRight(const shell::PrintRight &guard);

    // The group tree is displayed and enabled, or hidden and disabled.
    void setGroupTreeVisible(bool visible);
    bool isGroupTreeVisible() const;

    int pageCount() const;
    int currentPage() const;  // 1-based
    void setCurrentPage(int page);
    // 100 is the paper's own size.
    void setZoomPercent(int percent);
    qreal zoomFactor() const;
    // The preview's vertical scroll position and its least value: a report
    // opens with the top of page 1 (its heading and title) in view.
    int verticalScrollPosition() const;
    int verticalScrollMinimum() const;

    // The print command: the print dialog on the desktop's printers, then
    // printing; without a printer, a box that says so. Does nothing while
    // printing is not enabled.
    void printReport();
    // Asks where to save and saves; false when cancelled or not enabled.
    bool exportPdf();
    // Saves without asking (errors pass to the caller).
    void saveAsPdf(const QString &path) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateNavigation();
    // The print right asked at the moment of a print or save.
    bool printStillAllowed();
    // Until the user scrolls, pages or zooms, every new layout of the
    // preview (its first page generation, resizes, the opening zoom) shows
    // the top of page 1.
    void keepAtStart();
    void applyZoomChoice(int index);
    void goToHeading(QTreeWidgetItem *item);

    std::shared_ptr<const Rendered> m_report;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget *m_preview = nullptr;
    QTreeWidget *m_tree = nullptr;
    QSplitter *m_splitter = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_export = nullptr;
    bool m_printEnabled = true;
    shell::PrintRight m_printRight;
    bool m_groupTree = false;
    bool m_atStart = true;
};

} // namespace report
