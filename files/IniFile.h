#pragma once

#include <QString>
#include <QStringList>

namespace cw {

// An INI text file: read whole when constructed, changed in memory by the write functions,
// and written back whole and atomically by save(). Section and key names match without
// regard to letter case; every line that no write touched stays as it was, byte for byte.
// Read as UTF-8 (byte-order mark optional), or as Windows-1252 when the bytes are not valid
// UTF-8; written as UTF-8 without a byte-order mark, so a Windows-1252 file keeps the text of
// its lines but not their bytes.
class IniFile {
public:
    // A missing or unreadable file reads as an empty one, and so does anything larger than
    // 64 MiB (no file of ours; a device without end).
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const;
    bool exists() const; // the file existed when it was read

    bool hasKey(const QString& section, const QString& key) const;
    // The value of a key, or def when the key is missing. One pair of matching quotes
    // around the value is removed.
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "$" or "0x"; a value that is no integer reads as def.
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    // The names of the keys of a section as the file spells them, in file order.
    QStringList keys(const QString& section) const;

    // A present key gets its new value in place; a missing key is added at the end of its
    // section; a missing section is appended. A value with blanks at either end or enclosed
    // in quotes is written in double quotes, so that it reads back as it was; line breaks in
    // a value are written as blanks.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void removeKey(const QString& section, const QString& key);

    // Writes the file atomically; raises FileError "Unable to write to %s" on failure, and
    // the file on disk then stays as it was.
    void save();

private:
    struct Data;
    Data* d;
};

} // namespace cw
