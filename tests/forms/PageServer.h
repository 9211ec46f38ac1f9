/*
 * Runs a small HTTP server on the loopback address that answers each request from the pages table
 * and gives 404 for any path not in it. Request bytes are collected per socket until the blank
 * line that ends the headers; then a single response is written and the connection is closed.
 */
#pragma once

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

// A web server on 127.0.0.1 for the welcome browser: serves fixed pages by path on the test's
// own event loop; any other path is 404.
class PageServer : public QTcpServer {
public:
    QHash<QString, QByteArray> pages;

    // Port 0 lets the system pick a free port, and url reads back the port that was actually
    // bound.
    explicit PageServer(quint16 port = 0) {
        listen(QHostAddress::LocalHost, port);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { Answer(s); });
        });
    }
    QString url(const QString& path = QString()) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

private:
    void Answer(QTcpSocket* s) {
        // Reads can arrive in pieces, so each socket's bytes build up here until the header end
        // appears.
        QByteArray& request = m_requests[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The path is the second space-separated token of the request line, with any query string
        // removed; for example, "GET /help.php?ver=1 HTTP/1.1" gives "/help.php".
        const QString path = QString::fromLatin1(request.split(' ').value(1)).section('?', 0, 0);
        m_requests.remove(s);
        const bool found = pages.contains(path);
        const QByteArray body = found ? pages.value(path) : QByteArray("not here");
        s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                 QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n") +
                 "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
        // The socket is deleted only after the disconnect has gone through.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
    QHash<QTcpSocket*, QByteArray> m_requests;
};
