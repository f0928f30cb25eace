/*
 * Sends synthetic Qt events to line edits, text edits and an editable combo box that carry a
 * KeyFilter, then reads the widget's text back to see what the filter let through. Most tests are
 * tables: each row gets a fresh widget, the filter or limit is installed, and the text goes in by
 * one or more routes. The helper enter() plays those routes, while typeText() sends keys where a
 * character may take two UTF-16 units. Where a limit applies, a ui::ScriptedResponder set up just
 * before the entry records the messages, so a test can tell a refusal with a message from a silent
 * one. The clipboard is shared by the whole application, so each paste sets it immediately before
 * use.
 */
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

// Each row is checked by two paths, key clicks into a live line edit and the static filterText(),
// which must agree. With DigitsOnly, "a1b2 3.4-5" has to end as "12345" both times, so a rule
// changed in one path alone fails here.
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

// Editing keys and shortcuts must pass a filter that rejects nearly every character. The steps
// depend on each other: Left puts the cursor between 1 and 3, so the 2 lands in the middle, and
// Home puts it before the 1 that Delete then removes.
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
    // The cursor still stands at the start after Delete, so had Ctrl+A been swallowed the 7 would
    // give "723". Only a real selection is replaced and leaves "7".
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "7");
}

TEST(KeyFilter, WorksOnTextEditsAndEditableCombos)
{
    QTextEdit remarks;
    KeyFilter::install(&remarks, KeyFilter::UpperCase | KeyFilter::NoQuote);
    remarks.show();
    QTest::keyClicks(&remarks, "pt's bp ok");
    // Return must reach the text edit as a line break even with character rules on; toPlainText()
    // reports the new paragraph as "\n".
    QTest::keyClick(&remarks, Qt::Key_Return);
    QTest::keyClicks(&remarks, "x");
    EXPECT_EQ(remarks.toPlainText(), "PTS BP OK\nX");

    QComboBox combo;
    combo.setEditable(true);
    KeyFilter *filter = KeyFilter::install(&combo, KeyFilter::UpperCase);
    // An editable combo box takes its typing in an inner line edit, so the filter has to sit on
    // that one. Being its child, it is also destroyed with it.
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
    // An empty set of modes turns the changes off for what is typed next. Text already in the box
    // is not gone over again, hence the mixed "ABcd".
    filter->setModes(KeyFilter::Modes());
    QTest::keyClicks(&edit, "cd");
    EXPECT_EQ(edit.text(), "ABcd");
}

namespace {

// The routes by which text can reach a box. They differ in the event sent and in the widget that
// receives it, and tests pick the ones they need from this list.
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
    // Reached only with a value outside the enumerators, since each of them returns above.
    return "";
}

// Enters `text` at the end of the box the way the nurse would.
void enter(QWidget *box, QWidget *eventTarget, Entry how, const QString &text)
{
    // Keys and input method events go to the box itself. The context menu and drag events go to
    // eventTarget, which for a multi-line edit must be its viewport, because a scroll area takes
    // position-based events there.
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
        // The edit opens its menu without blocking, so sendEvent() returns while the menu is still
        // up and it can be picked up as the active popup.
        QCoreApplication::sendEvent(eventTarget, &request);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A failed ASSERT here returns from this helper only. The calling test carries on and will
        // then usually report wrong text as well, so the first failure is the one to read.
        ASSERT_NE(menu, nullptr);
        QAction *paste = nullptr;
        // The action is known by its object name or by the start of its label. Only the start is
        // compared because Qt may add the shortcut after the word.
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste") || a->text().startsWith(QLatin1String("&Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        // Triggering an action from code does not dismiss the menu. Left open, it would still be
        // the active popup when the next case looks for its own.
        menu->close();
        break;
    }
    case Entry::Dropped: {
        // The three drag events hold only a pointer to this data, so it has to outlive them all.
        QMimeData data;
        data.setText(text);
        // The drop position decides where the text goes in. Close to the right edge is past the
        // end of a short text, so the drop appends; with a text wider than the box it falls
        // somewhere inside.
        const QPointF at(eventTarget->width() - 2, eventTarget->height() / 2.0);
        // Enter, move and drop come in the order of a real drag, since the widget settles during
        // the first two whether it accepts the data. The drop event takes a floating-point
        // position, the other two a whole one.
        QDragEnterEvent enterEvent(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eventTarget, &enterEvent);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eventTarget, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(eventTarget, &drop);
        break;
    }
    case Entry::InputMethod: {
        // Only a commit string is set, with no composing text before it, so the whole text arrives
        // in a single event rather than character by character.
        QInputMethodEvent im;
        im.setCommitString(text);
        QCoreApplication::sendEvent(box, &im);
        break;
    }
    }
}

} // namespace

