#pragma once

#include <QString>

// The keyed, reversible scrambler with which the sign-in dialogs send a
// typed password to the database: the hospital's database stores and judges
// passwords in this form, so the algorithm cannot change. The scrambled text
// is as good as the password itself: it is never logged or shown.
namespace modEncryption {

// The key and start value every desktop of one database shares. They are
// settings of the current-user component; these are their defaults.
inline constexpr const char *kDefaultKey = "QZVRTMKLNWXPB";
inline constexpr int kDefaultStartValue = 0x5A;

// mode "E" scrambles, "D" unscrambles (exactly these letters); any other
// mode, or an empty key, answers empty text. Characters are taken by their
// Latin-1 codes. The start value must lie in 16..255.
QString ScramblePassword(const QString &mode, const QString &key, const QString &text,
                         int startValue = kDefaultStartValue);

} // namespace modEncryption
