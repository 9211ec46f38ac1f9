#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace cw {

// A small web server on 127.0.0.1 that serves one file, the current preview page, under a
// random path. A page opened from it has an http origin, so the browser sends a Referer with
// the player's request, which the video service needs. It answers GET (and HEAD) of that one
// address, nothing else.
class PreviewServer : public QObject {
    Q_OBJECT
public:
    explicit PreviewServer(QObject* parent = nullptr);

    // The address under which filePath is served from now on, starting the server on first
    // use; an empty address when the server cannot start.
    QUrl publish(const QString& filePath);

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QString m_path; // "/<random>/<file name>"
    QString m_file;
};

} // namespace cw
