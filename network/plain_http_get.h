#pragma once

#include <QByteArray>
#include <QUrl>

// One plain-HTTP GET on a POSIX socket, for the short answers of the
// maker's version service. Kept apart from Qt Network so that the
// configurator does not load that library (and the Kerberos and proxy
// libraries behind it) at every start only for a check that may never run.
namespace PlainHttpGet {

struct Answer {
    bool complete = false; // the whole answer is there (status, headers, body)
    bool reached = false;  // complete, with a 2xx status
    int status = 0;        // the status code, 0 when none was read
    QByteArray body;
};

// The longest answer taken; the service answers a dozen bytes.
constexpr int MaxAnswerBytes = 64 * 1024;

// Blocking: resolves, connects, sends "GET path HTTP/1.0" with Host and
// "Connection: close", and reads until the peer closes or Content-Length
// is reached, all within timeoutMs. Redirects are not followed. A longer
// answer than MaxAnswerBytes, a malformed status line or header, a time-out
// or any socket error gives reached == false.
Answer fetch(const QUrl &url, int timeoutMs);

// Splits a raw answer (status line, headers, body); exposed for tests.
Answer parse(const QByteArray &raw, bool peerClosed);

} // namespace PlainHttpGet
