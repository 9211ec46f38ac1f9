#include "PreviewServer.h"

#include "PreviewRequest.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

namespace cw {

namespace {

constexpr qint64 MaxRequest = 16 * 1024; // a browser's request head is far smaller
constexpr int IdleMs = 10000;

QByteArray Reply(const QByteArray& status, const QByteArray& type, const QByteArray& body,
                 bool withBody) {
    QByteArray reply = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (withBody)
        reply += body;
    return reply;
}

QByteArray Plain(const QByteArray& status, bool withBody = true) {
    return Reply(status, "text/plain; charset=utf-8", status + "\n", withBody);
}

} // namespace

PreviewServer::PreviewServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            makeRoom();
            serve(socket);
        }
    });
}

QUrl PreviewServer::publish(const QString& filePath) {
    if (!m_server.isListening()) {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return {};
        QByteArray token(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 4);
        m_path = QLatin1Char('/') + QString::fromLatin1(token.toHex()) + QLatin1Char('/');
    }
    m_file = filePath;
    const QString name = QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(filePath).fileName()));
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server.serverPort());
    url.setPath(m_path + name, QUrl::TolerantMode);
    return url;
}

void PreviewServer::makeRoom() {
    while (m_connections.size() >= MaxConnections) {
        QTcpSocket* quietest = m_connections.takeFirst();
        quietest->abort();
        quietest->deleteLater();
    }
}

void PreviewServer::serve(QTcpSocket* socket) {
    m_connections.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.removeOne(socket); });
    // A connection that never completes its request is dropped after a while.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    idle->start(IdleMs);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // The one heard from last is the last to be dropped for room.
        m_connections.removeOne(socket);
        m_connections.append(socket);
        if (socket->property("answered").toBool()) {
            socket->readAll();
            return;
        }
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head.size() > MaxRequest)
                socket->abort();
            else
                socket->setProperty("head", head);
            return;
        }
        socket->setProperty("answered", true);
        const QString page = m_file.isEmpty() ? QString() : m_path + QFileInfo(m_file).fileName();
        const PreviewRequest request =
            ReadPreviewRequest(head.left(end), m_server.serverPort(), page);
        const bool body = !request.headOnly;
        QByteArray reply;
        switch (request.answer) {
        case PreviewAnswer::BadRequest: reply = Plain("400 Bad Request"); break;
        case PreviewAnswer::MisdirectedHost: reply = Plain("421 Misdirected Request", body); break;
        case PreviewAnswer::MethodNotAllowed:
            reply = Plain("405 Method Not Allowed");
            reply.insert(reply.indexOf("\r\n") + 2, "Allow: GET, HEAD\r\n");
            break;
        case PreviewAnswer::NotFound: reply = Plain("404 Not Found", body); break;
        case PreviewAnswer::Page: {
            QFile file(m_file);
            if (file.open(QIODevice::ReadOnly))
                reply = Reply("200 OK", "text/html; charset=utf-8", file.readAll(), body);
            else
                reply = Plain("404 Not Found", body);
            break;
        }
        }
        socket->write(reply);
        socket->disconnectFromHost();
    });
}

} // namespace cw
