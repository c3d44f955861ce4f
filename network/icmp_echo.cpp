/*
 * Sends IPv4 ICMP echo requests and waits for the matching reply, keeping one socket open across
 * calls. open tries an unprivileged datagram ICMP socket first and a raw one second, and records
 * which it got. echo checks the address and payload, builds the request with this object's
 * identifier, the next sequence number and the checksum, and sends it. receiveReply then polls
 * until the deadline, dropping every packet that is not an echo reply from the target with this
 * sequence; on a raw socket the identifier must match too. The result is the reply's data length,
 * 0 when no reply arrives in time, or -1 with lastError set.
 */
#include "icmp_echo.h"

#include <QRandomGenerator>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t EchoReply = 0;
constexpr std::uint8_t EchoRequest = 8;
constexpr int IcmpHeaderSize = 8;
constexpr int MaxPayload = 65507 - IcmpHeaderSize;

// Strict dotted IPv4: four groups of one to three digits, each 0..255.
// Blanks or anything else make the address unusable; nothing is resolved.
bool parseIpv4(const QString &text, std::uint32_t *networkOrder)
{
    // Exactly four dot-separated groups. "1.2.3" gives three parts and "1.2.3.4." gives five, so
    // both are refused.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    std::uint32_t value = 0;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        int number = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            // At most three digits, so number stays at or below 999 before the range check; "256"
            // is refused.
            number = number * 10 + (c.unicode() - '0');
        }
        if (number > 255)
            return false;
        value = (value << 8) | std::uint32_t(number);
    }
    *networkOrder = htonl(value);
    return true;
}

// The Internet checksum. Bytes are summed as big-endian 16-bit words, an odd last byte is padded
// with zero, the carries are folded back in and the result is complemented. A sum of 0x1FFFE folds
// to 0xFFFF and gives 0.
std::uint16_t checksum(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += std::uint32_t(data[i]) << 8 | data[i + 1];
    if (size & 1)
        sum += std::uint32_t(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return std::uint16_t(~sum);
}

std::uint16_t read16(const std::uint8_t *p)
{
    return std::uint16_t(p[0] << 8 | p[1]);
}

} // namespace

// The identifier is drawn from 1..0xFFFF, so it is never 0; the sequence starts at a random value.
IcmpEcho::IcmpEcho()
    : m_identifier(std::uint16_t(QRandomGenerator::global()->bounded(1, 0x10000)))
    , m_sequence(std::uint16_t(QRandomGenerator::global()->bounded(0, 0x10000)))
{
}

IcmpEcho::~IcmpEcho()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void IcmpEcho::fail(const QString &what, int err)
{
    m_lastError =
        err ? QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(strerror(err))) : what;
}

bool IcmpEcho::open()
{
    // Opened once; later calls reuse the same socket.
    if (m_fd >= 0)
        return true;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_fd >= 0) {
        m_kind = SocketKind::Datagram;
        return true;
    }
    // Saved because the second socket call overwrites errno.
    const int datagramError = errno;
    m_fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_fd >= 0) {
        m_kind = SocketKind::Raw;
        return true;
    }
    const int rawError = errno;
    m_kind = SocketKind::None;
    m_lastError = QStringLiteral("no ICMP socket permitted (datagram: %1; raw: %2)")
                      .arg(QString::fromLocal8Bit(strerror(datagramError)),
                           QString::fromLocal8Bit(strerror(rawError)));
    return false;
}

int IcmpEcho::echo(const QString &address, const QByteArray &payload, int timeoutMs)
{
    m_lastError.clear();
    std::uint32_t target = 0;
    if (!parseIpv4(address, &target)) {
        fail(QStringLiteral("not an IPv4 address: \"%1\"").arg(address), 0);
        return -1;
    }
    if (payload.size() > MaxPayload) {
        fail(QStringLiteral("payload too large"), 0);
        return -1;
    }
    if (!open())
        return -1;

    // Pre-incremented and wraps from 65535 to 0. Each call gets a new number, so a late reply to
    // an earlier call cannot match.
    const std::uint16_t sequence = ++m_sequence;
    // The vector is zero-filled, so the checksum bytes are still 0 when the checksum is computed
    // over the packet.
    std::vector<std::uint8_t> packet(IcmpHeaderSize + std::size_t(payload.size()));
    packet[0] = EchoRequest;
    packet[1] = 0;
    // A datagram socket replaces the identifier with its own and computes the
    // checksum itself; the raw socket sends exactly these bytes.
    packet[4] = std::uint8_t(m_identifier >> 8);
    packet[5] = std::uint8_t(m_identifier);
    packet[6] = std::uint8_t(sequence >> 8);
    packet[7] = std::uint8_t(sequence);
    if (!payload.isEmpty())
        std::memcpy(packet.data() + IcmpHeaderSize, payload.constData(),
                    std::size_t(payload.size()));
    const std::uint16_t sum = checksum(packet.data(), packet.size());
    packet[2] = std::uint8_t(sum >> 8);
    packet[3] = std::uint8_t(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = target;
    ssize_t sent;
    do {
        sent = ::sendto(m_fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr *>(&to),
                        sizeof to);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        fail(QStringLiteral("send to %1 failed").arg(address), errno);
        return -1;
    }
    return receiveReply(target, sequence, timeoutMs);
}

int IcmpEcho::receiveReply(std::uint32_t targetAddress, std::uint16_t sequence, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // A negative timeout counts as 0, so the loop returns 0 without polling.
    const auto deadline = Clock::now() + std::chrono::milliseconds(qMax(0, timeoutMs));
    // 64 KiB holds any IPv4 datagram, so recvfrom never truncates a reply.
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return 0;
        pollfd pfd{m_fd, POLLIN, 0};
        // The time left is recomputed on every pass, so stray packets do not stretch the total
        // wait beyond the deadline.
        const int ready = ::poll(&pfd, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return 0;

        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        // MSG_DONTWAIT keeps a read that finds nothing from blocking past the deadline.
        const ssize_t got = ::recvfrom(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (got < 0)
            continue; // EINTR, EAGAIN or an ICMP error queued on the socket
        if (from.sin_addr.s_addr != targetAddress)
            continue;

        const std::uint8_t *icmp = buffer.data();
        std::size_t size = std::size_t(got);
        if (m_kind == SocketKind::Raw) {
            // The raw socket hands over the IP header too, and also every
            // other ICMP message of the host (our own request on loopback).
            if (size < 20)
                continue;
            // The header length is the low nibble of the first byte in 32-bit words: 0x45 gives 20
            // bytes.
            const std::size_t ipHeader = std::size_t(buffer[0] & 0x0f) * 4;
            if (ipHeader < 20 || size < ipHeader)
                continue;
            icmp += ipHeader;
            size -= ipHeader;
        }
        if (size < std::size_t(IcmpHeaderSize) || icmp[0] != EchoReply || icmp[1] != 0)
            continue;
        // Only the raw socket can compare the identifier, since a datagram socket puts its own
        // identifier into the request.
        if (m_kind == SocketKind::Raw && read16(icmp + 4) != m_identifier)
            continue;
        if (read16(icmp + 6) != sequence)
            continue; // a late reply to an earlier request
        // The data length only: a 64-byte ICMP message returns 56.
        return int(size) - IcmpHeaderSize;
    }
}
