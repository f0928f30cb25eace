#include "ReportFixture.h"
#include "SignInFixture.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/Param.h"
#include "platform/ui/FileDialogs.h"
#include "shell/report/ReportEngine.h"
#include "shell/report/ReportView.h"
#include "support/AnotherProgram.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// The viewer's Save as PDF and Print list folders (the file dialog, the
// print dialog's "print to file" box and its browse button). Were they to
// read the files they list, as Qt's own do to tell a file's type, the demo
// database file listed would lose this program's locks as the descriptor
// closed, and the next program to close the file would delete the log this
// one still saves into. And the viewer never writes a report over one of
// the program's own files.

namespace {

const char *const kSlipTemplate = R"([report]
title = Ward Slip
page = A4
margins = 10

[layout]
<p>{{hospital.name}}</p>
)";

// Closes, and notes, any dialog shown other than through the program's
// modal runner (the responder notes each dialog it runs before showing it):
// one of Qt's own making (its file dialog behind the print dialog's browse
// button, its question whether to write over a file) would otherwise wait
// for a click that never comes.
class DialogsOfQtsOwn : public QObject {
public:
    explicit DialogsOfQtsOwn(const ui::ModalResponder &dialogs) : m_dialogs(dialogs) { qApp->installEventFilter(this); }
    ~DialogsOfQtsOwn() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow())
            return false;
        const bool runner = !m_dialogs.shown().isEmpty()
                            && m_dialogs.shown().last().className == QLatin1String(dialog->metaObject()->className())
                            && m_dialogs.shown().last().objectName == dialog->objectName();
        if (!runner) {
            shown << QStringLiteral("%1 \"%2\"").arg(QLatin1String(dialog->metaObject()->className()), dialog->windowTitle());
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const ui::ModalResponder &m_dialogs;
};

// HOME (and the configuration folder that names the documents folder) set
// for the test's time.
class HomeFolder {
public:
    explicit HomeFolder(const QString &path)
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")),
          m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(path));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(path).filePath(QStringLiteral(".config"))));
    }
    ~HomeFolder()
    {
        qputenv("HOME", m_home);
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QByteArray m_home, m_config;
    bool m_hadConfig;
};

// Runs the events until every file named is a row of the model's folder:
// a file becomes a row once the model has told what kind of file it is,
// which is when a model that reads files has read it. Woken by each event
// (the folder's listing comes back as events): no clock involved.
void waitUntilListed(QFileSystemModel &model, const QString &folder, const QStringList &names)
{
    for (;;) {
        const QModelIndex parent = model.index(folder);
        QStringList rows;
        for (int r = 0; r < model.rowCount(parent); ++r)
            rows << model.index(r, 0, parent).data(QFileSystemModel::FileNameRole).toString();
        if (std::all_of(names.begin(), names.end(), [&](const QString &n) { return rows.contains(n); }))
            return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

class ReportFileDialogs : public testsupport::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_demo = database().path();
        m_folder = QFileInfo(m_demo).absolutePath();
        // Qt's file dialog keeps its last folder in the configuration
        // folder: the test's own.
        m_home.emplace(m_homeDir.path());
    }
    void TearDown() override
    {
        m_home.reset();
        ReportTest::TearDown();
    }

    report::ReportView *openSlip()
    {
        closeViewers();
        OpenCrystalReport(writeTemplate(QStringLiteral("Slip.RPT"), QLatin1String(kSlipTemplate)), {});
        ShowCrystalReport(false, QStringLiteral("Ward Slip"), false, false);
        return viewers().isEmpty() ? nullptr : viewers().first()->viewer();
    }
    QToolButton *button(const char *name)
    {
        return viewers().first()->findChild<QToolButton *>(QLatin1String(name));
    }

    // The demo file and the engine's files beside it that are there (a
    // program that lost its locks may have seen them deleted), as a listing
    // shows them.
    QStringList demoFiles() const
    {
        const QString name = QFileInfo(m_demo).fileName();
        QStringList there;
        for (const QString &file : {name, name + QStringLiteral("-wal"), name + QStringLiteral("-shm")})
            if (QFileInfo::exists(QDir(m_folder).filePath(file)))
                there << file;
        return there;
    }

    // The file dialog (or one inside a dialog) listing the demo file's
    // folder until its files are listed.
    void listDemoFolder(QFileDialog &files)
    {
        auto *model = files.findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        // Every file shown, not only PDF files, so that the rows tell when
        // the listing is done.
        files.setNameFilter(QStringLiteral("All files (*)"));
        files.setDirectory(m_folder);
        waitUntilListed(*model, m_folder, demoFiles());
    }

    // Another program's look and end leave this one's lock and log, and a
    // save made afterwards is in the file for a third program to see.
    void expectLockLogAndSaveKept(const QString &remark)
    {
        const QString looked = testsupport::anotherProgramLooks(m_demo, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        EXPECT_TRUE(looked.startsWith(QStringLiteral("locked "))) << looked.toStdString();
        EXPECT_TRUE(QFileInfo::exists(m_demo + QStringLiteral("-wal")));
        conn().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES (?, ?)"),
                       {db::Param(QStringLiteral("DIALOG")), db::Param(remark)});
        EXPECT_EQ(testsupport::anotherProgramLooks(
                      m_demo, QStringLiteral("SELECT Remarks FROM STATION__tbStationLogs ORDER BY rowid DESC LIMIT 1"))
                      .toStdString(),
                  (QStringLiteral("locked ") + remark).toStdString());
        EXPECT_TRUE(QFileInfo::exists(m_demo + QStringLiteral("-wal")));
    }

    QString m_demo, m_folder;
    QTemporaryDir m_homeDir;
    std::optional<HomeFolder> m_home;
};

