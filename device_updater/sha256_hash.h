#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

class QIODevice;

// SHA-256 of firmware files as they are downloaded or before they are sent,
// computed by OpenSSL (which uses the processor's SHA instructions where
// there are any): at the speed of the transfers, where a portable
// implementation would take seconds for a 100 MB firmware.
class Sha256Hash
{
public:
    Sha256Hash();
    ~Sha256Hash();
    Sha256Hash(const Sha256Hash &) = delete;
    Sha256Hash &operator=(const Sha256Hash &) = delete;

    void addData(const char *data, qint64 size);
    // Reads device from its position to its end in large blocks; false when
    // a read failed.
    bool addData(QIODevice &device);
    // Lower-case hex of the digest of everything added before the first
    // call; later calls give the same (data added after it is ignored).
    QByteArray hexResult();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    QByteArray m_result;
    bool m_finished = false;
};
