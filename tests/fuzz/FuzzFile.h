#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <unistd.h>

// The fuzz input as a real file: readers are tested through the same code the program uses.
inline QString WriteFuzzFile(const char* name, const QByteArray& bytes) {
    // run-fuzzers.sh removes the folder afterwards (libFuzzer ends the process abruptly).
    static const QString dir = [] {
        // Memory-backed when the machine has it: every run writes and replaces files.
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        const QString d = base + QStringLiteral("/clipwright-fuzz-") + QString::number(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

inline QByteArray ReadFuzzFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of an INI file as the program reads it: UTF-8 (with or without its byte-order
// mark) when the bytes are valid UTF-8, else Windows-1252.
inline QString DecodeIniText(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    return ansi.decode(bytes);
}