// Every rule holds however the text enters: typed, pasted, dropped or
// composed by an input method.
TEST(KeyFilter, ContentRulesHoldForEveryWayTextEnters)
{
    // An empty `allowed` means no character rule beyond the modes. An empty forbiddenText marks a
    // row whose modes have no text that would be dropped entirely. Example: "17o.5 cm'" under
    // isNumberChar loses the o, the space, the letters and the quote and leaves "17.5".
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
         "ONEIL", "ONEIL"},
        {"quote to backtick", KeyFilter::QuoteToBacktick, {}, "abc", "o'brien", "", "o`brien", "o`brien"},
    };
    const Entry entries[] = {Entry::Typed, Entry::PastedByKey, Entry::PastedByMenu, Entry::Dropped, Entry::InputMethod};
    for (const auto &k : kinds) {
        for (Entry how : entries) {
            const bool typed = how == Entry::Typed;
            // Every route other than typing, the input method included, is held to mixedEntered.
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
                // Entering nothing would leave an empty box whether or not the filter worked.
                if (t.text.isEmpty())
                    continue;
                SCOPED_TRACE(std::string(k.name) + ", " + entryName(how) + ", " + t.name);
                QLineEdit edit;
                KeyFilter::install(&edit, k.modes, k.allowed);
                edit.show();
                edit.setFocus();
                enter(&edit, &edit, how, t.text);
                EXPECT_EQ(edit.text(), t.expected);

                // The same entry is repeated in a multi-line box, which has its own paste and drop
                // handling and gets its menu and drag events through the viewport.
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
    // The cursor stands between 5 and 8. The paste of "AGUILA" leaves nothing after filtering and
    // must not move it, because the next paste relies on it: "x6y" shrinks to "6", giving "15680"
    // with the cursor at 3.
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
            // The limit is 10 and 3 characters are held, so 7 more fit and 8 make 11. Only
            // `pasted` routes expect a message; an input method's text is turned down silently.
            // The far-over text is 8 x 600 = 4800 characters, of which typing still gets just the
            // first 7 in.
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
                // The factory hands over a bare pointer without a parent, so the box is owned here
                // and destroyed before the next case starts.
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
                // Both branches leave "abc" with the cursor at its end. That matters for the typed
                // and pasted cases, whose text is expected straight after it.
                if (line) {
                    line->setText(held);
                    line->end(false);
                } else {
                    QTest::keyClicks(box.get(), held);
                }
                // Set up after the box has been filled, so that the count covers this one entry.
                ui::ScriptedResponder shown;
                QWidget *target = line ? box.get() : plain ? plain->viewport() : rich->viewport();
                enter(box.get(), target, how, c.text);
                EXPECT_EQ(text(), c.shown);
                if (c.refused) {
                    // ASSERT rather than EXPECT, because last() is read next and needs a message
                    // to be there.
                    ASSERT_EQ(shown.count(), 1);
                    EXPECT_EQ(shown.last().text, KeyFilter::tooLongMessage(field, limit));
                    // Comparing with tooLongMessage() alone would still pass if that function left
                    // the field name out, so the name is looked for separately.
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
    // A line break counts as one character: "ab", the break and "c" make 4, so the second Return
    // finds the box full.
    QTest::keyClick(&notes, Qt::Key_Return);
    QTest::keyClicks(&notes, "c");
    QTest::keyClick(&notes, Qt::Key_Return);
    EXPECT_EQ(notes.toPlainText(), "ab\nc");

    // One filter per box: rules given later keep the limit.
    EXPECT_EQ(KeyFilter::install(&notes, KeyFilter::UpperCase), filter);
    // Installing new rules without mentioning a limit must not reset the one already set.
    EXPECT_EQ(filter->limit(), 4);

    QLineEdit remarks;
    ui::limitText(&remarks, 4, QStringLiteral("Remarks"));
    remarks.show();
    // The program may set 6 characters in a box limited to 4. Backspace brings it to 5, which is
    // still over the limit yet has to be accepted, while the typed "x" is refused.
    remarks.setText("abcdef");
    // False moves the cursor without selecting; with a selection Backspace would remove more than
    // one character.
    remarks.end(false);
    QTest::keyClick(&remarks, Qt::Key_Backspace);
    EXPECT_EQ(remarks.text(), "abcde");
    QTest::keyClicks(&remarks, "x");
    EXPECT_EQ(remarks.text(), "abcde");
}

namespace {

// Types `text` character by character as a keyboard or an input method
// would: a character outside the basic plane in one key event, Tab and a
// line break by their keys.
void typeText(QWidget *box, const QString &text)
{
    // The loop header has no step because i advances by the length of what was sent, 1 or 2 units.
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate is sent together with the unit after it; one that ends the text has no
        // partner and goes alone.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QString ch = text.mid(i, pair ? 2 : 1);
        i += ch.size();
        if (ch == QLatin1String("\t")) {
            QTest::keyClick(box, Qt::Key_Tab);
        } else if (ch == QLatin1String("\n")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            // The event is built by hand because QTest::keyClicks works one UTF-16 unit at a time
            // and could not send a pair in one key press. The box inserts the event's text, so the
            // key code can stay unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QCoreApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
            QCoreApplication::sendEvent(box, &release);
        }
    }
}

// QPlainTextEdit is not derived from QTextEdit, so each needs its own cast. The last cast is not
// checked: the box must be one of these three classes.
QString textOf(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    return qobject_cast<QTextEdit *>(box)->toPlainText();
}

// Gives the widget that enter() needs as eventTarget: the viewport of a multi-line edit, or the
// line edit itself, which has none.
QWidget *eventTargetOf(QWidget *box)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->viewport();
    if (auto *rich = qobject_cast<QTextEdit *>(box))
        return rich->viewport();
    return box;
}

} // namespace

