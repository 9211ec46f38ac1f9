#pragma once

#include <QByteArray>
#include <QString>

namespace cw {

// What the preview server does with one request head (the bytes up to the blank line).
enum class PreviewAnswer {
    BadRequest,       // 400: no request line, a folded or malformed header line, or two Hosts
    MisdirectedHost,  // 421: a Host other than 127.0.0.1:PORT or localhost:PORT, or none
    MethodNotAllowed, // 405: anything but GET and HEAD
    NotFound,         // 404: any other path than the page's
    Page,             // 200: the page
};

struct PreviewRequest {
    PreviewAnswer answer = PreviewAnswer::BadRequest;
    bool headOnly = false; // a HEAD request: no body in the reply
};

// Reads a request head for the server on 127.0.0.1:port that serves one page at pagePath
// ("/<token>/<name>", percent-decoded). Only the server's own addresses are answered, so that
// a page of another site that learns the port (DNS rebinding) cannot read the preview.
PreviewRequest ReadPreviewRequest(const QByteArray& head, quint16 port, const QString& pagePath);

} // namespace cw
