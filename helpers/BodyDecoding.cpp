/*
 * Turns a reply body into text: DeclaredCharset pulls the charset parameter out of the
 * Content-Type value, and DecodeBody decodes with it, falling back to UTF-8.
 */
#include "BodyDecoding.h"

#include <QList>
#include <QStringDecoder>

namespace cw {

QByteArray DeclaredCharset(const QByteArray& contentType) {
    const QList<QByteArray> params = contentType.split(';');
    // Starts at 1 because the part before the first ';' is the media type; the first charset
    // parameter wins, e.g. text/html; Charset = "latin1" gives latin1.
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray param = params[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value;
    }
    return {};
}

std::optional<QString> DecodeBody(const QByteArray& body, const QByteArray& contentType) {
    QByteArray charset = DeclaredCharset(contentType);
    if (charset.isEmpty())
        charset = "UTF-8";
    // Stateless: a sequence cut off at the end of the body is an error, not something to wait for.
    QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
    // An unknown charset name makes the decoder invalid.
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace cw
