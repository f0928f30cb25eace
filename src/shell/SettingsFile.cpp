#include "shell/SettingsFile.h"

#include <QFile>

namespace shell {

namespace {

QString sectionsOf(const QStringList &known)
{
    QStringList out;
    for (const QString &k : known) {
        const QString s = k.section(QLatin1Char('/'), 0, 0);
        if (!out.contains(s))
            out << s;
    }
    return out.join(QStringLiteral(", "));
}

QString keysOf(const QStringList &known, const QString &section)
{
    QStringList out;
    for (const QString &k : known)
        if (k.section(QLatin1Char('/'), 0, 0) == section)
            out << k.section(QLatin1Char('/'), 1);
    return out.join(QStringLiteral(", "));
}

} // namespace

SettingsFileLines SettingsFileLines::read(const QString &path, const QStringList &known)
{
    SettingsFileLines f;
    f.m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFileError(QStringLiteral("The connection settings file %1 cannot be read: %2.")
                                    .arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    const auto error = [&](int line, const QString &problem) {
        return SettingsFileError(QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(problem));
    };
    QString section;
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.contains(QChar(u'\0')) || line.contains(QChar::ReplacementCharacter))
            throw error(lineNo, QStringLiteral("this is not text."));
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                throw error(lineNo, QStringLiteral("a section name must end with ']': %1").arg(line));
            section = line.mid(1, line.size() - 2).trimmed();
            if (keysOf(known, section).isEmpty())
                throw error(lineNo, QStringLiteral("unknown section [%1] (the sections are %2).")
                                        .arg(section, sectionsOf(known)));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw error(lineNo, QStringLiteral("not a setting (expected name=value): %1").arg(line.left(80)));
        const QString key = line.left(eq).trimmed();
        if (section.isEmpty())
            throw error(lineNo, QStringLiteral("the setting %1 is outside any section (the sections are %2).")
                                    .arg(key, sectionsOf(known)));
        const QString sectionKey = section + QLatin1Char('/') + key;
        if (!known.contains(sectionKey))
            throw error(lineNo, QStringLiteral("unknown setting '%1' in [%2] (the settings there are %3).")
                                    .arg(key, section, keysOf(known, section)));
        f.m_lines.insert(sectionKey, lineNo);
        f.m_raw.insert(sectionKey, line.mid(eq + 1).trimmed());
    }
    return f;
}

void SettingsFileLines::fail(const QString &sectionKey, const QString &problem) const
{
    const int line = lineOf(sectionKey);
    if (line > 0)
        throw SettingsFileError(QStringLiteral("%1, line %2: %3").arg(m_path).arg(line).arg(problem));
    throw SettingsFileError(QStringLiteral("%1: %2").arg(m_path, problem));
}

} // namespace shell
