#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "platform/db/LoadedRecord.h"

namespace Ui {
class PatientProfilePage;
}
class frmFinal;
class QCheckBox;
class QPlainTextEdit;

namespace chartrecords {

// The codes of the ticked boxes of a group in box order, then "" up to the
// number of slots.
QStringList packSlots(const QList<bool> &ticked, const QStringList &codes, int slotCount);

// The allergy codes of the boxes, in box order.
const QStringList &allergyCodes();

// The Patient Profile page of the chart: allergies of the patient, the
// histories and physical examination of the admission, and the admitting
// diagnosis and chief complaints of the chart's own boxes, saved as a whole
// after a sign-in.
class PatientProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit PatientProfilePage(frmFinal &chart, QWidget *parent = nullptr);
    ~PatientProfilePage() override;

    // Reloads what is stored; leaves the locks and Save as they are.
    void GetPatientProfile();
    void cmdUpdate_Click();
    void cmdSaveprofile_Click();
    void cmdProfileRefresh_Click();
    void cmdEXitProfile_Click();
    void cmdViewSummary_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Group {
        QList<QCheckBox *> boxes;
        QStringList codes;
        int slotCount;
    };
    void limitCheck(Group &group, QCheckBox *changed);
    void tick(Group &group, const QStringList &slotCodes);
    QList<QPlainTextEdit *> examinationBoxes() const;
    QPlainTextEdit *chartBox(const char *name) const;
    bool isOutPatientStay() const;
    void lockProfileBoxes(bool locked);

    std::unique_ptr<Ui::PatientProfilePage> ui;
    frmFinal &m_chart;
    Group m_allergies, m_past, m_family, m_social;
    // What the save writes over, as the page last showed it (or its own
    // save stored it): the patient's allergies, and the admission's nursing
    // profile with the history texts of the page's boxes. The admission
    // boxes of the chart are compared as the chart's header showed them.
    db::LoadedRecord m_loadedAllergies;
    db::LoadedRecord m_loadedProfile;
};

} // namespace chartrecords
