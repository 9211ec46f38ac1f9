#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace cw {

// The charset parameter of a Content-Type value ("text/plain; charset=\"utf-8\""), without
// quotes; empty when there is none.
QByteArray DeclaredCharset(const QByteArray& contentType);

// The text of a reply body in the charset its Content-Type declares, UTF-8 when it declares
// none. Nothing when the charset is unknown or the body is not valid in it (a sequence cut
// off at the end included).
std::optional<QString> DecodeBody(const QByteArray& body, const QByteArray& contentType);

} // namespace cw
