/*
 * Turns text into hex pairs and back with a repeating key, chaining each character to the pair
 * before it, so decoding runs left to right from the start value stored in front.
 */
#include "shell/modEncryption.h"

namespace modEncryption {

namespace {

QString hexPair(int v)
{
    // Pads with a space, not a zero: 10 becomes " A", which is why decoding trims each pair.
    return QString::number(v, 16).toUpper().rightJustified(2, u' ');
}

} // namespace

QString ScramblePassword(const QString &mode, const QString &key, const QString &text, int startValue)
{
    if (key.isEmpty() || startValue < 16 || startValue > 255)
        return QString();
    const QByteArray k = key.toLatin1();
    if (mode == QLatin1String("E")) {
        const QByteArray t = text.toLatin1();
        QString out = hexPair(startValue);
        int r = startValue;
        int kp = 0;
        for (const char ch : t) {
            int v = (int(quint8(ch)) + r) % 255;
            // Counts from 1 and wraps to 1 after the key's last character; decoding must step
            // identically.
            kp = kp >= k.size() ? 1 : kp + 1;
            v ^= int(quint8(k[kp - 1]));
            out += hexPair(v);
            r = v;
        }
        return out;
    }
    if (mode == QLatin1String("D")) {
        if (text.size() < 3)
            return QString();
        bool ok = false;
        int r = text.left(2).trimmed().toInt(&ok, 16);
        if (!ok)
            return QString();
        QByteArray out;
        int kp = 0;
        for (int i = 2; i < text.size(); i += 2) {
            const int p = text.mid(i, 2).trimmed().toInt(&ok, 16);
            if (!ok)
                return QString();
            kp = kp >= k.size() ? 1 : kp + 1;
            const int x = p ^ int(quint8(k[kp - 1]));
            // Undoes the sum modulo 255: 65 after 200 gave 10, and as 10 <= 200, 10 + 255 - 200
            // restores 65.
            const int code = x <= r ? x + 255 - r : x - r;
            out.append(char(quint8(code)));
            r = p;
        }
        return QString::fromLatin1(out);
    }
    return QString();
}

} // namespace modEncryption
