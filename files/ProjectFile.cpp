#include "ProjectFile.h"

#include "IniFile.h"
#include "core/Errors.h"
#include "core/SettingsFields.h"
#include "core/WriteEffects.h"

namespace cw {

namespace {

const QString Section = QStringLiteral("SETTINGS");

// One INI value holds one line. The first line of a text keeps the key itself, so that a reader
// that knows nothing of the further lines still sees it; line n goes under "key.n".
QString ContinuationKey(const QString& key, qsizetype n) {
    return key + QLatin1Char('.') + QString::number(n);
}

// The line breaks of a text that are not CR LF, as "key.LineEnds": one of LF, CR or CRLF for
// every break, in order. Without it every break reads as CR LF.
QString LineEndsKey(const QString& key) {
    return key + QStringLiteral(".LineEnds");
}

struct Lines {
    QStringList lines;
    QStringList breaks; // "LF", "CR" or "CRLF" after each line but the last
    bool allCrLf = true;
};

Lines SplitLines(const QString& text) {
    Lines result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        result.lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            ++i;
            result.breaks.append(QStringLiteral("CRLF"));
        } else {
            result.breaks.append(c == QLatin1Char('\r') ? QStringLiteral("CR")
                                                        : QStringLiteral("LF"));
            result.allCrLf = false;
        }
        start = i + 1;
    }
    result.lines.append(text.mid(start));
    return result;
}

QString BreakText(QStringView name) {
    if (name == QLatin1String("LF"))
        return QStringLiteral("\n");
    if (name == QLatin1String("CR"))
        return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}

// The number n of a key "key.n" (n >= 2), or 0 for any other key.
qsizetype ContinuationNumber(const QString& name, const QString& key) {
    if (name.size() <= key.size() + 1 || !name.startsWith(key, Qt::CaseInsensitive) ||
        name[key.size()] != QLatin1Char('.'))
        return 0;
    bool ok = false;
    const qsizetype n = name.mid(key.size() + 1).toLongLong(&ok);
    return ok && n >= 2 ? n : 0;
}

// existing: the keys the file held before the save, for its leftover continuation lines.
void WriteLines(IniFile& ini, const QStringList& existing, const QString& key,
                const QString& text) {
    const Lines split = SplitLines(text);
    for (qsizetype i = 0; i < split.lines.size(); ++i)
        ini.writeString(Section, i == 0 ? key : ContinuationKey(key, i + 1), split.lines[i]);
    // A longer text saved here before must not lend its last lines to this one.
    for (const QString& name : existing) {
        if (ContinuationNumber(name, key) > split.lines.size())
            ini.removeKey(Section, name);
    }
    if (split.allCrLf)
        ini.removeKey(Section, LineEndsKey(key));
    else
        ini.writeString(Section, LineEndsKey(key), split.breaks.join(QLatin1Char(' ')));
}

QString ReadLines(const IniFile& ini, const QString& key, const QString& def) {
    std::optional<QString> first = ini.value(Section, key);
    if (!first)
        return def;
    const QStringList breaks =
        ini.readString(Section, LineEndsKey(key), QString()).split(QLatin1Char(' '));
    QString text = std::move(*first);
    for (qsizetype n = 2;; ++n) {
        const std::optional<QString> line = ini.value(Section, ContinuationKey(key, n));
        if (!line)
            break;
        text += BreakText(n - 2 < breaks.size() ? QStringView(breaks[n - 2]) : QStringView());
        text += *line;
    }
    return text;
}

bool IsText(const FieldInfo& info) {
    return info.kind == FieldKind::Text || info.kind == FieldKind::NumericText ||
           info.kind == FieldKind::Memo;
}

} // namespace

void SaveProject(const QString& path, const PlayerSettings& s) {
    IniFile ini(path);
    const QStringList existing = ini.keys(Section);
    for (const FieldInfo& info : Fields) {
        const QString key = QLatin1String(info.key);
        const QString value = StoredValue(s, info.field);
        // Texts of one line take the plain form; only the custom HTML has several by design,
        // but a line break in any text must not break the file.
        if (IsText(info))
            WriteLines(ini, existing, key, value);
        else
            ini.writeString(Section, key, value);
    }
    ini.save();
}

PlayerSettings OpenProject(const QString& path, const PlayerSettings& current) {
    const IniFile ini(path);
    // Anything but a project file would put every field to its default: the user's link,
    // addresses and HTML would be gone without a word.
    if (!ini.openFailure().isNull())
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, ini.openFailure()));
    if (!ini.hasSection(Section))
        throw FileError(QStringLiteral("\"%1\" is not a Clipwright project file.").arg(path));
    // Applied to a copy: a value that cannot be converted leaves the caller's record as it was.
    PlayerSettings result = current;
    for (const FieldInfo& info : Fields) {
        const QString key = QLatin1String(info.key);
        const QString def = QLatin1String(info.defaultText);
        const QString value =
            IsText(info) ? ReadLines(ini, key, def) : ini.readString(Section, key, def);
        WriteStoredValue(result, info.field, value);
    }
    return result;
}

} // namespace cw
