#include "platform/ui/Faces.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace ui {

namespace {

// The files of the faces the font list lacks, as the packages name them.
// The packaged "MS Sans Serif" is left out: it holds a single 8-point
// bitmap strike, so it draws every size at 8 points, and its average
// character width reads as hundreds of pixels, which swells every box sized
// by it. Liberation Sans (Arial's metrics) comes within a few per cent of it
// at 8 points and scales.
const char *const kFaceFiles[] = {"tahoma.ttf", "tahomabd.ttf"};

// A face asked for by name, drawn in the face given when the machine would
// otherwise fall back to an unrelated one.
void substitute(const QString &asked, const QString &drawnIn)
{
    if (QFontInfo(QFont(asked)).family().compare(asked, Qt::CaseInsensitive) == 0)
        return;
    if (!QFontDatabase::hasFamily(drawnIn))
        return;
    const QStringList already = QFont::substitutes(asked);
    if (!already.contains(drawnIn))
        QFont::insertSubstitution(asked, drawnIn);
}

} // namespace

QStringList facesFolders()
{
    return {QStringLiteral("/usr/share/wine/fonts"), QStringLiteral("/usr/share/fonts/truetype/wine")};
}

void installDesignedFaces()
{
    for (const char *file : kFaceFiles) {
        for (const QString &folder : facesFolders()) {
            const QString path = QDir(folder).filePath(QLatin1String(file));
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
                break;
        }
    }
    substitute(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    substitute(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    substitute(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    substitute(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    const QString defaultFace = QStringLiteral("MS Sans Serif");
    if (QFontDatabase::hasFamily(defaultFace) || !QFont::substitutes(defaultFace).isEmpty())
        QApplication::setFont(QFont(defaultFace, 8));
}

} // namespace ui
