#include "platform/ui/EscKey.h"
#include "platform/ui/MessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// An entry dialog with a half-typed entry, a Close button that asks before
// it throws the entry away, and a close box.
class EntryDialog : public QDialog {
public:
    EntryDialog()
    {
        auto *layout = new QVBoxLayout(this);
        entry = new QLineEdit(this);
        close = new QPushButton("&Close", this);
        layout->addWidget(entry);
        layout->addWidget(close);
        connect(close, &QPushButton::clicked, this, [this] {
            if (ui::msgBox("Are you sure to leave this window?", ui::Buttons::YesNo, ui::Icon::Question)
                == ui::Answer::Yes)
                reject();
        });
    }
    QLineEdit *entry;
    QPushButton *close;
};

} // namespace

// Esc at window level, pressed on the window or in one of its boxes, does
// what the window states: nothing without a cancel button, what its cancel
// button does (its question included), or the window's close.
TEST(EscKey, DoesWhatTheWindowStatesAndNothingElse)
{
    enum class Statement { None, CancelButton, Closes, ButtonBox };
    const struct {
        const char *name;
        Statement statement;
        ui::Answer answer;     // to the Close button's question
        bool asks;
        bool closes;
    } cases[] = {
        {"no cancel button", Statement::None, ui::Answer::Yes, false, false},
        {"cancel button, Yes", Statement::CancelButton, ui::Answer::Yes, true, true},
        {"cancel button, No", Statement::CancelButton, ui::Answer::No, true, false},
        {"Esc closes", Statement::Closes, ui::Answer::Yes, false, true},
        {"button box Cancel", Statement::ButtonBox, ui::Answer::Yes, false, true},
    };
    for (const auto &c : cases) {
        for (bool inBox : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inBox ? ", in the box" : ", on the window"));
            ui::ScriptedResponder boxes;
            EntryDialog dlg;
            if (c.statement == Statement::CancelButton)
                ui::setCancelButton(&dlg, dlg.close);
            else if (c.statement == Statement::Closes)
                ui::setEscCloses(&dlg);
            else if (c.statement == Statement::ButtonBox) {
                auto *box = new QDialogButtonBox(QDialogButtonBox::Cancel, &dlg);
                QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
                dlg.layout()->addWidget(box);
            }
            if (c.asks)
                boxes.queue(c.answer);
            dlg.show();
            QTest::keyClicks(dlg.entry, "HALF TYPED");
            QTest::keyClick(inBox ? static_cast<QWidget *>(dlg.entry) : &dlg, Qt::Key_Escape);
            EXPECT_EQ(dlg.isVisible(), !c.closes);
            EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
            EXPECT_EQ(boxes.count(), c.asks ? 1 : 0);
            EXPECT_EQ(dlg.entry->text(), "HALF TYPED");
        }
    }
}

// A child window of the work area that states "Esc closes" closes with its
// sub-window; one that states nothing stays. So wherever its keyboard is: in
// one of its boxes, or on its frame, which holds the keyboard once the
// child's window menu has closed.
TEST(EscKey, AChildWindowOfTheWorkAreaClosesOnlyWhenItSaysSo)
{
    for (bool closes : {false, true})
        for (bool onFrame : {false, true}) {
            SCOPED_TRACE(std::string(closes ? "Esc closes" : "nothing stated") + (onFrame ? ", on its frame" : ", in its box"));
            QMdiArea area;
            area.resize(600, 400);
            area.show();
            auto *window = new QWidget;
            auto *box = new QLineEdit(window);
            if (closes)
                ui::setEscCloses(window);
            QPointer<QMdiSubWindow> sub = area.addSubWindow(window);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->show();
            QTest::keyClick(onFrame ? static_cast<QWidget *>(sub.data()) : box, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(sub.isNull() || !sub->isVisible(), closes);
        }
}

// Qt's own message box keeps its escape button.
TEST(EscKey, AMessageBoxKeepsItsOwnEscapeButton)
{
    QMessageBox box(QMessageBox::Question, "Confirmation", "Save?", QMessageBox::Yes | QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.clickedButton(), box.button(QMessageBox::No));
}
