#include "builder/HospitalDb.h"

#include "builder/BuildLock.h"
#include "builder/SchemaUpgrade.h"
#include "builder/SeedPricing.h"
#include "native/NativeProcedures.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbRefusal.h"
#include "platform/db/SqlServerEmulation.h"
#include "platform/db/TsqlTranslator.h"
#include "platform/pharmacy/MedicineLines.h"
#include "platform/pharmacy/ReturnRequests.h"
#include "platform/requests/PendingRequests.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <stop_token>

// Resources are compiled into the static library; make sure they are
// registered before the first use.
static void ensureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(hospital_db_files);
        return true;
    }();
    Q_UNUSED(done);
}

namespace hospitaldb {

namespace {

QStringList filesUnder(const QString &dir)
{
    ensureResources();
    QStringList out;
    QDirIterator it(QStringLiteral(":/hospital-db/") + dir, {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// The rules the program's own queries and the emulated procedures share. A
// procedure names one as $(Name), as a script for the server's command-line
// tool names a variable, and reads the program's text of it in its place, in
// parentheses: one definition, so that a change of the rule cannot leave the
// emulation behind.
struct SharedRule {
    const char *name;
    QString (*text)();
};

// Billing's transactions of every stay and visit, for the CDF figures of
// kidney patients: billing's own transactions (rooms, doctors' fees,
// discounts, payments ...), the ward's postings on the daily bill and the
// doctors' fees the discharge order sent, each with the number billing holds
// it under (BillIDNum) and its place in the list (Source, Seq). The
// admission's and the visit's search procedures read it for their number,
// so that both show one hospital bill from one body.
QString kidneyBillingTransactions()
{
    return QStringLiteral(
        "SELECT 0 AS Source, TransID AS Seq, IdNum AS BillIDNum, RevenueID, Amount, ItemID, DrCr, LGRP, LocationID, "
        "hemorequest FROM BILLING..tbBillPatientTransaction "
        "UNION ALL "
        "SELECT 1, 0, IDNum, RevenueID, Amount, ItemID, 'C', 'I', '', NULL FROM BILLING..tbBillDailyBill "
        "UNION ALL "
        "SELECT 2, ORDERNUMBER, IDNUM, 'MD', PF, DOCTORID, 'P', 'I', '', NULL FROM STATION..TBNURSEPROFFEES");
}

const SharedRule kSharedRules[] = {
    {"OpenReturnRequest", &pharmacy::openReturnRequestCondition},
    {"PendingRequest", &requests::pendingRequestCondition},
    {"KidneyBillingTransactions", &kidneyBillingTransactions},
};

QString withSharedRules(const QString &source)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\$\(([A-Za-z_][A-Za-z0-9_]*)\))"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const SharedRule *rule = std::find_if(std::begin(kSharedRules), std::end(kSharedRules),
                                              [&m](const SharedRule &r) { return m.captured(1) == QLatin1String(r.name); });
        if (rule == std::end(kSharedRules))
            throw db::DbError(QStringLiteral("No shared rule is named %1").arg(m.captured(0)));
        out += QStringView(source).mid(from, m.capturedStart(0) - from);
        out += u'(' + rule->text() + u')';
        from = m.capturedEnd(0);
    }
    out += QStringView(source).mid(from);
    return out;
}

// Splits at ';' outside quotes and brackets; drops "--" comments.
QStringList splitStatements(const QString &text)
{
    QStringList out;
    QString cur;
    bool quote = false;
    bool bracket = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote && !bracket && c == u'-' && i + 1 < text.size() && text[i + 1] == u'-') {
            while (i < text.size() && text[i] != u'\n')
                ++i;
            cur += u'\n';
            continue;
        }
        if (quote) {
            if (c == u'\'')
                quote = false;
        } else if (bracket) {
            if (c == u']')
                bracket = false;
        } else if (c == u'\'') {
            quote = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u';') {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

enum class ColKind { Text, Integer, Numeric, DateTime };

ColKind kindOf(const QString &type, const QString &table)
{
    static const QStringList text = {"varchar", "char", "nvarchar", "nchar", "text", "ntext"};
    static const QStringList integer = {"int", "bigint", "smallint", "tinyint", "bit"};
    static const QStringList numeric = {"money", "smallmoney", "decimal", "numeric", "float", "real"};
    static const QStringList date = {"datetime", "smalldatetime", "date", "datetime2"};
    const QString t = type.toLower();
    if (text.contains(t))
        return ColKind::Text;
    if (integer.contains(t))
        return ColKind::Integer;
    if (numeric.contains(t))
        return ColKind::Numeric;
    if (date.contains(t))
        return ColKind::DateTime;
    throw db::DbError(QStringLiteral("Schema of %1: unknown column type %2").arg(table, type));
}

QString translateExpression(const QString &expr)
{
    QString s = db::tsql::translate(QStringLiteral("SELECT ") + expr);
    if (!s.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive))
        throw db::DbError(QStringLiteral("Cannot translate default %1").arg(expr));
    return s.mid(7);
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// One column of a table, as SQLite makes it.
struct ColumnSql {
    QString name;
    QString definition;
    // The server's length limit of a text column, as a named constraint;
    // empty for a column without one.
    QString check;
    bool numeric = false;
};

// A table of the schema, as SQLite makes it.
struct TableSql {
    QString table;                // the SQLite name
    QList<ColumnSql> columns;
    QStringList definitions;      // the columns and table constraints, in order
    // The triggers that store '' written into a numeric column as 0 (empty
    // when the table has no numeric column).
    QString triggers;
};

TableSql convertTable(const QString &stmt)
{
    static const QRegularExpression head(
        QStringLiteral(R"(^CREATE\s+TABLE\s+([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:dbo)?\s*\.\s*\[?([A-Za-z0-9_#$ ]+?)\]?\s*\((.*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = head.match(stmt);
    if (!m.hasMatch())
        throw db::DbError(QStringLiteral("Schema statement not understood: %1").arg(stmt.left(200)));
    TableSql out;
    const QString table = db::tsql::demoTableName(m.captured(1), m.captured(2));
    out.table = table;
    const QString serverTable = QStringLiteral("%1..%2").arg(m.captured(1).toUpper(), m.captured(2));
    static const QRegularExpression colRe(
        QStringLiteral(R"(^(\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_$#]*)\s+([A-Za-z0-9_]+)\s*(\([^)]*\))?\s*(.*)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression identityRe(QStringLiteral(R"(\bIDENTITY\s*(\(\s*\d+\s*,\s*\d+\s*\))?)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression defaultRe(QStringLiteral(R"(\bDEFAULT\s+(\(.*\)|'(?:[^']|'')*'|-?[0-9.]+|NULL)\s*)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList numericCols;
    for (const QString &def : db::ProcedureCatalog::splitTopLevel(m.captured(3))) {
        if (def.isEmpty())
            continue;
        if (def.startsWith(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive)
            || def.startsWith(QLatin1String("UNIQUE"), Qt::CaseInsensitive)) {
            out.definitions << def;
            continue;
        }
        const auto cm = colRe.match(def);
        if (!cm.hasMatch())
            throw db::DbError(QStringLiteral("Schema of %1: column not understood: %2").arg(table, def));
        QString name = cm.captured(1);
        if (name.startsWith(u'['))
            name = name.mid(1, name.size() - 2);
        const ColKind kind = kindOf(cm.captured(2), table);
        QString rest = cm.captured(4);
        ColumnSql column;
        column.name = name;
        QString colSql = quoted(name);
        const bool identity = identityRe.match(rest).hasMatch();
        rest.remove(identityRe);
        QString defaultClause;
        const auto dm = defaultRe.match(rest);
        if (dm.hasMatch()) {
            QString expr = dm.captured(1);
            if (expr.startsWith(u'(') && expr.endsWith(u')'))
                defaultClause = QStringLiteral(" DEFAULT (%1)").arg(translateExpression(expr.mid(1, expr.size() - 2)));
            else
                defaultClause = QStringLiteral(" DEFAULT ") + expr;
            rest.remove(dm.capturedStart(0), dm.capturedLength(0));
        }
        switch (kind) {
        case ColKind::Text: {
            colSql += QStringLiteral(" TEXT COLLATE ") + QString::fromLatin1(db::kServerCollation);
            // The server refuses a longer value than the column's declared
            // length ("String or binary data would be truncated"); trailing
            // blanks beyond it are dropped without a word. The constraint's
            // name carries the table and column for the error text.
            bool sized = false;
            const int length = cm.captured(3).mid(1).chopped(1).trimmed().toInt(&sized);
            if (sized && length > 0)
                column.check = QStringLiteral("CONSTRAINT \"len|%1|%2\" CHECK (length(rtrim(%3)) <= %4)")
                                   .arg(serverTable, name, quoted(name))
                                   .arg(length);
            break;
        }
        case ColKind::Integer:
            colSql += identity ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" INTEGER");
            numericCols << name;
            column.numeric = true;
            break;
        case ColKind::Numeric:
            colSql += QStringLiteral(" REAL");
            numericCols << name;
            column.numeric = true;
            break;
        case ColKind::DateTime:
            colSql += QStringLiteral(" DATETIME");
            break;
        }
        rest = rest.trimmed();
        if (identity && rest.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            rest.remove(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive);
        colSql += defaultClause;
        if (!rest.trimmed().isEmpty())
            colSql += u' ' + rest.trimmed();
        column.definition = colSql;
        out.definitions << colSql;
        out.columns << column;
    }
    // The server stores '' given for a number as 0; SQLite would keep the
    // text, so the triggers put the server's value back right after the
    // write.
    if (!numericCols.isEmpty())
        out.triggers = emptyNumberTriggers(table, numericCols);
    return out;
}

QString convertCreateTable(const QString &stmt)
{
    const TableSql t = convertTable(stmt);
    QStringList cols = t.definitions;
    for (const ColumnSql &c : t.columns)
        if (!c.check.isEmpty())
            cols << c.check;
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n);\n").arg(quoted(t.table), cols.join(QStringLiteral(",\n  ")))
           + t.triggers;
}

QString convertCreateIndex(const QString &stmt)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?(?:NONCLUSTERED\s+|CLUSTERED\s+)?INDEX\s+([A-Za-z_][A-Za-z0-9_]*)\s+ON\s+([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:dbo)?\s*\.\s*([A-Za-z0-9_]+)\s*(\(.*\))\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(stmt);
    if (!m.hasMatch())
        throw db::DbError(QStringLiteral("Schema statement not understood: %1").arg(stmt.left(200)));
    const QString table = db::tsql::demoTableName(m.captured(3), m.captured(4));
    return QStringLiteral("CREATE %1INDEX %2 ON %3 %4;\n")
        .arg(m.captured(1).toUpper(), quoted(table + QStringLiteral("__") + m.captured(2)), quoted(table), m.captured(5));
}

} // namespace

QString schemaToSqlite(const QString &schemaText)
{
    QString out;
    for (const QString &stmt : splitStatements(schemaText)) {
        if (stmt.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
            out += convertCreateTable(stmt);
        else if (stmt.contains(QLatin1String("INDEX"), Qt::CaseInsensitive))
            out += convertCreateIndex(stmt);
        else
            throw db::DbError(QStringLiteral("Schema statement not understood: %1").arg(stmt.left(200)));
    }
    return out;
}

QDateTime seedInstant()
{
    return QDateTime(QDate(2026, 12, 14), QTime(6, 0));
}

int seedDayShift(const QDateTime &serverNow)
{
    // Counted on the calendar and the clock's face, as the seed's dates are
    // written, so that a change to or from summer time moves no day.
    const QDateTime seed = seedInstant();
    qint64 days = seed.date().daysTo(serverNow.date());
    if (serverNow.time() < seed.time())
        --days;
    return int(days);
}

QString shiftSeedDates(const QString &statement, int days)
{
    if (days == 0)
        return statement;
    // A whole quoted literal that is a date, with or without its time; the
    // quote before it opens the literal (a closing quote is never followed
    // by a digit in a statement).
    static const QRegularExpression literal(
        QStringLiteral(R"('(\d{4}-\d{2}-\d{2})((?:[ T]\d{2}:\d{2}(?::\d{2}(?:\.\d{1,3})?)?)?)')"));
    QString out;
    out.reserve(statement.size());
    qsizetype from = 0;
    for (auto it = literal.globalMatch(statement); it.hasNext();) {
        const auto m = it.next();
        const QDate date = QDate::fromString(m.captured(1), Qt::ISODate);
        if (!date.isValid())
            continue;
        out += QStringView(statement).mid(from, m.capturedStart(0) - from);
        out += u'\'' + date.addDays(days).toString(Qt::ISODate) + m.captured(2) + u'\'';
        from = m.capturedEnd(0);
    }
    out += QStringView(statement).mid(from);
    return out;
}

QStringList schemaFiles() { return filesUnder(QStringLiteral("schema")); }
QStringList seedFiles() { return filesUnder(QStringLiteral("seed")); }
QStringList procedureFiles() { return filesUnder(QStringLiteral("procedures")); }

int schemaMarkUnder(QByteArrayView rulesName)
{
    // FNV-1a over the rules' name and the schema files' names and bytes,
    // the same on every computer and in every build of the same files.
    // Read as they are, not converted: their conversion at every opening
    // would cost a fifth of the opening. What the program makes of them
    // is held by the rules' name (kSchemaRules), which a test ties to
    // the conversion.
    quint32 h = 2166136261u;
    const auto add = [&h](QByteArrayView bytes) {
        for (const char c : bytes) {
            h ^= quint8(c);
            h *= 16777619u;
        }
    };
    add(rulesName);
    for (const QString &file : schemaFiles()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Cannot read %1").arg(file));
        add(QFileInfo(file).fileName().toUtf8());
        add(QByteArrayView("\0", 1));
        add(f.readAll());
    }
    const int m = int(h & 0x7fffffffu);
    return m == 0 ? 1 : m;
}

int schemaMark()
{
    static const int mark = schemaMarkUnder(kSchemaRules);
    return mark;
}

std::shared_ptr<const db::ProcedureCatalog> catalog()
{
    static QMutex mutex;
    static std::shared_ptr<const db::ProcedureCatalog> cached;
    QMutexLocker lock(&mutex);
    if (cached)
        return cached;
    auto cat = std::make_shared<db::ProcedureCatalog>();
    for (const QString &file : procedureFiles()) {
        try {
            cat->add(db::ProcedureCatalog::parseSource(withSharedRules(readFile(file))));
        } catch (const db::DbError &e) {
            throw db::DbError(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), e.description()));
        }
    }
    registerNativeProcedures(*cat);
    cached = cat;
    return cached;
}

namespace {

void removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

void buildInto(const QString &path, const db::ClockSetting &clock, const BuildProgress &progress, bool folderOnOwnDisk)
{
    db::DemoOptions opts;
    opts.path = path;
    opts.folderOnOwnDisk = folderOnOwnDisk;
    opts.procedures = catalog();
    // The seed's GETDATE() is the server clock the file will be opened on.
    opts.clock = clock;
    auto conn = db::DemoConnection::open(opts);
    db::Transaction tx(*conn, db::Hold::ownRecordOnly());
    const QStringList schema = schemaFiles();
    const QStringList seeds = seedFiles();
    const int total = int(schema.size() + seeds.size());
    int done = 0;
    for (const QString &file : schema) {
        if (progress)
            progress(++done, total);
        try {
            conn->runNativeScript(schemaToSqlite(readFile(file)));
        } catch (const db::DbError &e) {
            throw db::DbError(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), e.description()), e.sql());
        }
    }
    db::tsql::TranslateOptions topts;
    topts.allowMultipleStatements = true;
    const int days = seedDayShift(clock.now());
    for (const QString &file : seeds) {
        if (progress)
            progress(++done, total);
        try {
            for (const QString &stmt : splitStatements(readFile(file)))
                conn->runNativeScript(db::tsql::translate(shiftSeedDates(stmt, days), topts));
        } catch (const db::DbError &e) {
            throw db::DbError(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), e.description()), e.sql());
        }
    }
    // The money the seed's rows tell of is priced by the program's own rule,
    // not by a copy of it in SQL.
    try {
        priceSeededCharges(*conn);
    } catch (const db::DbError &e) {
        throw db::DbError(QStringLiteral("Pricing the seeded charges: %1").arg(e.description()), e.sql());
    }
    // Each stay's medicine issues have their medicine lines, written as the
    // charge posting that issued them writes them in its save.
    try {
        const db::Recordset stays = conn->open(QStringLiteral(
            "SELECT DISTINCT IDNum FROM INVENTORY..tbInvStockcard WHERE RevenueID = 'PH' AND Quantity > 0"));
        for (int r = 0; r < stays.recordCount(); ++r)
            pharmacy::fillMedicineLines(*conn, stays.at(r, 0).toString());
    } catch (const db::DbError &e) {
        throw db::DbError(QStringLiteral("Filling the seeded medicine lines: %1").arg(e.description()), e.sql());
    }
    // Made from the schema whole: its later openings read nothing more of
    // it to find it up to date.
    writeSchemaMark(*conn, schemaMark());
    tx.commit();
}

} // namespace

namespace {

int buildSteps()
{
    return int(schemaFiles().size() + seedFiles().size());
}

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

// Makes the file anew; the caller holds its build lock. Built beside the
// target and moved over it in one step, so that a failed build never leaves
// a half-made database for the next start to open, and no program ever
// finds the file gone. folderOnOwnDisk: the file's folder, where it is
// built, was found on this computer's own disk already.
void buildAndReplace(const QString &path, const db::ClockSetting &clock, const BuildProgress &progress,
                     bool folderOnOwnDisk)
{
    const QString building = path + QStringLiteral(".building");
    removeDatabaseFiles(building);
    try {
        buildInto(building, clock, progress, folderOnOwnDisk);
    } catch (const db::DbError &e) {
        removeDatabaseFiles(building);
        // The statement and the demo's own table names are for the log, not
        // for the sign-in screen.
        app::programLog(QStringLiteral("Making the demo database %1 failed: %2%3")
                            .arg(path, e.description(), e.sql().isEmpty() ? QString() : QStringLiteral("\n") + e.sql()));
        throw db::DbError(
            QStringLiteral("Cannot create the demo database %1. The program's log tells why.").arg(path));
    } catch (...) {
        removeDatabaseFiles(building);
        throw;
    }
    // The journals of the file replaced belong to it, not to the new one.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    std::error_code failed;
    std::filesystem::rename(nativePath(building), nativePath(path), failed);
    if (failed) {
        removeDatabaseFiles(building);
        throw db::DbError(QStringLiteral("Cannot create the demo database %1: %2")
                              .arg(path, QString::fromLocal8Bit(failed.message())));
    }
}

// Makes the file under its build lock, unless, once the lock is had, the
// file holds something: another program made it meanwhile.
void buildUnlessMadeMeanwhile(const QString &path, const db::ClockSetting &clock, const BuildProgress &progress,
                              const std::function<bool()> &holdsNothing, const std::stop_token &stop = {},
                              bool folderOnOwnDisk = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const BuildLock lock(
        path, [&progress] {
            if (progress)
                progress(0, buildSteps());
        },
        stop);
    if (holdsNothing())
        buildAndReplace(path, clock, progress, folderOnOwnDisk);
}

} // namespace

void createDemoDatabase(const QString &path, const BuildProgress &progress)
{
    createDemoDatabase(path, db::ClockSetting{}, progress);
}

void createDemoDatabase(const QString &path, const db::ClockSetting &clock, const BuildProgress &progress)
{
    buildUnlessMadeMeanwhile(path, clock, progress, [] { return true; });
}

QStringList schemaTables()
{
    static QMutex mutex;
    static QStringList cached;
    QMutexLocker lock(&mutex);
    if (!cached.isEmpty())
        return cached;
    static const QRegularExpression head(
        QStringLiteral(R"(^CREATE\s+TABLE\s+([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:dbo)?\s*\.\s*\[?([A-Za-z0-9_#$ ]+?)\]?\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString &file : schemaFiles()) {
        for (const QString &stmt : splitStatements(readFile(file))) {
            const auto m = head.match(stmt);
            if (m.hasMatch())
                tables << QStringLiteral("%1..%2").arg(m.captured(1).toUpper(), m.captured(2));
        }
    }
    cached = tables;
    return cached;
}

namespace {

// What an existing file holds, as far as the hospital is concerned.
enum class FileHolds {
    Nothing,    // no schema object at all: zero bytes, or an empty database
    Hospital,   // every table of the hospital
    Part,       // some of the hospital's tables, not all
    Foreign,    // tables of its own and none of the hospital's
};

struct FileSchema {
    QSet<QString> tables;  // upper case
    QStringList ownNames;  // the tables as the file names them
    int objects = 0;       // tables, indexes, views, triggers
};

FileHolds classify(const FileSchema &schema, QStringList *missing)
{
    if (schema.objects == 0)
        return FileHolds::Nothing;
    const QStringList tables = schemaTables();
    missing->clear();
    for (const QString &table : tables) {
        const qsizetype dots = table.indexOf(QLatin1String(".."));
        if (!schema.tables.contains(db::tsql::demoTableName(table.left(dots), table.mid(dots + 2)).toUpper()))
            *missing << table;
    }
    if (missing->isEmpty())
        return FileHolds::Hospital;
    return missing->size() == tables.size() ? FileHolds::Foreign : FileHolds::Part;
}

FileSchema schemaOf(db::DemoConnection &conn)
{
    FileSchema schema;
    const db::Recordset rs = conn.runNative(QStringLiteral("SELECT type, name FROM sqlite_master"));
    schema.objects = rs.recordCount();
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.at(r, 0).toString() == QLatin1String("table")) {
            schema.tables.insert(rs.at(r, 1).toString().toUpper());
            schema.ownNames << rs.at(r, 1).toString();
        }
    return schema;
}

// The schema of a file through a connection opened by name and flags, or
// empty when SQLite cannot read it that way (with the reason in *code).
std::optional<FileSchema> schemaThrough(const QByteArray &name, int flags, int *code)
{
    sqlite3 *handle = nullptr;
    *code = sqlite3_open_v2(name.constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Closer {
        sqlite3 *h;
        ~Closer() { sqlite3_close_v2(h); }
    } closer{handle};
    if (*code != SQLITE_OK)
        return std::nullopt;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr) != SQLITE_OK) {
        *code = sqlite3_extended_errcode(handle);
        return std::nullopt;
    }
    FileSchema schema;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++schema.objects;
        const auto text = [stmt](int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))); };
        if (text(0) == QLatin1String("table")) {
            schema.tables.insert(text(1).toUpper());
            schema.ownNames << text(1);
        }
    }
    *code = sqlite3_extended_errcode(handle);
    sqlite3_finalize(stmt);
    if (step != SQLITE_DONE)
        return std::nullopt;
    return schema;
}

