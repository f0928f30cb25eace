#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QWidget;
class QLineEdit;
class QPoint;

namespace ui {

// The filter of a text box: what characters it takes and how typed ones are
// changed. One installation holds for every way text enters the box: typed
// keys, pasting (keyboard or context menu), dropping and input-method text.
//
// The rules (UpperCase, DigitsOnly, NoDigits, the quote rules, an
// allowed-character rule) hold alike for all text the user enters: a paste
// or drop keeps exactly what typing the same characters keeps. They work on
// characters (code points), never on halves of one: an emoji, a character
// outside the basic plane (U+2070E), a right-to-left mark or the joiner of an
// emoji sequence enters whole wherever the box's rules let it. Control
// characters type nothing, and line breaks (and tabs) enter only a
// multi-line box that takes them typed. Text the program sets (a stored
// name, a standard remark) is shown as it is, also when the nurse later
// edits around it.
//
// Keys that type nothing (Backspace, Delete, arrows, Tab, Enter) and
// shortcuts with Ctrl pass untouched. The filter is a convenience for the
// person typing and a guard of what the box holds; values still travel to the
// database as bound parameters.
//
// A limit (setLimit, limitText) is the most characters the box holds: the
// size of the column or procedure parameter that receives its text, counted
// as the column counts (one character outside the basic plane is one), so
// that a save never has to cut it. Typing stops at the limit (a line break counts
// as one character); a pasted, dropped or input-method text that would take
// the box over it is refused whole, a pasted or dropped one with a message
// naming the field. Text the program sets is not limited.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    enum Mode {
        UpperCase = 0x1,        // letters become upper case
        DigitsOnly = 0x2,       // only digits enter
        NoQuote = 0x4,          // a typed ' is dropped
        QuoteToBacktick = 0x8,  // a typed ' becomes ` (NoQuote wins over this)
        NoDigits = 0x10,        // digits never enter
    };
    Q_DECLARE_FLAGS(Modes, Mode)

    // An extra content rule: true for a character the box takes.
    using CharRule = std::function<bool(QChar)>;

    explicit KeyFilter(Modes modes, QObject *parent = nullptr);

    // Installs a filter owned by target. On an editable combo box it goes on
    // the combo's line edit, which is what receives the keys. Line edits,
    // combo boxes, QTextEdit and QPlainTextEdit are filtered for every kind
    // of entry; other widgets only for typed keys. A box has one filter: a
    // second install gives the existing one the new rules (its limit stays).
    static KeyFilter *install(QWidget *target, Modes modes, CharRule allowed = {});
    // The filter of a box (of a combo's line edit); nullptr when it has none.
    static KeyFilter *of(QWidget *target);

    Modes modes() const { return m_modes; }
    void setModes(Modes modes) { m_modes = modes; }
    // Replaces the extra content rule (an empty rule lets every character
    // through), for a box whose rule changes with the cell it edits.
    void setAllowed(CharRule allowed) { m_allowed = std::move(allowed); }

    // The most characters the box takes (0: no limit) and the field's name
    // as the refusal of a too-long paste names it.
    void setLimit(int maxChars, const QString &fieldName);
    int limit() const { return m_limit; }
    QString fieldName() const { return m_fieldName; }

    // The refusal shown when a pasted or dropped text would take the box
    // over its limit.
    static QString tooLongMessage(const QString &fieldName, int maxChars);

    // A pasted or dropped text that the box's rules would change ("1a2" in
    // a box of digits enters as "12", another number) is refused whole,
    // with a message naming the field (setLimit's), as a too-long one is;
    // for boxes whose text is read as a value. The blanks and line ends
    // around a pasted or dropped value ("80\n" from a spreadsheet's cell)
    // are no part of it: they are dropped before the rules are asked. Typed
    // keys are filtered as before.
    void setRefusesChangedPaste(bool on) { m_refuseChangedPaste = on; }
    static QString notTakenMessage(const QString &fieldName);
    // Characters as a database column counts them (a character outside the
    // basic plane is one).
    static int charCount(const QString &text);

    // What a box takes of line breaks and tabs: a one-line box none (its
    // Enter and Tab keys type nothing), a multi-line box line breaks, and
    // tabs too where its Tab key types them.
    enum class Lines { OneLine, MultiLine, MultiLineWithTabs };

    // What typing `typed` enters under `modes` (empty: nothing): every rule.
    static QString filterText(const QString &typed, Modes modes, const CharRule &allowed = {},
                              Lines lines = Lines::MultiLine);
    // What pasting or dropping `text` enters: the same as typing it.
    static QString filterEntered(const QString &text, Modes modes, const CharRule &allowed = {},
                                 Lines lines = Lines::MultiLine);

    // filterEntered under this filter's present rules, for its box.
    QString filterEnteredText(const QString &text) const;
    Lines boxLines() const;

    // The characters 46 to 57: ".", "/" and the digits (measurements typed
    // as numbers, such as height and weight).
    static bool isNumberChar(QChar ch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachToLineEdit(QLineEdit *edit);
    // Multi-line boxes have no signal for the user's own changes: their
    // paste key, context menu, drops and input-method text are taken over.
    void attachToTextBox(QWidget *box, QWidget *viewport);
    bool textBoxEvent(QObject *watched, QEvent *event);
    void insertIntoTextBox(const QString &pasted, const QPoint *at = nullptr);
    void pasteFiltered();
    // The box's present text and the length of its selection.
    int textBoxLength() const;
    int textBoxSelectionLength() const;
    // Whether `adding` characters in place of the selection stay within
    // the limit.
    bool fits(int present, int selected, int adding) const;
    void refusePaste() const;
    // Whether a pasted or dropped `entered` is refused for what the rules
    // would change of it (after saying so).
    bool refusesChanged(const QString &entered) const;
    // What a line edit's change entered, less the blanks and line ends
    // around it where it was pasted or dropped into a box of a value.
    QString pastedValue(const QString &entered) const;
    void lineEditEdited(QLineEdit *edit, const QString &text);

    Modes m_modes;
    CharRule m_allowed;
    bool m_resending = false;
    bool m_fixing = false;
    QWidget *m_textBox = nullptr;  // the multi-line box filtered, if any
    int m_limit = 0;
    QString m_fieldName;
    bool m_refuseChangedPaste = false;
    // A line edit's text when the event that may change it arrived, and
    // whether that event was a typed key.
    QString m_lineTextBefore;
    bool m_lastWasKey = false;
};

// One free-text box and the most characters it holds.
struct TextLimit {
    QWidget *box;
    int maxChars;
    QString fieldName;
};

// Limits a box (installing a filter without other rules where it has none);
// answers its filter.
KeyFilter *limitText(QWidget *box, int maxChars, const QString &fieldName);
// Limits every box of a window's table.
void limitTexts(std::initializer_list<TextLimit> limits);

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::KeyFilter::Modes)
