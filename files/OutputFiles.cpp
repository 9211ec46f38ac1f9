#include "OutputFiles.h"

#include "SaveWhole.h"
#include "core/Errors.h"
#include "core/WriteEffects.h"

#include <QStringEncoder>
#include <cstring>

namespace cw {

namespace {

// The byte-order mark makes browsers and Windows editors read the file as UTF-8.
void WriteUtf8WithBom(const QString& path, const QString& text) {
    // Encoded straight behind the mark: a huge snippet is not held twice as UTF-8.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes(3 + utf8.requiredSpace(text.size()), Qt::Uninitialized);
    std::memcpy(bytes.data(), "\xEF\xBB\xBF", 3);
    bytes.truncate(utf8.appendToBuffer(bytes.data() + 3, text) - bytes.constData());
    const QString reason = SaveWhole(path, bytes);
    if (!reason.isNull())
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

} // namespace

bool IsBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

QString PreviewPage(const QString& paneText) {
    return WithCrLf(QStringLiteral("<html><body><center>") + paneText +
                    QStringLiteral("</center></body></html>")) +
           QStringLiteral("\r\n");
}

void WriteOutputFile(const QString& path, const QString& text) {
    WriteUtf8WithBom(path, text);
}

void WritePreviewFile(const QString& path, const QString& paneText) {
    WriteUtf8WithBom(path, PreviewPage(paneText));
}

} // namespace cw
