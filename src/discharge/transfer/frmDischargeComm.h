#pragma once

#include "platform/db/LoadedRecord.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <memory>

namespace Ui {
class frmDischargeComm;
}
namespace ui {
class FlexGrid;
}
class clsSearcher;
class QRadioButton;
class QButtonGroup;

// "Discharge Menu": the ward's patients whose discharge billing has
// processed, and the entry of the opened patient's discharge: date, final
// diagnosis, result, disposition and the reason a transfer or a discharge
// against advice needs. The action button discharges (or, by the station's
// setting, only records the entries); F2 lets a signed-in nurse set the
// PhilHealth 24-hour stay rule aside for one save.
class frmDischargeComm : public QDialog {
    Q_OBJECT
public:
    explicit frmDischargeComm(QWidget *parent = nullptr);
    ~frmDischargeComm() override;

    // The window's reset: back to the list, reloaded.
    void resetWindow();
    void LoadDischargeList();
    // Opens the list's row (a double-click).
    void openRow(int row);
    // The action button ("Discharge" or "Save").
    void save();
    // The F2 override of the 24-hour stay rule.
    void shortStayOverride();

    ui::FlexGrid *list() const;
    QString openedAdmission() const { return m_admissionId; }
    bool overrideSet() const { return m_override; }
    QString resultCode() const { return m_resultCode; }
    QString dispositionCode() const { return m_dispositionCode; }
    QColor reasonCaptionColour() const { return m_reasonColour; }

    // Whether result and disposition are chosen from their tables; any
    // error reads as off.
    static bool ReadShowNewResultSetting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onResultOption(int index);
    void onDispositionOption(int index);
    void onDispositionList();
    void showReasonPanelFor(const QString &dispositionCode);
    void setReasonCaption(bool required);
    void searchHospital();
    void clearOptions();
    void fillChoiceLists();
    QString chosenCode(QButtonGroup *group) const;
    bool signIn(const QString &question);

    QString GetDispositionId(const QString &text);

    std::unique_ptr<Ui::frmDischargeComm> ui;
    QButtonGroup *m_results;
    QButtonGroup *m_dispositions;
    std::unique_ptr<clsSearcher> m_searcher;
    QString m_admissionId;
    QString m_room;
    QString m_doctorCode;
    QString m_loadedFinalDiagnosis;
    // What the save writes over, as the opened row showed it.
    db::LoadedRecord m_shown;
    QDateTime m_admissionDate;
    QString m_resultCode;
    QString m_dispositionCode;
    QColor m_reasonColour;
    bool m_override = false;
    bool m_loadingRow = false;
};
