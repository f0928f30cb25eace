#pragma once

#include <QObject>
#include <QString>

class frmFinal;
class QListWidget;
class QListWidgetItem;

namespace ui {
class FlexGrid;
}

namespace orders {

struct LabFormPatient;

// The price of the exam being added, shared by the list handlers that add
// the order line.
inline QString gExamAmount;

// No price, as the program starts.
inline void resetExamAmount()
{
    gExamAmount.clear();
}

// The order entry of one chart: the Send Requests page (exam lists, other
// departments, section buttons, order grid, Save) and the Nurses Activity
// page (request lists, revocation, ward reports). It lives as a child of
// the chart and acts on the chart's own patient.
class OrderEntry : public QObject {
public:
    // The chart's order entry, created and wired on first use.
    static OrderEntry &of(frmFinal &chart);

    // The order-entry reset (the chart's Initialize): the ward report list,
    // the order and profile grids, the settings and the exam lists, with
    // every error ignored.
    void Initialize();

    // The list handlers, run when a line's tick changes.
    void listClicked(QListWidget *list, QListWidgetItem *item);
    // The section buttons (cmdLabMore, cmdXrayMore, cmdUltraMore).
    void sectionButtonClicked(const QString &department);
    // Double-click on the order grid, or cmdDelete: removes the current line.
    void removeCurrentOrder();
    // Save (cmdSave and the chart's exit).
    void cmdSave_Click();
    // Answers whether the patient was found moved to another room.
    bool CheckPatientRoom();

    // The cash-basis bypass for a STAT request: a supervisor's sign-in lets
    // the request window open. `retryTitle` titles the question asked after
    // an empty supervisor sign-in.
    bool OfferStatCashBypass(const QString &retryTitle = QStringLiteral("Confirmation"));

    // The Nurses Activity page: double-click on a request list (index 0 to
    // 2) and on the ward report list.
    void requestListDoubleClicked(int index);
    void reportDoubleClicked();
    // Prints the ward report of a type ("0" to "9", trimmed).
    void printWardReport(const QString &reportType);

    // The order-entry state the handlers share.
    const QString &currentExamCode() const { return m_currentExamCode; }
    bool orderFound() const { return m_orderFound; }
    bool roomChanged() const { return m_roomChanged; }

    // Whether the order grid already holds the current exam code (any
    // section); sets orderFound.
    void CheckDuplicateOrder();
    // Removes the order line of the department holding the current code.
    void RemoveOrderByCode(const QString &department);

private:
    explicit OrderEntry(frmFinal &chart);
    void wire();
    void loadReportList();
    void layOutOrderGrid();
    void layOutProfileGrid();
    void loadLists();
    // The chart is given another patient: what was entered or ticked for
    // the one shown goes (the order and profile grids, every tick of the
    // exam lists and of the loaded pick-lists); the catalogues and the
    // report list, the same for every patient, stay as read.
    void forgetEntries();
    QListWidget *listByName(const QString &listName) const;
    void untick(QListWidget *list, QListWidgetItem *item);
    void untickLine(const QString &listName, int index, const QString &text);
    void examListClicked(QListWidget *list, QListWidgetItem *item, bool ticked);
    void otherSectionClicked(QListWidget *list, QListWidgetItem *item, bool ticked);
    void openAfterBypass(const QString &code, const QString &lineText, const QString &lineName);
    void openPickList(const QString &windowName, const QString &lineText);
    void openRequestEntry(const QString &caption, const QString &department);
    void openPTRequestEntry();
    void notAvailable(const QString &function);
    QString examAmount(const QString &department, const QString &code);
    bool SaveExamRequests();
    // Lines entered while the chart showed another patient are dropped with
    // the entry, never sent for this one; answers whether there were any.
    bool dropLinesOfAnotherPatient();
    void SaveLabStatRequestForm();
    void PrintLabRequestForm(const QString &statFlag, const QString &section);
    // The chart's patient as the laboratory request form names them.
    LabFormPatient labFormPatient() const;
    void unloadPickLists(const QStringList &names);
    void revoke(int row);
    QString box(const char *name) const;
    ::ui::FlexGrid *grid(const char *name) const;

    frmFinal &m_chart;
    QString m_currentExamCode;
    QString m_clickedLine;
    bool m_orderFound = false;
    bool m_roomChanged = false;
};

} // namespace orders

// Whether a request must not be revoked: it is unknown to the check (False),
// another station's (refused unless transfers with pending requests are
// allowed), or already revoked or processed; the nurse is told why. Database
// errors reach the caller.
bool IsRequestRevokeBlocked(const QString &requestNumber);
