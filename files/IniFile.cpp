#include "IniFile.h"

#include "SaveWhole.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>
#include <vector>

namespace cw {

namespace {

struct Line {
    QString text; // without its line break
    QString eol;  // "\r\n", "\n", or empty for a last line without one
};

// Far beyond any file the program writes. Reading stops there, so that a device without end
// (/dev/zero) or an endless pipe cannot take all memory.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// The whole content of the file, or nothing when it cannot be opened or read or is larger
// than MaxFileSize.
std::optional<QByteArray> ReadWhole(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(qMin(file.size(), MaxFileSize + 1));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(chunk, n);
        if (bytes.size() > MaxFileSize)
            return std::nullopt;
    }
}

bool IsBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankChar(text[begin]))
        ++begin;
    while (end > begin && IsBlankChar(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool IsQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool EnclosedInQuotes(const QString& value) {
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// The section name of a line "[name]", or nullopt for any other line.
std::optional<QString> SectionOf(const QString& text) {
    const QString trimmed = TrimBlanks(text);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return TrimBlanks(QStringView(trimmed).mid(1, close < 0 ? -1 : close - 1));
}

// Where the value of a "key=value" line starts, after the "=" and its blanks; -1 when the
// line is no key line or holds another key.
qsizetype ValueStart(const QString& text, const QString& key) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return -1;
    const QString name = TrimBlanks(QStringView(text).left(eq));
    if (name.isEmpty() || name.startsWith(QLatin1Char(';')) ||
        name.compare(key, Qt::CaseInsensitive) != 0)
        return -1;
    qsizetype start = eq + 1;
    while (start < text.size() && IsBlankChar(text[start]))
        ++start;
    return start;
}

// Files written on Windows in its ANSI code page are not valid UTF-8.
QString Decode(QByteArray bytes, bool& wasUtf8) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    wasUtf8 = !utf8.hasError();
    if (wasUtf8)
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

struct IniFile::Data {
    QString path;
    bool exists = false;
    bool unreadable = false; // exists, but could not be read
    std::vector<Line> lines;
    QString newline = QStringLiteral("\n"); // for lines we add: the file's own style

    struct Range {
        qsizetype header = -1; // line of "[section]"; -1 when the section is missing
        qsizetype end = 0;     // one past its last line
    };

    // The first section of that name, as the Windows profile routines use it.
    Range find(const QString& section) const {
        Range r;
        const qsizetype n = qsizetype(lines.size());
        for (qsizetype i = 0; i < n; ++i) {
            const auto name = SectionOf(lines[size_t(i)].text);
            if (!name)
                continue;
            if (r.header >= 0) {
                r.end = i;
                return r;
            }
            if (name->compare(section, Qt::CaseInsensitive) == 0)
                r.header = i;
        }
        r.end = n;
        return r;
    }

    // The line of a key inside its section and where its value starts; -1 when missing.
    std::pair<qsizetype, qsizetype> findKey(const QString& section, const QString& key) const {
        const Range r = find(section);
        if (r.header < 0)
            return {-1, -1};
        for (qsizetype i = r.header + 1; i < r.end; ++i) {
            const qsizetype start = ValueStart(lines[size_t(i)].text, key);
            if (start >= 0)
                return {i, start};
        }
        return {-1, -1};
    }

    void insert(qsizetype at, const QString& text) {
        // The line before gets a line break if it was the last one and had none.
        if (at > 0 && lines[size_t(at - 1)].eol.isEmpty())
            lines[size_t(at - 1)].eol = newline;
        lines.insert(lines.begin() + at, Line{text, newline});
    }
};

IniFile::IniFile(const QString& path) : d(new Data) {
    d->path = path;
    QFile file(path);
    d->exists = file.exists();
    const std::optional<QByteArray> bytes = ReadWhole(file);
    if (!bytes) {
        d->unreadable = d->exists;
        return;
    }
    bool wasUtf8 = true;
    const QString text = Decode(*bytes, wasUtf8);
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), pos);
        Line line;
        if (lf < 0) {
            line.text = text.mid(pos);
            pos = text.size();
        } else {
            qsizetype end = lf;
            if (end > pos && text[end - 1] == QLatin1Char('\r'))
                --end;
            line.text = text.mid(pos, end - pos);
            line.eol = text.mid(end, lf + 1 - end);
            pos = lf + 1;
        }
        d->lines.push_back(std::move(line));
    }
    if (!d->lines.empty() && d->lines.front().eol == QLatin1String("\r\n"))
        d->newline = QStringLiteral("\r\n");
}

IniFile::~IniFile() {
    delete d;
}

const QString& IniFile::path() const {
    return d->path;
}

bool IniFile::exists() const {
    return d->exists;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return d->findKey(section, key).first >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const auto [line, start] = d->findKey(section, key);
    if (line < 0)
        return def;
    QString value = TrimBlanks(QStringView(d->lines[size_t(line)].text).mid(start));
    if (EnclosedInQuotes(value))
        value = value.mid(1, value.size() - 2);
    return value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    return ReadInt32(readString(section, key, QString())).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList result;
    const Data::Range r = d->find(section);
    if (r.header < 0)
        return result;
    for (qsizetype i = r.header + 1; i < r.end; ++i) {
        const QString& text = d->lines[size_t(i)].text;
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = TrimBlanks(QStringView(text).left(eq));
        if (!name.isEmpty() && !name.startsWith(QLatin1Char(';')))
            result.append(name);
    }
    return result;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // One value is one line: a line break would split the file's structure.
    QString stored = value;
    stored.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The reader trims blanks and strips one pair of quotes; quoting keeps both.
    if (!stored.isEmpty() &&
        (IsBlankChar(stored.front()) || IsBlankChar(stored.back()) || EnclosedInQuotes(stored)))
        stored = QLatin1Char('"') + stored + QLatin1Char('"');

    const auto [line, start] = d->findKey(section, key);
    if (line >= 0) {
        QString& text = d->lines[size_t(line)].text;
        text = text.left(start) + stored;
        return;
    }
    const QString keyLine = key + QLatin1Char('=') + stored;
    const Data::Range r = d->find(section);
    if (r.header < 0) {
        const qsizetype n = qsizetype(d->lines.size());
        d->insert(n, QLatin1Char('[') + section + QLatin1Char(']'));
        d->insert(n + 1, keyLine);
        return;
    }
    // After the section's last line that is not blank, so that a blank line before the
    // next section stays where it was.
    qsizetype at = r.end;
    while (at > r.header + 1 && TrimBlanks(d->lines[size_t(at - 1)].text).isEmpty())
        --at;
    d->insert(at, keyLine);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString& section, const QString& key) {
    for (;;) {
        const qsizetype line = d->findKey(section, key).first;
        if (line < 0)
            return;
        d->lines.erase(d->lines.begin() + line);
    }
}

void IniFile::save() {
    QString text;
    for (const Line& line : d->lines)
        text += line.text + line.eol;
    const QByteArray bytes = text.toUtf8();
    // Writing over a file we could not read would lose every line of it that we do not know.
    if (d->unreadable || !SaveWhole(d->path, bytes).isNull())
        throw FileError(QStringLiteral("Unable to write to %1").arg(d->path));
    d->exists = true;
}

} // namespace cw
