/*
 * Replaces the extension of a path's last component, leaving the folder part untouched.
 */
#include "FileNames.h"

namespace cw {

QString ForceExtension(const QString& fullname, const QString& ftype) {
    qsizetype split = 0;
    for (qsizetype i = fullname.size(); i > 0; --i) {
        const QChar c = fullname[i - 1];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            split = i;
            break;
        }
    }
    // E.g. "C:\dir\a.b.txt" with "htm": split is 7, name "a.b.txt" becomes "a.", giving
    // "C:\dir\a.htm".
    const QString folder = fullname.left(split);
    QString name = fullname.mid(split);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot + 1);
    else
        name += QLatin1Char('.');
    return folder + name + ftype;
}

} // namespace cw
