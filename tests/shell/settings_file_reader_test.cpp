// The connection settings file as the program reads it: only a missing file
// means the demo database; a file that cannot be used names its line and
// problem; every value is read as written.
#include "shell/SettingsFile.h"
#include "shell/clsCurrentuser.h"
#include "shell/frmLogin.h"
#include "shell/SettingsFileWriter.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConnectionSettingsFile, OnlyAMissingFileMeansTheDemoDatabase)
{
    QTemporaryDir dir;
    const ConnectionSettings missing = ConnectionSettings::load(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_EQ(missing.backend, ConnectionSettings::Backend::Demo);
    EXPECT_TRUE(missing.demoFile.isEmpty());

    // What save() writes reads back, comments and blank lines allowed.
    ConnectionSettings s;
    s.backend = ConnectionSettings::Backend::SqlServer;
    s.server = QStringLiteral("db01");
    s.port = 1500;
    s.connectionString = QStringLiteral("DSN=Hospital;APP=x");
    s.signInIsServerLogin = false;
    const QString path = dir.filePath(QStringLiteral("saved.ini"));
    s.save(path);
    {
        QFile f(path);
        f.open(QIODevice::Append);
        f.write("\n; a comment\n# another\n\n");
    }
    const ConnectionSettings back = ConnectionSettings::load(path);
    EXPECT_EQ(back.backend, ConnectionSettings::Backend::SqlServer);
    EXPECT_EQ(back.server, "db01");
    EXPECT_EQ(back.port, 1500);
    EXPECT_EQ(back.connectionString, "DSN=Hospital;APP=x");
    EXPECT_FALSE(back.signInIsServerLogin);
}

TEST(ConnectionSettingsFile, AFileThatCannotBeUsedNamesItsLineAndProblem)
{
    struct Case {
        const char *what;
        QByteArray text;
        QString says;  // after "<file>, line "
    } cases[] = {
        {"garbage", "\x01\x02garbage\x7f\n", "1: not a setting"},
        {"binary", QByteArray("[database]\nbackend=demo\n\0\0\xff\xfe", 28), "3: this is not text"},
        {"unknown backend", "[database]\n\nbackend=sqlsrv\nserver=db01\n", "3: unknown backend 'sqlsrv'"},
        {"misspelt key", "[database]\nbackend=sqlserver\nsevrer=db01\n", "3: unknown setting 'sevrer' in [database]"},
        {"key in another case", "[database]\nBackend=sqlserver\n", "2: unknown setting 'Backend'"},
        {"unknown section", "[databse]\nbackend=sqlserver\n", "1: unknown section [databse]"},
        {"key outside a section", "backend=sqlserver\n", "1: the setting backend is outside any section"},
        {"bad port", "[database]\nbackend=sqlserver\nserver=db01\nport=14x3\n", "4: '14x3' is not a whole number"},
        {"bad flag", "[database]\nsignInIsServerLogin=perhaps\n", "2: 'perhaps' is neither true nor false"},
        {"bad clock", "[database]\nclock=tomorrow\n", "2: Invalid clock setting"},
        {"server missing", "[database]\nbackend=sqlserver\n", "2: the sqlserver backend needs a server"},
        {"bad start value", "[security]\nscrambleStartValue=7\n", "2: the start value must be 0 or from 16 to 255"},
        {"port with a comma", "[database]\nbackend=sqlserver\nserver=db01\nport=1433,1\n",
         "4: '1433,1' is not a whole number"},
        {"';' glued to a value", "[security]\nscrambleKey=QZV;RTM\n", "2: 'QZV;RTM': a ';' right after a value"},
        {"quote not closed", "[database]\nserver=\"db01, 1433\n", "2: the value has no closing quote"},
        {"text after the closing quote", "[database]\nserver=\"db01\",1433\n",
         "2: text after the closing quote of the value: ,1433"},
        {"unknown escape", "[database]\ndemoFile=\"C:\\ward\\demo.db\"\n", "2: '\\w' in a quoted value is no escape"},
        {"escape beyond a character", "[database]\ndemoFile=\"\\x12345\"\n",
         "2: the escape \\x12345 in the quoted value stands for no character"},
        // A key given twice: the last line must not win without a word.
        {"key given twice", "[database]\nbackend=sqlserver\nserver=db01\nserver=db02\n",
         "4: the setting server in [database] is given a second time (first on line 3)"},
        {"key given twice, its section too",
         "[database]\nserver=db01\n[security]\nscrambleKey=K\n[database]\nserver = db02\n",
         "6: the setting server in [database] is given a second time (first on line 2)"},
        {"key given twice, once empty", "[database]\ndemoFile=/srv/ward/demo.db\ndemoFile=\n",
         "3: the setting demoFile in [database] is given a second time (first on line 2)"},
        // A ';' right after the '=' may begin the value or a remark.
        {"';' right after the '=' of a file", "[database]\ndemoFile=;/srv/ward/demo.db\n",
         "2: ';/srv/ward/demo.db': a ';' right after the '=' may begin the value or a remark"},
        {"';' right after the '=' of a key", "[security]\nscrambleKey=;Kx9\n", "2: ';Kx9': a ';' right after the '='"},
        {"';' right after the '=' and a blank before it", "[database]\nserver =;db01 ; the server\n",
         "2: ';db01 ; the server': a ';' right after the '='"},
        {"';' alone right after the '='", "[database]\nserver=;\n", "2: ';': a ';' right after the '='"},
        // NUL would end the value where it is handed on.
        {"NUL as \\0", "[database]\ndemoFile=\"/srv/ward/\\0demo.db\"\n", "2: the quoted value holds the character NUL"},
        {"NUL as \\x0", "[database]\ndemoFile=\"\\x0\"\n", "2: the quoted value holds the character NUL"},
        {"NUL as \\000", "[database]\ndemoFile=\"/srv/ward/demo.db\\000\"   ; remark\n",
         "2: the quoted value holds the character NUL"},
        {"NUL in a key", "[security]\nscrambleKey=\"QZV\\x00RTM\"\n", "2: the quoted value holds the character NUL"},
        {"NUL in a server", "[database]\nbackend=sqlserver\nserver=\"db01\\0\"\n",
         "3: the quoted value holds the character NUL"},
        // Only "~" and "~/" are the home folder.
        {"~user", "[database]\ndemoFile=~ward/x.db\n",
         "2: '~ward/x.db': only ~ alone and ~/ at the start name the home folder"},
        {"~user alone", "[database]\n\ndemoFile=~nurse\n", "3: '~nurse': only ~ alone and ~/ at the start"},
        // A value that is no value of its key is refused, never taken as
        // nothing or handed on for the driver to drop.
        {"no protocol version", "[database]\ntdsVersion=banana\n",
         "2: 'banana' is not a protocol version of FreeTDS (4.2, 5.0, 7.0, 7.1, 7.2, 7.3, 7.4, 8.0, auto)"},
        {"protocol version with a comma", "[database]\ntdsVersion=7,4\n", "2: '7,4' is not a protocol version"},
        {"empty driver", "[database]\nbackend=sqlserver\nserver=db01\ndriver=\n",
         "4: the value is empty. Give one, or remove the line for the default (FreeTDS)."},
        {"empty database", "[database]\ndatabase=  ; the station\n", "2: the value is empty. Give one, or remove the "
                                                                       "line for the default (STATION)."},
        {"empty scrambler's key", "[security]\nscrambleKey=\n", "2: the value is empty."},
        {"empty administrators' department", "[security]\nuserAdminDeptCode=\"  \"\n",
         "2: the value is empty. Give one, or remove the line for the default (USERADMIN)."},
        // An empty demo file is no file named: never the default one
        // without a word.
        {"empty demo file", "[database]\ndemoFile=\n", "2: the value is empty. Give one, or remove the line for the "
                                                      "default ("},
        {"empty demo file with a remark", "[database]\nbackend=demo\ndemoFile= ; the default demo database\n",
         "3: the value is empty."},
        {"empty demo file between quotes", "[database]\ndemoFile=\"\"\n", "2: the value is empty."},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(dir, c.text);
        try {
            ConnectionSettings::load(path);
            ADD_FAILURE() << "accepted";
        } catch (const shell::SettingsFileError &e) {
            EXPECT_TRUE(e.text().startsWith(path + QStringLiteral(", line ") + c.says)) << e.what();
        }
    }

    // A section given again holds keys of its own; none is given twice.
    const QString again = writeFile(dir, "[database]\nserver=db01\n[security]\nscrambleKey=K\n[database]\nport=1500\n");
    const ConnectionSettings s = ConnectionSettings::load(again);
    EXPECT_EQ(s.server, "db01");
    EXPECT_EQ(s.port, 1500);
    EXPECT_EQ(s.scrambleKey, "K");
}

// Every text value is read as written: a comma is part of it (an INI
// reader's list of two read as empty text dropped the named demo file for a
// new demo database, the server with its port, and changed the scrambler's
// key); unquoted, backslashes stay and a remark after a blank is dropped;
// between quotes the value keeps its blanks and ';', with the escapes such
// values always had. What save() writes reads back the same.
TEST(ConnectionSettingsFile, TextValuesAreReadAsWritten)
{
    using Field = QString ConnectionSettings::*;
    const struct {
        const char *section, *line;
        Field field;
        QString value;
    } cases[] = {
        {"database", "demoFile=/srv/ward,2/demo.db", &ConnectionSettings::demoFile, "/srv/ward,2/demo.db"},
        {"database", "server=db01,1433", &ConnectionSettings::server, "db01,1433"},
        {"database", "server=db01,1433   ; the port after a comma", &ConnectionSettings::server, "db01,1433"},
        {"database", "server = db01, 1433 ", &ConnectionSettings::server, "db01, 1433"},
        {"database", "server=db01\\WARD", &ConnectionSettings::server, "db01\\WARD"},
        {"database", "server=", &ConnectionSettings::server, ""},
        {"database", "driver=ODBC Driver 18, for SQL", &ConnectionSettings::driver, "ODBC Driver 18, for SQL"},
        {"database", "database=STATION,B", &ConnectionSettings::database, "STATION,B"},
        {"database", "tdsVersion=7.3   ; SQL Server 2008", &ConnectionSettings::tdsVersion, "7.3"},
        {"security", "scrambleKey=QZV,RTM", &ConnectionSettings::scrambleKey, "QZV,RTM"},
        {"security", "scrambleKey=QZV#RTM", &ConnectionSettings::scrambleKey, "QZV#RTM"},
        {"security", "userAdminDeptCode=USER,ADMIN", &ConnectionSettings::userAdminDeptCode, "USER,ADMIN"},
        // Quoted, as before.
        {"database", "server=\"db01,1433\"", &ConnectionSettings::server, "db01,1433"},
        {"database", "server=\"db01,1433\"  ; quoted, a remark after it", &ConnectionSettings::server, "db01,1433"},
        {"security", "scrambleKey=\" QZV;RTM \"", &ConnectionSettings::scrambleKey, " QZV;RTM "},
        {"database", "demoFile=\"/srv/a \\\"b\\\" \\\\c\"", &ConnectionSettings::demoFile, "/srv/a \"b\" \\c"},
        {"security", "scrambleKey=\"A\\tB\\x41\\101\\?\\'\"", &ConnectionSettings::scrambleKey, "A\tBAA?'"},
        {"database", "server=\"\"", &ConnectionSettings::server, ""},
        // An empty value with a remark after a blank stays empty; a value
        // that begins with ';' is written between quotes.
        {"database", "server= ; no server", &ConnectionSettings::server, ""},
        {"database", "server=\t; no server", &ConnectionSettings::server, ""},
        {"security", "scrambleKey=\";Kx9\"", &ConnectionSettings::scrambleKey, ";Kx9"},
        {"database", "demoFile=~/ward/demo.db", &ConnectionSettings::demoFile, "~/ward/demo.db"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = writeFile(dir, QByteArray("[") + c.section + "]\n" + c.line + "\n");
        EXPECT_EQ(ConnectionSettings::load(path).*c.field, c.value);
    }

    ConnectionSettings s;
    s.demoFile = QStringLiteral("/srv/ward,2/demo;1.db");
    s.server = QStringLiteral(" db01\\WARD,1433");
    s.driver = QStringLiteral("Free\"TDS\"");
    s.database = QStringLiteral("STATION\tB\x01a\n");
    s.scrambleKey = QStringLiteral(";QZV,RTM;\\x41 ");
    s.userAdminDeptCode = QStringLiteral("USER,ADMIN");
    s.connectionString = QStringLiteral("DSN=Hospital;APP=\"a,b\\c\"");
    const QString path = dir.filePath(QStringLiteral("saved.ini"));
    s.save(path);
    const ConnectionSettings back = ConnectionSettings::load(path);
    for (const Field f : {&ConnectionSettings::demoFile, &ConnectionSettings::server, &ConnectionSettings::driver,
                          &ConnectionSettings::database, &ConnectionSettings::scrambleKey,
                          &ConnectionSettings::userAdminDeptCode, &ConnectionSettings::connectionString})
        EXPECT_EQ(back.*f, s.*f);
}

// A connection text is read whole, written as the README shows it: to the
// end of its line, or between double quotes with a remark after them; the
// sign-in screen names its server and database.
TEST(ConnectionSettingsFile, AConnectionTextIsReadWholeQuotedOrNot)
{
    const QString freeTds = QStringLiteral(
        "DRIVER={FreeTDS};SERVER=db01.hospital.local;PORT=1433;DATABASE=STATION;UID=nurse_station;PWD=<password>;"
        "TDS_Version=7.4;ClientCharset=UTF-8;Encryption=require");
    const QString dsn = QStringLiteral("DSN=HospitalSql;UID=nurse_station;PWD=<password>");
    const QString instance = QStringLiteral("DRIVER={FreeTDS};SERVER=db01\\WARD;DATABASE=WARDS;PWD={a;b}}c}");
    struct Case {
        QString line;
        QString text, server, database;
    } cases[] = {
        {QStringLiteral("connectionString=") + freeTds, freeTds, "db01.hospital.local", "STATION"},
        {QStringLiteral("connectionString=\"") + freeTds + QStringLiteral("\""), freeTds, "db01.hospital.local", "STATION"},
        {QStringLiteral("connectionString = ") + dsn + QStringLiteral("  "), dsn, "", ""},
        {QStringLiteral("connectionString=\"") + dsn + QStringLiteral("\"   ; the data source below"), dsn, "", ""},
        {QStringLiteral("connectionString=\"DSN=HospitalSql\"   ; a whole ODBC connection text instead of the fields"),
         "DSN=HospitalSql", "", ""},
        {QStringLiteral("connectionString=") + instance, instance, "db01\\WARD", "WARDS"},
        {QStringLiteral("connectionString=\"DRIVER={FreeTDS};SERVER=db01\\\\WARD;DATABASE=WARDS;PWD={a;b}}c}\""), instance,
         "db01\\WARD", "WARDS"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const QString path = writeFile(dir, ("[database]\nbackend=sqlserver\n" + c.line + "\n").toUtf8());
        const ConnectionSettings s = ConnectionSettings::load(path);
        EXPECT_EQ(s.connectionString, c.text);
        EXPECT_EQ(s.shownServer(), c.server);
        EXPECT_EQ(s.shownDatabase(), c.database);
        // What save() writes reads back the same.
        s.save(path);
        EXPECT_EQ(ConnectionSettings::load(path).connectionString, c.text);

        clsCurrentuser session;
        session.setSettings(s);
        frmLogin dlg(session);
        EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblServer"))->text(),
                  QStringLiteral("Server: %1   Database: %2").arg(c.server, c.database));
    }

    // A remark after an unquoted text, or a broken quote, is said with its line.
    const struct {
        const char *line;
        const char *says;
    } bad[] = {
        {"connectionString=DSN=HospitalSql   ; a whole ODBC connection text instead of the fields",
         "'a whole ODBC connection text instead of the fields' is not a keyword=value part"},
        {"connectionString=\"DSN=HospitalSql", "the connection text has no closing quote"},
        {"connectionString=\"DSN=HospitalSql\" UID=x", "text after the closing quote of the connection text: UID=x"},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.line);
        const QString path = writeFile(dir, QByteArray("[database]\nbackend=sqlserver\n") + b.line + "\n");
        try {
            ConnectionSettings::load(path);
            ADD_FAILURE() << "accepted";
        } catch (const shell::SettingsFileError &e) {
            EXPECT_TRUE(e.text().startsWith(path + QStringLiteral(", line 3: ") + QLatin1String(b.says))) << e.what();
        }
    }
}
