/*
 * Reads the program's version from a note inside an ELF executable and formats it. ElfReader
 * checks the identification bytes for class and byte order. It then walks the section headers for
 * SHT_NOTE sections and, when that yields nothing, the program headers for PT_NOTE segments,
 * handing each note area to fromNotes, which scans its records for the matching owner and type.
 * Every read goes through read(), which gives empty bytes for any range outside the file, and
 * get(), which gives 0 outside its buffer. GetSoftwareVersion splits the 64-bit word into four
 * 16-bit parts for FormatNumbers.
 */
#include "SoftwareVersion.h"

#include <QFile>
#include <array>
#include <cstdint>
#include <optional>

namespace cw {

namespace {

// The note that cmake/EmbedVersion.cmake puts into every executable: owner "Clipwright",
// type 1, then the file version and the product version as two 64-bit words
// (major << 48 | minor << 32 | release << 16 | build).
constexpr char VersionNoteName[] = "Clipwright";
constexpr std::uint64_t VersionNoteType = 1;

// Reads an ELF file piece by piece, with every offset and size checked against the file, so
// that a truncated or foreign file yields nothing rather than a crash.
class ElfReader {
public:
    explicit ElfReader(const QString& path) : m_file(path) {}

    std::optional<std::uint64_t> fileVersion() {
        if (!m_file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // m_size, taken once after opening, bounds every later read.
        m_size = m_file.size();
        const QByteArray ident = read(0, 16);
        if (ident.size() != 16 || !ident.startsWith("\x7F"
                                                    "ELF"))
            return std::nullopt;
        // Byte 4 is the ELF class (1 for 32-bit, 2 for 64-bit) and byte 5 the data encoding (1
        // little-endian, 2 big-endian); any other value gives no version.
        if (ident[4] != 1 && ident[4] != 2)
            return std::nullopt;
        if (ident[5] != 1 && ident[5] != 2)
            return std::nullopt;
        m_is64 = ident[4] == 2;
        m_bigEndian = ident[5] == 2;
        // The whole file header: 52 bytes in 32-bit files, 64 in 64-bit ones; a shorter file gives
        // empty bytes and no version.
        const QByteArray header = read(0, m_is64 ? 64 : 52);
        if (header.isEmpty())
            return std::nullopt;
        // A section walk that fails or finds no note still falls back to the segments.
        if (auto v = fromSections(header))
            return v;
        return fromSegments(header);
    }

private:
    static constexpr std::uint32_t SHT_NOTE = 7;
    static constexpr std::uint32_t PT_NOTE = 4;
    // A note area larger than 1 MiB is refused, so that a huge size field never makes read() load
    // that much.
    static constexpr std::uint64_t MaxNoteBytes = 1 << 20;

    // Size is compared with the room left after offset rather than added to it, so offset + size
    // cannot wrap around; a short read also gives empty bytes.
    QByteArray read(std::uint64_t offset, std::uint64_t size) {
        if (offset > std::uint64_t(m_size) || size > std::uint64_t(m_size) - offset)
            return {};
        if (!m_file.seek(qint64(offset)))
            return {};
        QByteArray bytes = m_file.read(qint64(size));
        return bytes.size() == qsizetype(size) ? bytes : QByteArray();
    }

    // Builds the number most significant byte first in the file's order: bytes 01 02 give 0x0201
    // little-endian and 0x0102 big-endian.
    std::uint64_t get(const QByteArray& bytes, qsizetype at, int width) const {
        if (at < 0 || at + width > bytes.size())
            return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const auto byte = std::uint8_t(bytes[at + (m_bigEndian ? i : width - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    // A word that is 4 bytes in 32-bit files and 8 in 64-bit ones.
    std::uint64_t word(const QByteArray& bytes, qsizetype at32, qsizetype at64) const {
        return m_is64 ? get(bytes, at64, 8) : get(bytes, at32, 4);
    }

    std::optional<std::uint64_t> fromSections(const QByteArray& header) {
        // e_shoff, e_shentsize and e_shnum; an entry smaller than a standard section header is
        // refused, since its fields could not all be read.
        const std::uint64_t offset = word(header, 32, 40);
        const std::uint64_t entrySize = get(header, m_is64 ? 58 : 46, 2);
        const std::uint64_t count = get(header, m_is64 ? 60 : 48, 2);
        if (offset == 0 || entrySize < (m_is64 ? 64u : 40u))
            return std::nullopt;
        for (std::uint64_t i = 0; i < count; ++i) {
            // A header lying outside the file ends the walk.
            const QByteArray sh = read(offset + i * entrySize, entrySize);
            if (sh.isEmpty())
                return std::nullopt;
            if (get(sh, 4, 4) != SHT_NOTE)
                continue;
            // sh_offset, sh_size and sh_addralign give the note area and its padding.
            const std::uint64_t align = word(sh, 32, 48);
            if (auto v = fromNotes(word(sh, 16, 24), word(sh, 20, 32), align))
                return v;
        }
        return std::nullopt;
    }

    // For files whose section headers were stripped away.
    std::optional<std::uint64_t> fromSegments(const QByteArray& header) {
        const std::uint64_t offset = word(header, 28, 32);
        const std::uint64_t entrySize = get(header, m_is64 ? 54 : 42, 2);
        const std::uint64_t count = get(header, m_is64 ? 56 : 44, 2);
        if (offset == 0 || entrySize < (m_is64 ? 56u : 32u))
            return std::nullopt;
        for (std::uint64_t i = 0; i < count; ++i) {
            const QByteArray ph = read(offset + i * entrySize, entrySize);
            if (ph.isEmpty())
                return std::nullopt;
            if (get(ph, 0, 4) != PT_NOTE)
                continue;
            // p_offset and p_filesz give the note area, p_align its padding.
            const std::uint64_t align = m_is64 ? get(ph, 48, 8) : get(ph, 28, 4);
            if (auto v = fromNotes(word(ph, 4, 8), word(ph, 16, 32), align))
                return v;
        }
        return std::nullopt;
    }

    std::optional<std::uint64_t> fromNotes(std::uint64_t offset, std::uint64_t size,
                                           std::uint64_t align) {
        if (size > MaxNoteBytes)
            return std::nullopt;
        const QByteArray notes = read(offset, size);
        // Records are padded to 8 bytes only in an 8-aligned area, otherwise to 4.
        const qsizetype pad = align == 8 ? 8 : 4;
        const auto padded = [pad](std::uint64_t n) { return (n + pad - 1) / pad * pad; };
        std::uint64_t at = 0;
        while (at + 12 <= std::uint64_t(notes.size())) {
            const std::uint64_t nameSize = get(notes, qsizetype(at), 4);
            const std::uint64_t descSize = get(notes, qsizetype(at + 4), 4);
            const std::uint64_t type = get(notes, qsizetype(at + 8), 4);
            const std::uint64_t name = at + 12;
            // With pad 4, a record at 0 with nameSize 11 and descSize 16 has its name at 12, its
            // descriptor at 24 and the next record at 40.
            const std::uint64_t desc = name + padded(nameSize);
            const std::uint64_t next = desc + padded(descSize);
            // A record that runs past the area stops the scan with no version.
            if (next > std::uint64_t(notes.size()))
                return std::nullopt;
            // The name must match including its terminating NUL, and the descriptor must hold both
            // 8-byte words; only the first, the file version, is returned.
            if (type == VersionNoteType && nameSize == sizeof(VersionNoteName) &&
                notes.mid(qsizetype(name), qsizetype(nameSize)) ==
                    QByteArray(VersionNoteName, sizeof(VersionNoteName)) &&
                descSize >= 16)
                return get(notes, qsizetype(desc), 8);
            at = next;
        }
        return std::nullopt;
    }

    QFile m_file;
    qint64 m_size = 0;
    bool m_is64 = false;
    bool m_bigEndian = false;
};

// The integer conversions of fmt ("%d", "%u", "%i") take the numbers in turn; "%%" is "%".
QString FormatNumbers(const QString& fmt, const std::array<unsigned, 4>& numbers) {
    QString result;
    size_t next = 0;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        // A '%' at the end or before any other letter is copied as it stands, and conversions
        // beyond the fourth give empty text: "v%d.%d%%" with 1, 2, 3, 4 gives "v1.2%".
        if (c == QLatin1Char('%') && i + 1 < fmt.size()) {
            const QChar conversion = fmt[i + 1];
            if (conversion == QLatin1Char('%')) {
                result += c;
                ++i;
                continue;
            }
            if (conversion == QLatin1Char('d') || conversion == QLatin1Char('u') ||
                conversion == QLatin1Char('i')) {
                result += next < numbers.size() ? QString::number(numbers[next++]) : QString();
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace

QString GetSoftwareVersion(const QString& fileName, const QString& fmt) {
    // /proc/self/exe is the running program's own executable on Linux.
    const QString path = fileName.isEmpty() ? QStringLiteral("/proc/self/exe") : fileName;
    const auto version = ElfReader(path).fileVersion();
    if (!version)
        return {};
    const std::uint64_t v = *version;
    // 0x0001000200030004 splits into 1, 2, 3 and 4.
    return FormatNumbers(fmt, {unsigned(v >> 48 & 0xFFFF), unsigned(v >> 32 & 0xFFFF),
                               unsigned(v >> 16 & 0xFFFF), unsigned(v & 0xFFFF)});
}

} // namespace cw
