#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using ui::KeyFilter;

TEST(KeyFilter, TypedTextIsChangedOrDroppedByMode)
{
    const struct {
        const char *name;
        KeyFilter::Modes modes;
        QString typed;
        QString shown;
    } cases[] = {
        {"upper case", KeyFilter::UpperCase, "dela cruz, juan 2'", "DELA CRUZ, JUAN 2'"},
        {"digits only", KeyFilter::DigitsOnly, "a1b2 3.4-5", "12345"},
        {"quote dropped", KeyFilter::NoQuote, "o'brien's", "obriens"},
        {"quote to backtick", KeyFilter::QuoteToBacktick, "o'brien", "o`brien"},
        {"upper case, quote dropped", KeyFilter::UpperCase | KeyFilter::NoQuote, "o'neil", "ONEIL"},
        {"upper case, backtick", KeyFilter::UpperCase | KeyFilter::QuoteToBacktick, "o'neil", "O`NEIL"},
        {"dropping wins over backtick", KeyFilter::NoQuote | KeyFilter::QuoteToBacktick, "a'b", "ab"},
        {"digits only drops quotes", KeyFilter::DigitsOnly | KeyFilter::QuoteToBacktick, "1'2", "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit;
        KeyFilter::install(&edit, c.modes);
        edit.show();
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(KeyFilter::filterText(c.typed, c.modes), c.shown);
    }
}

TEST(KeyFilter, ControlKeysStillEditUnderDigitsOnly)
{
    QLineEdit edit;
    KeyFilter::install(&edit, KeyFilter::DigitsOnly | KeyFilter::UpperCase);
    edit.show();
    QTest::keyClicks(&edit, "139");
    QTest::keyClick(&edit, Qt::Key_Backspace);       // 13
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClicks(&edit, "2");                    // 123
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);          // 23
    EXPECT_EQ(edit.text(), "23");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);  // select all: not dropped
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "7");
}

TEST(KeyFilter, WorksOnTextEditsAndEditableCombos)
{
    QTextEdit remarks;
    KeyFilter::install(&remarks, KeyFilter::UpperCase | KeyFilter::NoQuote);
    remarks.show();
    QTest::keyClicks(&remarks, "pt's bp ok");
    QTest::keyClick(&remarks, Qt::Key_Return);
    QTest::keyClicks(&remarks, "x");
    EXPECT_EQ(remarks.toPlainText(), "PTS BP OK\nX");

    QComboBox combo;
    combo.setEditable(true);
    KeyFilter *filter = KeyFilter::install(&combo, KeyFilter::UpperCase);
    EXPECT_EQ(filter->parent(), combo.lineEdit());
    combo.show();
    QTest::keyClicks(combo.lineEdit(), "ward");
    EXPECT_EQ(combo.currentText(), "WARD");
}

TEST(KeyFilter, ModesCanChangeAfterInstalling)
{
    QLineEdit edit;
    KeyFilter *filter = KeyFilter::install(&edit, KeyFilter::UpperCase);
    edit.show();
    QTest::keyClicks(&edit, "ab");
    filter->setModes(KeyFilter::Modes());
    QTest::keyClicks(&edit, "cd");
    EXPECT_EQ(edit.text(), "ABcd");
}

namespace {

enum class Entry { Typed, PastedByKey, PastedByMenu, Dropped, InputMethod };

const char *entryName(Entry e)
{
    switch (e) {
    case Entry::Typed: return "typed";
    case Entry::PastedByKey: return "Ctrl+V";
    case Entry::PastedByMenu: return "context menu paste";
    case Entry::Dropped: return "dropped";
    case Entry::InputMethod: return "input method";
    }
    return "";
}

// Enters `text` at the end of the box the way the nurse would.
void enter(QWidget *box, QWidget *eventTarget, Entry how, const QString &text)
{
    switch (how) {
    case Entry::Typed:
        QTest::keyClicks(box, text);
        break;
    case Entry::PastedByKey:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::PastedByMenu:
    {
        QApplication::clipboard()->setText(text);
        const QPoint at(eventTarget->width() - 2, eventTarget->height() / 2);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, eventTarget->mapToGlobal(at));
        QCoreApplication::sendEvent(eventTarget, &request);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *paste = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste") || a->text().startsWith(QLatin1String("&Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        break;
    }
    case Entry::Dropped: {
        QMimeData data;
        data.setText(text);
        const QPointF at(eventTarget->width() - 2, eventTarget->height() / 2.0);
        QDragEnterEvent enterEvent(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eventTarget, &enterEvent);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eventTarget, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eventTarget, &drop);
        break;
    }
    case Entry::InputMethod: {
        QInputMethodEvent im;
        im.setCommitString(text);
        QCoreApplication::sendEvent(box, &im);
        break;
    }
    }
}

} // namespace

