#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A one-file HTTP server on 127.0.0.1 for the network tests: records each
// request head and answers with a scripted status line and body, or stays
// silent to provoke a time-out.
class LocalHttpServer : public QObject
{
public:
    QByteArray statusLine = "HTTP/1.0 200 OK";
    QByteArray body;
    bool silent = false;
    QList<QByteArray> requests;

    LocalHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_buffer[socket] += socket->readAll();
                const QByteArray &got = m_buffer[socket];
                if (!got.contains("\r\n\r\n"))
                    return;
                requests.append(got.left(got.indexOf("\r\n\r\n")));
                if (silent)
                    return;
                socket->write(statusLine + "\r\nContent-Type: text/html\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffer;
};
