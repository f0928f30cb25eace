/*
 * Converts RTF text to an HTML fragment or to plain text in a single pass. Walker scans the
 * characters with a stack of formatting states, one pushed per open brace, and hands finished runs
 * and breaks to two callbacks. Both converters first test the input with isRtf and return early
 * for anything else. They hold each break back until more text or another break follows, so output
 * grows strictly in document order. Escaping happens per run, before tags are put around it.
 */
#include "platform/text/RtfText.h"

#include <QStringList>
#include <QVector>

namespace text {

namespace {

// The formatting in force at one point of the document. It is copied whole at "{" and put back at
// "}", so changes made inside a group end with it.
struct State {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;  // a destination group that is not body text
    int skipAfterUnicode = 1;
};

// The groups whose text is never shown.
bool isHiddenDestination(const QString &word)
{
    static const QStringList hidden = {
        QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),      QStringLiteral("pict"),      QStringLiteral("object"),
        QStringLiteral("header"),    QStringLiteral("footer"),    QStringLiteral("headerl"),
        QStringLiteral("headerr"),   QStringLiteral("footerl"),   QStringLiteral("footerr"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
        QStringLiteral("generator"), QStringLiteral("xmlnstbl"),  QStringLiteral("themedata"),
        QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),    QStringLiteral("author"),    QStringLiteral("operator"),
        QStringLiteral("title"),     QStringLiteral("subject"),   QStringLiteral("keywords"),
        QStringLiteral("comment"),   QStringLiteral("doccomm"),   QStringLiteral("bkmkstart"),
        QStringLiteral("bkmkend"),   QStringLiteral("fldinst"),
    };
    return hidden.contains(word);
}

// Walks the document and hands out runs of text with their state, and the
// breaks between paragraphs and lines.
class Walker {
public:
    enum class Break { Paragraph, Line };

    explicit Walker(const QString &rtf) : m_s(rtf) {}

    // Calls onText with each non-empty run and the state it was written under, and onBreak between
    // runs. Text must be flushed before any change of state or any break; otherwise it would be
    // reported with the wrong formatting or on the wrong side of the break.
    template <class OnText, class OnBreak>
    void run(OnText onText, OnBreak onBreak)
    {
        QVector<State> stack;
        State st;
        QString run;
        // Reads st by reference, so it reports the state at the moment of the call. Empty runs are
        // not reported, which the converters rely on: onText always means real text.
        auto flush = [&] {
            if (!run.isEmpty()) {
                onText(run, st);
                run.clear();
            }
        };
        int skip = 0;  // characters still to skip after \uN
        const int n = int(m_s.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = m_s[i];
            if (c == u'{') {
                flush();
                // Saved before hidden is set below, so the matching "}" brings back the visible
                // state. Groups nested inside inherit hidden through the copy.
                stack.push_back(st);
                // "{\*\dest ...}" is a destination the reader may ignore.
                if (i + 2 < n && m_s[i + 1] == u'\\' && m_s[i + 2] == u'*')
                    st.hidden = true;
                continue;
            }
            if (c == u'}') {
                flush();
                // A "}" without a matching "{" leaves the current state as it is.
                if (!stack.isEmpty()) {
                    st = stack.back();
                    stack.pop_back();
                }
                continue;
            }
            // Raw line ends only lay out the RTF source; they are neither text nor counted as
            // fallback characters.
            if (c == u'\r' || c == u'\n')
                continue;
            if (c != u'\\') {
                if (skip > 0) {
                    --skip;
                    continue;
                }
                if (!st.hidden)
                    run += c;
                continue;
            }
            // A control symbol or word.
            if (i + 1 >= n)
                break;
            const QChar next = m_s[i + 1];
            // An escaped backslash or brace is one literal character, and counts as one when a
            // fallback is being skipped.
            if (next == u'\\' || next == u'{' || next == u'}') {
                ++i;
                if (skip > 0) {
                    --skip;
                    continue;
                }
                if (!st.hidden)
                    run += next;
                continue;
            }
            if (next == u'\'') {
                // \'hh: a character of the Windows code page.
                bool ok = false;
                const int code = m_s.mid(i + 2, 2).toInt(&ok, 16);
                // With the loop's own step this passes four characters: the backslash, the quote
                // and two hex digits. For \'e9 the code is 0xE9.
                i += 3;
                if (skip > 0) {
                    --skip;
                    continue;
                }
                if (ok && !st.hidden)
                    run += cp1252(code);
                continue;
            }
            if (next == u'~') {
                ++i;
                if (!st.hidden)
                    run += QChar(0x00A0);
                continue;
            }
            // Of these symbols only \_ leaves something, a plain hyphen; the others vanish from
            // the text.
            if (next == u'-' || next == u'_' || next == u'*' || next == u':' || next == u'|') {
                ++i;
                if (next == u'_' && !st.hidden)
                    run += u'-';
                continue;
            }
            // A backslash right before a line end means the same as \par.
            if (next == u'\r' || next == u'\n') {
                ++i;
                if (!st.hidden) {
                    flush();
                    onBreak(Break::Paragraph);
                }
                continue;
            }
            int j = i + 1;
            QString word;
            // isLetter also accepts accented letters, so the range check keeps the word to ASCII
            // and leaves such a letter as text.
            while (j < n && m_s[j].isLetter() && m_s[j].unicode() < 128)
                word += m_s[j++];
            QString num;
            if (j < n && (m_s[j] == u'-' || m_s[j].isDigit())) {
                num += m_s[j++];
                while (j < n && m_s[j].isDigit())
                    num += m_s[j++];
            }
            // Only one space is taken: in "\b  x" the second one is shown.
            if (j < n && m_s[j] == u' ')
                ++j;  // the delimiter belongs to the control word
            // Steps back one because the loop advances i before reading the next character.
            i = j - 1;
            if (word.isEmpty())
                continue;
            const bool hasNum = !num.isEmpty() && num != QLatin1String("-");
            // A word without a number counts as 1, so \b turns bold on and \b0 turns it off.
            const int value = hasNum ? num.toInt() : 1;
            if (isHiddenDestination(word)) {
                st.hidden = true;
                continue;
            }
            if (st.hidden)
                continue;
            if (word == QLatin1String("par") || word == QLatin1String("sect") || word == QLatin1String("page")) {
                flush();
                onBreak(Break::Paragraph);
            } else if (word == QLatin1String("line")) {
                flush();
                onBreak(Break::Line);
            } else if (word == QLatin1String("tab")) {
                run += u'\t';
            } else if (word == QLatin1String("b")) {
                flush();
                st.bold = value != 0;
            } else if (word == QLatin1String("i")) {
                flush();
                st.italic = value != 0;
            } else if (word == QLatin1String("ul")) {
                flush();
                st.underline = value != 0;
            } else if (word == QLatin1String("ulnone")) {
                flush();
                st.underline = false;
            } else if (word == QLatin1String("plain")) {
                flush();
                st.bold = st.italic = st.underline = false;
            } else if (word == QLatin1String("uc")) {
                st.skipAfterUnicode = value;
            } else if (word == QLatin1String("u")) {
                // RTF writes the code as a signed 16-bit number, so larger ones arrive negative:
                // -3913 + 65536 = 61623, which is U+F0B7.
                int code = value;
                if (code < 0)
                    code += 65536;
                run += QChar(char16_t(code));
                skip = st.skipAfterUnicode;
            } else if (word == QLatin1String("emdash")) {
                run += QChar(0x2014);
            } else if (word == QLatin1String("endash")) {
                run += QChar(0x2013);
            } else if (word == QLatin1String("bullet")) {
                run += QChar(0x2022);
            } else if (word == QLatin1String("lquote")) {
                run += QChar(0x2018);
            } else if (word == QLatin1String("rquote")) {
                run += QChar(0x2019);
            } else if (word == QLatin1String("ldblquote")) {
                run += QChar(0x201C);
            } else if (word == QLatin1String("rdblquote")) {
                run += QChar(0x201D);
            }
        }
        // Reports text left over when the document ends without its closing brace.
        flush();
    }

private:
    // Only 0x80 to 0x9F differ from Unicode and go through the table; other codes are used as they
    // are. \'93 picks index 19, U+201C. Positions without a character give U+FFFD.
    static QChar cp1252(int code)
    {
        static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                          0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
        if (code >= 0x80 && code < 0xA0)
            return QChar(high[code - 0x80]);
        return QChar(char16_t(code));
    }

