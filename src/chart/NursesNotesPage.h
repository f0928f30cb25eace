#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "platform/db/LoadedRecord.h"

namespace Ui {
class NursesNotesPage;
}
class frmFinal;

namespace chartrecords {

// The shift of an hour of the day (0-23): "6AM-2PM" from 6 to 14,
// "2PM-10PM" from 15 to 22, "10PM-6AM" otherwise.
QString shiftOfHour(int hour);

// The Nurses Notes page of the chart: notes of the admission written by
// shift under the author's sign-in, listed, shown, printed, and corrected by
// their author only.
class NursesNotesPage : public QWidget {
    Q_OBJECT
public:
    explicit NursesNotesPage(frmFinal &chart, QWidget *parent = nullptr);
    ~NursesNotesPage() override;

    // Resets the entry page and reloads the list; ends a pending correction.
    void GetNurseNotes();
    void cmdSaveNotes_Click(int index);
    void mshflexPrevNotes_Click();
    void cmdNotesPrint_Click();
    void cmdNotesExit_Click();

private:
    // Empties the note box and ends a correction under way: what was typed
    // belonged to the patient the chart is leaving.
    void dropEntry();
    void save();
    void edit();
    void update();
    // The sign-in, asked again while the nurse answers Yes to the question.
    bool signIn(const QString &question, const QString &title);
    bool isAuthor(const QString &userId) const;
    void refuseNotAuthor();
    int selectedTransNum() const;
    QString selectedAuthor() const;

    std::unique_ptr<Ui::NursesNotesPage> ui;
    frmFinal &m_chart;
    // The user whose sign-in Edit confirmed as the author; Update acts
    // under it whatever sign-in another window asked for since.
    QString m_editUserId;
    // The admission the note box was typed for; a note is saved for it
    // only.
    QString m_entryAdmission;
    // The chosen note as its boxes were filled: the correction writes over
    // it only while it is still so.
    db::LoadedRecord m_loadedNote;
};

} // namespace chartrecords
