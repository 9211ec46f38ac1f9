#include "IniFile.h"

#include "SaveWhole.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cw {

namespace {

// Far beyond any file the program writes. A larger file is not read, so that its lines cannot
// take all memory.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

enum class Eol : quint8 { None, Lf, Cr, CrLf };

QByteArray EolBytes(Eol eol) {
    switch (eol) {
    case Eol::None: return {};
    case Eol::Lf: return QByteArrayLiteral("\n");
    case Eol::Cr: return QByteArrayLiteral("\r");
    case Eol::CrLf: return QByteArrayLiteral("\r\n");
    }
    return {};
}

struct Line {
    QString text;            // decoded, without its line end
    qsizetype rawStart = -1; // its bytes in the file as read; -1 once changed, or when new
    qsizetype rawSize = 0;
    Eol eol = Eol::None;
    bool section = false; // a "[name]" line
    bool removed = false;
    qsizetype next = -1; // the following line in file order
};

bool IsBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankChar(text[begin]))
        ++begin;
    while (end > begin && IsBlankChar(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool IsQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool EnclosedInQuotes(QStringView value) {
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// The section name of a line "[name]", or a null text for any other line.
QString SectionOf(QStringView text) {
    const QStringView trimmed = TrimBlanks(text);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    QString name = TrimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1)).toString();
    if (name.isNull())
        name = QString(QLatin1String(""));
    return name;
}

// The key name of a "key=value" line, or an empty text for any other line.
QStringView KeyOf(QStringView text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    const QStringView name = TrimBlanks(text.left(eq));
    if (name.startsWith(QLatin1Char(';')))
        return {};
    return name;
}

// Where the value of a key line starts: after the "=" and its blanks.
qsizetype ValueStart(const QString& text) {
    qsizetype start = text.indexOf(QLatin1Char('=')) + 1;
    while (start < text.size() && IsBlankChar(text[start]))
        ++start;
    return start;
}

// Calls onLine(start, size, eol) for each line of data; lines end in LF, CR LF or a lone CR.
template <class Char, class Emit> void SplitLines(const Char* data, qsizetype size, Emit&& onLine) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = data[i];
        if (c != Char('\n') && c != Char('\r'))
            continue;
        Eol eol = c == Char('\n') ? Eol::Lf : Eol::Cr;
        const qsizetype end = i;
        if (c == Char('\r') && i + 1 < size && data[i + 1] == Char('\n')) {
            eol = Eol::CrLf;
            ++i;
        }
        onLine(start, end - start, eol);
        start = i + 1;
    }
    if (start < size)
        onLine(start, size - start, Eol::None);
}

// Whether bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut short.
bool IsUtf8(const unsigned char* p, qsizetype size) {
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        qsizetype n;
        unsigned char lo = 0x80, hi = 0xBF; // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (i + n >= size) // cut short
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (qsizetype k = 2; k <= n; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

// Windows-1252: Latin-1 but for 0x80..0x9F; its five unassigned bytes stay C1 controls.
QString FromWindows1252(const unsigned char* p, qsizetype size) {
    static const char16_t High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = p[i];
        out[i] = c >= 0x80 && c <= 0x9F ? QChar(High[c - 0x80]) : QChar(char16_t(c));
    }
    return text;
}

// Names match without regard to letter case.
QString Folded(QStringView name) {
    return name.toString().toCaseFolded();
}

QString ReasonText(int error) {
    return qt_error_string(error);
}

} // namespace

struct IniFile::Data {
    QString path;
    bool exists = false;
    QString openFailure;
    bool mayReplace = true; // false for a file that exists but could not be read
    QByteArray raw;         // the file as read; untouched lines are written back from it
    bool hasBom = false;    // a UTF-8 byte-order mark, kept on saving
    Eol newline = Eol::Lf;  // for lines we add: the file's own style
    std::vector<Line> lines;
    qsizetype head = -1;
    qsizetype tail = -1;

    struct Section {
        qsizetype header = -1;
        qsizetype insertAfter = -1;                // new keys go after this line
        QHash<QString, qsizetype> keys;            // folded key name -> its first line
        QHash<QString, QList<qsizetype>> repeated; // -> its later lines, for the rare file
                                                   // that holds a key twice
    };
    // Only the first section of a name counts, as with the Windows profile routines.
    QHash<QString, Section> sections;
    mutable QString lastSection, lastFolded;

    void read();
    void addLine(QStringView text, qsizetype rawStart, qsizetype rawSize, Eol eol);
    void index();
    qsizetype insertAfter(qsizetype at, const QString& text);

