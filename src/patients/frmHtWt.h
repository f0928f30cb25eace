#pragma once

#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmHtWt;
}

// "Height and Weight Entry": records the height and weight of the chart's
// admission after the nurse signs in. The stored values and their log row
// are written together or not at all.
class frmHtWt : public QDialog {
    Q_OBJECT
public:
    frmHtWt(const QString &admissionId, const QString &height, const QString &weight, QWidget *parent = nullptr);
    ~frmHtWt() override;

    // After a save: the values the chart shows from now on.
    bool saved() const { return m_saved; }
    QString height() const;
    QString weight() const;
    // After a save refused over another desktop's change and no save since:
    // the stored values the window then showed, which the chart's header
    // shows from then on.
    bool showsStored() const { return m_showsStored; }
    QString storedHeight() const { return m_oldHeight; }
    QString storedWeight() const { return m_oldWeight; }

    // What typing a character leaves in the boxes: digits, "." and "/"
    // pass, and so does backspace; anything else is dropped.
    static bool acceptsKey(QChar typed);

public slots:
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmHtWt> ui;
    QString m_admissionId;
    QString m_oldHeight;
    QString m_oldWeight;
    bool m_saved = false;
    bool m_showsStored = false;
    // The stored height and weight the save writes over: the chart header's,
    // which the window shows, until a save finds them changed and shows the
    // stored ones.
    db::LoadedRecord m_loaded;
};
