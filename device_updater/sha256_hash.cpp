/*
 * Wraps an OpenSSL digest context that the constructor starts for SHA-256. Data goes in through
 * either addData. The first hexResult finishes the digest and caches its hex text, and any data
 * added after that is dropped.
 */
#include "sha256_hash.h"

#include <QIODevice>

#include <openssl/evp.h>

struct Sha256Hash::Context {
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256Hash::Sha256Hash()
    : m_context(std::make_unique<Context>())
{
    if (m_context->md)
        EVP_DigestInit_ex(m_context->md, EVP_sha256(), nullptr);
}

Sha256Hash::~Sha256Hash() = default;

void Sha256Hash::addData(const char *data, qint64 size)
{
    // A null context, an empty or negative size, or an already finished digest make the call do
    // nothing.
    if (m_context->md && size > 0 && !m_finished)
        EVP_DigestUpdate(m_context->md, data, size_t(size));
}

bool Sha256Hash::addData(QIODevice &device)
{
    QByteArray block(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(block.data(), block.size());
        // A negative read is an error, and a zero read is taken as the end of the device.
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        addData(block.constData(), got);
    }
}

QByteArray Sha256Hash::hexResult()
{
    if (m_finished)
        return m_result;
    m_finished = true;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Without a context (no memory) the result stays empty and matches no
    // expected checksum.
    if (m_context->md && EVP_DigestFinal_ex(m_context->md, digest, &length) == 1)
        m_result = QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
    return m_result;
}
