#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

class DemoConnection;

// One declared parameter of an emulated procedure.
struct ProcedureParameter {
    QString name;      // without the '@'
    QString type;      // the declared SQL Server type, lower case: "varchar", "int", "money", "datetime", ...
    // The declared length of a text type in characters; 0: no limit
    // ("varchar(max)", "text"). A longer argument is cut to it, as the server
    // does when it passes an argument.
    int maxLength = 0;
    bool hasDefault = false;
    QVariant defaultValue;  // invalid = NULL
};

// A stored procedure of the hospital database as the demo database emulates
// it: either an SQL body (T-SQL with @name parameters) or a C++ function for
// what SQL cannot say.
struct EmulatedProcedure {
    QString fullName;  // canonical "STATION..sp_Name"
    QList<ProcedureParameter> parameters;
    // Receives the arguments converted to the declared types, one per
    // parameter (defaults filled in).
    std::function<Recordset(DemoConnection &, const QList<QVariant> &)> native;

    // The T-SQL body, translated when the procedure is first used: most of
    // the catalogue is never called in a session, and translating all of it
    // cost every opening of the program a fifth of its work.
    void setSource(const QString &tsqlBody);
    // The body in SQLite's dialect (empty for a C++ procedure). Translated
    // once, whichever connection or thread asks first; a body that does not
    // translate throws DbError naming the procedure, at each use.
    const QString &body() const;

private:
    struct Body;
    // Shared by the copies of a procedure (a catalogue copied to replace
    // one of its procedures): the same source translates the same.
    std::shared_ptr<Body> m_body;
};

class ProcedureCatalog {
public:
    void add(EmulatedProcedure proc);
    // Finds a procedure by any spelling of its full name; nullptr when absent.
    const EmulatedProcedure *find(const QString &fullName) const;
    int size() const { return int(m_procs.size()); }
    QStringList names() const;

    // Reads a procedure source:
    //   CREATE PROCEDURE STATION..sp_Name
    //       @Idnum varchar(20),       (a text type must declare its length or max)
    //       @Amount money = 0
    //   AS
    //   <statements separated by ';'>
    // Throws DbError when the text is not of that form. The body is
    // translated at its first use (EmulatedProcedure::body); translateAll
    // checks every body at once.
    static EmulatedProcedure parseSource(const QString &source);
    // Translates every body now; throws DbError naming the first procedure
    // whose body does not translate.
    void translateAll() const;

    // Converts an argument to a declared type the way SQL Server does when it
    // passes arguments: text to numbers ('' is 0), numbers to text, dates to
    // the demo database's date-time text; a text longer than maxLength (when
    // not 0) is cut to maxLength characters. Throws DbError when it cannot.
    static QVariant convertArgument(const QVariant &value, const QString &type, const QString &paramName,
                                    int maxLength = 0);

    // The first n characters of a text, counting characters (code points),
    // not UTF-16 units.
    static QString leftChars(const QString &text, int n);
    static int charCount(const QString &text);

    // Splits a declaration list at the commas outside quotes and
    // parentheses; each part trimmed.
    static QStringList splitTopLevel(const QString &text);

private:
    static QString key(const QString &fullName);
    QHash<QString, EmulatedProcedure> m_procs;
};

} // namespace db
