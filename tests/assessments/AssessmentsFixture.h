#pragma once

#include "../charges/ChargesFixture.h"
#include "assessments/AssessmentCore.h"
#include "platform/app/Folders.h"
#include "shell/Reports.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport {

// The charge-entry ward (item component, code search, charge context of
// 261113) with the assessment grid's helpers.
class AssessmentsTest : public ChargesTest {
protected:
    void SetUp() override
    {
        ChargesTest::SetUp();
        // The slips are read from the templates the build copies.
        app::setApplicationFolder(testsupport::applicationFolder());
        ReleaseReport();
    }
    // A grid of the window's width with the given lines: department, code,
    // quantity, unit price, amount.
    static ui::MemoryTable grid(const QList<QStringList> &lines, int cols = assessments::kCashColumns)
    {
        ui::MemoryTable t(cols, int(lines.size()) + 1);
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList &l = lines[i];
            t.setCell(i + 1, assessments::acDept, l.value(0));
            t.setCell(i + 1, assessments::acCode, l.value(1));
            t.setCell(i + 1, assessments::acQuantity, l.value(2));
            t.setCell(i + 1, assessments::acUnitPrice, l.value(3));
            t.setCell(i + 1, assessments::acAmount, l.value(4));
        }
        return t;
    }
    assessments::AssessmentHeader headerFor(const QString &id, const QString &pno, const QString &name)
    {
        return {pno, id, name, QStringLiteral("CNURSE"), QString(), QString()};
    }
    QString counter(const QString &column)
    {
        return scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM STATION..tbNWXChargeSlip")).toString();
    }
};

} // namespace testsupport
