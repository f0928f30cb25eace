/*
 * Checks the text scrambler in both directions: mode E turns a text into hexadecimal, mode D turns
 * that back. Scrambled text opens with the start value in two characters, followed by one pair for
 * each character. Each pair is also the running value added to the next character, so a result
 * depends on the text before it. Unscrambling takes its first running value from the opening pair,
 * which is why the D calls pass no start. Fixed results come first, then round trips, then the
 * limits: short pairs, key reuse, refused modes, short texts and code 255.
 */
#include "shell/modEncryption.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using modEncryption::ScramblePassword;

namespace {

const QString E = QStringLiteral("E");
const QString D = QStringLiteral("D");
const QString kKey = QString::fromLatin1(modEncryption::kDefaultKey);

// Both ends are included: fromCodes(1, 254) has 254 characters, with code c at index c - 1.
QString fromCodes(int first, int last)
{
    QString s;
    for (int c = first; c <= last; ++c)
        s.append(QChar(c));
    return s;
}

// The quotes make a leading or trailing blank visible in a failure message.
std::string show(const QString &s)
{
    return ('"' + s + '"').toStdString();
}

} // namespace

TEST(ScramblePassword, TheSharedKeyAndStartValueHaveTheirForm)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{13}$")).match(kKey).hasMatch()) << show(kKey);
    // Values from 16 to 255 fill exactly two hexadecimal digits, "10" to "FF", so the opening pair
    // needs no padding.
    EXPECT_GE(modEncryption::kDefaultStartValue, 16);
    EXPECT_LE(modEncryption::kDefaultStartValue, 255);
}

// Worked by hand from the rule: v = (code + r) mod 255, XOR the key's next
// character, r = v. "hi" under key "AB" needs the modulo 255 (0x69 + 0xC9
// is 306: 51 modulo 255, 50 modulo 256); "hij" reuses the key's first
// character; "4" under key "A" and start 16 gives 0x05, written " 5".
TEST(ScramblePassword, ScramblesKnownTextsToKnownResults)
{
    struct Case {
        const char *key;
        int start;
        const char *text;
        const char *scrambled;
    } cases[] = {
        {"AB", 0x20, "", "20"},
        {"AB", 0x20, "h", "20C9"},
        {"AB", 0x20, "hi", "20C971"},
        {"AB", 0x20, "hij", "20C9719A"},
        {"A", 16, "4", "10 5"},
        {"A", 255, "", "FF"},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key), text = QString::fromLatin1(c.text);
        EXPECT_EQ(ScramblePassword(E, key, text, c.start), QString::fromLatin1(c.scrambled))
            << c.key << " " << c.start << " " << c.text;
        if (*c.text) {
            // For "10 5" the 16 must come out of the text itself: 0x05 XOR 0x41 is 0x44, less 0x10
            // is 0x34, which is "4".
            EXPECT_EQ(ScramblePassword(D, key, QString::fromLatin1(c.scrambled)), text) << c.scrambled;
        }
    }
}

TEST(ScramblePassword, ScrambledTextIsTheStartValueThenOnePairPerCharacter)
{
    const QRegularExpression pairs(QStringLiteral("^([0-9A-F]{2}| [0-9A-F])*$"));
    for (const QString &password : {QString(), QStringLiteral("nurse123"), fromCodes(1, 254)}) {
        const QString s = ScramblePassword(E, kKey, password);
        // The 254 codes, for instance, give 510 characters; an empty password gives the start
        // value alone.
        EXPECT_EQ(s.size(), 2 + 2 * password.size());
        EXPECT_EQ(s.left(2), QStringLiteral("%1").arg(modEncryption::kDefaultStartValue, 2, 16).toUpper());
        EXPECT_TRUE(pairs.match(s.mid(2)).hasMatch()) << show(s);
    }
}

// Codes 1 to 254 all differ modulo 255, so the sum can be undone; 0 and 255 would fall together.
TEST(ScramblePassword, UnscramblingGivesBackEveryCodeFrom1To254)
{
    struct Case {
        QString key;
        int start;
    } cases[] = {
        {kKey, modEncryption::kDefaultStartValue},
        {QStringLiteral("K"), 16},
        {QStringLiteral("ZY"), 255},
        {QStringLiteral("abc"), 0x80},
    };
    const QString all = fromCodes(1, 254);
    // In reverse order the codes meet other running values and other key characters.
    QString reversed = all;
    std::reverse(reversed.begin(), reversed.end());
    for (const Case &c : cases) {
        // The escape \xe9 ends before the "r", which is no hexadecimal digit, so it is one
        // character, code 233.
        for (const QString &text : {all, reversed, QStringLiteral("Ch\xe9rie 42 !")}) {
            const QString scrambled = ScramblePassword(E, c.key, text, c.start);
            EXPECT_EQ(ScramblePassword(D, c.key, scrambled), text) << c.key.toStdString() << " " << c.start;
        }
        // One character at a time too: each meets the start value itself.
        for (int code = 1; code <= 254; ++code) {
            const QString one = QString(QChar(code));
            const QString scrambled = ScramblePassword(E, c.key, one, c.start);
            // ASSERT ends the test at the first failing code instead of reporting up to 254 for
            // each key.
            ASSERT_EQ(ScramblePassword(D, c.key, scrambled), one) << "code " << code << " start " << c.start;
        }
    }
}

