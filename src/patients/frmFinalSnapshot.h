#pragma once

#include <QMetaObject>
#include <memory>
#include <vector>

class QWidget;

namespace patients {

// What a form shows in each of its named controls, read from what the
// controls' classes hold: texts and cursors, ticks, choices, the current
// tab and the tabs shown, meters and sliders, dates, the rows, cells,
// headings, current cell, selection and column widths of lists and grids,
// scroll positions, whether each control is shown and enabled, its style
// sheet, tip and dynamic properties. restore() puts every control back by
// the same walk, so that a control added to the form later is taken and put
// back with the others without anyone naming it.
class FormSnapshot {
public:
    // Takes every control of the form that has a name of its own (not Qt's
    // inner parts, named "qt_..."), and the form's own title and style.
    explicit FormSnapshot(QWidget &form);
    ~FormSnapshot();
    FormSnapshot(const FormSnapshot &) = delete;
    FormSnapshot &operator=(const FormSnapshot &) = delete;

    // Puts each control back as it was taken. A control's own signals are
    // blocked meanwhile, so nothing acts on what is put back as on the
    // nurse's change; its model still tells its view. The contents of a list
    // or grid are compared, and put back, only when its model said they
    // changed since the snapshot or the last restore.
    void restore();

    // How many controls were taken.
    int size() const { return int(m_controls.size()); }

    struct Control;

private:
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<QMetaObject::Connection> m_watches;
};

} // namespace patients
