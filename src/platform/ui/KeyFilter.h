#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace ui {

// Changes or drops typed characters before a line edit or text edit sees
// them. A convenience for the person typing, not a safeguard: pasted text is
// not filtered, and values still travel to the database as bound parameters.
// Keys that type nothing printable (Backspace, Delete, arrows, Tab, Enter)
// and shortcuts with Ctrl pass untouched.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    enum Mode {
        UpperCase = 0x1,        // typed letters become upper case
        DigitsOnly = 0x2,       // only digits are typed
        NoQuote = 0x4,          // a typed ' is dropped
        QuoteToBacktick = 0x8,  // a typed ' becomes ` (NoQuote wins over this)
    };
    Q_DECLARE_FLAGS(Modes, Mode)

    explicit KeyFilter(Modes modes, QObject *parent = nullptr);

    // Installs a filter owned by target. On an editable combo box it goes on
    // the combo's line edit, which is what receives the keys.
    static KeyFilter *install(QWidget *target, Modes modes);

    Modes modes() const { return m_modes; }
    void setModes(Modes modes) { m_modes = modes; }

    // What typing `typed` enters under `modes` (empty: nothing).
    static QString filterText(const QString &typed, Modes modes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Modes m_modes;
    bool m_resending = false;
};

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::KeyFilter::Modes)