TEST(ScramblePassword, BytesBelowSixteenAreWrittenAsBlankAndDigit)
{
    // With key "A" and start 16 these are codes 48 to 63: they sum to 0x40 to 0x4F, and XOR 0x41
    // clears the high digit.
    int seen = 0;
    const QString all = fromCodes(1, 254);
    for (int i = 0; i < all.size(); ++i) {
        const QString one = all.mid(i, 1);
        const QString s = ScramblePassword(E, QStringLiteral("A"), one, 16);
        // Indexes 0 and 1 hold the start value "10"; the character's own pair begins at index 2.
        if (s.at(2) != QLatin1Char(' '))
            continue;
        ++seen;
        EXPECT_TRUE(s.at(3).isDigit() || (s.at(3) >= QLatin1Char('A') && s.at(3) <= QLatin1Char('F'))) << show(s);
        EXPECT_EQ(ScramblePassword(D, QStringLiteral("A"), s), one);
    }
    // Sixteen codes land below 16 (the XOR is one-to-one).
    EXPECT_EQ(seen, 16);
    // A lone last character is a pair of one.
    EXPECT_EQ(ScramblePassword(D, QStringLiteral("A"), QStringLiteral("105")), QStringLiteral("4"));
}

TEST(ScramblePassword, TheKeyRepeatsFromItsFirstCharacter)
{
    const QString text = QStringLiteral("Password With Blanks 123");
    // A one-character key XORs every character with that one character.
    EXPECT_EQ(ScramblePassword(E, QStringLiteral("K"), text), ScramblePassword(E, QString(30, QLatin1Char('K')), text));
    // A key shorter than the text is used again after its last character.
    const QString key = QStringLiteral("ABCDEFGHIJKLM");
    // The text has 24 characters: the 13-letter key starts over at the fourteenth, the doubled key
    // of 26 never does.
    EXPECT_EQ(ScramblePassword(E, key, text), ScramblePassword(E, key + key, text));
    // Here the fourteenth character meets "Z" instead of "A", so the results part at that pair.
    EXPECT_NE(ScramblePassword(E, key, text), ScramblePassword(E, key + QStringLiteral("Z") + key, text));
}

TEST(ScramblePassword, IsDeterministicAndTellsLetterCaseApart)
{
    EXPECT_EQ(ScramblePassword(E, kKey, QStringLiteral("nurse123")), ScramblePassword(E, kKey, QStringLiteral("nurse123")));
    EXPECT_NE(ScramblePassword(E, kKey, QStringLiteral("nurse123")), ScramblePassword(E, kKey, QStringLiteral("NURSE123")));
    EXPECT_NE(ScramblePassword(E, kKey, QStringLiteral("nurse123")), ScramblePassword(E, kKey, QStringLiteral("Nurse123")));
    // This key must stay different from the shared one, or the two results would be equal.
    EXPECT_NE(ScramblePassword(E, kKey, QStringLiteral("nurse123")),
              ScramblePassword(E, QStringLiteral("AZVRTMKLNWXPB"), QStringLiteral("nurse123")));
}

TEST(ScramblePassword, AnyOtherModeOrAnEmptyKeyGivesEmptyText)
{
    const QString scrambled = ScramblePassword(E, kKey, QStringLiteral("nurse123"));
    // An empty result here would leave the D checks below with nothing to refuse.
    ASSERT_FALSE(scrambled.isEmpty());
    // The mode is matched whole: letter case, a blank on either side or a second letter makes it
    // another mode.
    for (const char *mode : {"e", "d", "", " E", "E ", "ED", "X", "1"}) {
        EXPECT_TRUE(ScramblePassword(QString::fromLatin1(mode), kKey, QStringLiteral("nurse123")).isEmpty()) << mode;
        EXPECT_TRUE(ScramblePassword(QString::fromLatin1(mode), kKey, scrambled).isEmpty()) << mode;
    }
    // With no key not even the start value is written.
    EXPECT_TRUE(ScramblePassword(E, QString(), QStringLiteral("nurse123")).isEmpty());
    EXPECT_TRUE(ScramblePassword(D, QString(), scrambled).isEmpty());
}

TEST(ScramblePassword, TextsTooShortToHoldACharacterUnscrambleToNothing)
{
    EXPECT_EQ(ScramblePassword(E, kKey, QString()).size(), 2);
    // "5A" is a start value with no pair after it; a third character would already unscramble to
    // something.
    for (const char *text : {"", "5", "5A"})
        EXPECT_TRUE(ScramblePassword(D, kKey, QString::fromLatin1(text)).isEmpty()) << text;
}

// 255 + 255 is 0 modulo 255: code 255 meeting a running value of 255 comes
// back as code 0; met by any other running value it comes back unchanged.
TEST(ScramblePassword, Code255ComesBackAsZeroOnlyAfterARunningValueOf255)
{
    const QString c255(QChar(255));
    // The expected text is one character of code 0, not an empty string.
    EXPECT_EQ(ScramblePassword(D, kKey, ScramblePassword(E, kKey, c255, 255)), QString(QChar(0)));
    // With start 16, 255 + 16 is 16 modulo 255, the running value again; that difference of 0 has
    // to read as 255.
    for (int start : {16, 0x5A, 254})
        EXPECT_EQ(ScramblePassword(D, kKey, ScramblePassword(E, kKey, c255, start)), c255) << start;
}
