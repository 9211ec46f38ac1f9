#include "PreviewRequest.h"

#include <QList>
#include <QUrl>

#include <algorithm>

namespace cw {

namespace {

bool IsOwnHost(const QByteArray& value, quint16 port) {
    const QByteArray host = value.trimmed().toLower();
    const QByteArray suffix = ':' + QByteArray::number(port);
    return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

// A method is a token: letters, digits and a few marks, no spaces or control bytes.
bool IsToken(const QByteArray& text) {
    static const QByteArray marks("!#$%&'*+-.^_`|~");
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               marks.contains(c);
    });
}

} // namespace

PreviewRequest ReadPreviewRequest(const QByteArray& head, quint16 port, const QString& pagePath) {
    PreviewRequest request;
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // The request line is read as written: a server that trimmed it would read
    // " HEAD / HTTP/1.1" differently from the proxies and browsers in front of it.
    const QList<QByteArray> requestLine = lines.value(0).split(' ');
    if (requestLine.size() != 3 || !IsToken(requestLine[0]) || requestLine[1].isEmpty() ||
        !requestLine[2].startsWith("HTTP/"))
        return request;
    request.headOnly = requestLine[0] == "HEAD";

    int hosts = 0;
    bool ownHost = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // A folded line or a space before the colon could hide a second Host: refused.
        if (line.startsWith(' ') || line.startsWith('\t'))
            return PreviewRequest{};
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon);
        if (name.endsWith(' ') || name.endsWith('\t'))
            return PreviewRequest{};
        if (name.toLower() != "host")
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
