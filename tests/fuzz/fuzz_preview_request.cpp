// The preview server's request reading: any bytes give one of its answers, the page only for a
// GET or HEAD that names the server's own host and port and the page's path, and a HEAD answer
// never carries the page's body.
//
// Input: two bytes of port, then the request head.

#include "FuzzCheck.h"
#include "helpers/PreviewRequest.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto port = quint16(data[0] << 8 | data[1]);
    const QByteArray head(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QString page = QStringLiteral("/0123456789abcdef/previewfile.html");

    const cw::PreviewRequest request = cw::ReadPreviewRequest(head, port, page);
    const cw::PreviewRequest again = cw::ReadPreviewRequest(head, port, page);
    FUZZ_CHECK(request.answer == again.answer && request.headOnly == again.headOnly);
    if (request.headOnly)
        FUZZ_CHECK(head.startsWith("HEAD "));
    if (request.answer == cw::PreviewAnswer::Page) {
        FUZZ_CHECK(head.startsWith("GET ") || head.startsWith("HEAD "));
        const QByteArray lower = head.toLower();
        const QByteArray suffix = ':' + QByteArray::number(port);
        FUZZ_CHECK(lower.contains("127.0.0.1" + suffix) || lower.contains("localhost" + suffix));
        FUZZ_CHECK(head.contains("/previewfile.html") || head.contains("%"));
    }
    // Without a page nothing is served, whatever is asked.
    FUZZ_CHECK(cw::ReadPreviewRequest(head, port, QString()).answer != cw::PreviewAnswer::Page);
    return 0;
}