// A paste keeps what typing keeps, character for character: an emoji, a
// character outside the basic plane, a right-to-left mark and an emoji
// joined from several enter whole, typed or pasted, in one-line and
// multi-line boxes; a box drops only what its own rule drops when typed (the
// apostrophe, control characters, line breaks and tabs in a one-line box).
TEST(KeyFilter, APasteKeepsWhatTypingKeeps)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");             // U+1F600
    const QString cjk = QString::fromUtf8("\xF0\xA0\x9C\x8E");               // U+2070E
    const QString rlm = QString(QChar(0x200F));
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    // The two expected columns differ only in the last row: a one-line box drops the tab and the
    // line break, a multi-line box drops the tab alone.
    const struct {
        const char *name;
        KeyFilter::Modes modes;
        QString text;
        QString oneLine;    // what a one-line box holds after it
        QString multiLine;  // what a multi-line box holds after it
    } cases[] = {
        {"emoji", {}, "pain 7/10 " + emoji, "pain 7/10 " + emoji, "pain 7/10 " + emoji},
        {"outside the basic plane", {}, cjk + " ok", cjk + " ok", cjk + " ok"},
        {"right-to-left mark", {}, "abc" + rlm + "def", "abc" + rlm + "def", "abc" + rlm + "def"},
        {"joined emoji", {}, "with " + family, "with " + family, "with " + family},
        {"upper case", KeyFilter::UpperCase, "bp ok " + emoji + cjk, "BP OK " + emoji + cjk, "BP OK " + emoji + cjk},
        {"apostrophe dropped", KeyFilter::UpperCase | KeyFilter::NoQuote, "o'neil " + emoji, "ONEIL " + emoji,
         "ONEIL " + emoji},
        {"apostrophe to backtick", KeyFilter::QuoteToBacktick, "o'brien", "o`brien", "o`brien"},
        {"digits only", KeyFilter::DigitsOnly, "1" + emoji + "2" + rlm + "3", "123", "123"},
        {"control characters", {}, QStringLiteral("a\x07" "b\x1b" "c"), "abc", "abc"},
        {"tab and line break", {}, "first\tline\nsecond" + emoji, "firstlinesecond" + emoji,
         "firstline\nsecond" + emoji},
    };
    const struct {
        const char *name;
        std::function<QWidget *()> make;
        bool multiLine;
    } boxes[] = {
        {"line edit", [] { return new QLineEdit; }, false},
        {"plain text", [] { return new QPlainTextEdit; }, true},
        {"rich text", [] { return new QTextEdit; }, true},
    };
    const Entry entries[] = {Entry::Typed, Entry::PastedByKey, Entry::PastedByMenu, Entry::Dropped};
    for (const auto &c : cases) {
        for (const auto &b : boxes) {
            for (Entry how : entries) {
                SCOPED_TRACE(std::string(c.name) + ", " + b.name + ", " + entryName(how));
                QWidget host;
                std::unique_ptr<QWidget> box(b.make());
                // The box has two owners, the host and the unique_ptr. Declared after the host,
                // the pointer deletes the box first, and a deleted child takes itself off its
                // parent's list. In the other order the box would be deleted twice.
                box->setParent(&host);
                auto *next = new QLineEdit(&host);  // where Tab goes
                next->setObjectName("next");
                KeyFilter::install(box.get(), c.modes);
                host.show();
                box->setFocus();
                ui::ScriptedResponder shown;
                if (how == Entry::Typed)
                    typeText(box.get(), c.text);
                else
                    enter(box.get(), eventTargetOf(box.get()), how, c.text);
                EXPECT_EQ(textOf(box.get()), b.multiLine ? c.multiLine : c.oneLine);
                EXPECT_EQ(shown.count(), 0);
                // The neighbour must stay empty, so no part of the text may follow the focus there
                // when Tab is pressed.
                EXPECT_EQ(next->text(), QString());
            }
        }
    }
}

