#include "PreviewRequest.h"

#include <QList>
#include <QUrl>

namespace cw {

namespace {

bool IsOwnHost(const QByteArray& value, quint16 port) {
    const QByteArray host = value.trimmed().toLower();
    const QByteArray suffix = ':' + QByteArray::number(port);
    return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

} // namespace

PreviewRequest ReadPreviewRequest(const QByteArray& head, quint16 port, const QString& pagePath) {
    PreviewRequest request;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/"))
        return request;
    request.headOnly = requestLine[0] == "HEAD";

    int hosts = 0;
    bool ownHost = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "host")
            continue;
        ++hosts;
        ownHost = IsOwnHost(line.mid(colon + 1), port);
    }
    if (hosts > 1)
        return request;
    if (!ownHost) {
        request.answer = PreviewAnswer::MisdirectedHost;
        return request;
    }
    if (requestLine[0] != "GET" && !request.headOnly) {
        request.answer = PreviewAnswer::MethodNotAllowed;
        return request;
    }
    const QString path = QUrl(QString::fromLatin1(requestLine[1])).path();
    request.answer =
        !pagePath.isEmpty() && path == pagePath ? PreviewAnswer::Page : PreviewAnswer::NotFound;
    return request;
}

} // namespace cw
