#pragma once

#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui {
class frmDoctors;
}
class frmFinal;
class QLabel;
class QLineEdit;

// "Patient's Doctors": the attending doctors 1 to 15, the admitting and the
// referring doctor of the chart's admission, each a code with the name
// beside it, saved together with one station-log row after a sign-in.
// Slot 0 (the first attending doctor) is shown but never changed here.
class frmDoctors : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool SMSMode READ SMSMode WRITE setSMSMode)
    Q_PROPERTY(QString IdNum READ IdNum WRITE setIdNum)
    Q_PROPERTY(QString PName READ PName WRITE setPName)
public:
    static constexpr int kSlots = 17;

    explicit frmDoctors(frmFinal &chart, QWidget *parent = nullptr);
    ~frmDoctors() override;

    bool SMSMode() const { return m_smsMode; }
    void setSMSMode(bool on) { m_smsMode = on; }
    const QString &IdNum() const { return m_idNum; }
    void setIdNum(const QString &id) { m_idNum = id; }
    const QString &PName() const { return m_pName; }
    void setPName(const QString &name) { m_pName = name; }

    QString code(int slot) const;
    QString doctorName(int slot) const;
    void setCode(int slot, const QString &code);

    // The look-up of a slot: Enter in its code box sends the trimmed code,
    // the button the code as it stands.
    void lookUp(int slot, const QString &searchText);
    void save();

    // The geometry of the mode and site, in twips, as the dialog takes it.
    struct Geometry {
        int width, frameWidth, saveLeft, closeLeft;
        bool smsLogs;
        int columnsInView;  // 4: caption to name, 5: to the date, 7: all
    };
    static Geometry geometryFor(bool smsMode, const QString &clientName);

    // The query that stands in for STATION..Nurse_LoadPxDoctors where the
    // hospital's database lacks it: attending doctors 3 to 5 from
    // AttendingDr3-5 with the switch on, AttendingDr5-7 with it off.
    static QString loadQuery(bool has3rd4thDxFields);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opening();
    void LoadReferralDates();
    void loadDoctors();
    // The code and name of every slot as the dialog loads them ("" where
    // none): slots 0, 1, 5 and 6 from the chart's admission, read again,
    // the others from the doctors' procedure or the query standing in.
    void readSlots(db::Connection &conn, QStringList &codes, QStringList &names) const;
    QLineEdit *codeBox(int slot) const;
    QLabel *nameLabel(int slot) const;
    QLabel *dateLabel(int slot) const;
    QLabel *captionLabel(int slot) const;
    // What the nurse is told when the stay did not take the code of
    // `slot`: once that nothing was saved, and for a visit, which keeps
    // only three attending doctors, where the doctor can go instead.
    QString notStoredText(int slot, const QStringList &codes) const;
    void setSlotVisible(int slot, bool visible);

    std::unique_ptr<Ui::frmDoctors> ui;
    frmFinal &m_chart;
    bool m_smsMode = false;
    QString m_idNum;
    QString m_pName;
    bool m_loaded = false;
    // The codes as loaded: a code the nurse did not change is saved back
    // without a check.
    QStringList m_loadedCodes;
    // The doctors the save writes over: the code of every slot as the
    // dialog showed it when it loaded.
    db::LoadedRecord m_storedDoctors;
};
