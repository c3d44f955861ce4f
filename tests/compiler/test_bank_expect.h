#pragma once

#include "test_support.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Hand-written byte expectations for the parameter banks. A file lists every
// byte that is not zero; all bytes it does not list must be zero:
//
//   # comment
//   size 2048                  expected length of the image
//   0x028: C0 A8 01 7D         bytes (hexadecimal pairs) from the offset on
//   0x3F4: "plc-gateway"       ASCII text (may be mixed with hex pairs)
//   checksum 0x7FC             at that offset, the sum of the expected bytes
//                              before it as a little-endian 32-bit number
namespace BankExpect {

// Builds the expected image from the file; empty and a message on error.
inline QByteArray build(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *problem = QStringLiteral("cannot read ") + path;
        return {};
    }
    QByteArray image;
    int checksumAt = -1;
    int lineNo = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto bad = [&](const QString &why) {
            *problem = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why);
            return QByteArray();
        };
        bool ok = false;
        if (line.startsWith(QLatin1String("size "))) {
            image = QByteArray(line.mid(5).trimmed().toInt(&ok), '\0');
            if (!ok)
                return bad(QStringLiteral("bad size"));
            continue;
        }
        if (line.startsWith(QLatin1String("checksum "))) {
            checksumAt = line.mid(9).trimmed().toInt(&ok, 16);
            if (!ok)
                return bad(QStringLiteral("bad checksum offset"));
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        int offset = line.left(colon).trimmed().toInt(&ok, 16);
        if (colon < 0 || !ok)
            return bad(QStringLiteral("expected 'OFFSET: bytes'"));
        QString rest = line.mid(colon + 1).trimmed();
        while (!rest.isEmpty()) {
            QByteArray bytes;
            if (rest.startsWith(QLatin1Char('"'))) {
                const int end = rest.indexOf(QLatin1Char('"'), 1);
                if (end < 0)
                    return bad(QStringLiteral("unterminated text"));
                bytes = rest.mid(1, end - 1).toLatin1();
                rest = rest.mid(end + 1).trimmed();
            } else {
                const int space = rest.indexOf(QLatin1Char(' '));
                const QString token = space < 0 ? rest : rest.left(space);
                rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
                const int value = token.toInt(&ok, 16);
                if (!ok || token.size() != 2)
                    return bad(QStringLiteral("bad byte '%1'").arg(token));
                bytes = QByteArray(1, char(value));
            }
            if (offset + bytes.size() > image.size())
                return bad(QStringLiteral("bytes beyond the size"));
            image.replace(offset, bytes.size(), bytes);
            offset += bytes.size();
        }
    }
    if (checksumAt >= 0) {
        quint32 sum = 0;
        for (int i = 0; i < checksumAt; ++i)
            sum += quint8(image[i]);
        for (int i = 0; i < 4; ++i)
            image[checksumAt + i] = char((sum >> (8 * i)) & 0xFF);
    }
    return image;
}

// Empty when the image matches the expectation file, else what differs.
inline QString compare(const QByteArray &actual, const QString &path)
{
    QString problem;
    const QByteArray expected = build(path, &problem);
    if (!problem.isEmpty())
        return problem;
    if (actual.size() != expected.size())
        return QStringLiteral("size %1, expected %2").arg(actual.size()).arg(expected.size());
    QStringList diffs;
    for (int i = 0; i < expected.size() && diffs.size() < 8; ++i)
        if (actual[i] != expected[i])
            diffs << QStringLiteral("0x%1: %2, expected %3")
                         .arg(i, 3, 16, QLatin1Char('0'))
                         .arg(quint8(actual[i]), 2, 16, QLatin1Char('0'))
                         .arg(quint8(expected[i]), 2, 16, QLatin1Char('0'));
    return diffs.join(QStringLiteral("; "));
}

inline QString dataFile(const QString &name)
{
    return TestSupport::dataPath(QStringLiteral("compiler/banks/") + name);
}

} // namespace BankExpect
