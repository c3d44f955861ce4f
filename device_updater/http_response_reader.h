#pragma once

#include "http_connection.h"

#include <QByteArray>
#include <QMap>

#include <functional>

// Reads one HTTP/1.1 answer from a connection: the status line and headers,
// then the body as it is framed (length, chunks, or until the connection
// closes), handed on block by block. It says whether the connection may
// carry the next request.
class HttpResponseReader
{
public:
    enum class Outcome { Complete, Failed, Malformed, Stopped };
    // Receives each block of the body; returning false stops reading.
    using BodySink = std::function<bool(const char *data, qint64 size)>;

    explicit HttpResponseReader(HttpConnection &connection);

    // Reads up to the end of the headers, skipping "100 Continue" answers.
    Outcome readHead();
    // Reads the whole body into sink.
    Outcome readBody(const BodySink &sink);

    QByteArray statusLine;
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    bool chunked = false;
    qint64 contentLength = -1; // -1 when not announced
    // Whether the connection may carry another request after this answer.
    bool keepAlive = false;
    // Set when the connection ended before the answer did.
    bool cutShort = false;
    // What was wrong with a Malformed answer.
    QString fault;
    // Most bytes the reader held at once (it stays bounded however the
    // answer is cut into pieces).
    qint64 bufferPeak() const { return m_bufferPeak; }

private:
    Outcome malformed(const char *why);
    Outcome fill();
    Outcome readLine(QByteArray &line);
    Outcome readExactly(qint64 size, const BodySink &sink);
    Outcome readUntilClose(const BodySink &sink);
    Outcome readChunks(const BodySink &sink);

    HttpConnection &m_connection;
    QByteArray m_buffer; // received and not yet used
    qint64 m_offset = 0;
    QByteArray m_block; // large reads of the body
    qint64 m_bufferPeak = 0;
};
