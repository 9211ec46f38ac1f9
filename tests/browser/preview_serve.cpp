// Serves the preview page of a snippet as the program's Preview does, so that the browser
// test can load it: writes the page, publishes it, prints its address, and serves until its
// standard input closes (or it is killed).
#include "files/OutputFiles.h"
#include "helpers/PreviewServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: preview_serve SNIPPET-FILE\n";
        return 2;
    }
    QFile snippetFile(QString::fromLocal8Bit(argv[1]));
    if (!snippetFile.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << snippetFile.fileName() << '\n';
        return 1;
    }
    const QString snippet = QString::fromUtf8(snippetFile.readAll());

    QTemporaryDir dir;
    if (!dir.isValid()) {
        QTextStream(stderr) << "no temporary folder\n";
        return 1;
    }
    const QString page = dir.filePath(QStringLiteral("tempFile.html"));
    try {
        cw::WritePreviewFile(page, snippet);
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << '\n';
        return 1;
    }

    cw::PreviewServer server;
    const QUrl url = server.publish(page);
    if (url.isEmpty()) {
        QTextStream(stderr) << "the preview server did not start\n";
        return 1;
    }
    std::printf("%s\n", url.toString().toUtf8().constData());
    std::fflush(stdout);

    // The test holds our standard input open; when it ends, so do we, and the folder goes.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
