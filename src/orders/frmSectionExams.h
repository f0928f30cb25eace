#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

#include "patients/frmFinal.h"
class QListWidget;
class QListWidgetItem;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmSectionExams;
}

namespace orders {

// One section's exam pick-list (audiometry, CT scan, heart station, nuclear
// medicine, rehabilitation, pulmonary, neurology): one design, seven windows
// named from the member table. A window is created hidden when first touched
// (by the order-entry reset filling its list, or by the other-sections list
// opening it), shown modally for the chart, hidden by Close and kept with its
// ticks until it is unloaded.
class frmSectionExams : public QDialog {
    Q_OBJECT
public:
    struct Member {
        const char *window;      // "frmCTfile"
        const char *caption;     // "CT Scan Examinations"
        const char *list;        // "lstListCT"
        const char *box;         // "txtCtdept"
        const char *button;      // "cmdCtexit"
        const char *section;     // "CT"
        const char *remarksDept; // section given to the remarks dialog ("" none)
        bool priced;             // its exams carry a price (audiometry's do not)
    };
    static const QList<Member> &members();
    static const Member *member(const QString &windowName);
    static const Member *memberByList(const QString &listName);

    // The loaded window of a member, created hidden when `create`; null for
    // an unknown name (or a window not loaded when not `create`).
    static frmSectionExams *window(const QString &windowName, bool create = true);
    // Unloads the named windows that are loaded.
    static void unload(const QStringList &windowNames);
    // Fills orders::gSectionWindows' pick-list hooks.
    static void registerHooks();

    ~frmSectionExams() override;

    // Shows the window modally for the chart, its hidden box holding the
    // other-sections line that opened it.
    void showFor(frmFinal &chart, const QString &otherSectionsLine);
    // The chart the window orders for (set by showFor; tests set it to tick
    // lines without showing the window).
    void setChart(frmFinal *chart) { m_chart = chart; }

    const Member &info() const { return m_member; }
    QListWidget *examList() const;
    QLineEdit *deptBox() const;
    QPushButton *closeButton() const;

    // The Close button: unticks the section's line of the chart's
    // other-sections list and hides the window.
    void closeClicked();
    // Any other way out (Esc, the close box) does what Close does.
    void reject() override;

private:
    explicit frmSectionExams(const Member &member);
    void listClicked(QListWidgetItem *item);
    void untick(QListWidgetItem *item);
    bool isAlreadyOrdered(const QString &lineText) const;
    void removeUncheckedOrder(const QString &lineText);
    QString price(const QString &dept, const QString &code) const;

    std::unique_ptr<Ui::frmSectionExams> ui;
    const Member &m_member;
    QPointer<frmFinal> m_chart;
    QString m_lineText;
    bool m_alreadyOrdered = false;
};

// Registers the pick-lists and the request entry window with the chart's
// order entry (orders::gSectionWindows).
void registerSectionWindows();

} // namespace orders
