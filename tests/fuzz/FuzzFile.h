#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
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
    // Another fuzzing run that ends may have cleared the folders away: make it again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QDir().mkpath(dir);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the fuzz input %s", qPrintable(path));
    }
    if (file.write(bytes) != bytes.size())
        qFatal("cannot write the fuzz input %s", qPrintable(path));
    return path;
}

inline QByteArray ReadFuzzFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