// Every rule but the quote rules holds however the text enters: typed,
// pasted, dropped or composed by an input method. The quote rules are a
// typing rule: pasted and dropped text keeps its quotes.
TEST(KeyFilter, ContentRulesHoldForEveryWayTextEnters)
{
    const struct {
        const char *name;
        KeyFilter::Modes modes;
        KeyFilter::CharRule allowed;
        QString allowedText, mixedText, forbiddenText;
        QString mixedTyped;    // what typing the mixed text leaves
        QString mixedEntered;  // what pasting or dropping it leaves
    } kinds[] = {
        {"digits only", KeyFilter::DigitsOnly, {}, "123", "1a2'b3", "AGUILA", "123", "123"},
        {"number characters", KeyFilter::NoQuote, &KeyFilter::isNumberChar, "170.5", "17o.5 cm'", "AGUILA", "17.5", "17.5"},
        {"upper case, no digits", KeyFilter::UpperCase | KeyFilter::NoDigits, {}, "DELA CRUZ", "de1a cruz", "2024",
         "DEA CRUZ", "DEA CRUZ"},
        {"upper case, quote dropped", KeyFilter::UpperCase | KeyFilter::NoQuote, {}, "ROOM A", "o'neil", "",
         "ONEIL", "O'NEIL"},
        {"quote to backtick", KeyFilter::QuoteToBacktick, {}, "abc", "o'brien", "", "o`brien", "o'brien"},
    };
    const Entry entries[] = {Entry::Typed, Entry::PastedByKey, Entry::PastedByMenu, Entry::Dropped, Entry::InputMethod};
    for (const auto &k : kinds) {
        for (Entry how : entries) {
            const bool typed = how == Entry::Typed;
            const struct {
                const char *name;
                QString text;
                QString expected;
            } texts[] = {
                {"allowed", k.allowedText, k.allowedText},
                {"mixed", k.mixedText, typed ? k.mixedTyped : k.mixedEntered},
                {"forbidden", k.forbiddenText, QString()},
            };
            for (const auto &t : texts) {
                if (t.text.isEmpty())
                    continue;
                SCOPED_TRACE(std::string(k.name) + ", " + entryName(how) + ", " + t.name);
                QLineEdit edit;
                KeyFilter::install(&edit, k.modes, k.allowed);
                edit.show();
                edit.setFocus();
                enter(&edit, &edit, how, t.text);
                EXPECT_EQ(edit.text(), t.expected);

                QPlainTextEdit box;
                KeyFilter::install(&box, k.modes, k.allowed);
                box.show();
                box.setFocus();
                enter(&box, box.viewport(), how, t.text);
                EXPECT_EQ(box.toPlainText(), t.expected);
            }
        }
    }
}

