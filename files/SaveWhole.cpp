#include "SaveWhole.h"

#include <QSaveFile>
#include <cerrno>

namespace cw {

QString SaveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: with Qt's write buffer a failed flush (a full disk) is not seen by commit(),
    // which then puts the cut-off file in place of the earlier one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        // QSaveFile calls a short write an "Unknown error"; the system knows better.
        const int error = errno;
        file.cancelWriting();
        return error != 0 ? qt_error_string(error) : file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace cw