    QString m_s;
};

QString escapeLines(const QString &plain)
{
    // Escaping must come first, or the tags added below would be escaped too.
    QString html = plain.toHtmlEscaped();
    // The pair goes before the single characters, so that a Windows line end gives one break
    // instead of two.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(u'\n', QLatin1String("<br>"));
    html.replace(u'\r', QLatin1String("<br>"));
    html.replace(u'\t', QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;"));
    return html;
}

} // namespace

bool isRtf(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

QString rtfToHtml(const QString &rtf)
{
    if (!isRtf(rtf))
        return escapeLines(rtf);
    QString html;
    bool pendingBreak = false;
    // Trimmed as in isRtf, so the walk starts at the opening brace.
    Walker(rtf.trimmed()).run(
        [&](const QString &run, const State &st) {
            if (pendingBreak) {
                html += QLatin1String("<br>");
                pendingBreak = false;
            }
            QString piece = escapeLines(run);
            // Each run closes its own tags, so tags never overlap between runs. Bold ends up
            // outermost: <b><i><u>x</u></i></b>.
            if (st.underline)
                piece = QLatin1String("<u>") + piece + QLatin1String("</u>");
            if (st.italic)
                piece = QLatin1String("<i>") + piece + QLatin1String("</i>");
            if (st.bold)
                piece = QLatin1String("<b>") + piece + QLatin1String("</b>");
            html += piece;
        },
        [&](Walker::Break) {
            // A break at the very end of the document adds no empty line.
            if (pendingBreak)
                html += QLatin1String("<br>");
            // Written only when something follows: "a\par\par b\par" gives "a<br><br>b".
            pendingBreak = true;
        });
    return html;
}

QString rtfToPlainText(const QString &rtf)
{
    if (!isRtf(rtf))
        return rtf;
    QString out;
    bool pendingBreak = false;
    // Same handling of breaks as in rtfToHtml, but formatting is ignored and tabs stay tabs.
    Walker(rtf.trimmed()).run(
        [&](const QString &run, const State &) {
            if (pendingBreak) {
                out += u'\n';
                pendingBreak = false;
            }
            out += run;
        },
        [&](Walker::Break) {
            if (pendingBreak)
                out += u'\n';
            pendingBreak = true;
        });
    return out;
}

} // namespace text
