#pragma once

#include "platform/db/LoadedRecord.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmPostDiet;
}

// "Post New Diet": the chart's patient gets a diet from the catalogue, with
// remarks, an extra meal and (where the station offers it) counselling. The
// notice and its station-log row are written together or not at all.
class frmPostDiet : public QDialog {
    Q_OBJECT
public:
    frmPostDiet(const QString &admissionId, const QString &hospitalNumber, const QString &currentDiet,
                QWidget *parent = nullptr);
    ~frmPostDiet() override;

    // The diet search (the button, Enter in the new-diet box, Save without
    // a diet); `filter` is what the search starts from.
    void searchDiet(const QString &filter);
    // "&Save"; answers whether the diet was saved.
    bool save();
    // The new diet's name after a save.
    QString newDiet() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();

    std::unique_ptr<Ui::frmPostDiet> ui;
    QString m_admissionId;
    QString m_hospitalNumber;
    QString m_remarksAtOpening;
    // The admission's stored diet as the dialog loaded it: the notice makes
    // its own diet the current one only over that.
    db::LoadedRecord m_loaded;
};