// Whether a file is in write-ahead logging (its header's read and write
// versions 2) with no log beside it that holds anything.
bool inWalWithoutLog(const QString &path)
{
    const QByteArray header = db::DemoConnection::fileHeaderOf(path, 20);
    if (header.size() < 20 || !header.startsWith("SQLite format 3") || header.at(18) != 2 || header.at(19) != 2)
        return false;
    return QFileInfo(path + QStringLiteral("-wal")).size() == 0;
}

// The schema of an existing file, read through a read-only connection that
// changes nothing in it (opening it for the program would turn its journal
// into write-ahead logging); empty when SQLite cannot read it that way, for
// the ordinary opening to say why.
std::optional<FileSchema> schemaReadOnly(const QString &path)
{
    int code = SQLITE_OK;
    const QByteArray asItLies = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded()
                                + QByteArrayLiteral("?immutable=1");
    // A reader of a file in write-ahead logging makes the file's -wal and
    // -shm beside it when they are not there, with the file's own rights:
    // where this user writes the file only through its group or an access
    // list, journals this user may not write, which the opening would then
    // refuse. Without a log holding anything, the file holds all it has
    // itself and is read as it lies, making nothing.
    if (inWalWithoutLog(path))
        return schemaThrough(asItLies, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &code);
    std::optional<FileSchema> schema = schemaThrough(path.toUtf8(), SQLITE_OPEN_READONLY, &code);
    if (schema || code != SQLITE_READONLY_ROLLBACK)
        return schema;
    // A file left by its program in the middle of a transaction (its journal
    // still beside it) cannot be read read-only without rolling the journal
    // back. Its names are read from the file as it lies, journal untouched;
    // the program's own opening would roll it back and switch the journal.
    schema = schemaThrough(asItLies, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &code);
    // The file alone holding nothing says nothing of what the journal would
    // bring back: only the ordinary opening can tell whether it is empty.
    if (schema && schema->objects == 0)
        return std::nullopt;
    return schema;
}

