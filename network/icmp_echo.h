#pragma once

#include "echo_transport.h"

#include <QString>

#include <cstdint>

// ICMP echo over IPv4 on Linux. It first tries an unprivileged ICMP datagram
// socket (allowed when the user's group is inside net.ipv4.ping_group_range)
// and falls back to a raw socket (root or CAP_NET_RAW). The socket is opened
// on the first request and kept for the object's lifetime.
//
// Only dotted IPv4 addresses are accepted: the address typed by the user is
// never looked up in DNS. One object serves one thread at a time.
class IcmpEcho : public EchoTransport
{
public:
    enum class SocketKind { None, Datagram, Raw };

    IcmpEcho();
    ~IcmpEcho() override;
    IcmpEcho(const IcmpEcho &) = delete;
    IcmpEcho &operator=(const IcmpEcho &) = delete;

    // Sends one echo request carrying payload and waits up to timeoutMs for
    // the reply with our identifier and sequence number from that address.
    // Returns the size of the reply's data (0 on time-out) or -1 when the
    // request could not be sent (bad address, no socket, send error).
    int echo(const QString &address, const QByteArray &payload, int timeoutMs) override;

    // Opens the socket now (echo() does it on demand); false when neither
    // socket kind is permitted here.
    bool open();
    SocketKind socketKind() const { return m_kind; }
    // Why the last request failed, for logs and test messages.
    QString lastError() const { return m_lastError; }

private:
    int receiveReply(std::uint32_t targetAddress, std::uint16_t sequence, int timeoutMs);
    void fail(const QString &what, int err);

    int m_fd = -1;
    SocketKind m_kind = SocketKind::None;
    std::uint16_t m_identifier = 0;
    std::uint16_t m_sequence = 0;
    QString m_lastError;
};
