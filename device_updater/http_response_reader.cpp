/*
 * Reads one HTTP/1.x answer from an HttpConnection through one buffer, m_buffer, and the offset
 * m_offset of its first unused byte. readHead takes lines from it until the first answer with a
 * status of 200 or more is in, then works out the body's framing and whether the connection may be
 * reused. readBody must follow and hands the body to the sink by Content-Length, by chunks or
 * until the peer closes. Fixed limits turn an oversized or endless head, interim run or trailer
 * into Malformed instead of an unbounded wait or buffer.
 */
#include "http_response_reader.h"

#include <QList>

namespace {

// A head larger than this is not an answer of the gateway or the server.
constexpr qint64 maxHeadBytes = 64 * 1024;
// Nor are more interim (1xx) answers, header lines or trailer lines than
// these: a peer that sends them without end is cut off instead of holding
// the step as long as it likes.
constexpr int maxInterimAnswers = 8;
constexpr int maxHeaderLines = 100;
constexpr int maxTrailerLines = 100;
// Bytes already used are dropped from the front of the buffer once there
// are this many of them, so it never holds more than a line's limit, this
// and one read.
constexpr qint64 compactAfter = 64 * 1024;

// A status code is exactly three digits ("+200" or "2000" are not).
int statusCode(const QByteArray &text)
{
    // parts.value(1) is empty when the status line has no second field, which fails here;
    // "HTTP/1.1 200 OK" gives "200", and so 200.
    if (text.size() != 3)
        return -1;
    int code = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        code = code * 10 + (c - '0');
    }
    return code;
}
// Body blocks are read in this size straight from the socket.
constexpr qint64 blockBytes = 256 * 1024;

} // namespace

HttpResponseReader::HttpResponseReader(HttpConnection &connection)
    : m_connection(connection)
{
}

// Records the reason in fault so that a caller can fail with a single return statement.
HttpResponseReader::Outcome HttpResponseReader::malformed(const char *why)
{
    fault = QString::fromLatin1(why);
    return Outcome::Malformed;
}

// More bytes into m_buffer; Failed on an error, Stopped when the peer closed.
HttpResponseReader::Outcome HttpResponseReader::fill()
{
    // A fully used buffer is simply emptied; otherwise the used front is cut off only once it
    // reaches compactAfter, so that short lines do not each cost a move of the rest.
    if (m_offset > 0 && m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    } else if (m_offset >= compactAfter) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    char chunk[16 * 1024];
    const qint64 got = m_connection.read(chunk, sizeof chunk);
    if (got < 0)
        return Outcome::Failed;
    // A read of 0 means the peer closed: it is reported as Stopped, and each caller decides
    // whether that ends the answer or cuts it short.
    if (got == 0) {
        cutShort = true;
        return Outcome::Stopped;
    }
    m_buffer.append(chunk, int(got));
    m_bufferPeak = qMax<qint64>(m_bufferPeak, m_buffer.size());
    return Outcome::Complete;
}

HttpResponseReader::Outcome HttpResponseReader::readLine(QByteArray &line)
{
    for (;;) {
        // Lines end at LF, and a CR before it is dropped, so both CRLF and bare LF line ends are
        // taken.
        const qsizetype end = m_buffer.indexOf('\n', m_offset);
        if (end >= 0) {
            line = m_buffer.mid(m_offset, end - m_offset);
            if (line.endsWith('\r'))
                line.chop(1);
            m_offset = end + 1;
            return Outcome::Complete;
        }
        // Checked before each further read: an unfinished line of more than 64 KiB is refused
        // instead of being buffered without end.
        if (m_buffer.size() - m_offset > maxHeadBytes)
            return malformed("a line longer than 64 KiB");
        const Outcome more = fill();
        if (more != Outcome::Complete)
            return more;
    }
}

HttpResponseReader::Outcome HttpResponseReader::readHead()
{
    // Heads 0 to 8 may be read, so at most eight interim answers come before the final one; a
    // ninth interim answer fails when answers reaches 9.
    for (int answers = 0;; ++answers) {
        if (answers > maxInterimAnswers)
            return malformed("more than 8 interim (1xx) answers");
        // Cleared for each head so that headers of an interim answer do not carry over into the
        // final one.
        headers.clear();
        Outcome outcome = readLine(statusLine);
        if (outcome != Outcome::Complete)
            return outcome;
        const QList<QByteArray> parts = statusLine.split(' ');
        status = statusCode(parts.value(1));
        // statusCode gives -1 for a bad code, so "HTTP/1.1 20 OK" fails here together with codes
        // below 100.
        if (!statusLine.startsWith("HTTP/1.") || status < 100)
            return malformed("no HTTP status line");
        qint64 headBytes = statusLine.size();
        for (int lines = 0;; ++lines) {
            QByteArray line;
            outcome = readLine(line);
            if (outcome != Outcome::Complete)
                return outcome;
            if (line.isEmpty())
                break;
            headBytes += line.size();
            // lines counts the header lines read before this one, so the 101st line fails;
            // headBytes counts the status and header lines without their line ends.
            if (headBytes > maxHeadBytes || lines >= maxHeaderLines)
                return malformed("a head of more than 100 lines or 64 KiB");
            const qsizetype colon = line.indexOf(':');
            // A colon at position 0 leaves an empty name and fails like a line without any colon.
            if (colon <= 0)
                return malformed("a header line without a name");
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // A repeated name gets its values joined with ", ", as in "a, b".
            headers.insert(name,
                           headers.contains(name) ? headers.value(name) + ", " + value : value);
        }
        if (status >= 200)
            break; // 1xx answers ("100 Continue") come before the real one
    }
    // With chunked framing any Content-Length is ignored and contentLength stays -1.
    chunked = headers.value("transfer-encoding").toLower().contains("chunked");
    contentLength = -1;
    if (!chunked && headers.contains("content-length")) {
        bool ok = false;
        contentLength = headers.value("content-length").toLongLong(&ok);
        if (!ok || contentLength < 0)
            return malformed("an unreadable Content-Length");
    }
    const QByteArray connection = headers.value("connection").toLower();
    const bool http11 = statusLine.startsWith("HTTP/1.1");
    // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 keeps it only on "keep-alive".
    // Either way the body's end must be known without a close: a 200 with neither a length nor
    // chunks ends with the connection, so keepAlive is false.
    keepAlive = (http11 ? !connection.contains("close") : connection.contains("keep-alive"))
                && (chunked || contentLength >= 0 || status == 204 || status == 304);
    return Outcome::Complete;
}

