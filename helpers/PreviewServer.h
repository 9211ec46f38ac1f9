#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace cw {

// A small web server on 127.0.0.1 that serves one file, the current preview page, under a
// random path. A page opened from it has an http origin, so the browser sends a Referer with
// the player's request, which the video service needs. It answers GET (and HEAD) of that one
// address, asked for by its own name (Host 127.0.0.1:PORT or localhost:PORT), nothing else.
// It holds at most MaxConnections connections; a new one beyond that drops the one that has
// been quiet longest.
class PreviewServer : public QObject {
    Q_OBJECT
public:
    explicit PreviewServer(QObject* parent = nullptr);

    static constexpr int MaxConnections = 32;

    // The address under which filePath is served from now on, starting the server on first
    // use; an empty address when the server cannot start.
    QUrl publish(const QString& filePath);

private:
    void serve(QTcpSocket* socket);
    void makeRoom();

    // The open connections, the one quiet longest first. Declared before the server, whose
    // end takes the sockets with it and so still updates this list.
    QList<QTcpSocket*> m_connections;
    QTcpServer m_server;
    QString m_path; // "/<random>/<file name>"
    QString m_file;
};

} // namespace cw