    const Section* findSection(const QString& section) const {
        // The same section is asked for again and again: its folded name is kept.
        if (section != lastSection) {
            lastSection = section;
            lastFolded = Folded(section);
        }
        const auto it = sections.constFind(lastFolded);
        return it == sections.cend() ? nullptr : &it.value();
    }
    qsizetype findKey(const QString& section, const QString& key) const {
        const Section* s = findSection(section);
        if (!s)
            return -1;
        const auto it = s->keys.constFind(Folded(key));
        return it == s->keys.cend() ? -1 : it.value();
    }
};

void IniFile::Data::addLine(QStringView text, qsizetype rawStart, qsizetype rawSize, Eol eol) {
    Line line;
    line.text = text.toString();
    line.rawStart = rawStart;
    line.rawSize = rawSize;
    line.eol = eol;
    const qsizetype at = qsizetype(lines.size());
    if (tail >= 0)
        lines[size_t(tail)].next = at;
    else
        head = at;
    tail = at;
    lines.push_back(std::move(line));
}

void IniFile::Data::read() {
    // Non-blocking, so that a FIFO without a writer does not hold the open; it is not read.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        exists = errno != ENOENT && errno != ENOTDIR;
        mayReplace = !exists;
        openFailure = ReasonText(errno);
        return;
    }
    exists = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        openFailure = ReasonText(errno);
        mayReplace = false;
    } else if (!S_ISREG(st.st_mode)) {
        // A folder, a FIFO or a device holds no lines to keep.
        openFailure = QStringLiteral("Not a regular file");
    } else if (st.st_size > MaxFileSize) {
        openFailure = ReasonText(EFBIG);
        mayReplace = false;
    } else {
        raw.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            if (got == raw.size()) {
                if (raw.size() > MaxFileSize) { // grew while we read
                    openFailure = ReasonText(EFBIG);
                    break;
                }
                raw.resize(qMin(raw.size() * 2, MaxFileSize + 1));
            }
            const ssize_t n = ::read(fd, raw.data() + got, size_t(raw.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                openFailure = ReasonText(errno);
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        raw.truncate(got);
        if (!openFailure.isNull()) {
            mayReplace = false;
            raw = QByteArray();
        }
    }
    ::close(fd);
    if (!openFailure.isNull())
        return;

    if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        // UTF-16 throughout; written back as UTF-8, so no line keeps bytes of its own.
        QStringDecoder decoder(raw.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(raw).sliced(2));
        raw = QByteArray();
        SplitLines(reinterpret_cast<const char16_t*>(text.utf16()), text.size(),
                   [&](qsizetype start, qsizetype size, Eol eol) {
                       addLine(QStringView(text).mid(start, size), -1, 0, eol);
                   });
    } else {
        hasBom = raw.startsWith("\xEF\xBB\xBF");
        const qsizetype offset = hasBom ? 3 : 0;
        // A stray byte on one line must not turn the text of every other line into Windows-1252.
        const auto* data = reinterpret_cast<const unsigned char*>(raw.constData()) + offset;
        SplitLines(data, raw.size() - offset, [&](qsizetype start, qsizetype size, Eol eol) {
            const auto* bytes = data + start;
            const QString text = IsUtf8(bytes, size)
                                     ? QString::fromUtf8(reinterpret_cast<const char*>(bytes), size)
                                     : FromWindows1252(bytes, size);
            addLine(text, offset + start, size, eol);
        });
    }
    if (head >= 0 && lines[size_t(head)].eol != Eol::None)
        newline = lines[size_t(head)].eol;
    index();
}

void IniFile::Data::index() {
    Section* current = nullptr;
    for (qsizetype i = head; i >= 0; i = lines[size_t(i)].next) {
        Line& line = lines[size_t(i)];
        const QString name = SectionOf(line.text);
        if (!name.isNull()) {
            line.section = true;
            const QString folded = Folded(name);
            if (sections.contains(folded)) {
                current = nullptr; // a later section of the same name is not read
            } else {
                current = &sections[folded];
                current->header = i;
                current->insertAfter = i;
            }
            continue;
        }
        if (!current)
            continue;
        // After the section's last line that is not blank, so that a blank line before the
        // next section stays where it was.
        if (!TrimBlanks(line.text).isEmpty())
            current->insertAfter = i;
        const QStringView key = KeyOf(line.text);
        if (!key.isEmpty()) {
            const QString folded = Folded(key);
            if (current->keys.contains(folded))
                current->repeated[folded].append(i);
            else
                current->keys.insert(folded, i);
        }
    }
}

qsizetype IniFile::Data::insertAfter(qsizetype at, const QString& text) {
    Line line;
    line.text = text;
    line.eol = newline;
    const qsizetype id = qsizetype(lines.size());
    if (at < 0) {
        line.next = head;
        head = id;
        if (tail < 0)
            tail = id;
    } else {
        Line& before = lines[size_t(at)];
        // The line before gets a line end if it was the last one and had none.
        if (before.eol == Eol::None)
            before.eol = newline;
        line.next = before.next;
        before.next = id;
        if (tail == at)
            tail = id;
    }
    lines.push_back(std::move(line));
    return id;
}

