#include "tls_client.h"

#include <cerrno>
#include <ctime>

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>

namespace {

// Decrypted records are taken from the socket in reads of this size, several
// records per system call on a fast link.
constexpr size_t readAheadBytes = 64 * 1024;

// One context for every connection of the program, made on first use and
// kept to the end (sessions are made from it in several threads, which
// OpenSSL allows).
SSL_CTX *context()
{
    static SSL_CTX *const shared = [] {
        // The texts of OpenSSL's errors are loaded when an error is to be
        // told (errorText()), not for every run.
        OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS,
                         nullptr);
        SSL_CTX *made = SSL_CTX_new(TLS_client_method());
        if (!made)
            return made;
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        SSL_CTX_set_max_proto_version(made, TLS1_2_VERSION);
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        // Bytes are handed over in large blocks from a non-blocking socket:
        // a write may end part-way and is continued with what is left.
        SSL_CTX_set_mode(made, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
#ifdef SSL_OP_IGNORE_UNEXPECTED_EOF
        // A peer that closes without close_notify has still ended its data;
        // whether an answer was whole is decided by its framing.
        SSL_CTX_set_options(made, SSL_OP_IGNORE_UNEXPECTED_EOF);
#endif
        SSL_CTX_set_read_ahead(made, 1);
        SSL_CTX_set_default_read_buffer_len(made, readAheadBytes);
        return made;
    }();
    return shared;
}

} // namespace

namespace TlsClient {

ssl_st *newSession(int fd, const QString &host)
{
    SSL_CTX *shared = context();
    SSL *session = shared ? SSL_new(shared) : nullptr;
    if (!session)
        return nullptr;
    if (SSL_set_fd(session, fd) != 1) {
        SSL_free(session);
        return nullptr;
    }
    // Server name indication carries names only, never an address.
    const QByteArray name = host.toUtf8();
    unsigned char address[16];
    const bool literal = inet_pton(AF_INET, name.constData(), address) == 1
                         || inet_pton(AF_INET6, name.constData(), address) == 1;
    if (!name.isEmpty() && !literal && !name.contains('\0'))
        SSL_set_tlsext_host_name(session, name.constData());
    SSL_set_connect_state(session);
    return session;
}

QString errorText(const char *prefix)
{
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    QString reasons;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        if (!reasons.isEmpty())
            reasons += QStringLiteral(", ");
        reasons += QString::fromLatin1(text);
    }
    if (reasons.isEmpty())
        reasons = QStringLiteral("Unknown error");
    return QString::fromLatin1(prefix) + reasons;
}

SigpipeBlock::SigpipeBlock()
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &m_previous);
    sigset_t pending;
    sigpending(&pending);
    m_wasPending = sigismember(&pending, SIGPIPE) == 1;
}

SigpipeBlock::~SigpipeBlock()
{
    const int savedErrno = errno;
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    errno = savedErrno;
}

} // namespace TlsClient
