#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Connection.h"
#include "shell/OpenConnection.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// Where the current-user component connects: the hospital's SQL Server
// through ODBC, or the demo database file. Kept in the component's own
// settings file (an INI file in the user's configuration folder); it never
// holds a password.
struct ConnectionSettings {
    enum class Backend { Demo, SqlServer };
    Backend backend = Backend::Demo;

    // Demo database
    // Empty: demo-hospital.db in the user's data folder. A leading "~/" (or
    // a lone "~") is the home folder; the settings file refuses any other
    // leading "~". A named file that is missing is refused as a likely typing
    // error (an empty file there is made into a new demo database).
    QString demoFile;
    QString clock;      // "fixed:<ISO date-time>", "offset:<seconds>" or empty

    // SQL Server
    QString driver = QStringLiteral("FreeTDS");
    QString server;
    int port = 1433;
    QString database = QStringLiteral("STATION");
    QString tdsVersion = QStringLiteral("7.4");
    // A whole ODBC connection text (for example "DSN=HospitalSql"), used
    // instead of the fields above; the login then comes from the data source.
    QString connectionString;
    // True: the user id and password typed at sign-in are the SQL Server
    // login. False: the login comes from the data source (DSN or
    // connectionString).
    bool signInIsServerLogin = true;

    // The password scrambler's key and start value; every desktop of one
    // database must use the same.
    QString scrambleKey;
    int scrambleStartValue = 0;

    // The department code under which the database's own sign-in check
    // passes the hospital's user-rights administrators; "User Settings" asks
    // for one of them before the rights editor opens.
    QString userAdminDeptCode = QStringLiteral("USERADMIN");

    static QString defaultPath();
    // A missing file, or missing keys, give the defaults. A file that is
    // there but cannot be used (unreadable, a line that is no setting, an
    // unknown section, key or backend, a bad value) throws
    // shell::SettingsFileError naming the file and line.
    // Every text value is read as written (shell::SettingsFileLines::text):
    // a comma is part of it.
    static ConnectionSettings load(const QString &path = defaultPath());
    // Writes the whole file, as load() reads it back; throws
    // shell::SettingsFileError when it cannot.
    void save(const QString &path = defaultPath()) const;
    QString effectiveDemoFile() const;
    // The server and database that the sign-in screen names: the fields, or
    // with a connection text its SERVER (or SERVERNAME) and DATABASE parts,
    // empty when the text only names a data source.
    QString shownServer() const;
    QString shownDatabase() const;
};

// How the connection of the settings is opened. `open` may take long (a
// server that does not answer, the demo file being built at the first
// start, another program holding the demo file): the sign-in screen runs it
// off the UI thread and hands it `progress` for what it is doing, and `stop`,
// requested when the nurse gives the attempt up (a wait for another
// program's build of the demo file then ends; a server's login runs to its
// own time-out). Unless `quick` (normally over at once), the click that
// started it returns while it runs. It throws db::DbError.
struct ConnectionOpener {
    bool quick = true;
    shell::OpenConnection open;
};

// The claim-form object of the insurance classes library.
class clsCF4 {
public:
    QString IdNum;
    QString StationID;
    QString Title;
    bool ShowPrint = false;
    QString HospitalName;
    QString HospitalAddress;
    QString ReportPath;
    QString EmployeeCode;

    // A read-only summary of the admission's claim-form requirements.
    void ShowEntry(QWidget *parent = nullptr);
    // True when every claim-form requirement of the admission IdNum is met.
    bool ValidateRequirements();

    db::Connection *connection = nullptr;
};

// The insurance classes library of the current-user component.
class kelvorclasses {
public:
    bool UseClasses = false;
    void InitWithDB(db::Connection &conn);
    // The same object on every read.
    clsCF4 &getClsCF4() { return m_cf4; }

private:
    clsCF4 m_cf4;
};

// The current-user component ("Kelvor_User.clsCurrentuser"): signs the user
// in and owns the program's one database connection.
class clsCurrentuser : public components::OutsideComponent {
public:
    static constexpr const char *progId = "Kelvor_User.clsCurrentuser";

    clsCurrentuser();
    ~clsCurrentuser() override;