HttpResponseReader::Outcome HttpResponseReader::readBody(const BodySink &sink)
{
    // 204 and 304 answers carry no body, even when a length is announced.
    if (status == 204 || status == 304)
        return Outcome::Complete;
    if (chunked)
        return readChunks(sink);
    if (contentLength >= 0)
        return readExactly(contentLength, sink);
    return readUntilClose(sink);
}

HttpResponseReader::Outcome HttpResponseReader::readExactly(qint64 size, const BodySink &sink)
{
    // First what is already buffered, then large blocks straight from the
    // connection.
    while (size > 0 && m_offset < m_buffer.size()) {
        const qint64 take = qMin<qint64>(size, m_buffer.size() - m_offset);
        if (!sink(m_buffer.constData() + m_offset, take))
            return Outcome::Stopped;
        m_offset += take;
        size -= take;
    }
    if (size == 0)
        return Outcome::Complete;
    // The block is allocated once and reused by every later body read.
    if (m_block.size() < blockBytes)
        m_block.resize(blockBytes);
    while (size > 0) {
        const qint64 got = m_connection.read(m_block.data(), qMin(size, blockBytes));
        if (got < 0)
            return Outcome::Failed;
        // A close before size bytes arrived sets cutShort and fails, where fill reports a close as
        // Stopped.
        if (got == 0) {
            cutShort = true;
            return Outcome::Failed;
        }
        if (!sink(m_block.constData(), got))
            return Outcome::Stopped;
        size -= got;
    }
    return Outcome::Complete;
}

HttpResponseReader::Outcome HttpResponseReader::readUntilClose(const BodySink &sink)
{
    // Bytes already buffered go to the sink first; after that the buffer is dropped and every
    // later block is read straight from the connection.
    if (m_offset < m_buffer.size()
        && !sink(m_buffer.constData() + m_offset, m_buffer.size() - m_offset))
        return Outcome::Stopped;
    m_buffer.clear();
    m_offset = 0;
    if (m_block.size() < blockBytes)
        m_block.resize(blockBytes);
    for (;;) {
        const qint64 got = m_connection.read(m_block.data(), blockBytes);
        if (got < 0)
            return Outcome::Failed;
        // Here the peer's close is the normal end of the body.
        if (got == 0)
            return Outcome::Complete;
        if (!sink(m_block.constData(), got))
            return Outcome::Stopped;
    }
}

HttpResponseReader::Outcome HttpResponseReader::readChunks(const BodySink &sink)
{
    for (;;) {
        QByteArray line;
        Outcome outcome = readLine(line);
        // readLine is Stopped only when the peer closed, which before the last chunk is a failure;
        // a sink that stops reading still comes back as Stopped from readExactly.
        if (outcome == Outcome::Stopped)
            return Outcome::Failed; // closed before the last chunk
        if (outcome != Outcome::Complete)
            return outcome;
        const qsizetype semicolon = line.indexOf(';');
        bool ok = false;
        // The size is hexadecimal and ends at any ';' extension: "1a;x=y" gives 26.
        const qint64 size =
            line.left(semicolon < 0 ? line.size() : semicolon).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return malformed("an unreadable chunk size");
        if (size == 0)
            break;
        outcome = readExactly(size, sink);
        if (outcome != Outcome::Complete)
            return outcome;
        // The chunk data must be followed at once by an empty line; anything else means the chunk
        // ran past its announced size.
        outcome = readLine(line);
        if (outcome != Outcome::Complete || !line.isEmpty())
            return outcome == Outcome::Complete ? malformed("a chunk longer than announced")
                                                : Outcome::Failed;
    }
    qint64 trailerBytes = 0;
    for (int lines = 0;; ++lines) { // trailer lines up to the empty one
        QByteArray line;
        const Outcome outcome = readLine(line);
        if (outcome == Outcome::Malformed)
            return outcome;
        // A close or any other error inside the trailer fails the body; only Malformed is passed
        // on as it is.
        if (outcome != Outcome::Complete)
            return Outcome::Failed;
        if (line.isEmpty())
            return Outcome::Complete;
        trailerBytes += line.size();
        if (lines >= maxTrailerLines || trailerBytes > maxHeadBytes)
            return malformed("a trailer of more than 100 lines or 64 KiB");
    }
}
