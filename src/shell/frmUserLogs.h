#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace Ui {
class frmUserLogs;
}

// "NURSE Logs -  Search Options": prints the nurses' logs (report
// "NurseLogs.RPT") for one kind of transaction or for one user over a range
// of dates. A window of its own beside the main window, not modal; the
// report viewers open next to it.
class frmUserLogs : public QWidget {
    Q_OBJECT
public:
    explicit frmUserLogs(QWidget *parent = nullptr);
    ~frmUserLogs() override;

    // Opens the window, or brings the open one forward: a movable dialog
    // window of `owner` (the main window) that stays above it, placed in the
    // middle of its work area. It deletes itself on closing.
    static frmUserLogs *showWindow(QWidget *owner = nullptr);

    // The entries of the transaction list, in the list's order.
    static QStringList transactionTypes();
    // The report's letter of a transaction type, compared upper-cased;
    // empty for a text that is no entry of the list.
    static QString transactionLetter(const QString &transactionType);
    // The report's seven values, in the template's order.
    static QVariantList reportParameters(const QString &letter, QDate startDate, QDate endDate,
                                         const QString &employeeCode);

private:
    void selectTransactionSearch();
    void selectUserSearch();
    void viewByTransaction();
    void viewByUser();
    void searchEmployee();
    void printReport(const QString &letter, QDate startDate, QDate endDate, const QString &employeeCode);

    std::unique_ptr<Ui::frmUserLogs> ui;
};