    QString PasswordDeptCode;
    QWidget *hwndParentForm = nullptr;

    // Shows the sign-in screen; returns when the user is done with it.
    void ShowMain();
    bool Connected() const { return m_connected; }

    // The one shared connection. Throws db::DbError when not connected.
    db::Connection &sqlConnection() const;

    const QString &EmployeeCode() const { return m_employeeCode; }
    const QString &EmployeeName() const { return m_employeeName; }
    // The employee's name as the per-transaction sign-in gives a user's
    // ("Lastname, FirstName MiddleName"), for the papers that name a signer
    // in that form whichever sign-in named them.
    const QString &EmployeeFullName() const { return m_employeeFullName; }
    const QString &Initial() const { return m_initial; }
    QString servername() const;
    QString Database() const;
    QString UserID() const { return m_serverUser; }
    // "ALL" lets the charge-slip setting choose another station.
    const QString &Station() const { return m_station; }

    // Asks for the user id and password of a user-rights administrator (who
    // need not be the user signed in to the program) before the user rights
    // are edited; True when the database's sign-in check passes them for the
    // administrators' department code of the settings. The administrator so
    // signed in is kept as rightsAdministrator(); a refusal clears it.
    bool checkusersettings();
    // The same check without the dialog. Database errors pass to the caller.
    bool checkRightsAdministrator(const QString &userId, const QString &password);
    // The administrator who passed the last checkusersettings(); empty when
    // it refused or never ran.
    const QString &rightsAdministrator() const { return m_rightsAdministrator; }

    kelvorclasses &getKelvorclasses() { return m_classes; }

    // The settings as last read from the settings file (or as set).
    const ConnectionSettings &settings() const { return m_settings; }
    // Settings given by the caller (tests, tools) instead of the file's: the
    // file is then no longer read at sign-in.
    void setSettings(const ConnectionSettings &s)
    {
        m_settings = s;
        m_settingsError.clear();
        m_settingsFromFile = false;
    }

    // Opens the connection of the settings (the sign-in screen calls this
    // with what was typed). Throws db::DbError.
    void connect(const QString &userId, const QString &password);
    // The same in two steps, so that the opening can run off the UI thread:
    // how to open (no `open` when the open connection serves), then the
    // connection it gave. Each call reads the settings file again (unless
    // the settings were set), and judges the demo file's folder again, also
    // for the open connection: the open connection serves only while the
    // settings still name its database and its file may still be used.
    ConnectionOpener connectionOpener(const QString &userId, const QString &password);
    void setConnection(std::unique_ptr<db::Connection> conn);
    // Tests replace how the connection is opened.
    std::function<ConnectionOpener(const QString &userId, const QString &password)> openerOverride;
    // What is wrong with the settings file; empty when it was read (or is
    // missing). Sign-in refuses to start while it is set; on the sign-in
    // screen it is read again at each attempt.
    const QString &settingsError() const { return m_settingsError; }
    // The connection settings' file, as named when the component was made.
    const QString &settingsFile() const { return m_settingsFile; }
    // Checks an employee against the station with the database's own sign-in
    // check; on success the employee becomes the signed-in user. Answers
    // false when the database refuses.
    bool signIn(const QString &userId, const QString &password);
    // Scrambles a password with the configured key (mode "E").
    QString scramble(const QString &password) const;

    // For tests and tools: adopt an open connection and an employee without
    // the sign-in screen.
    void adopt(std::unique_ptr<db::Connection> conn, const QString &employeeCode, const QString &employeeName,
               const QString &initial, const QString &station = QString());

private:
    void readSettingsFile();

    // The settings file as named when the component was made.
    QString m_settingsFile;
    bool m_settingsFromFile = true;
    ConnectionSettings m_settings;
    QString m_settingsError;
    std::unique_ptr<db::Connection> m_conn;
    // The settings m_conn was opened under.
    ConnectionSettings m_connectionSettings;
    bool m_connected = false;
    QString m_employeeCode;
    QString m_employeeName;
    QString m_employeeFullName;
    QString m_initial;
    QString m_station;
    QString m_serverUser;
    QString m_rightsAdministrator;
    kelvorclasses m_classes;
};
