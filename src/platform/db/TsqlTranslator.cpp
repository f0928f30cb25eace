#include "platform/db/TsqlTranslator.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlServerEmulation.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <span>
#include <vector>

// The translator works in three steps: a tokenizer that knows T-SQL's
// literals, quoted names and comments; a tree of parentheses and CASE … END
// groups; and a translation of each statement clause by clause, where every
// expression is rebuilt from its operands so that SQL Server's operator
// semantics (the overloaded '+', division by zero, collation) are kept.
// Whatever it does not recognise raises DbError naming the construct: a query
// that fails loudly is better than one that quietly answers something else.

namespace db::tsql {

namespace {

enum class Tk { Word, Bracketed, Quoted, String, Number, Param, NamedParam, Op, LParen, RParen, Comma, Dot, Semicolon };

struct Token {
    Tk kind = Tk::Word;
    // Word, Number, Op, NamedParam: as written. Bracketed, Quoted: the name
    // without its quotes. String: the literal with its quotes (N dropped).
    QString text;
};

struct Node {
    enum class Kind { Leaf, Group, Case };
    Kind kind = Kind::Leaf;
    Token tok;
    std::vector<Node> kids; // Group: inside the parentheses; Case: between CASE and END
};

using Span = std::span<const Node>;

// What an expression is made of once its nodes are translated.
enum class Ik {
    Column,  // a (possibly qualified) column name
    Literal, // a string literal
    Number,
    Param,
    Null,
    Expr,    // a call, a parenthesised group, a CASE, or a rebuilt operation
    Keyword, // AND, OR, NOT, LIKE, IN, …
    Compare, // = <> != < > <= >=
    Arith,   // + - * / %
    Other    // ',' and a lone '*'
};

struct Item {
    Ik kind;
    QString text;
};

bool isAtom(const Item &it)
{
    switch (it.kind) {
    case Ik::Column:
    case Ik::Literal:
    case Ik::Number:
    case Ik::Param:
    case Ik::Null:
    case Ik::Expr:
        return true;
    default:
        return false;
    }
}

// Comparisons between two values neither of which is a column would use
// SQLite's BINARY collation (case- and blank-sensitive); they get the
// server collation explicitly.
bool needsCollation(const Item &it)
{
    return it.kind == Ik::Literal || it.kind == Ik::Param || it.kind == Ik::Expr;
}

QSet<QString> wordSet(const char *words)
{
    QSet<QString> set;
    for (const QString &w : QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        set.insert(w);
    return set;
}

// T-SQL's reserved words: never identifiers unless bracketed.
const QSet<QString> &reservedWords()
{
    static const QSet<QString> set = wordSet(
        "ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BROWSE BULK BY CASCADE CASE "
        "CHECK CHECKPOINT CLOSE CLUSTERED COALESCE COLLATE COLUMN COMMIT COMPUTE CONSTRAINT CONTAINS "
        "CONTAINSTABLE CONTINUE CONVERT CREATE CROSS CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP "
        "CURRENT_USER CURSOR DATABASE DBCC DEALLOCATE DECLARE DEFAULT DELETE DENY DESC DISK DISTINCT "
        "DISTRIBUTED DOUBLE DROP DUMP ELSE END ERRLVL ESCAPE EXCEPT EXEC EXECUTE EXISTS EXIT EXTERNAL FETCH "
        "FILE FILLFACTOR FOR FOREIGN FREETEXT FREETEXTTABLE FROM FULL FUNCTION GOTO GRANT GROUP HAVING "
        "HOLDLOCK IDENTITY IDENTITY_INSERT IDENTITYCOL IF IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY "
        "KILL LEFT LIKE LINENO LOAD MERGE NATIONAL NOCHECK NONCLUSTERED NOT NULL NULLIF OF OFF OFFSETS ON "
        "OPEN OPENDATASOURCE OPENQUERY OPENROWSET OPENXML OPTION OR ORDER OUTER OVER PERCENT PIVOT PLAN "
        "PRECISION PRIMARY PRINT PROC PROCEDURE PUBLIC RAISERROR READ READTEXT RECONFIGURE REFERENCES "
        "REPLICATION RESTORE RESTRICT RETURN REVERT REVOKE RIGHT ROLLBACK ROWCOUNT ROWGUIDCOL RULE SAVE "
        "SCHEMA SECURITYAUDIT SELECT SEMANTICKEYPHRASETABLE SEMANTICSIMILARITYDETAILSTABLE "
        "SEMANTICSIMILARITYTABLE SESSION_USER SET SETUSER SHUTDOWN SOME STATISTICS SYSTEM_USER TABLE "
        "TABLESAMPLE TEXTSIZE THEN TO TOP TRAN TRANSACTION TRIGGER TRUNCATE TRY_CONVERT TSEQUAL UNION "
        "UNIQUE UNPIVOT UPDATE UPDATETEXT USE USER VALUES VARYING VIEW WAITFOR WHEN WHERE WHILE WITH "
        "WITHIN WRITETEXT "
        // Not reserved in T-SQL, but never column names in the program's
        // texts and the mark of constructs the demo database cannot run.
        "OUTPUT APPLY OFFSET");
    return set;
}

// Keywords that go through an expression unchanged.
const QSet<QString> &expressionKeywords()
{
    static const QSet<QString> set = wordSet("AND OR NOT LIKE IN IS BETWEEN EXISTS ESCAPE ASC DESC AS DISTINCT");
    return set;
}

// Reserved words that are also function names.
const QSet<QString> &functionKeywords()
{
    static const QSet<QString> set = wordSet("COALESCE CONVERT NULLIF LEFT RIGHT");
    return set;
}

// SQLite's keywords: a T-SQL name that is one of them is bracketed.
const QSet<QString> &sqliteKeywords()
{
    static const QSet<QString> set = wordSet(
        "ABORT ACTION ADD AFTER ALL ALTER ALWAYS ANALYZE AND AS ASC ATTACH AUTOINCREMENT BEFORE BEGIN "
        "BETWEEN BY CASCADE CASE CAST CHECK COLLATE COLUMN COMMIT CONFLICT CONSTRAINT CREATE CROSS CURRENT "
        "CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DATABASE DEFAULT DEFERRABLE DEFERRED DELETE DESC "
        "DETACH DISTINCT DO DROP EACH ELSE END ESCAPE EXCEPT EXCLUDE EXCLUSIVE EXISTS EXPLAIN FAIL FILTER "
        "FIRST FOLLOWING FOR FOREIGN FROM FULL GENERATED GLOB GROUP GROUPS HAVING IF IGNORE IMMEDIATE IN "
        "INDEX INDEXED INITIALLY INNER INSERT INSTEAD INTERSECT INTO IS ISNULL JOIN KEY LAST LEFT LIKE "
        "LIMIT MATCH MATERIALIZED NATURAL NO NOT NOTHING NOTNULL NULL NULLS OF OFFSET ON OR ORDER OTHERS "
        "OUTER OVER PARTITION PLAN PRAGMA PRECEDING PRIMARY QUERY RAISE RANGE RECURSIVE REFERENCES REGEXP "
        "REINDEX RELEASE RENAME REPLACE RESTRICT RETURNING RIGHT ROLLBACK ROW ROWS SAVEPOINT SELECT SET "
        "TABLE TEMP TEMPORARY THEN TIES TO TRANSACTION TRIGGER UNBOUNDED UNION UNIQUE UPDATE USING VACUUM "
        "VALUES VIEW VIRTUAL WHEN WHERE WINDOW WITH WITHOUT");
    return set;
}

// Table hints that only steer SQL Server's locking; SQLite has nothing to
// steer, so they are dropped.
const QSet<QString> &harmlessHints()
{
    static const QSet<QString> set =
        wordSet("NOLOCK READUNCOMMITTED READCOMMITTED ROWLOCK PAGLOCK UPDLOCK HOLDLOCK REPEATABLEREAD SERIALIZABLE");
    return set;
}

// The T-SQL date parts and the names the emulation functions take.
const QHash<QString, QString> &dateParts()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        const auto add = [&m](const char *canonical, const char *aliases) {
            for (const QString &a : QString::fromLatin1(aliases).split(QLatin1Char(' ')))
                m.insert(a, QString::fromLatin1(canonical));
        };
        add("year", "YEAR YY YYYY");
        add("quarter", "QUARTER QQ Q");
        add("month", "MONTH MM M");
        add("dayofyear", "DAYOFYEAR DY Y");
        add("day", "DAY DD D");
        add("week", "WEEK WK WW");
        add("weekday", "WEEKDAY DW W");
        add("hour", "HOUR HH");
        add("minute", "MINUTE MI N");
        add("second", "SECOND SS S");
        add("millisecond", "MILLISECOND MS");
        return m;
    }();
    return map;
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_')))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return !sqliteKeywords().contains(name.toUpper());
}

QString quoteIdentifier(QString name)
{
    // SQLite's [..] has no escape for ']'; such names go in double quotes.
    if (name.contains(QLatin1Char(']')))
        return QLatin1Char('"') + name.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString identifierSql(const QString &name) { return isPlainIdentifier(name) ? name : quoteIdentifier(name); }

bool isLeaf(const Node &n, Tk k) { return n.kind == Node::Kind::Leaf && n.tok.kind == k; }
bool isWord(const Node &n) { return isLeaf(n, Tk::Word); }
bool isWord(const Node &n, const char *upper)
{
    // Asked of nearly every token for many words: the length tells most apart.
    const QLatin1String word(upper);
    return isWord(n) && n.tok.text.size() == word.size() && n.tok.text.compare(word, Qt::CaseInsensitive) == 0;
}
bool isGroup(const Node &n) { return n.kind == Node::Kind::Group; }
bool isOp(const Node &n, const char *op) { return isLeaf(n, Tk::Op) && n.tok.text == QLatin1String(op); }
bool isNameToken(const Node &n)
{
    return isLeaf(n, Tk::Word) || isLeaf(n, Tk::Bracketed) || isLeaf(n, Tk::Quoted);
}
QString upperWord(const Node &n) { return n.tok.text.toUpper(); }
bool isStatementWord(const Node &n)
{
    return isWord(n, "SELECT") || isWord(n, "INSERT") || isWord(n, "UPDATE") || isWord(n, "DELETE");
}
bool startsWithSelect(const Node &group) { return !group.kids.empty() && isWord(group.kids.front(), "SELECT"); }

// The name a token stands for (what SQL Server sees).
QString plainName(const Token &t) { return t.text; }

// A name token as SQLite text.
QString nameTokenSql(const Token &t)
{
    // T-SQL names may hold '#', '@' and '$', which SQLite takes only quoted.
    if (t.kind == Tk::Word)
        return identifierSql(t.text);
    return quoteIdentifier(t.text);
}

std::vector<Span> splitCommas(Span s)
{
    std::vector<Span> parts;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isLeaf(s[i], Tk::Comma)) {
            parts.push_back(s.subspan(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(s.subspan(start));
    return parts;
}

int countPositionalParams(Span s)
{
    int count = 0;
    for (const Node &n : s) {
        if (n.kind == Node::Kind::Leaf)
            count += n.tok.kind == Tk::Param ? 1 : 0;
        else
            count += countPositionalParams(n.kids);
    }
    return count;
}

QString joinItems(const std::vector<Item> &items)
{
    QString out;
    for (const Item &it : items) {
        if (!out.isEmpty() && it.text != QLatin1String(","))
            out += QLatin1Char(' ');
        out += it.text;
    }
    return out;
}

QString collateSuffix() { return QLatin1String(" COLLATE ") + QLatin1String(kServerCollation); }

struct ParsedName {
    QString sql;        // as SQLite text
    QString plain;      // as written, for messages
    bool demoTable = false;
    QString object;     // the object of a database-qualified name
    QString demoName;   // the demo database's table of a database-qualified name, unquoted
};

class Translator {
public:
    Translator(const QString &sql, const TranslateOptions &options) : m_sql(sql), m_options(options) {}

    QString run();

private:
    [[noreturn]] void fail(const QString &construct) const
    {
        throw DbError(QStringLiteral("Unsupported T-SQL construct: %1 in: %2").arg(construct, m_sql), m_sql);
    }

    std::vector<Token> tokenize() const;
    enum class Mode { Top, Paren, Case };
    std::vector<Node> buildTree(const std::vector<Token> &toks, size_t &idx, Mode mode) const;
    void collectQualifiers(const std::vector<Token> &toks);

    QString statementSql(Span s);
    QString querySql(Span s);
    QString selectSql(Span s, bool inCompound);
    QString selectListSql(Span s);
    QString fromSql(Span s);
    void tableReference(Span s, size_t &i, QString &out);
    QString joinSql(Span s, size_t &i);
    bool isJoinStart(Span s, size_t i) const;
    void checkHints(const Node &group) const;
    QString fromTableHints(const Node &group, const ParsedName &table) const;
    bool isHintGroup(const Node &group) const;
    QString insertSql(Span s);
    QString updateSql(Span s);
    QString deleteSql(Span s);
    QString orderListSql(Span s);
    QString aliasFor(const ParsedName &name) const;

    std::vector<Item> expressionItems(Span s);
    std::vector<Item> rawItems(Span s);
    std::vector<Item> foldArithmetic(const std::vector<Item> &in);
    Item additive(const std::vector<Item> &in, size_t &i);
    Item multiplicative(const std::vector<Item> &in, size_t &i);
    Item unary(const std::vector<Item> &in, size_t &i);
    bool startsOperand(const std::vector<Item> &in, size_t i) const;
    void applyCollation(std::vector<Item> &items);
    QString expressionSql(Span s);
    QString listSql(Span s);
    QString groupSql(const Node &group);
    QString caseSql(const Node &node);
    QString callSql(const Token &name, const Node &group);
    QString convertTypeSql(Span s, int *family);
    QString datePartName(Span s, const QString &function);

    ParsedName parseName(Span s, size_t &i);
    QString keywordConstruct(const QString &upper) const;
    QString describe(const Node &n) const;
    [[noreturn]] void failTrailing(const Node &n) const;
    void checkNotKeyword(const Node &n) const;

    const QString &m_sql;
    const TranslateOptions &m_options;
    QSet<QString> m_qualifiers; // upper-cased first parts of two-part names
};

// ---------------------------------------------------------------- tokens

std::vector<Token> Translator::tokenize() const
{
    std::vector<Token> out;
    const QString &s = m_sql;
    const qsizetype n = s.size();
    const auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            int depth = 0; // T-SQL block comments nest
            do {
                if (s[i] == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (s[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
            if (depth > 0)
                fail(QStringLiteral("unterminated /* comment"));
            continue;
        }
        const bool national = (c == QLatin1Char('N') || c == QLatin1Char('n')) && at(i + 1) == QLatin1Char('\'');
        if (c == QLatin1Char('\'') || national) {
            const qsizetype start = national ? i + 1 : i;
            qsizetype k = start + 1;
            for (;;) {
                if (k >= n)
                    fail(QStringLiteral("unterminated string literal"));
                if (s[k] == QLatin1Char('\'')) {
                    if (at(k + 1) == QLatin1Char('\'')) {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            out.push_back({Tk::String, s.mid(start, k - start + 1)});
            i = k + 1;
            continue;
        }
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            QString name;
            qsizetype k = i + 1;
            for (;;) {
                if (k >= n)
                    fail(c == QLatin1Char('[') ? QStringLiteral("unterminated [name]")
                                               : QStringLiteral("unterminated \"name\""));
                if (s[k] == close) {
                    if (at(k + 1) == close) {
                        name += close;
                        k += 2;
                        continue;
                    }
                    break;
                }
                name += s[k++];
            }
            if (name.isEmpty())
                fail(QStringLiteral("empty quoted name"));
            out.push_back({c == QLatin1Char('[') ? Tk::Bracketed : Tk::Quoted, name});
            i = k + 1;
            continue;
        }
        if (isAsciiDigit(c) || (c == QLatin1Char('.') && isAsciiDigit(at(i + 1)))) {
            if (c == QLatin1Char('0') && (at(i + 1) == QLatin1Char('x') || at(i + 1) == QLatin1Char('X')))
                fail(QStringLiteral("binary literal 0x…"));
            qsizetype k = i;
            while (k < n && isAsciiDigit(s[k]))
                ++k;
            if (at(k) == QLatin1Char('.')) {
                ++k;
                while (k < n && isAsciiDigit(s[k]))
                    ++k;
            }
            if ((at(k) == QLatin1Char('e') || at(k) == QLatin1Char('E')) &&
                (isAsciiDigit(at(k + 1)) ||
                 ((at(k + 1) == QLatin1Char('+') || at(k + 1) == QLatin1Char('-')) && isAsciiDigit(at(k + 2))))) {
                k += 2;
                while (k < n && isAsciiDigit(s[k]))
                    ++k;
            }
            out.push_back({Tk::Number, s.mid(i, k - i)});
            i = k;
            continue;
        }
        if (c == QLatin1Char('?')) {
            if (isAsciiDigit(at(i + 1)))
                fail(QStringLiteral("numbered parameter ?N"));
            out.push_back({Tk::Param, QStringLiteral("?")});
            ++i;
            continue;
        }
        if (c == QLatin1Char('@') || c == QLatin1Char('#')) {
            const bool system = c == QLatin1Char('@') && at(i + 1) == QLatin1Char('@');
            qsizetype k = i + (system ? 2 : 1);
            while (k < n && isIdentChar(s[k]))
                ++k;
            const QString word = s.mid(i, k - i);
            if (system)
                fail(word.toUpper());
            if (c == QLatin1Char('#'))
                fail(QStringLiteral("temporary table ") + word);
            if (k == i + 1)
                fail(QStringLiteral("'@' without a name"));
            out.push_back({Tk::NamedParam, word});
            i = k;
            continue;
        }
        if (isIdentStart(c)) {
            qsizetype k = i + 1;
            while (k < n && isIdentChar(s[k]))
                ++k;
            out.push_back({Tk::Word, s.mid(i, k - i)});
            i = k;
            continue;
        }
        switch (c.unicode()) {
        case '(':
            out.push_back({Tk::LParen, QStringLiteral("(")});
            ++i;
            continue;
        case ')':
            out.push_back({Tk::RParen, QStringLiteral(")")});
            ++i;
            continue;
        case ',':
            out.push_back({Tk::Comma, QStringLiteral(",")});
            ++i;
            continue;
        case '.':
            out.push_back({Tk::Dot, QStringLiteral(".")});
            ++i;
            continue;
        case ';':
            out.push_back({Tk::Semicolon, QStringLiteral(";")});
            ++i;
            continue;
        case ':':
            fail(at(i + 1) == QLatin1Char(':') ? QStringLiteral("::") : QStringLiteral("':'"));
        case '{':
        case '}':
            fail(QStringLiteral("ODBC escape sequence {…}"));
        case '$':
            fail(QStringLiteral("money literal $…"));
        default:
            break;
        }
        const QString two = s.mid(i, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=") ||
            two == QLatin1String("!=")) {
            out.push_back({Tk::Op, two});
            i += 2;
            continue;
        }
        if (two == QLatin1String("!<") || two == QLatin1String("!>"))
            fail(QStringLiteral("operator ") + two);
        if (two.size() == 2 && two[1] == QLatin1Char('=') && QStringLiteral("+-*/%&|^").contains(c))
            fail(QStringLiteral("compound assignment ") + two);
        if (QStringLiteral("=<>+-*/%").contains(c)) {
            out.push_back({Tk::Op, QString(c)});
            ++i;
            continue;
        }
        if (QStringLiteral("&|^~").contains(c))
            fail(QStringLiteral("bitwise operator ") + c);
        fail(QStringLiteral("character '%1'").arg(c));
    }
    return out;
}

std::vector<Node> Translator::buildTree(const std::vector<Token> &toks, size_t &idx, Mode mode) const
{
    std::vector<Node> out;
    while (idx < toks.size()) {
        const Token &t = toks[idx];
        if (t.kind == Tk::LParen) {
            Node g;
            g.kind = Node::Kind::Group;
            g.tok = t;
            ++idx;
            g.kids = buildTree(toks, idx, Mode::Paren);
            out.push_back(std::move(g));
            continue;
        }
        if (t.kind == Tk::RParen) {
            if (mode == Mode::Paren) {
                ++idx;
                return out;
            }
            fail(mode == Mode::Case ? QStringLiteral("CASE without END") : QStringLiteral("unbalanced ')'"));
        }
        if (t.kind == Tk::Word && t.text.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0) {
            Node c;
            c.kind = Node::Kind::Case;
            c.tok = t;
            ++idx;
            c.kids = buildTree(toks, idx, Mode::Case);
            out.push_back(std::move(c));
            continue;
        }
        if (mode == Mode::Case && t.kind == Tk::Word && t.text.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0) {
            ++idx;
            return out;
        }
        Node leaf;
        leaf.tok = t;
        out.push_back(std::move(leaf));
        ++idx;
    }
    if (mode == Mode::Paren)
        fail(QStringLiteral("unbalanced '('"));
    if (mode == Mode::Case)
        fail(QStringLiteral("CASE without END"));
    return out;
}

void Translator::collectQualifiers(const std::vector<Token> &toks)
{
    const auto nameLike = [](const Token &t) {
        return t.kind == Tk::Word || t.kind == Tk::Bracketed || t.kind == Tk::Quoted;
    };
    for (size_t k = 0; k + 2 < toks.size(); ++k) {
        if (!nameLike(toks[k]) || toks[k + 1].kind != Tk::Dot)
            continue;
        if (k > 0 && toks[k - 1].kind == Tk::Dot)
            continue;
        const Token &next = toks[k + 2];
        if (nameLike(next) || (next.kind == Tk::Op && next.text == QLatin1String("*")))
            m_qualifiers.insert(plainName(toks[k]).toUpper());
    }
}

// ---------------------------------------------------------------- helpers

QString Translator::keywordConstruct(const QString &upper) const
{
    static const QHash<QString, QString> named = [] {
        QHash<QString, QString> m;
        m.insert(QStringLiteral("BEGIN"), QStringLiteral("BEGIN … END block"));
        m.insert(QStringLiteral("END"), QStringLiteral("BEGIN … END block"));
        m.insert(QStringLiteral("OUTPUT"), QStringLiteral("OUTPUT clause"));
        m.insert(QStringLiteral("APPLY"), QStringLiteral("CROSS/OUTER APPLY"));
        m.insert(QStringLiteral("OVER"), QStringLiteral("window function OVER"));
        m.insert(QStringLiteral("FOR"), QStringLiteral("FOR clause"));
        m.insert(QStringLiteral("OPTION"), QStringLiteral("OPTION clause"));
        m.insert(QStringLiteral("OFFSET"), QStringLiteral("OFFSET … FETCH"));
        m.insert(QStringLiteral("FETCH"), QStringLiteral("OFFSET … FETCH"));
        m.insert(QStringLiteral("ANY"), QStringLiteral("comparison with ANY"));
        m.insert(QStringLiteral("SOME"), QStringLiteral("comparison with SOME"));
        m.insert(QStringLiteral("ALL"), QStringLiteral("comparison with ALL"));
        m.insert(QStringLiteral("EXCEPT"), QStringLiteral("EXCEPT"));
        m.insert(QStringLiteral("INTERSECT"), QStringLiteral("INTERSECT"));
        for (const char *w : {"DECLARE", "EXEC", "EXECUTE", "IF", "WHILE", "RETURN", "PRINT", "RAISERROR", "MERGE",
                              "PIVOT", "UNPIVOT", "COLLATE", "TRUNCATE", "CREATE", "DROP", "ALTER", "GOTO",
                              "WAITFOR", "USE", "CONTAINS", "FREETEXT", "TABLESAMPLE", "COMPUTE"})
            m.insert(QString::fromLatin1(w), QString::fromLatin1(w));
        return m;
    }();
    const auto it = named.find(upper);
    if (it != named.end())
        return *it;
    static const QSet<QString> statements = wordSet("SELECT INSERT UPDATE DELETE");
    if (statements.contains(upper))
        return QStringLiteral("second statement without ';' (%1)").arg(upper);
    if (reservedWords().contains(upper) || expressionKeywords().contains(upper))
        return QStringLiteral("misplaced keyword ") + upper;
    return QStringLiteral("keyword ") + upper;
}

QString Translator::describe(const Node &n) const
{
    switch (n.kind) {
    case Node::Kind::Group:
        return QStringLiteral("(…)");
    case Node::Kind::Case:
        return QStringLiteral("CASE");
    case Node::Kind::Leaf:
        break;
    }
    return n.tok.kind == Tk::Bracketed ? quoteIdentifier(n.tok.text) : n.tok.text;
}

void Translator::failTrailing(const Node &n) const
{
    if (isWord(n) && (reservedWords().contains(upperWord(n)) || expressionKeywords().contains(upperWord(n))))
        fail(keywordConstruct(upperWord(n)));
    fail(QStringLiteral("text after the end of the statement near ") + describe(n));
}

void Translator::checkNotKeyword(const Node &n) const
{
    if (isWord(n) && reservedWords().contains(upperWord(n)))
        fail(keywordConstruct(upperWord(n)));
}

ParsedName Translator::parseName(Span s, size_t &i)
{
    struct Part {
        bool present = false;
        bool star = false;
        Token tok;
    };
    std::vector<Part> parts;
    checkNotKeyword(s[i]);
    parts.push_back({true, false, s[i].tok});
    ++i;
    while (i < s.size() && isLeaf(s[i], Tk::Dot)) {
        ++i;
        if (i < s.size() && isNameToken(s[i])) {
            parts.push_back({true, false, s[i].tok});
            ++i;
        } else if (i < s.size() && isOp(s[i], "*")) {
            parts.push_back({true, true, {}});
            ++i;
            break;
        } else {
            parts.push_back({});
        }
    }
    QStringList plainParts;
    for (const Part &p : parts)
        plainParts << (p.star ? QStringLiteral("*") : p.present ? plainName(p.tok) : QString());
    ParsedName result;
    result.plain = plainParts.join(QLatin1Char('.'));
    if (!parts.back().present)
        fail(QStringLiteral("name ending in '.': ") + result.plain);
    const auto partSql = [](const Part &p) { return p.star ? QStringLiteral("*") : nameTokenSql(p.tok); };
    switch (parts.size()) {
    case 1:
        result.sql = partSql(parts[0]);
        return result;
    case 2:
        if (plainName(parts[0].tok).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("name without a database: ") + result.plain);
        result.sql = partSql(parts[0]) + QLatin1Char('.') + partSql(parts[1]);
        return result;
    case 3: {
        const Part &schema = parts[1];
        const bool dbo = !schema.present ||
                         (!schema.star && plainName(schema.tok).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0);
        if (!dbo || parts[2].star)
            fail(QStringLiteral("three-part name ") + result.plain);
        result.demoTable = true;
        result.object = plainName(parts[2].tok);
        result.demoName = demoTableName(plainName(parts[0].tok), result.object);
        result.sql = identifierSql(result.demoName);
        return result;
    }
    default:
        fail(QStringLiteral("four-part name ") + result.plain);
    }
}

QString Translator::aliasFor(const ParsedName &name) const
{
    // T-SQL lets "tbX.col" name a column of STATION..tbX; in SQLite the
    // table is STATION__tbX, so it gets the object's name as its alias.
    if (name.demoTable && m_qualifiers.contains(name.object.toUpper()))
        return QStringLiteral("AS ") + identifierSql(name.object);
    return {};
}

// ---------------------------------------------------------------- statements

QString Translator::run()
{
    const std::vector<Token> toks = tokenize();
    collectQualifiers(toks);
    size_t idx = 0;
    const std::vector<Node> top = buildTree(toks, idx, Mode::Top);
    QStringList statements;
    const Span all(top);
    size_t start = 0;
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && !isLeaf(all[i], Tk::Semicolon))
            continue;
        const Span stmt = all.subspan(start, i - start);
        start = i + 1;
        if (stmt.empty())
            continue;
        if (!statements.isEmpty() && !m_options.allowMultipleStatements)
            fail(QStringLiteral("multiple statements"));
        statements << statementSql(stmt);
    }
    if (statements.isEmpty())
        fail(QStringLiteral("empty statement"));
    return statements.join(QStringLiteral(";\n"));
}

QString Translator::statementSql(Span s)
{
    const Node &first = s[0];
    if (!isWord(first))
        fail(QStringLiteral("statement starting with ") + describe(first));
    const QString u = upperWord(first);
    if (u == QLatin1String("SELECT"))
        return querySql(s);
    if (u == QLatin1String("INSERT"))
        return insertSql(s);
    if (u == QLatin1String("UPDATE"))
        return updateSql(s);
    if (u == QLatin1String("DELETE"))
        return deleteSql(s);
    if (u == QLatin1String("WITH"))
        fail(QStringLiteral("WITH (common table expression)"));
    if (u == QLatin1String("SET")) {
        if (s.size() > 1 && isWord(s[1]))
            fail(QStringLiteral("SET ") + upperWord(s[1]));
        if (s.size() > 1 && isLeaf(s[1], Tk::NamedParam))
            fail(QStringLiteral("SET @variable"));
        fail(QStringLiteral("SET"));
    }
    if (u == QLatin1String("BEGIN") && s.size() > 1 && (isWord(s[1], "TRAN") || isWord(s[1], "TRANSACTION")))
        fail(QStringLiteral("BEGIN TRANSACTION"));
    if (u == QLatin1String("COMMIT") || u == QLatin1String("ROLLBACK") || u == QLatin1String("SAVE"))
        fail(QStringLiteral("transaction statement ") + u);
    if (reservedWords().contains(u))
        fail(keywordConstruct(u));
    fail(QStringLiteral("statement ") + first.tok.text);
}

QString Translator::querySql(Span s)
{
    std::vector<Span> members;
    QStringList operators;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isWord(s[i], "EXCEPT") || isWord(s[i], "INTERSECT"))
            fail(upperWord(s[i]));
        if (!isWord(s[i], "UNION"))
            continue;
        members.push_back(s.subspan(start, i - start));
        if (i + 1 < s.size() && isWord(s[i + 1], "ALL")) {
            operators << QStringLiteral("UNION ALL");
            ++i;
        } else {
            operators << QStringLiteral("UNION");
        }
        start = i + 1;
    }
    members.push_back(s.subspan(start));
    for (const Span &m : members)
        if (m.empty() || !isWord(m[0], "SELECT"))
            fail(m.empty() ? QStringLiteral("UNION without a SELECT")
                           : QStringLiteral("UNION member that is not a plain SELECT"));
    if (members.size() == 1)
        return selectSql(members[0], false);

    // The ORDER BY after the last member sorts the whole UNION.
    Span last = members.back();
    Span orderBy;
    bool hasOrder = false;
    for (size_t k = 0; k + 1 < last.size(); ++k) {
        if (isWord(last[k], "ORDER") && isWord(last[k + 1], "BY")) {
            orderBy = last.subspan(k + 2);
            members.back() = last.subspan(0, k);
            hasOrder = true;
            break;
        }
    }
    QString out;
    for (size_t j = 0; j < members.size(); ++j) {
        if (j > 0)
            out += QLatin1Char(' ') + operators[int(j - 1)] + QLatin1Char(' ');
        out += selectSql(members[j], true);
    }
    if (hasOrder) {
        if (orderBy.empty())
            fail(QStringLiteral("ORDER BY without items"));
        out += QStringLiteral(" ORDER BY ") + orderListSql(orderBy);
    }
    return out;
}

QString Translator::selectSql(Span s, bool inCompound)
{
    size_t i = 1;
    QString out = QStringLiteral("SELECT");
    if (i < s.size() && isWord(s[i], "DISTINCT")) {
        out += QStringLiteral(" DISTINCT");
        ++i;
    } else if (i < s.size() && isWord(s[i], "ALL")) {
        ++i;
    }
    QString limit;
    int topParams = 0;
    size_t afterTop = i;
    if (i < s.size() && isWord(s[i], "TOP")) {
        ++i;
        if (i >= s.size())
            fail(QStringLiteral("TOP without a count"));
        const Node &count = s[i];
        if (isLeaf(count, Tk::Number)) {
            for (QChar c : count.tok.text)
                if (!isAsciiDigit(c))
                    fail(QStringLiteral("TOP with a count that is not a whole number"));
            limit = count.tok.text;
        } else if (isGroup(count)) {
            if (count.kids.empty())
                fail(QStringLiteral("TOP without a count"));
            const std::vector<Item> items = expressionItems(count.kids);
            limit = items.size() == 1 ? items[0].text : QLatin1Char('(') + joinItems(items) + QLatin1Char(')');
            topParams = countPositionalParams(count.kids);
        } else {
            fail(QStringLiteral("TOP without a count"));
        }
        ++i;
        if (i < s.size() && isWord(s[i], "PERCENT"))
            fail(QStringLiteral("TOP … PERCENT"));
        if (i + 1 < s.size() && isWord(s[i], "WITH") && isWord(s[i + 1], "TIES"))
            fail(QStringLiteral("TOP … WITH TIES"));
        afterTop = i;
    }

    // Clause boundaries at this level, in the order T-SQL requires.
    static const char *const clauseWords[] = {"INTO", "FROM", "WHERE", "GROUP", "HAVING", "ORDER"};
    constexpr int clauseCount = 6;
    size_t clauseStart[clauseCount];
    size_t clauseEnd[clauseCount];
    bool present[clauseCount] = {};
    int lastClause = -1;
    size_t listEnd = s.size();
    for (size_t k = i; k < s.size(); ++k) {
        if (!isWord(s[k]))
            continue;
        if (isStatementWord(s[k]))
            fail(keywordConstruct(upperWord(s[k])));
        int which = -1;
        for (int c = 0; c < clauseCount; ++c)
            if (isWord(s[k], clauseWords[c]))
                which = c;
        if (which < 0)
            continue;
        if (which <= lastClause)
            fail(QStringLiteral("misplaced keyword ") + upperWord(s[k]));
        if (which == 0)
            fail(QStringLiteral("SELECT … INTO"));
        size_t bodyStart = k + 1;
        if (which == 3 || which == 5) {
            if (k + 1 >= s.size() || !isWord(s[k + 1], "BY"))
                fail(upperWord(s[k]) + QStringLiteral(" without BY"));
            bodyStart = k + 2;
        }
        if (lastClause >= 0)
            clauseEnd[lastClause] = k;
        else
            listEnd = k;
        present[which] = true;
        clauseStart[which] = bodyStart;
        clauseEnd[which] = s.size();
        lastClause = which;
        k = bodyStart - 1;
    }
    if (listEnd <= i)
        fail(QStringLiteral("SELECT without columns"));
    out += QLatin1Char(' ') + selectListSql(s.subspan(i, listEnd - i));
    const auto body = [&](int c) {
        const Span b = s.subspan(clauseStart[c], clauseEnd[c] - clauseStart[c]);
        if (b.empty())
            fail(QString::fromLatin1(clauseWords[c]) + QStringLiteral(" without its body"));
        return b;
    };
    if (present[1])
        out += QStringLiteral(" FROM ") + fromSql(body(1));
    if (present[2])
        out += QStringLiteral(" WHERE ") + expressionSql(body(2));
    if (present[3])
        out += QStringLiteral(" GROUP BY ") + orderListSql(body(3));
    if (present[4])
        out += QStringLiteral(" HAVING ") + expressionSql(body(4));
    if (present[5])
        out += QStringLiteral(" ORDER BY ") + orderListSql(body(5));
    if (!limit.isEmpty()) {
        // LIMIT comes last, so a '?' in TOP (?) would move behind every
        // other '?' of this SELECT and the arguments would bind wrongly.
        if (topParams > 0 && countPositionalParams(s.subspan(afterTop)) > 0)
            fail(QStringLiteral("TOP (?) ahead of other '?' parameters"));
        out += QStringLiteral(" LIMIT ") + limit;
        // SQLite allows LIMIT only at the end of a whole UNION.
        if (inCompound)
            out = QStringLiteral("SELECT * FROM (") + out + QLatin1Char(')');
    }
    return out;
}

QString Translator::selectListSql(Span s)
{
    QStringList columns;
    for (const Span &item : splitCommas(s)) {
        if (item.empty())
            fail(QStringLiteral("empty item in a SELECT list"));
        if (item.size() >= 2 && isLeaf(item[0], Tk::NamedParam) && isOp(item[1], "="))
            fail(QStringLiteral("variable assignment ") + item[0].tok.text);
        // "SELECT Total = a + b" names the column; in SQLite it would be a comparison.
        const Node &head = item[0];
        const bool aliasHead = isLeaf(head, Tk::Bracketed) || isLeaf(head, Tk::Quoted) || isLeaf(head, Tk::String) ||
                               (isWord(head) && !reservedWords().contains(upperWord(head)));
        if (item.size() >= 3 && aliasHead && isOp(item[1], "=")) {
            const QString alias = isLeaf(head, Tk::String) ? head.tok.text : nameTokenSql(head.tok);
            columns << expressionSql(item.subspan(2)) + QStringLiteral(" AS ") + alias;
            continue;
        }
        columns << expressionSql(item);
    }
    return columns.join(QStringLiteral(", "));
}

bool Translator::isJoinStart(Span s, size_t i) const
{
    if (i >= s.size() || !isWord(s[i]))
        return false;
    if (isWord(s[i], "LEFT") || isWord(s[i], "RIGHT"))
        return !(i + 1 < s.size() && isGroup(s[i + 1]));
    return isWord(s[i], "INNER") || isWord(s[i], "JOIN") || isWord(s[i], "FULL") || isWord(s[i], "CROSS") ||
           isWord(s[i], "OUTER");
}

QString Translator::joinSql(Span s, size_t &i)
{
    QStringList words;
    while (i < s.size() && isWord(s[i])) {
        const QString u = upperWord(s[i]);
        if (u == QLatin1String("APPLY"))
            fail(keywordConstruct(u));
        if (u != QLatin1String("INNER") && u != QLatin1String("LEFT") && u != QLatin1String("RIGHT") &&
            u != QLatin1String("FULL") && u != QLatin1String("CROSS") && u != QLatin1String("OUTER") &&
            u != QLatin1String("JOIN"))
            fail(QStringLiteral("join hint ") + u);
        words << u;
        ++i;
        if (u == QLatin1String("JOIN"))
            break;
    }
    const QString join = words.join(QLatin1Char(' '));
    static const QSet<QString> known = {
        QStringLiteral("JOIN"),       QStringLiteral("INNER JOIN"),       QStringLiteral("LEFT JOIN"),
        QStringLiteral("LEFT OUTER JOIN"), QStringLiteral("RIGHT JOIN"), QStringLiteral("RIGHT OUTER JOIN"),
        QStringLiteral("FULL JOIN"),  QStringLiteral("FULL OUTER JOIN"), QStringLiteral("CROSS JOIN")};
    if (!known.contains(join))
        fail(QStringLiteral("join ") + join);
    return join;
}

bool Translator::isHintGroup(const Node &group) const
{
    if (group.kids.empty())
        return false;
    for (const Span &h : splitCommas(group.kids))
        if (h.size() != 1 || !isWord(h[0]))
            return false;
    return true;
}

void Translator::checkHints(const Node &group) const
{
    if (group.kids.empty())
        fail(QStringLiteral("empty table hint"));
    for (const Span &h : splitCommas(group.kids)) {
        if (h.size() != 1 || !isWord(h[0]) || !harmlessHints().contains(upperWord(h[0])))
            fail(QStringLiteral("table hint ") + (h.empty() ? QString() : describe(h[0])));
    }
}

// The hints of a table read by a query: the locking ones, and INDEX(name),
// which makes the demo database read the table through that index of its
// (the schema's "<table>__<name>"), whatever its statistics say.
QString Translator::fromTableHints(const Node &group, const ParsedName &table) const
{
    QString indexedBy;
    for (const Span &h : splitCommas(group.kids)) {
        if (h.size() == 2 && isWord(h[0], "INDEX") && isGroup(h[1])) {
            const Span index(h[1].kids);
            if (!table.demoTable || !indexedBy.isEmpty() || index.size() != 1 || !isNameToken(index[0]))
                fail(QStringLiteral("table hint INDEX"));
            indexedBy = QStringLiteral("INDEXED BY ") +
                        identifierSql(table.demoName + QStringLiteral("__") + plainName(index[0].tok));
            continue;
        }
        if (h.size() != 1 || !isWord(h[0]) || !harmlessHints().contains(upperWord(h[0])))
            fail(QStringLiteral("table hint ") + (h.empty() ? QString() : describe(h[0])));
    }
    if (group.kids.empty())
        fail(QStringLiteral("empty table hint"));
    return indexedBy;
}

void Translator::tableReference(Span s, size_t &i, QString &out)
{
    const auto append = [&out](const QString &text) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += text;
    };
    const Node &n = s[i];
    ParsedName name;
    if (isGroup(n)) {
        if (n.kids.empty())
            fail(QStringLiteral("empty parentheses"));
        append(QLatin1Char('(') + (startsWithSelect(n) ? querySql(n.kids) : fromSql(n.kids)) + QLatin1Char(')'));
        ++i;
    } else if (isNameToken(n)) {
        name = parseName(s, i);
        if (i < s.size() && isGroup(s[i]) && !isHintGroup(s[i]))
            fail(QStringLiteral("table-valued function ") + name.plain);
        append(name.sql);
    } else {
        fail(QStringLiteral("FROM clause near ") + describe(n));
    }
    bool aliased = false;
    if (i < s.size() && isWord(s[i], "AS")) {
        ++i;
        if (i >= s.size() || !isNameToken(s[i]))
            fail(QStringLiteral("AS without an alias"));
        checkNotKeyword(s[i]);
        append(QStringLiteral("AS ") + nameTokenSql(s[i].tok));
        ++i;
        aliased = true;
    } else if (i < s.size() && isNameToken(s[i]) && !(isWord(s[i]) && (reservedWords().contains(upperWord(s[i]))))) {
        append(nameTokenSql(s[i].tok));
        ++i;
        aliased = true;
    }
    if (!aliased) {
        const QString alias = aliasFor(name);
        if (!alias.isEmpty())
            append(alias);
    }
    if (i + 1 < s.size() && isWord(s[i], "WITH") && isGroup(s[i + 1])) {
        const QString indexedBy = fromTableHints(s[i + 1], name);
        if (!indexedBy.isEmpty())
            append(indexedBy);
        i += 2;
    } else if (i < s.size() && isGroup(s[i])) {
        checkHints(s[i]);
        ++i;
    }
}

QString Translator::fromSql(Span s)
{
    QString out;
    bool expectTable = true;
    size_t i = 0;
    while (i < s.size()) {
        const Node &n = s[i];
        if (expectTable) {
            tableReference(s, i, out);
            expectTable = false;
            continue;
        }
        if (isLeaf(n, Tk::Comma)) {
            out += QLatin1Char(',');
            ++i;
            expectTable = true;
            continue;
        }
        if (isJoinStart(s, i)) {
            out += QLatin1Char(' ') + joinSql(s, i);
            expectTable = true;
            continue;
        }
        if (isWord(n, "ON")) {
            size_t e = i + 1;
            while (e < s.size() && !isLeaf(s[e], Tk::Comma) && !isJoinStart(s, e))
                ++e;
            if (e == i + 1)
                fail(QStringLiteral("ON without a condition"));
            out += QStringLiteral(" ON ") + expressionSql(s.subspan(i + 1, e - i - 1));
            i = e;
            continue;
        }
        if (isWord(n) && reservedWords().contains(upperWord(n)))
            fail(keywordConstruct(upperWord(n)));
        fail(QStringLiteral("FROM clause near ") + describe(n));
    }
    if (expectTable)
        fail(QStringLiteral("FROM clause without a table"));
    return out;
}

QString Translator::insertSql(Span s)
{
    size_t i = 1;
    if (i < s.size() && isWord(s[i], "INTO"))
        ++i;
    if (i < s.size() && isWord(s[i], "TOP"))
        fail(QStringLiteral("INSERT TOP"));
    if (i >= s.size() || !isNameToken(s[i]))
        fail(QStringLiteral("INSERT without a table"));
    const ParsedName target = parseName(s, i);
    QString out = QStringLiteral("INSERT INTO ") + target.sql;
    if (i + 1 < s.size() && isWord(s[i], "WITH") && isGroup(s[i + 1])) {
        checkHints(s[i + 1]);
        i += 2;
    }
    if (i < s.size() && isGroup(s[i])) {
        QStringList columns;
        for (const Span &c : splitCommas(s[i].kids)) {
            if (c.size() != 1 || !isNameToken(c[0]))
                fail(QStringLiteral("INSERT column list near ") + (c.empty() ? QStringLiteral(",") : describe(c[0])));
            checkNotKeyword(c[0]);
            columns << nameTokenSql(c[0].tok);
        }
        out += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
        ++i;
    }
    if (i >= s.size())
        fail(QStringLiteral("INSERT without VALUES or SELECT"));
    if (isWord(s[i], "VALUES")) {
        ++i;
        QStringList rows;
        for (;;) {
            if (i >= s.size() || !isGroup(s[i]))
                fail(QStringLiteral("VALUES without a row"));
            if (s[i].kids.empty())
                fail(QStringLiteral("empty VALUES row"));
            rows << QLatin1Char('(') + listSql(s[i].kids) + QLatin1Char(')');
            ++i;
            if (i < s.size() && isLeaf(s[i], Tk::Comma)) {
                ++i;
                continue;
            }
            break;
        }
        if (i < s.size())
            failTrailing(s[i]);
        return out + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
    }
    if (isWord(s[i], "SELECT"))
        return out + QLatin1Char(' ') + querySql(s.subspan(i));
    if (isWord(s[i], "DEFAULT") && i + 2 == s.size() && isWord(s[i + 1], "VALUES"))
        return out + QStringLiteral(" DEFAULT VALUES");
    if (isWord(s[i], "EXEC") || isWord(s[i], "EXECUTE"))
        fail(QStringLiteral("INSERT … EXEC"));
    failTrailing(s[i]);
}

QString Translator::updateSql(Span s)
{
    size_t i = 1;
    if (i < s.size() && isWord(s[i], "TOP"))
        fail(QStringLiteral("UPDATE TOP"));
    if (i >= s.size() || !isNameToken(s[i]))
        fail(QStringLiteral("UPDATE without a table"));
    const ParsedName target = parseName(s, i);
    QString out = QStringLiteral("UPDATE ") + target.sql;
    const QString alias = aliasFor(target);
    if (!alias.isEmpty())
        out += QLatin1Char(' ') + alias;
    if (i + 1 < s.size() && isWord(s[i], "WITH") && isGroup(s[i + 1])) {
        checkHints(s[i + 1]);
        i += 2;
    }
    if (i >= s.size() || !isWord(s[i], "SET"))
        fail(QStringLiteral("UPDATE without SET"));
    ++i;
    size_t where = s.size();
    for (size_t k = i; k < s.size(); ++k) {
        if (isStatementWord(s[k]))
            fail(keywordConstruct(upperWord(s[k])));
        if (isWord(s[k], "FROM"))
            fail(QStringLiteral("UPDATE … FROM"));
        if (isWord(s[k], "WHERE") && where == s.size())
            where = k;
    }
    QStringList assignments;
    for (const Span &a : splitCommas(s.subspan(i, where - i))) {
        if (a.empty())
            fail(QStringLiteral("empty item in SET"));
        if (isLeaf(a[0], Tk::NamedParam))
            fail(QStringLiteral("variable assignment ") + a[0].tok.text);
        if (!isNameToken(a[0]))
            fail(QStringLiteral("SET near ") + describe(a[0]));
        size_t j = 0;
        const ParsedName column = parseName(a, j);
        if (j >= a.size() || !isOp(a[j], "="))
            fail(QStringLiteral("SET without '=' after ") + column.plain);
        const Span value = a.subspan(j + 1);
        if (value.empty())
            fail(QStringLiteral("SET without a value for ") + column.plain);
        assignments << column.sql + QStringLiteral(" = ") + expressionSql(value);
    }
    out += QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
    if (where < s.size()) {
        const Span cond = s.subspan(where + 1);
        if (cond.empty())
            fail(QStringLiteral("WHERE without a condition"));
        out += QStringLiteral(" WHERE ") + expressionSql(cond);
    }
    return out;
}

QString Translator::deleteSql(Span s)
{
    size_t i = 1;
    if (i < s.size() && isWord(s[i], "TOP"))
        fail(QStringLiteral("DELETE TOP"));
    if (i < s.size() && isWord(s[i], "FROM"))
        ++i;
    if (i >= s.size() || !isNameToken(s[i]))
        fail(QStringLiteral("DELETE without a table"));
    const ParsedName target = parseName(s, i);
    QString out = QStringLiteral("DELETE FROM ") + target.sql;
    const QString alias = aliasFor(target);
    if (!alias.isEmpty())
        out += QLatin1Char(' ') + alias;
    if (i + 1 < s.size() && isWord(s[i], "WITH") && isGroup(s[i + 1])) {
        checkHints(s[i + 1]);
        i += 2;
    }
    if (i < s.size() && isWord(s[i], "FROM"))
        fail(QStringLiteral("DELETE … FROM (a second FROM)"));
    if (i < s.size() && isWord(s[i], "WHERE")) {
        const Span cond = s.subspan(i + 1);
        if (cond.empty())
            fail(QStringLiteral("WHERE without a condition"));
        return out + QStringLiteral(" WHERE ") + expressionSql(cond);
    }
    if (i < s.size())
        failTrailing(s[i]);
    return out;
}

QString Translator::orderListSql(Span s)
{
    QStringList terms;
    for (const Span &t : splitCommas(s)) {
        if (t.empty())
            fail(QStringLiteral("empty item in ORDER BY / GROUP BY"));
        std::vector<Item> items = expressionItems(t);
        // Sorting and grouping on a computed text would otherwise be
        // case-sensitive.
        const bool single = items.size() == 1 ||
                            (items.size() == 2 && items[1].kind == Ik::Keyword &&
                             (items[1].text == QLatin1String("ASC") || items[1].text == QLatin1String("DESC")));
        if (single && needsCollation(items[0]) && items[0].kind != Ik::Param)
            items[0].text += collateSuffix();
        terms << joinItems(items);
    }
    return terms.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- expressions

QString Translator::expressionSql(Span s)
{
    if (s.empty())
        fail(QStringLiteral("missing expression"));
    return joinItems(expressionItems(s));
}

QString Translator::listSql(Span s)
{
    QStringList parts;
    for (const Span &p : splitCommas(s)) {
        if (p.empty())
            fail(QStringLiteral("empty item in a list"));
        parts << expressionSql(p);
    }
    return parts.join(QStringLiteral(", "));
}

std::vector<Item> Translator::expressionItems(Span s)
{
    std::vector<Item> items = foldArithmetic(rawItems(s));
    applyCollation(items);
    return items;
}

QString Translator::groupSql(const Node &group)
{
    if (group.kids.empty())
        fail(QStringLiteral("empty parentheses"));
    if (startsWithSelect(group))
        return QLatin1Char('(') + querySql(group.kids) + QLatin1Char(')');
    return QLatin1Char('(') + listSql(group.kids) + QLatin1Char(')');
}

std::vector<Item> Translator::rawItems(Span s)
{
    std::vector<Item> items;
    size_t i = 0;
    while (i < s.size()) {
        const Node &n = s[i];
        if (n.kind == Node::Kind::Group) {
            items.push_back({Ik::Expr, groupSql(n)});
            ++i;
            continue;
        }
        if (n.kind == Node::Kind::Case) {
            items.push_back({Ik::Expr, caseSql(n)});
            ++i;
            continue;
        }
        const Token &t = n.tok;
        switch (t.kind) {
        case Tk::String:
            items.push_back({Ik::Literal, t.text});
            ++i;
            continue;
        case Tk::Number:
            items.push_back({Ik::Number, t.text});
            ++i;
            continue;
        case Tk::Param:
            items.push_back({Ik::Param, t.text});
            ++i;
            continue;
        case Tk::NamedParam:
            if (!m_options.allowNamedParameters)
                fail(QStringLiteral("named parameter ") + t.text);
            items.push_back({Ik::Param, t.text});
            ++i;
            continue;
        case Tk::Op: {
            const bool arith = t.text == QLatin1String("+") || t.text == QLatin1String("-") ||
                               t.text == QLatin1String("*") || t.text == QLatin1String("/") ||
                               t.text == QLatin1String("%");
            items.push_back({arith ? Ik::Arith : Ik::Compare, t.text});
            ++i;
            continue;
        }
        case Tk::Comma:
            items.push_back({Ik::Other, t.text});
            ++i;
            continue;
        case Tk::Semicolon:
            fail(QStringLiteral("';' inside a statement"));
        case Tk::Dot:
            fail(QStringLiteral("'.' without a name"));
        case Tk::LParen:
        case Tk::RParen:
            fail(QStringLiteral("unbalanced parentheses"));
        case Tk::Word: {
            const QString u = t.text.toUpper();
            const bool followedByGroup = i + 1 < s.size() && isGroup(s[i + 1]);
            const bool keyword = reservedWords().contains(u) || expressionKeywords().contains(u);
            if (followedByGroup && (!keyword || functionKeywords().contains(u))) {
                items.push_back({Ik::Expr, callSql(t, s[i + 1])});
                i += 2;
                continue;
            }
            if (u == QLatin1String("NULL")) {
                items.push_back({Ik::Null, QStringLiteral("NULL")});
                ++i;
                continue;
            }
            if (u == QLatin1String("CURRENT_TIMESTAMP")) {
                items.push_back({Ik::Expr, QStringLiteral("ns_getdate()")});
                ++i;
                continue;
            }
            if (expressionKeywords().contains(u)) {
                items.push_back({Ik::Keyword, u});
                ++i;
                continue;
            }
            if (keyword)
                fail(keywordConstruct(u));
            break;
        }
        case Tk::Bracketed:
        case Tk::Quoted:
            break;
        }
        const ParsedName name = parseName(s, i);
        if (i < s.size() && isGroup(s[i]))
            fail(QStringLiteral("function ") + name.plain);
        items.push_back({Ik::Column, name.sql});
    }
    return items;
}

bool Translator::startsOperand(const std::vector<Item> &in, size_t i) const
{
    while (i < in.size() && in[i].kind == Ik::Arith && (in[i].text == QLatin1String("+") || in[i].text == QLatin1String("-")))
        ++i;
    return i < in.size() && isAtom(in[i]);
}

Item Translator::unary(const std::vector<Item> &in, size_t &i)
{
    if (in[i].kind == Ik::Arith) {
        const QString sign = in[i].text;
        ++i;
        const Item inner = unary(in, i);
        // "- -1" must not become the comment "--1".
        const bool spaced = inner.text.startsWith(QLatin1Char('-')) || inner.text.startsWith(QLatin1Char('+'));
        return {inner.kind == Ik::Number ? Ik::Number : Ik::Expr,
                sign + (spaced ? QStringLiteral(" ") : QString()) + inner.text};
    }
    return in[i++];
}

Item Translator::multiplicative(const std::vector<Item> &in, size_t &i)
{
    Item left = unary(in, i);
    while (i < in.size() && in[i].kind == Ik::Arith &&
           (in[i].text == QLatin1String("*") || in[i].text == QLatin1String("/") || in[i].text == QLatin1String("%"))) {
        const QString op = in[i].text;
        ++i;
        if (!startsOperand(in, i))
            fail(QStringLiteral("operator %1 without a right operand").arg(op));
        const Item right = unary(in, i);
        const char *fn = op == QLatin1String("*") ? "ns_mul(" : op == QLatin1String("/") ? "ns_div(" : "ns_mod(";
        left = {Ik::Expr, QLatin1String(fn) + left.text + QStringLiteral(", ") + right.text + QLatin1Char(')')};
    }
    return left;
}

Item Translator::additive(const std::vector<Item> &in, size_t &i)
{
    Item left = multiplicative(in, i);
    while (i < in.size() && in[i].kind == Ik::Arith &&
           (in[i].text == QLatin1String("+") || in[i].text == QLatin1String("-"))) {
        const QString op = in[i].text;
        ++i;
        if (!startsOperand(in, i))
            fail(QStringLiteral("operator %1 without a right operand").arg(op));
        const Item right = multiplicative(in, i);
        const char *fn = op == QLatin1String("+") ? "ns_add(" : "ns_sub(";
        left = {Ik::Expr, QLatin1String(fn) + left.text + QStringLiteral(", ") + right.text + QLatin1Char(')')};
    }
    return left;
}

std::vector<Item> Translator::foldArithmetic(const std::vector<Item> &in)
{
    std::vector<Item> out;
    size_t i = 0;
    while (i < in.size()) {
        if (startsOperand(in, i)) {
            out.push_back(additive(in, i));
            continue;
        }
        const Item &it = in[i];
        if (it.kind == Ik::Arith) {
            // SELECT *, COUNT(*)
            if (it.text == QLatin1String("*")) {
                out.push_back({Ik::Other, it.text});
                ++i;
                continue;
            }
            fail(QStringLiteral("operator %1 without a left operand").arg(it.text));
        }
        out.push_back(it);
        ++i;
    }
    return out;
}

void Translator::applyCollation(std::vector<Item> &items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const Item &it = items[i];
        if (it.kind == Ik::Compare) {
            if (i == 0 || i + 1 >= items.size() || !isAtom(items[i - 1]) || !isAtom(items[i + 1]))
                fail(QStringLiteral("comparison %1 without two operands").arg(it.text));
            if (needsCollation(items[i - 1]) && needsCollation(items[i + 1]))
                items[i + 1].text += collateSuffix();
        } else if (it.kind == Ik::Keyword && (it.text == QLatin1String("IN") || it.text == QLatin1String("BETWEEN"))) {
            size_t left = i;
            if (left > 0 && items[left - 1].kind == Ik::Keyword && items[left - 1].text == QLatin1String("NOT"))
                --left;
            if (left > 0 && needsCollation(items[left - 1]))
                items[left - 1].text += collateSuffix();
        }
    }
}

QString Translator::caseSql(const Node &node)
{
    const Span s(node.kids);
    std::vector<size_t> marks; // positions of WHEN / THEN / ELSE
    for (size_t k = 0; k < s.size(); ++k)
        if (isWord(s[k], "WHEN") || isWord(s[k], "THEN") || isWord(s[k], "ELSE"))
            marks.push_back(k);
    if (marks.empty() || !isWord(s[marks[0]], "WHEN"))
        fail(QStringLiteral("CASE without WHEN"));
    const auto part = [&](size_t m) {
        const size_t from = marks[m] + 1;
        const size_t to = m + 1 < marks.size() ? marks[m + 1] : s.size();
        if (to <= from)
            fail(QStringLiteral("CASE with an empty ") + upperWord(s[marks[m]]));
        return s.subspan(from, to - from);
    };
    QString out = QStringLiteral("CASE");
    if (marks[0] > 0) {
        std::vector<Item> base = expressionItems(s.subspan(0, marks[0]));
        if (base.size() == 1 && needsCollation(base[0]))
            base[0].text += collateSuffix();
        out += QLatin1Char(' ') + joinItems(base);
    }
    size_t m = 0;
    while (m < marks.size() && isWord(s[marks[m]], "WHEN")) {
        if (m + 1 >= marks.size() || !isWord(s[marks[m + 1]], "THEN"))
            fail(QStringLiteral("WHEN without THEN"));
        out += QStringLiteral(" WHEN ") + expressionSql(part(m)) + QStringLiteral(" THEN ") + expressionSql(part(m + 1));
        m += 2;
    }
    if (m < marks.size()) {
        if (!isWord(s[marks[m]], "ELSE") || m + 1 != marks.size())
            fail(QStringLiteral("malformed CASE"));
        out += QStringLiteral(" ELSE ") + expressionSql(part(m));
    }
    return out + QStringLiteral(" END");
}

QString Translator::datePartName(Span s, const QString &function)
{
    if (s.size() == 1 && isWord(s[0])) {
        const auto it = dateParts().find(upperWord(s[0]));
        if (it != dateParts().end())
            return *it;
    }
    fail(QStringLiteral("%1 part %2").arg(function, s.empty() ? QString() : describe(s[0])));
}

// The target type of CONVERT/CAST as the text ns_convert() takes.
// family: 0 text, 1 whole number, 2 decimal/float, 3 date-time.
QString Translator::convertTypeSql(Span s, int *family)
{
    if (s.empty() || !isWord(s[0]))
        fail(QStringLiteral("conversion without a type"));
    const QString name = s[0].tok.text.toLower();
    if (s.size() > 2 || (s.size() == 2 && !isGroup(s[1])))
        fail(QStringLiteral("conversion to type ") + name);
    std::vector<Span> args;
    if (s.size() == 2)
        args = splitCommas(s[1].kids);
    const auto number = [&](const Span &a, int lo, int hi) {
        bool ok = false;
        const int v = a.size() == 1 && isLeaf(a[0], Tk::Number) ? a[0].tok.text.toInt(&ok) : 0;
        if (!ok || v < lo || v > hi)
            fail(QStringLiteral("conversion to type %1 with that size").arg(name));
        return v;
    };
    static const QSet<QString> textTypes = wordSet("varchar nvarchar char nchar");
    if (textTypes.contains(name)) {
        *family = 0;
        if (args.empty())
            return name + QStringLiteral("(30)");
        if (args.size() != 1)
            fail(QStringLiteral("conversion to type ") + name);
        if (args[0].size() == 1 && isWord(args[0][0], "MAX")) {
            if (!name.contains(QLatin1String("var")))
                fail(QStringLiteral("conversion to type %1(max)").arg(name));
            return name + QStringLiteral("(max)");
        }
        return QStringLiteral("%1(%2)").arg(name).arg(number(args[0], 1, 8000));
    }
    static const QSet<QString> wholeTypes = wordSet("int bigint smallint tinyint bit");
    if (wholeTypes.contains(name) && args.empty()) {
        *family = 1;
        return name;
    }
    if (name == QLatin1String("decimal") || name == QLatin1String("numeric")) {
        *family = 2;
        if (args.empty())
            return QStringLiteral("decimal(18,0)");
        if (args.size() > 2)
            fail(QStringLiteral("conversion to type ") + name);
        const int precision = number(args[0], 1, 38);
        const int scale = args.size() == 2 ? number(args[1], 0, precision) : 0;
        return QStringLiteral("decimal(%1,%2)").arg(precision).arg(scale);
    }
    if ((name == QLatin1String("money") || name == QLatin1String("smallmoney") || name == QLatin1String("real")) &&
        args.empty()) {
        *family = 2;
        return name;
    }
    if (name == QLatin1String("float") && args.size() <= 1) {
        if (args.size() == 1)
            number(args[0], 1, 53);
        *family = 2;
        return name;
    }
    if ((name == QLatin1String("datetime") || name == QLatin1String("smalldatetime") || name == QLatin1String("date")) &&
        args.empty()) {
        *family = 3;
        return name;
    }
    if (name == QLatin1String("datetime2") && args.size() <= 1) {
        if (args.size() == 1)
            number(args[0], 0, 7);
        *family = 3;
        return QStringLiteral("datetime");
    }
    fail(QStringLiteral("conversion to type ") + name);
}

QString Translator::callSql(const Token &nameTok, const Node &group)
{
    const QString u = nameTok.text.toUpper();
    const std::vector<Span> args = group.kids.empty() ? std::vector<Span>{} : splitCommas(group.kids);
    for (const Span &a : args)
        if (a.empty())
            fail(QStringLiteral("empty argument of ") + u);
    const auto arity = [&](size_t lo, size_t hi) {
        if (args.size() < lo || args.size() > hi)
            fail(QStringLiteral("function %1 with %2 arguments").arg(u).arg(args.size()));
    };
    const auto call = [&](const char *sqliteName, size_t lo, size_t hi) {
        arity(lo, hi);
        QStringList parts;
        for (const Span &a : args)
            parts << expressionSql(a);
        return QLatin1String(sqliteName) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    const auto convertCall = [&](const Span &type, const Span &value, const Span *style) {
        int family = 0;
        const QString typeSql = convertTypeSql(type, &family);
        QString out = QStringLiteral("ns_convert('%1', %2").arg(typeSql, expressionSql(value));
        if (style) {
            bool ok = false;
            const int st = style->size() == 1 && isLeaf((*style)[0], Tk::Number) ? (*style)[0].tok.text.toInt(&ok) : -1;
            if (!ok)
                fail(QStringLiteral("CONVERT style that is not a whole number"));
            const bool known = family == 0 || family == 3 ? isSupportedDateStyle(st) : st == 0;
            if (!known)
                fail(QStringLiteral("CONVERT style %1 to %2").arg(st).arg(typeSql));
            out += QStringLiteral(", %1").arg(st);
        }
        return out + QLatin1Char(')');
    };

    if (u == QLatin1String("ISNULL"))
        return call("IFNULL", 2, 2);
    if (u == QLatin1String("GETDATE"))
        return call("ns_getdate", 0, 0);
    if (u == QLatin1String("HOST_NAME"))
        return call("ns_host_name", 0, 0);
    if (u == QLatin1String("CONVERT")) {
        arity(2, 3);
        return convertCall(args[0], args[1], args.size() == 3 ? &args[2] : nullptr);
    }
    if (u == QLatin1String("CAST")) {
        arity(1, 1);
        const Span inner = args[0];
        size_t as = inner.size();
        for (size_t k = 0; k < inner.size(); ++k)
            if (isWord(inner[k], "AS"))
                as = k;
        if (as == inner.size() || as == 0)
            fail(QStringLiteral("CAST without AS"));
        return convertCall(inner.subspan(as + 1), inner.subspan(0, as), nullptr);
    }
    if (u == QLatin1String("DATEPART") || u == QLatin1String("DATENAME")) {
        arity(2, 2);
        return QStringLiteral("ns_%1('%2', %3)")
            .arg(u.toLower(), datePartName(args[0], u), expressionSql(args[1]));
    }
    if (u == QLatin1String("DATEADD") || u == QLatin1String("DATEDIFF")) {
        arity(3, 3);
        return QStringLiteral("ns_%1('%2', %3, %4)")
            .arg(u.toLower(), datePartName(args[0], u), expressionSql(args[1]), expressionSql(args[2]));
    }
    if (u == QLatin1String("YEAR") || u == QLatin1String("MONTH") || u == QLatin1String("DAY")) {
        arity(1, 1);
        return QStringLiteral("ns_datepart('%1', %2)").arg(u.toLower(), expressionSql(args[0]));
    }
    if (u == QLatin1String("IIF")) {
        arity(3, 3);
        return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
            .arg(expressionSql(args[0]), expressionSql(args[1]), expressionSql(args[2]));
    }
    if (u == QLatin1String("COUNT")) {
        arity(1, 1);
        if (args[0].size() == 1 && isOp(args[0][0], "*"))
            return QStringLiteral("COUNT(*)");
        return call("COUNT", 1, 1);
    }
    struct Simple {
        const char *tsql;
        const char *sqlite;
        size_t lo, hi;
    };
    static const Simple simple[] = {
        {"UPPER", "ns_upper", 1, 1},        {"LOWER", "ns_lower", 1, 1},
        {"LTRIM", "LTRIM", 1, 1},           {"RTRIM", "RTRIM", 1, 1},
        {"LEN", "ns_len", 1, 1},            {"SUBSTRING", "ns_substring", 3, 3},
        {"LEFT", "ns_left", 2, 2},          {"RIGHT", "ns_right", 2, 2},
        {"REPLACE", "ns_replace", 3, 3},    {"CHARINDEX", "ns_charindex", 2, 3},
        {"ABS", "ABS", 1, 1},               {"ROUND", "ns_round", 2, 3},
        {"FLOOR", "ns_floor", 1, 1},        {"CEILING", "ns_ceiling", 1, 1},
        {"COALESCE", "COALESCE", 2, 1000},  {"NULLIF", "NULLIF", 2, 2},
        {"SUM", "SUM", 1, 1},               {"MAX", "MAX", 1, 1},
        {"MIN", "MIN", 1, 1},               {"AVG", "ns_avg", 1, 1},
        {"SPACE", "ns_space", 1, 1},        {"REPLICATE", "ns_replicate", 2, 2},
        {"STR", "ns_str", 1, 3},            {"NCHAR", "char", 1, 1},
        // The code of the first character: a comparison of it sees letter
        // case, where one of the text follows the collation.
        {"UNICODE", "unicode", 1, 1},
    };
    for (const Simple &f : simple)
        if (u == QLatin1String(f.tsql))
            return call(f.sqlite, f.lo, f.hi);
    fail(QStringLiteral("function ") + nameTok.text);
}

} // namespace

QString demoTableName(const QString &database, const QString &object)
{
    return database.toUpper() + QStringLiteral("__") + object;
}

QString translate(const QString &tsql, const TranslateOptions &options)
{
    Translator translator(tsql, options);
    return translator.run();
}

} // namespace db::tsql
