#include "platform/ui/FileDialogs.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>

#include <sys/stat.h>

namespace ui {

namespace {

// Qt's provider asks the mime database for a file's type with its default
// rule, which reads the file's first bytes whenever the name alone does not
// settle it (a name without a known ending, or one that several types
// share: hospital.db, hospital.db-wal). This one asks by the name only.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        const QMimeType mime = m_mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        QIcon themed = QIcon::fromTheme(mime.iconName());
        if (themed.isNull())
            themed = QIcon::fromTheme(mime.genericIconName());
        return themed.isNull() ? icon(File) : themed;
    }

    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Drive");
        if (info.isDir())
            return QStringLiteral("Folder");
        if (info.isFile()) {
            const QMimeType mime = m_mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
            return mime.comment().isEmpty() ? mime.name() : mime.comment();
        }
        if (info.isSymLink())
            return QStringLiteral("Shortcut");
        return QStringLiteral("Unknown");
    }

private:
    QMimeDatabase m_mimes;
};

// A name made whole, links followed: the file's own name where it is there,
// else its folder's own name and its file name.
QString resolvedName(const QString &path, int links = 0)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    if (info.isSymLink() && links < 16)
        return resolvedName(info.symLinkTarget(), links + 1);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName());
}

// The name the print dialog's "print to file" box stands for: a relative
// name is taken in the home folder when the job is written, and in the
// working folder when the dialog tries the file.
QStringList printToFileNames(const QString &typed)
{
    if (typed.isEmpty() || !QDir::isRelativePath(typed))
        return {typed};
    return {QDir::home().absoluteFilePath(typed), QDir::current().absoluteFilePath(typed)};
}

} // namespace

QAbstractFileIconProvider &nameOnlyIconProvider()
{
    // Never destroyed: a model may ask it for an icon until the program's
    // last window is gone.
    static auto *provider = new NameOnlyIconProvider;
    return *provider;
}

std::unique_ptr<QFileDialog> makeSaveFileDialog(QWidget *parent, const QString &caption, const QString &proposedPath,
                                                const QString &filter)
{
    const QFileInfo proposed(proposedPath);
    QString folder = proposed.absolutePath();
    if (proposedPath.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    std::unique_ptr<QFileDialog> dialog;
    {
        // The desktop's own dialog (where the desktop offers one) lists
        // folders its own way; it is never made, not even to be set aside.
        const bool noNative = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        dialog = std::make_unique<QFileDialog>(parent, caption, folder, filter);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, noNative);
    }
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // The folder's listing began as the dialog was made, but its files are
    // told apart on this thread as the listing comes back through the event
    // loop: the provider set now is the one that tells them.
    dialog->setIconProvider(&nameOnlyIconProvider());
    for (QFileSystemModel *model : dialog->findChildren<QFileSystemModel *>())
        model->setIconProvider(&nameOnlyIconProvider());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!proposed.fileName().isEmpty())
        dialog->selectFile(QDir(folder).filePath(proposed.fileName()));
    return dialog;
}

std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter *printer, QWidget *parent, NameRefusal refusal)
{
    auto dialog = std::make_unique<QPrintDialog>(printer, parent);
    QPrintDialog *const print = dialog.get();
    // The "print to file" box completes names from a model of the home
    // folder, listed from the moment the dialog is made; as for the file
    // dialog, its files are told apart only once the events are delivered.
    for (QFileSystemModel *model : print->findChildren<QFileSystemModel *>())
        model->setIconProvider(&nameOnlyIconProvider());

    auto *name = print->findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers"));
    // Qt's browse button opens a file dialog of its own making: this one
    // opens the program's.
    if (auto *browse = print->findChild<QAbstractButton *>(QStringLiteral("fileBrowser")); browse && name) {
        QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(browse, &QAbstractButton::clicked, print, [print, name, printers] {
            QString proposed = name->text();
            if (QDir::isRelativePath(proposed))
                proposed = QDir::home().absoluteFilePath(proposed);
            std::unique_ptr<QFileDialog> files =
                makeSaveFileDialog(print, QStringLiteral("Print To File"), proposed, QString());
            files->setObjectName(QStringLiteral("dlgPrintToFile"));
            // The print dialog asks about a file that is there itself.
            files->setOption(QFileDialog::DontConfirmOverwrite, true);
            if (execModal(*files) != QDialog::Accepted || files->selectedFiles().isEmpty())
                return;
            name->setText(files->selectedFiles().first());
            // The last printer of the list is "Print to File (PDF)".
            if (printers && printers->count() > 0)
                printers->setCurrentIndex(printers->count() - 1);
        });
    }
    // Qt tries the file named in the box by opening it for appending as the
    // nurse presses Print: a name refused is told before that.
    auto *buttons = print->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    if (refusal && name && buttons) {
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, print, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::accepted, print, [print, name, refusal] {
            if (name->isEnabled()) {
                for (const QString &path : printToFileNames(name->text())) {
                    if (const QString why = refusal(path); !why.isEmpty()) {
                        msgBox(why, Buttons::Ok, Icon::Exclamation, QStringLiteral("Notification"));
                        return;
                    }
                }
            }
            if (!QMetaObject::invokeMethod(print, "_q_checkFields"))
                print->accept();
        });
    }
    return dialog;
}

bool namesSameFile(const QString &path, const QString &file)
{
    if (path.isEmpty() || file.isEmpty())
        return false;
    struct stat a {};
    struct stat b {};
    const bool pathThere = ::stat(QFile::encodeName(path).constData(), &a) == 0;
    const bool fileThere = ::stat(QFile::encodeName(file).constData(), &b) == 0;
    if (pathThere && fileThere)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (pathThere != fileThere)
        return false;
    return resolvedName(path) == resolvedName(file);
}

} // namespace ui
