#include "ProjectFile.h"

#include "IniFile.h"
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

QStringList SplitLines(const QString& text) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            lines.append(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.append(line);
    return lines;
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

void WriteLines(IniFile& ini, const QString& key, const QString& text) {
    const QStringList lines = SplitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i)
        ini.writeString(Section, i == 0 ? key : ContinuationKey(key, i + 1), lines[i]);
    // A longer text saved here before must not lend its last lines to this one.
    for (const QString& name : ini.keys(Section)) {
        if (ContinuationNumber(name, key) > lines.size())
            ini.removeKey(Section, name);
    }
}

QString ReadLines(const IniFile& ini, const QString& key, const QString& def) {
    if (!ini.hasKey(Section, key))
        return def;
    QString text = ini.readString(Section, key, def);
    for (qsizetype n = 2; ini.hasKey(Section, ContinuationKey(key, n)); ++n)
        text += QStringLiteral("\r\n") + ini.readString(Section, ContinuationKey(key, n), {});
    // A lone CR inside a line would be saved as a line break of its own: take it as one now,
    // so that what was opened saves and opens again unchanged.
    return WithCrLf(text);
}

bool IsText(const FieldInfo& info) {
    return info.kind == FieldKind::Text || info.kind == FieldKind::NumericText ||
           info.kind == FieldKind::Memo;
}

} // namespace

void SaveProject(const QString& path, const PlayerSettings& s) {
    IniFile ini(path);
    for (const FieldInfo& info : Fields) {
        const QString key = QLatin1String(info.key);
        const QString value = StoredValue(s, info.field);
        // Texts of one line take the plain form; only the custom HTML has several by design,
        // but a line break in any text must not break the file.
        if (IsText(info))
            WriteLines(ini, key, value);
        else
            ini.writeString(Section, key, value);
    }
    ini.save();
}

PlayerSettings OpenProject(const QString& path, const PlayerSettings& current) {
    const IniFile ini(path);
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