// A limit counts characters as the column does, an emoji as one; a paste
// that fits is kept whole, one that does not is refused whole, and a
// character is never cut in two at the limit, also in a line edit whose own
// length counts UTF-16 units.
TEST(KeyFilter, ALimitCountsCharactersAndNeverCutsOneInTwo)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString field = QStringLiteral("Reason");
    const struct {
        const char *name;
        std::function<QWidget *()> make;
    } boxes[] = {
        {"line edit", [] { return new QLineEdit; }},
        {"line edit with its own length",
         [] {
             auto *e = new QLineEdit;
             // This length counts UTF-16 units: 199 letters and an emoji make 201 units but 200
             // characters. The box must still hold them all, so its own length may not cut in
             // before the filter's limit does.
             e->setMaxLength(200);
             return e;
         }},
        {"plain text", [] { return new QPlainTextEdit; }},
    };
    const Entry entries[] = {Entry::Typed, Entry::PastedByKey, Entry::Dropped};
    for (const auto &b : boxes) {
        for (Entry how : entries) {
            // With a limit of 200, 199 + 1 just fits and 200 + 1 does not. For 199 + 2, typing
            // gets the first emoji in and stops, while a paste or drop of both leaves the box as
            // it was.
            const struct {
                const char *name;
                QString held, entered;
                bool kept;
            } cases[] = {
                // A 200-character reason ending in an emoji.
                {"to the limit", QString(199, QLatin1Char('a')), emoji, true},
                {"one over", QString(200, QLatin1Char('a')), emoji, false},
                {"two emoji, one room", QString(199, QLatin1Char('a')), emoji + emoji, false},
            };
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(b.name) + ", " + entryName(how) + ", " + c.name);
                std::unique_ptr<QWidget> box(b.make());
                ui::limitText(box.get(), 200, field);
                box->show();
                box->setFocus();
                if (auto *line = qobject_cast<QLineEdit *>(box.get())) {
                    line->setText(c.held);
                    line->end(false);
                } else {
                    qobject_cast<QPlainTextEdit *>(box.get())->setPlainText(c.held);
                    // setPlainText() leaves the cursor at the start, so it is moved to the end
                    // where the entry is meant to go.
                    qobject_cast<QPlainTextEdit *>(box.get())->moveCursor(QTextCursor::End);
                }
                ui::ScriptedResponder shown;
                if (how == Entry::Typed)
                    typeText(box.get(), c.entered);
                else
                    enter(box.get(), eventTargetOf(box.get()), how, c.entered);
                const QString text = textOf(box.get());
                if (c.kept) {
                    // (A drop lands where it is dropped, within the text.)
                    EXPECT_TRUE(text.contains(c.entered));
                    // charCount() gives 200 here although text.size() is 201, the emoji taking two
                    // units.
                    EXPECT_EQ(KeyFilter::charCount(text), 200);
                } else {
                    // Typing stops at the limit with whole characters; a
                    // paste is refused whole with its message.
                    const QString expected = how == Entry::Typed && c.held.size() < 200 ? c.held + emoji : c.held;
                    EXPECT_EQ(text, expected);
                    // Typing past the limit just stops, without a message; a refused paste or drop
                    // shows exactly one.
                    EXPECT_EQ(shown.count(), how == Entry::Typed ? 0 : 1);
                }
                // Each surrogate must have its partner, a high one followed by a low one or a low
                // one preceded by a high one. The whole text is searched because a drop can land
                // in the middle of it.
                for (qsizetype i = 0; i < text.size(); ++i)
                    EXPECT_FALSE(text.at(i).isSurrogate() && !(text.at(i).isHighSurrogate() && i + 1 < text.size()
                                                                && text.at(i + 1).isLowSurrogate())
                                 && !(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
                        << "half a character at " << i;
            }
        }
    }
}
