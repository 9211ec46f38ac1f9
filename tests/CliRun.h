#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// One run of clipwright-cli (CLI_PATH, set by the test's CMake target): its exit code and
// everything it wrote.
struct CliRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

inline CliRun RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(CLI_PATH), args);
    p.waitForFinished(10000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}
