// File names: the folder part is kept, the name ends in the wanted extension, and forcing the
// same extension twice changes nothing more.

#include "FuzzCheck.h"
#include "helpers/FileNames.h"

#include <QRegularExpression>
#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line is the extension (kept plain, as callers pass it), the rest the path.
    const qsizetype nl = input.indexOf(QLatin1Char('\n'));
    QString ftype = nl < 0 ? QStringLiteral("txt") : input.left(nl);
    const QString path = nl < 0 ? input : input.mid(nl + 1);
    ftype.remove(QRegularExpression(QStringLiteral("[./\\\\:]")));

    const QString forced = cw::ForceExtension(path, ftype);
    FUZZ_CHECK(forced.endsWith(QLatin1Char('.') + ftype));
    qsizetype split = 0;
    for (qsizetype i = path.size(); i > 0; --i) {
        const QChar c = path[i - 1];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            split = i;
            break;
        }
    }
    FUZZ_CHECK(forced.startsWith(path.left(split)));
    FUZZ_CHECK(cw::ForceExtension(forced, ftype) == forced);
    return 0;
}
