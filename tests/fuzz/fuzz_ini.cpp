// The INI reader on arbitrary bytes, then one in-place update: reading never fails, the
// written value reads back, and the update changes one place of the file only.

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "core/SettingsFields.h"
#include "files/IniFile.h"

#include <QList>
#include <cstdint>

namespace {

// The lines of a file as bytes, each with its line end (LF, CR LF or a lone CR).
QList<QByteArray> Lines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.append(bytes.mid(start, i + 1 - start));
        start = i + 1;
    }
    lines.append(bytes.mid(start));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the key that the update writes.
    const cw::FieldInfo& target = cw::Fields[data[0] % cw::FieldCount];
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString path = WriteFuzzFile("fuzz.ini", bytes);
    const QString section = QStringLiteral("SETTINGS");

    cw::IniFile ini(path);
    for (const cw::FieldInfo& info : cw::Fields) {
        const QString key = QLatin1String(info.key);
        const QString value = ini.readString(section, key, QStringLiteral("default"));
        FUZZ_CHECK(ini.hasKey(section, key) || value == QStringLiteral("default"));
        ini.readInteger(section, key, 7);
        ini.readBool(section, key, true);
    }

    const QString value = QStringLiteral(" new \"value\" ");
    ini.writeString(section, QLatin1String(target.key), value);
    ini.save();
    const cw::IniFile again(path);
    FUZZ_CHECK(again.readString(section, QLatin1String(target.key), QString()) == value);

    // A UTF-16 file is written back whole in UTF-8.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return 0;
    // Apart from one run of lines (the key's line, or the key and a new section header), the
    // file is as it was, byte for byte, line ends included.
    const QList<QByteArray> before = Lines(bytes);
    const QList<QByteArray> after = Lines(ReadFuzzFile(path));
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const qsizetype removed = before.size() - prefix - suffix;
    const qsizetype added = after.size() - prefix - suffix;
    // A last line without its line break gets one when something is appended after it.
    const qsizetype allowed = before.last().isEmpty() ? 3 : 4;
    if (removed > 1 || added > allowed) {
        std::fprintf(stderr, "update touched %lld old and %lld new lines\n", (long long)removed,
                     (long long)added);
        FUZZ_CHECK(false);
    }
    return 0;
}
