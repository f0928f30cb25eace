// Every statement or procedure of the program that changes an existing row
// runs in one of the two ways the database layer offers (LoadedRecord.h):
// as part of the write of db::writeBackIfUnchanged, which compared what the
// window showed (written inside that write, or through db::writeBack /
// db::callWrittenBack from the save's own helpers), or as a guarded change,
// db::changeWhere, whose condition is in its WHERE and whose count is read.
//
// The test reads the program's sources: every SQL text of src/ that updates
// or deletes rows, and every name of a hospital procedure that does (the
// demo database's emulations in hospital-db/procedures and its native
// procedures), must stand inside one of those calls, or be listed below
// with the reason it needs no guard. A new window that writes a record
// back without comparing fails here, wherever it is written.
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/LoadedRecord.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <span>

namespace {

QString sourceRoot()
{
    return QStringLiteral(NS_SOURCE_DIR);
}

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// One text of a C++ file: its adjacent string literals joined ("a" "b" is
// one text), where it begins.
struct Text {
    qsizetype at = 0;
    QString value;
};

// A C++ file read for its texts: `code` is the file with its comments and
// the contents of its literals blanked out (same length, quotes kept), so
// that the calls around a text can be read without being misled by a
// parenthesis in a comment or a string.
struct CppFile {
    QString code;
    QList<Text> texts;
};

CppFile readCpp(const QString &source)
{
    CppFile out;
    out.code = source;
    QString &code = out.code;
    const qsizetype n = source.size();
    struct Piece {
        qsizetype open, close;
        QString value;
    };
    QList<Piece> pieces;
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (code[k] != QLatin1Char('\n'))
                code[k] = QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        const QChar next = i + 1 < n ? source[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            blank(i, stop);
            i = stop;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"')
                   && (i == 0 || !(source[i - 1].isLetterOrNumber() || source[i - 1] == QLatin1Char('_')))) {
            const qsizetype paren = source.indexOf(QLatin1Char('('), i + 2);
            const QString delimiter = source.mid(i + 2, paren - i - 2);
            const QString closing = QLatin1Char(')') + delimiter + QLatin1Char('"');
            const qsizetype end = source.indexOf(closing, paren + 1);
            const qsizetype stop = end < 0 ? n : end + closing.size();
            pieces.append({i + 1, stop - 1, source.mid(paren + 1, end - paren - 1)});
            blank(i + 2, stop - 1);
            i = stop;
        } else if (c == QLatin1Char('"')) {
            QString value;
            qsizetype k = i + 1;
            while (k < n && source[k] != QLatin1Char('"')) {
                if (source[k] == QLatin1Char('\\') && k + 1 < n) {
                    const QChar e = source[k + 1];
                    value += e == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                             : e == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                             : e == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                                    : e;
                    k += 2;
                    continue;
                }
                value += source[k++];
            }
            pieces.append({i, k, value});
            blank(i + 1, k);
            i = k + 1;
        } else if (c == QLatin1Char('\'')) {
            // A digit separator (1'000) is no character literal.
            if (i > 0 && source[i - 1].isLetterOrNumber()) {
                ++i;
                continue;
            }
            qsizetype k = i + 1;
            while (k < n && source[k] != QLatin1Char('\'') && source[k] != QLatin1Char('\n'))
                k += source[k] == QLatin1Char('\\') ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    // Literals with only blanks between them are one text; so are literals
    // joined by `+` into one expression (`"UPDATE " + table + " SET …"`), the
    // code between them read as one placeholder, as a `.arg()` would fill it.
    static const QRegularExpression joined(
        QStringLiteral("^\\s*\\)?\\s*\\+[^;{}\"]*$|^[^;{}\"]*\\+\\s*(?:QStringLiteral|QLatin1String|QString|u)?\\s*\\(?\\s*$"));
    QList<Text> texts;
    qsizetype previousClose = -2;
    for (const Piece &p : pieces) {
        const QString between =
            previousClose >= 0 ? code.mid(previousClose + 1, p.open - previousClose - 1) : QString();
        const bool adjacent = previousClose >= 0 && !texts.isEmpty() && between.trimmed().isEmpty();
        const bool concatenated = previousClose >= 0 && !texts.isEmpty() && !adjacent && joined.match(between).hasMatch();
        if (adjacent)
            texts.last().value += p.value;
        else if (concatenated)
            texts.last().value += QStringLiteral("%9") + p.value;
        else
            texts.append({p.open, p.value});
        previousClose = p.close;
    }
    out.texts = texts;
    return out;
}

// The calls a text stands inside, innermost first: the name before each
// parenthesis left open before it ("conn.execute", "db::changeWhere").
QStringList enclosingCalls(const QString &code, qsizetype at)
{
    QStringList calls;
    int depth = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar c = code[i];
        if (c == QLatin1Char(')')) {
            ++depth;
        } else if (c == QLatin1Char('(')) {
            if (depth > 0) {
                --depth;
                continue;
            }
            qsizetype end = i;
            while (end > 0 && code[end - 1].isSpace())
                --end;
            qsizetype begin = end;
            while (begin > 0
                   && (code[begin - 1].isLetterOrNumber() || code[begin - 1] == QLatin1Char('_')
                       || code[begin - 1] == QLatin1Char(':') || code[begin - 1] == QLatin1Char('.')
                       || code[begin - 1] == QLatin1Char('>') || code[begin - 1] == QLatin1Char('-')))
                --begin;
            calls << code.mid(begin, end - begin);
        }
    }
    return calls;
}

// The last part of a called name: "db::changeWhere" and "changeWhere" alike.
QString calledName(const QString &call)
{
    static const QRegularExpression last(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)$"));
    const auto m = last.match(call);
    return m.hasMatch() ? m.captured(1) : QString();
}

const QSet<QString> &guardingCalls()
{
    static const QSet<QString> names{QStringLiteral("writeBackIfUnchanged"), QStringLiteral("writeBack"),
                                     QStringLiteral("callWrittenBack"), QStringLiteral("changeWhere")};
    return names;
}

// A statement that changes rows of a table (not of the procedure's own
// temporary table or table variable): an UPDATE or DELETE, whichever way its
// target is named (DATABASE..table, a placeholder, a table named without its
// database, or an alias that a FROM clause resolves), a TRUNCATE or a MERGE.
// `strictTable`: a target that is one word must be followed by what makes
// the text a statement (SET, FROM, WHERE, the end), so that words of a
// message ("Update the list") are not taken for one.
int changesIn(const QString &sql, bool strictTable)
{
    static const QString name = QStringLiteral("([#@]?[A-Za-z0-9_\\[\\]\"%.]+)");
    static const QString top = QStringLiteral("(?:TOP\\s*\\(\\s*\\d+\\s*\\)\\s*(?:PERCENT\\s*)?)?");
    static const QRegularExpression update(QStringLiteral("\\bUPDATE\\s+") + top + name + QStringLiteral("\\s+SET\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression remove(QStringLiteral("\\bDELETE\\s+") + top + QStringLiteral("(?:FROM\\s+)?") + name
                                               + QStringLiteral("(?=\\s+(?:FROM|WHERE|OUTPUT|OPTION)\\b|\\s*;|\\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression truncate(QStringLiteral("\\bTRUNCATE\\s+TABLE\\s+") + name,
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression merge(QStringLiteral("\\bMERGE\\s+") + top + QStringLiteral("(?:INTO\\s+)?") + name
                                              + QStringLiteral("(?:\\s+(?:AS\\s+)?\\w+)?\\s+USING\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // DELETE in loose text (a procedure's body): any target after it.
    static const QRegularExpression looseRemove(QStringLiteral("\\bDELETE\\s+") + top + QStringLiteral("(?:FROM\\s+)?") + name,
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyword(QStringLiteral("^(FROM|SET|WHERE|TOP)$"), QRegularExpression::CaseInsensitiveOption);
    int changes = 0;
    for (const QRegularExpression *re : {&update, strictTable ? &remove : &looseRemove, &truncate, &merge}) {
        auto it = re->globalMatch(sql);
        while (it.hasNext()) {
            const QString table = it.next().captured(1);
            if (table.startsWith(QLatin1Char('#')) || table.startsWith(QLatin1Char('@')))
                continue;
            if (keyword.match(table).hasMatch())
                continue;
            ++changes;
        }
    }
    return changes;
}

bool changesRows(const QString &sql, bool strictTable)
{
    return changesIn(sql, strictTable) > 0;
}

// "STATION..sp_X", "station.dbo.sp_X" → "STATION..SP_X".
QString canonicalProcedure(const QString &database, const QString &name)
{
    return database.toUpper() + QStringLiteral("..") + name.toUpper();
}

QString withoutSqlComments(QString sql)
{
    static const QRegularExpression line(QStringLiteral("--[^\\n]*"));
    static const QRegularExpression block(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    sql.remove(block);
    sql.remove(line);
    return sql;
}

// The hospital procedures that change existing rows: the demo database's
// emulations with an UPDATE or DELETE of a table (or calling such a
// procedure), and its native procedures whose code does.
QSet<QString> changingProcedures()
{
    QHash<QString, QString> texts;
    QDirIterator it(sourceRoot() + QStringLiteral("/hospital-db/procedures"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        texts.insert(canonicalProcedure(info.dir().dirName(), info.completeBaseName()), withoutSqlComments(readFile(path)));
    }
    QSet<QString> changing;
    for (auto p = texts.cbegin(); p != texts.cend(); ++p)
        if (changesRows(p.value(), false))
            changing.insert(p.key());
    // A procedure that runs one that changes rows changes them too.
    static const QRegularExpression exec(QStringLiteral("\\bEXEC(?:UTE)?\\s+\\[?([A-Za-z_]+)\\]?\\.(?:\\[?dbo\\]?)?\\.\\[?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (bool grew = true; grew;) {
        grew = false;
        for (auto p = texts.cbegin(); p != texts.cend(); ++p) {
            if (changing.contains(p.key()))
                continue;
            auto m = exec.globalMatch(p.value());
            while (m.hasNext()) {
                const auto hit = m.next();
                if (changing.contains(canonicalProcedure(hit.captured(1), hit.captured(2)))) {
                    changing.insert(p.key());
                    grew = true;
                    break;
                }
            }
        }
    }
    // Native procedures: a statement belongs to the procedure registered
    // last before it; one before any registration (a helper of the file)
    // to every procedure of the file.
    static const QRegularExpression procedureName(QStringLiteral("^([A-Za-z_]+)\\.(?:dbo)?\\.(\\w+)$"));
    QDirIterator natives(sourceRoot() + QStringLiteral("/hospital-db/native"), {QStringLiteral("*.cpp")}, QDir::Files);
    while (natives.hasNext()) {
        const CppFile file = readCpp(readFile(natives.next()));
        QStringList registered;
        bool helperChanges = false;
        QString current;
        for (const Text &t : file.texts) {
            const auto name = procedureName.match(t.value.trimmed());
            static const QRegularExpression registration(
                QStringLiteral("fullName\\s*=\\s*(?:QStringLiteral\\s*\\(|QLatin1String\\s*\\()?\\s*$"));
            if (name.hasMatch() && registration.match(file.code.left(t.at)).hasMatch()) {
                current = canonicalProcedure(name.captured(1), name.captured(2));
                registered << current;
                continue;
            }
            if (!changesRows(t.value, false))
                continue;
            if (current.isEmpty())
                helperChanges = true;
            else
                changing.insert(current);
        }
        if (helperChanges)
            for (const QString &p : registered)
                changing.insert(p);
    }
    return changing;
}

// One place of the program that changes existing rows.
struct Site {
    QString file;  // under src/
    int line = 0;
    QString what;  // the statement, or the procedure's name
    bool guarded = false;
};

// The places of one C++ file (`relative` under src/) that change rows: its
// statements, and the procedures of `procedures` it names, with or without
// their database ("sp_X", "dbo.sp_X" run in the connection's database).
QList<Site> sitesOf(const QString &relative, const QString &source, const QSet<QString> &procedures)
{
    static const QRegularExpression procedureName(
        QStringLiteral("\\b\\[?([A-Za-z_]+)\\]?\\.(?:\\[?dbo\\]?)?\\.\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"));
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*\\b"));
    QHash<QString, QString> byBareName;
    for (const QString &p : procedures)
        byBareName.insert(p.mid(p.indexOf(QLatin1String("..")) + 2), p);
    QList<Site> sites;
    const CppFile file = readCpp(source);
    for (const Text &t : file.texts) {
        QStringList found;
        if (changesRows(t.value, true))
            found << t.value.simplified();
        QString rest = t.value;
        auto m = procedureName.globalMatch(t.value);
        while (m.hasNext()) {
            const auto hit = m.next();
            const QString name = canonicalProcedure(hit.captured(1), hit.captured(2));
            if (procedures.contains(name))
                found << name;
            rest.replace(hit.capturedStart(), hit.capturedLength(), QString(hit.capturedLength(), QLatin1Char(' ')));
        }
        auto w = word.globalMatch(rest);
        while (w.hasNext()) {
            const QString bare = w.next().captured(0).toUpper();
            if (byBareName.contains(bare) && !found.contains(byBareName.value(bare)))
                found << byBareName.value(bare);
        }
        if (found.isEmpty())
            continue;
        const QStringList calls = enclosingCalls(file.code, t.at);
        // A name handed to a look-up of the procedure's parameters (their
        // number, the procedure's being there, a parameter's declared length)
        // runs nothing.
        static const QSet<QString> lookUps{QStringLiteral("CountProcedureParameters"),
                                           QStringLiteral("procedureParameterCount"), QStringLiteral("procedureExists"),
                                           QStringLiteral("parameterLength"), QStringLiteral("fitsParameter")};
        static const QSet<QString> wrappers{QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                                            QStringLiteral("QString")};
        qsizetype inner = 0;
        while (inner < calls.size() && wrappers.contains(calledName(calls[inner])))
            ++inner;
        if (inner < calls.size() && lookUps.contains(calledName(calls[inner]))) {
            found.removeIf([](const QString &what) { return !what.contains(QLatin1Char(' ')); });
            if (found.isEmpty())
                continue;
        }
        bool guarded = false;
        for (const QString &call : calls)
            guarded = guarded || guardingCalls().contains(calledName(call));
        const int line = int(source.left(t.at).count(QLatin1Char('\n'))) + 1;
        for (const QString &what : found)
            sites.append({relative, line, what, guarded});
    }
    return sites;
}

QList<Site> writingSites(const QSet<QString> &procedures)
{
    QList<Site> sites;
    const QDir src(sourceRoot() + QStringLiteral("/src"));
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = src.relativeFilePath(path);
        // The database layer itself: the T-SQL translator's words and the
        // number series it draws in one statement, not the program's saves.
        if (relative.startsWith(QLatin1String("platform/db/")))
            continue;
        sites += sitesOf(relative, readFile(path), procedures);
    }
    return sites;
}

// The places that change existing rows without either way, each with why.
// A place is named by its file and a piece of its statement (or the
// procedure's name), never by its line.
struct Unguarded {
    const char *file;
    const char *what;
    const char *why;
    int places = 1;  // the places of the file it names, no more
};

// Changes that need no guard: rows of the program's own that no other
// desktop's save decides from or writes back (work and print rows, a row
// the same save has just written), number series, logs.
const Unguarded kNeedNoGuard[] = {
    // Relative moves of the stock: each adds to or takes from what is stored
    // in one statement, writing over nobody's change. (With the stock check
    // on, a taking is a guarded change.)
    {"charges/clsDrug.cpp", "UPDATE INVENTORY..tbInvStock SET OnHand = ISNULL(OnHand, 0) - ?",
     "a relative move of the stock, in one statement", 2},
    // The save's own mark that the late charges it just posted are taken,
    // set under the admission's hold after the rows it marks.
    {"receivables/ReceivablePosting.cpp", "Set LateCharges = 0",
     "the save's own mark of its late charges (of an in-patient's or an out-patient's stay)", 2},
    // The user's own work rows, cleared by the save or print that fills
    // them again.
    {"orders/OrderSave.cpp", "DELETE STATION..tbNurse_StatRequest", "the user's own work rows, refilled by this save"},
    {"orders/OrderSave.cpp", "DELETE STATION..tbNurse_DepartmentCharging",
     "the user's own work rows, refilled by this save"},
    {"orders/LabRequestForm.cpp", "LABORATORY..LAB_CLEANUP_TBLABREQUESTFORM",
     "the user's own rows of the request form, refilled for the next print"},
    {"orders/LabFormReprint.cpp", "LABORATORY..LAB_CLEANUP_TBLABREQUESTFORM",
     "the user's own rows of the request form, refilled for the next print"},
    {"results/RadiologyPrint.cpp", "DELETE RADIOLOGY..tbRadioResult", "the user's own print rows of a result"},
    {"returns/CreditMemos.cpp", "INVENTORY..PHARMA_ERASECM", "the user's own staged lines of a credit memo"},
    // Print rows the hospital's procedures rebuild for one slip or report.
    {"charges/frmCharge.cpp", "STATION..SP_NWX_REPRINTCHARGESLIP", "rebuilds the print rows of one slip"},
    {"charges/ChargeSlips.cpp", "STATION..SP_NWX_REPRINTCHARGESLIP", "rebuilds the print rows of one slip"},
    {"charges/ChargeSlips.cpp", "Delete STATION..tbNWXChargePrint",
     "the print rows of the hospital's print procedure, which keeps the one slip being printed: emptied whole at "
     "each draw of a slip number, before the new slip's lines are added"},
    {"receivables/ReceivablePosting.cpp", "STATION..SP_NWX_REPRINTCHARGESLIP", "rebuilds the print rows of one slip"},
    {"assessments/AssessmentCore.cpp", "STATION..SP_NWX_PRINTASSESSMENT", "rebuilds the print rows of one assessment"},
    {"shell/WardReportData.cpp", "STATION..NURSE_DISCHARGELIST", "rebuilds this desktop's report rows"},
    {"shell/WardReportData.cpp", "PATIENT_DATA..SP_ADM_CENSUSBYSTATION", "rebuilds this desktop's report rows"},
    {"results/HeartPage.cpp", "STATION..NURSE_ADDECG_REP", "rebuilds this desktop's print rows of a result"},
    {"results/HeartPage.cpp", "STATION..NURSE_ADDPULMO_REP", "rebuilds this desktop's print rows of a result"},
    // Number series, each moved in one statement under the row's lock.
    {"returns/CreditMemos.cpp", "UPDATE INVENTORY..tbInvCreditMemo SET CreditMemo = CreditMemo + 1",
     "a number series, moved in one statement"},
    {"returns/CreditMemos.cpp", "UPDATE INVENTORY..tbInvCreditMemo SET CreditMemo = ?",
     "a number series, set past the numbers used after the row was locked by its move"},
    {"orders/OrderSave.cpp", "STATION..NURSE_APPENDNURSELOGBOOK",
     "moves the request number series and adds the request's rows"},
    {"supplies/RequestSave.cpp", "STATION..NURSE_APPENDNURSELOGBOOK",
     "moves the request number series and adds the request's rows"},
    // Rows the same save has just written.
    {"orders/OrderSave.cpp", "LABORATORY..LAB_NURSECHARGING2", "charges the requests this save has just written"},
    {"orders/OrderSave.cpp", "STATION..SP_NURSE_SAVE_XRCHARGING", "charges the requests this save has just written"},
    {"orders/OrderSave.cpp", "STATION..SP_NURSE_SAVE_USCHARGING", "charges the requests this save has just written"},
    {"orders/OrderSave.cpp", "STATION..SP_NURSE_SAVE_CTCHARGING", "charges the requests this save has just written"},
    {"orders/OrderSave.cpp", "STATION..SP_NURSE_SAVE_HSCHARGING", "charges the requests this save has just written"},
    {"charges/ChargePosting.cpp", "Update INVENTORY..tbInvStockcard Set PackageID",
     "the stock-card line this posting has just written"},
    {"charges/ChargePosting.cpp", "STATION..SP_OPENCLOSETANK", "opens a tank (flag 0 only adds its row)"},
    {"charges/ChargePosting.cpp", "Update Station..tbOpenClosetank Set Refnum",
     "labels the tank this posting has just opened (the one open tank without a slip)"},
    {"charges/ChargePosting.cpp", "Update Station..tbNurseLogBook Set Amount = 0",
     "the log-book line of the slip this posting has just written"},
    {"charges/ChargePosting.cpp", "Update Billing..tbBillDailyBill Set Amount = 0",
     "the bill line of the slip this posting has just written"},
    {"returns/ReturnPosting.cpp", "UPDATE INVENTORY..tbInvStockcard SET Remarks",
     "the stock-card lines of the credit memo this return has just drawn and written"},
    {"returns/ReturnPosting.cpp", "UPDATE STATION..tbNurseLogBook SET StationID",
     "stamps the ward taking the return on the returned line's log-book rows: only this ward's code, nothing the "
     "window showed, under the admission's hold once the line was found returnable there; no save decides from it "
     "(the ward's charge list is read by it)"},
    {"patients/NewPatients.cpp", "STATION..ADDADDITIONALERFEE",
     "adds the fee of a stay the save found still waiting on the station's list, under the admission's hold"},
    {"patients/NewPatients.cpp", "STATION..SAVEACKNOWLEDGEMENT",
     "acknowledges a stay the save found still waiting on the station's list, under the admission's hold; "
     "the procedure answers nothing"},
    // Guarded by the hospital's procedure itself, its answer read.
    {"results/frmAutoPrint.cpp", "STATION..SP_COMM_UPDATEMASTERFILE",
     "marks a result printed only while it is not (the procedure's WHERE); a second mark changes nothing"},
};

const std::span<const Unguarded> kLists[] = {kNeedNoGuard};

bool names(const Unguarded &u, const Site &s)
{
    return s.file == QLatin1String(u.file) && s.what.contains(QLatin1String(u.what), Qt::CaseInsensitive);
}

// What the sweep finds wrong with `sites`: a place that neither compares nor
// guards and is not listed; an entry of the list that names more places than
// it was listed for (a second statement beside a listed one, or one that
// holds its text), or a listed statement that changes more than one thing;
// an entry that names no place any longer.
QStringList sweepFindings(const QList<Site> &sites)
{
    QStringList findings;
    QHash<const Unguarded *, int> named;
    for (const Site &s : sites) {
        if (s.guarded)
            continue;
        const Unguarded *entry = nullptr;
        for (const std::span<const Unguarded> list : kLists)
            for (const Unguarded &u : list)
                if (!entry && names(u, s))
                    entry = &u;
        const QString where = QStringLiteral("%1:%2: %3").arg(s.file).arg(s.line).arg(s.what.left(120));
        if (!entry) {
            findings << QStringLiteral("compares nothing and guards nothing: ") + where;
            continue;
        }
        ++named[entry];
        if (s.what.contains(QLatin1Char(' ')) && changesIn(s.what, true) > 1)
            findings << QStringLiteral("listed, but changes more than its listed change: ") + where;
    }
    for (const std::span<const Unguarded> list : kLists)
        for (const Unguarded &u : list) {
            const int n = named.value(&u);
            if (n == 0)
                findings << QStringLiteral("listed but no longer unguarded: %1: %2").arg(QLatin1String(u.file), QLatin1String(u.what));
            else if (n > u.places)
                findings << QStringLiteral("listed for %1 place(s) but names %2: %3: %4")
                                .arg(u.places)
                                .arg(n)
                                .arg(QLatin1String(u.file), QLatin1String(u.what));
        }
    return findings;
}

const QSet<QString> &theChangingProcedures()
{
    static const QSet<QString> procedures = changingProcedures();
    return procedures;
}

const QList<Site> &theWritingSites()
{
    static const QList<Site> sites = writingSites(theChangingProcedures());
    return sites;
}

TEST(WritingStatements, EveryChangeOfAnExistingRowComparesOrIsGuarded)
{
    const QSet<QString> &procedures = theChangingProcedures();
    // The sweep finds what it must: the procedures the program is known to
    // call for a change of a record.
    for (const char *known : {"STATION..SP_NURSE_UPDATE_MAINTAINED_ROOM", "STATION..NURSE_SAVE_PROFILE",
                              "STATION..NURSE_SENDDCRNOTICE", "STATION..SP_NURSE_REVOKE_ASSESSMENT"})
        EXPECT_TRUE(procedures.contains(QLatin1String(known))) << known;
    const QList<Site> &sites = theWritingSites();
    ASSERT_GT(sites.size(), 20) << "the sources were not found under " << sourceRoot().toStdString();

    const QStringList findings = sweepFindings(sites);
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings:\n" << findings.join(QLatin1Char('\n')).toStdString();
}

// Statements planted in a file of the program (read with the file as it
// is, never written into the tree): each is a change that compares nothing,
// in a form the sweep must see through.
TEST(WritingStatements, ThePlantedFormsAreFound)
{
    const struct {
        const char *file;  // under src/
        const char *code;  // planted at the end of the file
    } planted[] = {
        // UPDATE of an alias that its FROM resolves
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"UPDATE L SET Amount = 0 FROM STATION..tbNurseLogBook L "
         "WHERE L.IDNum = ?\"), {id}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"UPDATE TOP (1) L SET Amount = 0 FROM \" \"STATION..tbNurseLogBook "
         "AS L JOIN BILLING..tbBillDailyBill B ON B.Refnum = L.ReferenceNum\")); }"},
        // DELETE of an alias
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"DELETE L FROM STATION..tbNurseLogBook L WHERE L.IDNum = ?\"), {id}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"DELETE FROM L FROM STATION..tbNurseLogBook AS L WHERE L.IDNum = ?\"), {id}); }"},
        // TRUNCATE, MERGE
        {"charges/ChargePosting.cpp", "void f(db::Connection &c) { c.execute(QStringLiteral(\"TRUNCATE TABLE STATION..tbNWXChargePrint\")); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"MERGE STATION..tbNurseLogBook AS T USING (SELECT ? AS IDNum) S "
         "ON T.IDNum = S.IDNum WHEN MATCHED THEN UPDATE SET Amount = 0;\"), {id}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"MERGE INTO STATION..tbNurseLogBook T USING STATION..tbX S ON 1 = 1 \"\n"
         "\"WHEN MATCHED THEN DELETE;\")); }"},
        // statements built with +
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c, const QString &t) { c.execute(QStringLiteral(\"UPDATE \") + t + QStringLiteral(\" SET Amount = 0 "
         "WHERE IDNum = ?\"), {id}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c, const QString &t) { c.execute(\"DELETE \" + t + \" WHERE IDNum = ?\", {id}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"UPDATE STATION..tbNurseLogBook\")\n    + QStringLiteral(\" SET Amount = 0\")); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c, const QString &db) { c.callProcedure(db + QStringLiteral(\"..sp_Nurse_Revoke_Assessment\"), {id}); }"},
        // a table or a procedure named without its database
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"UPDATE tbNurseLogBook SET Amount = 0 WHERE IDNum = ?\"), {id}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"DELETE FROM dbo.tbNurseLogBook WHERE IDNum = ?\"), {id}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.callProcedure(QStringLiteral(\"sp_Nurse_Update_Maintained_Room\"), {id, u, s}); }"},
        {"charges/ChargePosting.cpp",
         "void f(db::Connection &c) { c.callProcedure(QStringLiteral(\"dbo.Nurse_SendDcrNotice\"), {id}); }"},
        // in a file that holds a listed exception: a second statement
        // holding its text, and the listed statement grown by a change
        {"receivables/ReceivablePosting.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"UPDATE PATIENT_DATA..tbPatient Set LateCharges = 0, DcrDate = NULL "
         "WHERE IDNum = ?\"), {id}); }"},
        {"orders/OrderSave.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"DELETE STATION..tbNurse_StatRequest WHERE RequestNum = ?\"), {n}); }"},
        {"charges/clsDrug.cpp",
         "void f(db::Connection &c) { c.execute(QStringLiteral(\"UPDATE INVENTORY..tbInvStock SET OnHand = ISNULL(OnHand, 0) - ? "
         "WHERE ItemID = ?; DELETE INVENTORY..tbInvStock WHERE OnHand = 0\"), {q, i}); }"},
    };
    const QSet<QString> &procedures = theChangingProcedures();
    const QList<Site> &tree = theWritingSites();
    ASSERT_TRUE(sweepFindings(tree).isEmpty());
    for (const auto &p : planted) {
        const QString relative = QLatin1String(p.file);
        const QString source = readFile(sourceRoot() + QStringLiteral("/src/") + relative);
        ASSERT_FALSE(source.isEmpty()) << p.file;
        QList<Site> sites;
        for (const Site &s : tree)
            if (s.file != relative)
                sites << s;
        sites += sitesOf(relative, source + QLatin1Char('\n') + QLatin1String(p.code) + QLatin1Char('\n'), procedures);
        EXPECT_FALSE(sweepFindings(sites).isEmpty()) << "not found: " << p.code;
    }
}

class WritingHelpers : public testsupport::DemoDbTest {
protected:
    QString precautions()
    {
        return conn()
            .open(QStringLiteral("SELECT ISNULL(PRECAUTIONS, '') FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '261101'"))
            .text(0);
    }
};

// A save's helper writes back only inside the write of a compare; a
// guarded change needs its WHERE and answers the rows it changed.
TEST_F(WritingHelpers, WriteBackOnlyUnderACompareAndGuardedChangesCount)
{
    const QString update =
        QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET PRECAUTIONS = ? WHERE IDNum = '261101'");
    const QString before = precautions();
    EXPECT_THROW(db::writeBack(conn(), update, {QStringLiteral("UNSEEN")}), db::DbError);
    EXPECT_THROW(db::callWrittenBack(conn(), QStringLiteral("STATION..sp_Nurse_Update_Maintained_Room"),
                                     {QStringLiteral("261104"), QStringLiteral("SNURSE"), QStringLiteral("C")}),
                 db::DbError);
    EXPECT_EQ(precautions(), before);

    db::LoadedRecord shown;
    shown.set(QStringLiteral("Precautions"), before);
    const auto read = [this](db::Connection &c) {
        db::LoadedRecord now;
        now.set(QStringLiteral("Precautions"),
                c.open(QStringLiteral("SELECT ISNULL(PRECAUTIONS, '') FROM PATIENT_DATA..tbPatientHistory "
                                      "WHERE IDNum = '261101'"))
                    .text(0));
        return now;
    };
    EXPECT_FALSE(db::writeBackIfUnchanged(conn(), db::Hold::admission(QStringLiteral("261101")), shown, read, [&] {
        EXPECT_TRUE(db::writingBack(conn()));
        EXPECT_EQ(db::writeBack(conn(), update, {QStringLiteral("FALL RISK")}), 1);
    }));
    EXPECT_FALSE(db::writingBack(conn()));
    EXPECT_EQ(precautions(), "FALL RISK");

    EXPECT_THROW((void)db::changeWhere(conn(), QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET PRECAUTIONS = ''")),
                 db::DbError);
    EXPECT_EQ(precautions(), "FALL RISK");
    const QString guarded = QStringLiteral(
        "UPDATE PATIENT_DATA..tbPatientHistory SET PRECAUTIONS = ? WHERE IDNum = '261101' AND PRECAUTIONS = ?");
    EXPECT_EQ(db::changeWhere(conn(), guarded, {QStringLiteral("CONTACT"), QStringLiteral("FALL RISK")}), 1);
    EXPECT_EQ(db::changeWhere(conn(), guarded, {QStringLiteral("NONE"), QStringLiteral("FALL RISK")}), 0);
    EXPECT_EQ(precautions(), "CONTACT");
}

// A guarded change states its condition: every text handed to changeWhere
// has a WHERE.
TEST(WritingStatements, EveryGuardedChangeHasItsConditionInItsWhere)
{
    const QList<Site> &sites = theWritingSites();
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const Site &s : sites)
        if (s.guarded && s.what.contains(QLatin1Char(' ')))
            EXPECT_TRUE(where.match(s.what).hasMatch()) << s.file.toStdString() << ":" << s.line;
}

// The sweep reads C++ as the compiler does: a statement in a comment is
// none, adjacent literals are one text, and a statement is guarded only
// inside the call that guards it.
TEST(WritingStatements, TheSweepReadsTheCallAroundEachStatement)
{
    const QString source = QStringLiteral(
        "// conn.execute(\"UPDATE A..b SET x = 1\");\n"
        "void f(db::Connection &conn) {\n"
        "    conn.execute(QStringLiteral(\"UPDATE A..b SET x = ? \" \"WHERE y = ?\"), {1, 2});\n"
        "    (void)db::changeWhere(conn, QStringLiteral(\"DELETE A..c WHERE ok = ')'\"));\n"
        "    db::writeBackIfUnchanged(conn, h, loaded, [&](db::Connection &c) { return read(c); }, [&] {\n"
        "        conn.execute(QStringLiteral(\"UPDATE %1 SET z = 1 WHERE k = ?\").arg(t), {k});\n"
        "    });\n"
        "    log(QStringLiteral(\"UPDATE PRECAUTIONS: \") + text);\n"
        "}\n");
    const CppFile file = readCpp(source);
    QStringList seen;
    for (const Text &t : file.texts) {
        if (!changesRows(t.value, true))
            continue;
        bool guarded = false;
        for (const QString &call : enclosingCalls(file.code, t.at))
            guarded = guarded || guardingCalls().contains(calledName(call));
        seen << t.value.simplified() + (guarded ? QStringLiteral(" (guarded)") : QString());
    }
    EXPECT_EQ(seen, QStringList({"UPDATE A..b SET x = ? WHERE y = ?", "DELETE A..c WHERE ok = ')' (guarded)",
                                 "UPDATE %1 SET z = 1 WHERE k = ? (guarded)"}));
    EXPECT_FALSE(changesRows(QStringLiteral("DELETE FROM #work WHERE 1 = 1"), false));
    EXPECT_TRUE(changesRows(QStringLiteral("UPDATE STATION__tbX SET a = 1"), false));
}

} // namespace