// Another program's database (a mistyped demoFile, or a file of its own at
// the default place) is never replaced: it is said and left as it is.
[[noreturn]] void refuseForeignFile(const QString &path, const FileSchema &schema, bool named)
{
    QStringList own = schema.ownNames;
    own.sort(Qt::CaseInsensitive);
    const QString holds = own.isEmpty() ? QString()
                                        : QStringLiteral(" (it holds %1%2)")
                                              .arg(own.mid(0, 3).join(QStringLiteral(", ")),
                                                   own.size() > 3 ? QStringLiteral(", ...") : QString());
    const QString way = named ? QStringLiteral("or remove the setting to use the default demo database")
                              : QStringLiteral("or move this file away to have a new demo database made in its place");
    throw db::DbRefusal(QStringLiteral("The file %1 is not a demo hospital database%2: it has none of the hospital's "
                                       "tables. Nothing in it was changed. Name the demo hospital database by demoFile "
                                       "in the connection settings, %3.")
                            .arg(path, holds, way));
}

// What the schema files ask of a file: each column of their tables (its
// table and name as the file names them, its SQLite definition with its
// length limit, whether it holds a number) and each index (its name as the
// file names it, upper case, and its SQLite statement).
const ProgramSchema &programSchema()
{
    static const ProgramSchema schema = [] {
        static const QRegularExpression named(QStringLiteral(R"re(^CREATE\s+(?:UNIQUE\s+)?INDEX\s+"([^"]+)")re"),
                                              QRegularExpression::CaseInsensitiveOption);
        ProgramSchema out;
        for (const QString &file : schemaFiles())
            for (const QString &stmt : splitStatements(readFile(file)))
                if (stmt.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) {
                    const TableSql t = convertTable(stmt);
                    for (const ColumnSql &c : t.columns)
                        out.columns.append({t.table, c.name,
                                            c.check.isEmpty() ? c.definition : c.definition + u' ' + c.check,
                                            c.numeric});
                } else {
                    const QString sql = schemaToSqlite(stmt);
                    out.indexes.append({named.match(sql).captured(1).toUpper(), sql});
                }
        return out;
    }();
    return schema;
}

} // namespace

std::unique_ptr<db::DemoConnection> openDemoDatabase(const QString &path, const db::ClockSetting &clock,
                                                     const BuildProgress &progress, bool named, std::stop_token stop,
                                                     FolderJudged folder)
{
    db::DemoOptions opts;
    opts.path = path;
    opts.procedures = catalog();
    opts.clock = clock;
    opts.named = named;
    db::refuseUnusableDemoFile(path, named, folder == FolderJudged::OnOwnDisk);
    opts.folderOnOwnDisk = true;
    // A build writes beside the file, in its folder, which was judged with
    // it, unless the file is a link to another folder: the link's own
    // folder, where the build is made and moved in, is then judged by it.
    const bool folderOfBuildJudged = !QFileInfo(path).isSymLink();
    // Asked again once the build lock is had: another program may have made
    // the file while this one waited for the lock.
    const auto holdsNothing = [&] {
        if (!QFileInfo::exists(path))
            return true;
        if (const std::optional<FileSchema> held = schemaReadOnly(path))
            return held->objects == 0;
        return schemaOf(*db::DemoConnection::open(opts)).objects == 0;
    };
    QStringList missing;
    if (!QFileInfo::exists(path)) {
        buildUnlessMadeMeanwhile(path, clock, progress, holdsNothing, stop, folderOfBuildJudged);
    } else if (headerSchemaMark(path) == schemaMark()) {
        // The hospital's file that a program of this schema made or brought
        // up to date: no other program's, and not empty. The look through a
        // connection of its own (which reads and parses the file's whole
        // schema) is spared; the program's connection below reads it.
    } else if (const std::optional<FileSchema> held = schemaReadOnly(path)) {
        // Only a file that holds nothing (left empty by an interrupted copy
        // or a full disk) is made anew from the seed, as at the first start.
        switch (classify(*held, &missing)) {
        case FileHolds::Nothing:
            buildUnlessMadeMeanwhile(path, clock, progress, holdsNothing, stop, folderOfBuildJudged);
            break;
        case FileHolds::Foreign:
            refuseForeignFile(path, *held, named);
        case FileHolds::Hospital:
        case FileHolds::Part:
            break;
        }
    }
    auto conn = db::DemoConnection::open(opts);
    const FileSchema schema = schemaOf(*conn);
    switch (classify(schema, &missing)) {
    case FileHolds::Hospital:
        upgradeSchema(*conn, schemaMark(), programSchema);
        return conn;
    case FileHolds::Nothing:
        conn.reset();
        buildUnlessMadeMeanwhile(path, clock, progress, holdsNothing, stop, folderOfBuildJudged);
        return db::DemoConnection::open(opts);
    case FileHolds::Foreign:
        refuseForeignFile(path, schema, named);
    case FileHolds::Part:
        break;
    }
    // Some of the hospital's tables but not all: work may be in the file,
    // so it is not replaced; it cannot be used either.
    throw db::DbError(db::demoErrorText(SQLITE_CORRUPT, QStringLiteral("the table %1 is missing").arg(missing.first()), path,
                                        named),
                      QString(), db::DbError::Kind::Damaged);
}

} // namespace hospitaldb
