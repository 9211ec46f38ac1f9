#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace cw {

// An INI text file: read whole when constructed, changed in memory by the write functions,
// and written back whole and atomically by save(). Section and key names match without
// regard to letter case; every line that no write touched keeps its bytes and its line end.
// The encoding is decided line by line: a line that is valid UTF-8 is UTF-8, any other line
// Windows-1252 (a file written on Windows in its ANSI code page); a file that starts with a
// UTF-16 byte-order mark is UTF-16 throughout and is written back whole as UTF-8. Lines end in
// LF, CR LF or a lone CR. Lines that a write changes or adds are written as UTF-8.
class IniFile {
public:
    // Only a regular file is read, and only up to 64 MiB (no file of ours is larger); a FIFO or
    // a device is not opened for waiting. Anything that is not read counts as an empty file and
    // says why in openFailure().
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const;
    bool exists() const; // something stood at the path when it was read
    // Why the file was not read ("No such file or directory", "Permission denied", "Not a
    // regular file", "File too large"), or a null text when it was.
    QString openFailure() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    // The value of a key, or def when the key is missing. One pair of matching quotes
    // around the value is removed.
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // The same, or nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Decimal, or hexadecimal after "$" or "0x"; a value that is no integer reads as def.
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    // The names of the keys of a section as the file spells them, in file order.
    QStringList keys(const QString& section) const;

    // A present key gets its new value in place; a missing key is added at the end of its
    // section; a missing section is appended. A value with blanks at either end or enclosed
    // in quotes is written in double quotes, so that it reads back as it was; line breaks in
    // a value are written as blanks. Each takes constant time, so that a file of many keys is
    // written in time linear in its size.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void removeKey(const QString& section, const QString& key);

    // Writes the file atomically; raises FileError "Unable to write to %s" on failure, and
    // the file on disk then stays as it was. A file that exists but could not be read is never
    // written over: its lines would be lost.
    void save();

private:
    struct Data;
    Data* d;
};

} // namespace cw
