// Writes pictures of the new-version dialog, with and without its message, into the folder
// given as the only argument. Run it under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" version_dialog_screenshots docs
#include "forms/Look.h"
#include "forms/VersionFrm.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QThread>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    cw::InstallLook(app); // as the program draws it
    if (argc != 2) {
        qCritical("usage: %s FOLDER", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString message =
        QStringLiteral("<b>Clipwright 1.1</b> starts faster and remembers your last player "
                       "size. <a href=\"https://forgewell.example/apps/clipwright/news.php\">"
                       "Read what is new</a>");
    for (const bool withMessage : {true, false}) {
        TVersionForm form;
        form.setSoftVersion(QStringLiteral("1.0.0.1"));
        form.setCheckedVersion(QStringLiteral("1.1.0.0"));
        form.setMessageAnswer(withMessage ? message : QString());
        form.show();
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        const QString name = withMessage ? QStringLiteral("version-dialog-with-message.png")
                                         : QStringLiteral("version-dialog-without-message.png");
        if (!form.grab().save(dir.filePath(name)))
            return 1;
        form.hide();
    }
    return 0;
}