TEST(KeyFilter, APasteKeepsWhatTheBoxHeldAndTheCursorAfterTheInsertedText)
{
    QLineEdit height;
    KeyFilter::install(&height, KeyFilter::NoQuote, &KeyFilter::isNumberChar);
    height.show();
    QTest::keyClicks(&height, "1580");
    height.setCursorPosition(2);
    QApplication::clipboard()->setText("AGUILA");
    QTest::keyClick(&height, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(height.text(), "1580");
    QApplication::clipboard()->setText("x6y");
    QTest::keyClick(&height, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(height.text(), "15680");
    EXPECT_EQ(height.cursorPosition(), 3);
    // What the program sets is shown as it is.
    height.setText("162 cm");
    EXPECT_EQ(height.text(), "162 cm");
}

// A limited box holds no more than its limit however text enters it: typing
// stops at the limit, a paste or drop that would take it over is refused
// whole with a message naming the field, an input method's text is not
// taken. Nothing is ever cut to fit.
TEST(KeyFilter, ALimitedBoxTakesTextUpToItsLimitAndRefusesAPasteOverIt)
{
    const int limit = 10;
    const QString held = QStringLiteral("abc");
    const QString fits = QStringLiteral("defghij");     // to the limit exactly
    const QString over = QStringLiteral("defghijk");    // one over
    const QString field = QStringLiteral("Remarks");
    const struct {
        const char *name;
        std::function<QWidget *()> make;
    } boxes[] = {
        {"line edit", [] { return new QLineEdit; }},
        {"plain text", [] { return new QPlainTextEdit; }},
        {"rich text", [] { return new QTextEdit; }},
    };
    const Entry entries[] = {Entry::Typed, Entry::PastedByKey, Entry::PastedByMenu, Entry::Dropped, Entry::InputMethod};
    for (const auto &b : boxes) {
        for (Entry how : entries) {
            const bool pasted = how == Entry::PastedByKey || how == Entry::PastedByMenu || how == Entry::Dropped;
            const struct {
                const char *name;
                QString text;
                QString shown;
                bool refused;
            } cases[] = {
                {"at the limit", fits, held + fits, false},
                // Typing stops at the limit; a text entered at once is
                // refused whole.
                {"one over", over, how == Entry::Typed ? held + fits : held, pasted},
                {"far over", over.repeated(600), how == Entry::Typed ? held + fits : held, pasted},
            };
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(b.name) + ", " + entryName(how) + ", " + c.name);
                std::unique_ptr<QWidget> box(b.make());
                ui::limitText(box.get(), limit, field);
                box->show();
                box->setFocus();
                auto *line = qobject_cast<QLineEdit *>(box.get());
                auto *plain = qobject_cast<QPlainTextEdit *>(box.get());
                auto *rich = qobject_cast<QTextEdit *>(box.get());
                const auto text = [&] {
                    return line ? line->text() : plain ? plain->toPlainText() : rich->toPlainText();
                };
                if (line) {
                    line->setText(held);
                    line->end(false);
                } else {
                    QTest::keyClicks(box.get(), held);
                }
                ui::ScriptedResponder shown;
                QWidget *target = line ? box.get() : plain ? plain->viewport() : rich->viewport();
                enter(box.get(), target, how, c.text);
                EXPECT_EQ(text(), c.shown);
                if (c.refused) {
                    ASSERT_EQ(shown.count(), 1);
                    EXPECT_EQ(shown.last().text, KeyFilter::tooLongMessage(field, limit));
                    EXPECT_TRUE(shown.last().text.contains(field));
                } else {
                    EXPECT_EQ(shown.count(), 0);
                }
            }
        }
    }
}

TEST(KeyFilter, AFullBoxTakesNoLineBreakAndALongerTextSetByTheProgramCanStillBeShortened)
{
    QPlainTextEdit notes;
    KeyFilter *filter = ui::limitText(&notes, 4, QStringLiteral("Notes"));
    notes.show();
    notes.setFocus();
    QTest::keyClicks(&notes, "ab");
    QTest::keyClick(&notes, Qt::Key_Return);
    QTest::keyClicks(&notes, "c");
    QTest::keyClick(&notes, Qt::Key_Return);
    EXPECT_EQ(notes.toPlainText(), "ab\nc");

    // One filter per box: rules given later keep the limit.
    EXPECT_EQ(KeyFilter::install(&notes, KeyFilter::UpperCase), filter);
    EXPECT_EQ(filter->limit(), 4);

    QLineEdit remarks;
    ui::limitText(&remarks, 4, QStringLiteral("Remarks"));
    remarks.show();
    remarks.setText("abcdef");
    remarks.end(false);
    QTest::keyClick(&remarks, Qt::Key_Backspace);
    EXPECT_EQ(remarks.text(), "abcde");
    QTest::keyClicks(&remarks, "x");
    EXPECT_EQ(remarks.text(), "abcde");
}