// The ways a dialog of the viewer comes to list the demo file's folder.
enum class Way { SaveAsPdfBrowsed, SaveAsPdfAtHome, PrintAtHome, PrintFileBoxTyped, PrintBrowsed };

struct ListingCase {
    const char *name;
    Way way;
};

void PrintTo(const ListingCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReportFileDialogsListing : public ReportFileDialogs, public ::testing::WithParamInterface<ListingCase> {};

// Save as PDF and Print shown on the demo file's folder: the nurse browses
// there, the folder is her home (where Save as PDF opens without a
// documents folder, and the print dialog's file box completes from), she
// types it into the print dialog's file box, or browses there from it.
TEST_P(ReportFileDialogsListing, ListingTheDemoFilesFolderKeepsTheProgramsLock)
{
    const Way way = GetParam().way;
    // The lock before any dialog, as the control.
    expectLockLogAndSaveKept(QStringLiteral("before any dialog"));
    QTemporaryDir elsewhere;
    HomeFolder home(way == Way::SaveAsPdfAtHome || way == Way::PrintAtHome ? m_folder : elsewhere.path());
    ASSERT_NE(openSlip(), nullptr);
    DialogsOfQtsOwn qtsOwn(dialogs);
    // The program's file dialog, cancelled once it lists the demo folder.
    const auto listedAndCancelled = [&](QDialog &dlg) {
        auto *files = qobject_cast<QFileDialog *>(&dlg);
        EXPECT_NE(files, nullptr);
        if (files)
            listDemoFolder(*files);
        return int(QDialog::Rejected);
    };
    switch (way) {
    case Way::SaveAsPdfBrowsed:
    case Way::SaveAsPdfAtHome:
        dialogs.queue(listedAndCancelled);
        button("cmdExport")->click();
        break;
    case Way::PrintAtHome:
    case Way::PrintFileBoxTyped:
    case Way::PrintBrowsed:
        installPdfPrinter();
        dialogs.queue([&](QDialog &dlg) {
            EXPECT_NE(qobject_cast<QPrintDialog *>(&dlg), nullptr);
            auto *model = dlg.findChild<QFileSystemModel *>();
            auto *name = dlg.findChild<QLineEdit *>(QStringLiteral("filename"));
            auto *browse = dlg.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
            EXPECT_TRUE(model && name && browse);
            if (!model || !name || !browse)
                return int(QDialog::Rejected);
            if (way == Way::PrintBrowsed) {
                browse->click();
                return int(QDialog::Rejected);
            }
            if (way == Way::PrintFileBoxTyped) {
                name->clear();
                QTest::keyClicks(name, m_folder + QLatin1Char('/'));
            }
            waitUntilListed(*model, m_folder, demoFiles());
            return int(QDialog::Rejected);
        });
        if (way == Way::PrintBrowsed) {
            dialogs.queue(listedAndCancelled);
        }
        button("cmdPrint")->click();
        break;
    }
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(dialogs.unexpected(), 0);
    EXPECT_TRUE(qtsOwn.shown.isEmpty()) << qtsOwn.shown.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(boxes.count(), 0);
    expectLockLogAndSaveKept(QStringLiteral("saved after the dialog"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReportFileDialogsListing,
    ::testing::Values(ListingCase{"SaveAsPdfBrowsedToTheFolder", Way::SaveAsPdfBrowsed},
                      ListingCase{"SaveAsPdfTheFolderIsHome", Way::SaveAsPdfAtHome},
                      ListingCase{"PrintTheFolderIsHome", Way::PrintAtHome},
                      ListingCase{"PrintTheFolderTypedIntoTheFileBox", Way::PrintFileBoxTyped},
                      ListingCase{"PrintBrowsedToTheFolderFromTheFileBox", Way::PrintBrowsed}),
    [](const ::testing::TestParamInfo<ListingCase> &info) { return std::string(info.param.name); });

// The files a report is never written over, by their own names and by
// others: Save as PDF tells the nurse in words and asks again; a print to
// file is told before the print dialog tries the file. An ordinary name is
// saved, as the control.
TEST_F(ReportFileDialogs, AReportIsNeverWrittenOverTheProgramsOwnFiles)
{
    QTemporaryDir own;
    const QString settings = own.filePath(QStringLiteral("connection.ini"));
    const QString log = own.filePath(QStringLiteral("nursing-station.log"));
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[database]\nbackend=demo\n");
    }
    qputenv("NURSING_STATION_CONNECTION", QFile::encodeName(settings));
    signIn(QStringLiteral("SNURSE"));
    qunsetenv("NURSING_STATION_CONNECTION");
    ASSERT_EQ(gSession->settingsFile(), settings);
    LogInto logInto(log);
    app::programLog(QStringLiteral("a line of the program's log"));

    // Other names of the demo file: a link, a hard link, its folder reached
    // through a link.
    QTemporaryDir others;
    const QString link = others.filePath(QStringLiteral("report.pdf"));
    const QString hardLink = others.filePath(QStringLiteral("ward copy.pdf"));
    const QString folderLink = others.filePath(QStringLiteral("ward folder"));
    ASSERT_EQ(::symlink(QFile::encodeName(m_demo).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(m_demo).constData(), QFile::encodeName(hardLink).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(m_folder).constData(), QFile::encodeName(folderLink).constData()), 0);
    const QString demoName = QFileInfo(m_demo).fileName();

    struct stat walBefore {};
    ASSERT_EQ(::stat(QFile::encodeName(m_demo + QStringLiteral("-wal")).constData(), &walBefore), 0);
    const auto contentOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray settingsBefore = contentOf(settings);
    const QByteArray logBefore = contentOf(log);

    const struct Case {
        const char *name;
        QString path;
        const char *told;  // a word of what the nurse is told
    } cases[] = {
        {"the demo file", m_demo, "the program's own database file"},
        {"its log", m_demo + QStringLiteral("-wal"), "belongs to the program's own database file"},
        {"its index of locks", m_demo + QStringLiteral("-shm"), "belongs to the program's own database file"},
        {"its rollback journal, not there", m_demo + QStringLiteral("-journal"), "belongs to the program's own database file"},
        {"a link to the demo file", link, "the program's own database file"},
        {"a hard link to the demo file", hardLink, "the program's own database file"},
        {"the demo file through a linked folder", folderLink + QLatin1Char('/') + demoName, "the program's own database file"},
        {"the log through a linked folder", folderLink + QLatin1Char('/') + demoName + QStringLiteral("-wal"),
         "belongs to the program's own database file"},
        {"the connection settings", settings, "the program's connection settings file"},
        {"the program's log", log, "the program's own log file"},
    };
    ASSERT_NE(openSlip(), nullptr);
    DialogsOfQtsOwn qtsOwn(dialogs);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        dialogs.clear();
        // Save as PDF: the name chosen, and Yes to Qt's question whether to
        // write over it; then the dialog asks again, and is cancelled.
        QString askedAgainIn;
        dialogs.queue([&](QDialog &dlg) {
            auto *files = qobject_cast<QFileDialog *>(&dlg);
            files->selectFile(c.path);
            static_cast<QDialog *>(files)->done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        dialogs.queue([&](QDialog &dlg) {
            askedAgainIn = qobject_cast<QFileDialog *>(&dlg)->directory().absolutePath();
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(viewers().first()->viewer()->exportPdf());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(QLatin1String(c.told))) << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Please choose another name for the report.")));
        EXPECT_TRUE(boxes.last().text.contains(QFileInfo(c.path).fileName())) << boxes.last().text.toStdString();
        EXPECT_EQ(dialogs.count(), 2);
        EXPECT_EQ(QDir(askedAgainIn).canonicalPath(), QDir(QFileInfo(c.path).absolutePath()).canonicalPath());

        // A print to file: told as Print is pressed, the dialog still open.
        boxes.clear();
        dialogs.clear();
        installPdfPrinter();
        bool stillOpen = false;
        dialogs.queue([&](QDialog &dlg) {
            auto *name = dlg.findChild<QLineEdit *>(QStringLiteral("filename"));
            auto *printers = dlg.findChild<QComboBox *>(QStringLiteral("printers"));
            printers->setCurrentIndex(printers->count() - 1);
            name->setText(c.path);
            dlg.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            stillOpen = dlg.isVisible();
            return int(QDialog::Rejected);
        });
        button("cmdPrint")->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(QLatin1String(c.told))) << boxes.last().text.toStdString();
        EXPECT_TRUE(stillOpen);
    }
    // The doors behind the dialogs: a print dialog accepted without its
    // Print button, and a report saved without a window.
    boxes.clear();
    dialogs.queue([&](QDialog &dlg) {
        auto *printers = dlg.findChild<QComboBox *>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->count() - 1);
        dlg.findChild<QLineEdit *>(QStringLiteral("filename"))->setText(m_demo);
        return int(QDialog::Accepted);
    });
    button("cmdPrint")->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("the program's own database file"))) << boxes.last().text.toStdString();
    EXPECT_THROW(report::savePdf(*viewers().first()->viewer()->report(), m_demo), report::ReportError);
    EXPECT_TRUE(qtsOwn.shown.isEmpty()) << qtsOwn.shown.join(QStringLiteral(", ")).toStdString();

    // Nothing written: the database file still the engine's, its log as it
    // was, the settings and the log untouched, no journal made.
    EXPECT_EQ(db::DemoConnection::fileHeaderOf(m_demo, 16), QByteArray("SQLite format 3\0", 16));
    struct stat walAfter {};
    ASSERT_EQ(::stat(QFile::encodeName(m_demo + QStringLiteral("-wal")).constData(), &walAfter), 0);
    EXPECT_EQ(walAfter.st_size, walBefore.st_size);
    EXPECT_EQ(walAfter.st_mtim.tv_sec, walBefore.st_mtim.tv_sec);
    EXPECT_EQ(walAfter.st_mtim.tv_nsec, walBefore.st_mtim.tv_nsec);
    EXPECT_FALSE(QFileInfo::exists(m_demo + QStringLiteral("-journal")));
    EXPECT_EQ(contentOf(settings), settingsBefore);
    EXPECT_EQ(contentOf(log), logBefore);
    expectLockLogAndSaveKept(QStringLiteral("saved after the refusals"));

    // The control: an ordinary name beside the demo file is saved.
    boxes.clear();
    const QString ordinary = QDir(m_folder).filePath(QStringLiteral("Ward Slip.pdf"));
    dialogs.queue([&](QDialog &dlg) {
        qobject_cast<QFileDialog *>(&dlg)->selectFile(ordinary);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(viewers().first()->viewer()->exportPdf());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(isPdf(ordinary));
}

// Names compared as files on disk and, where a file is not there, as names
// with their links followed; never by opening either file.
TEST(NamesSameFile, ComparesFilesNotSpellings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ward.db"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString missing = dir.filePath(QStringLiteral("ward.db-journal"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path()).constData(), QFile::encodeName(dir.filePath(QStringLiteral("again"))).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(missing).constData(), QFile::encodeName(dir.filePath(QStringLiteral("dangling"))).constData()), 0);
    const struct Case {
        const char *name;
        QString path, file;
        bool same;
    } cases[] = {
        {"itself", file, file, true},
        {"through a linked folder", dir.filePath(QStringLiteral("again/ward.db")), file, true},
        {"with dots", dir.filePath(QStringLiteral("again/../") + QFileInfo(dir.path()).fileName() + QStringLiteral("/ward.db")), file, true},
        {"another file", dir.filePath(QStringLiteral("again")), file, false},
        {"a missing file by its name", missing, missing, true},
        {"a missing file through a linked folder", dir.filePath(QStringLiteral("again/ward.db-journal")), missing, true},
        {"a dangling link to the missing file", dir.filePath(QStringLiteral("dangling")), missing, true},
        {"a file that is there and one that is not", file, missing, false},
        {"an empty name", QString(), file, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::namesSameFile(c.path, c.file), c.same);
    }
}

} // namespace