IniFile::IniFile(const QString& path) : d(new Data) {
    d->path = path;
    if (path.isEmpty()) {
        d->openFailure = ReasonText(ENOENT);
        return;
    }
    d->read();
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

QString IniFile::openFailure() const {
    return d->openFailure;
}

bool IniFile::hasSection(const QString& section) const {
    return d->findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return d->findKey(section, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    return value(section, key).value_or(def);
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const qsizetype line = d->findKey(section, key);
    if (line < 0)
        return std::nullopt;
    const QString& text = d->lines[size_t(line)].text;
    QStringView value = TrimBlanks(QStringView(text).mid(ValueStart(text)));
    if (EnclosedInQuotes(value))
        value = value.mid(1, value.size() - 2);
    return value.toString();
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    return ReadInt32(readString(section, key, QString())).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList result;
    const Data::Section* s = d->findSection(section);
    if (!s)
        return result;
    for (qsizetype i = d->lines[size_t(s->header)].next; i >= 0; i = d->lines[size_t(i)].next) {
        const Line& line = d->lines[size_t(i)];
        if (line.section)
            break;
        if (line.removed)
            continue;
        const QStringView name = KeyOf(line.text);
        if (!name.isEmpty())
            result.append(name.toString());
    }
    return result;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // One value is one line: a line break would split the file's structure.
    QString stored = value;
    if (stored.contains(QLatin1Char('\r')) || stored.contains(QLatin1Char('\n')))
        stored.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The reader trims blanks and strips one pair of quotes; quoting keeps both.
    if (!stored.isEmpty() &&
        (IsBlankChar(stored.front()) || IsBlankChar(stored.back()) || EnclosedInQuotes(stored)))
        stored = QLatin1Char('"') + stored + QLatin1Char('"');

    const qsizetype at = d->findKey(section, key);
    if (at >= 0) {
        Line& line = d->lines[size_t(at)];
        QString text = line.text.left(ValueStart(line.text)) + stored;
        // An unchanged line keeps its bytes, whatever their encoding.
        if (text != line.text) {
            line.text = std::move(text);
            line.rawStart = -1;
        }
        return;
    }
    const QString keyLine = key + QLatin1Char('=') + stored;
    const QString folded = Folded(section);
    auto it = d->sections.find(folded);
    if (it == d->sections.end()) {
        const qsizetype header =
            d->insertAfter(d->tail, QLatin1Char('[') + section + QLatin1Char(']'));
        d->lines[size_t(header)].section = true;
        it = d->sections.insert(folded, Data::Section());
        it->header = header;
        it->insertAfter = header;
    }
    const qsizetype line = d->insertAfter(it->insertAfter, keyLine);
    it->insertAfter = line;
    it->keys.insert(Folded(key), line);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString& section, const QString& key) {
    const auto it = d->sections.find(Folded(section));
    if (it == d->sections.end())
        return;
    const QString folded = Folded(key);
    const auto first = it->keys.constFind(folded);
    if (first == it->keys.cend())
        return;
    d->lines[size_t(first.value())].removed = true;
    for (qsizetype line : it->repeated.take(folded))
        d->lines[size_t(line)].removed = true;
    it->keys.erase(first);
}

void IniFile::save() {
    // Writing over a file we could not read would lose every line of it that we do not know.
    if (!d->mayReplace)
        throw FileError(QStringLiteral("Unable to write to %1").arg(d->path));
    // Sized for the worst case first (untouched pages cost no memory), so that a huge value is
    // encoded once, straight into place.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype size = 3;
    for (qsizetype i = d->head; i >= 0; i = d->lines[size_t(i)].next) {
        const Line& line = d->lines[size_t(i)];
        size += (line.rawStart >= 0 ? line.rawSize : utf8.requiredSpace(line.text.size())) + 2;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    if (d->hasBom)
        out = std::copy_n("\xEF\xBB\xBF", 3, out);
    for (qsizetype i = d->head; i >= 0; i = d->lines[size_t(i)].next) {
        const Line& line = d->lines[size_t(i)];
        if (line.removed)
            continue;
        if (line.rawStart >= 0)
            out = std::copy_n(d->raw.constData() + line.rawStart, line.rawSize, out);
        else
            out = utf8.appendToBuffer(out, line.text);
        const QByteArray eol = EolBytes(line.eol);
        out = std::copy_n(eol.constData(), eol.size(), out);
    }
    bytes.truncate(out - bytes.constData());
    if (!SaveWhole(d->path, bytes).isNull())
        throw FileError(QStringLiteral("Unable to write to %1").arg(d->path));
    d->exists = true;
}

} // namespace cw
