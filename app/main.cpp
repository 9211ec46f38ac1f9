// The desktop program: start the toolkit, create the three windows in order, run the loop.

#include "AfterFirstPaint.h"
#include "forms/AboutFrm.h"
#include "forms/Look.h"
#include "forms/MainFrm.h"
#include "forms/UserDialogs.h"
#include "forms/VersionFrm.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <thread>
#include <unistd.h>

int main(int argc, char* argv[]) {
    // The welcome browser's engine, loaded after the first paint, refuses to run as root with
    // its sandbox on. (Its shared OpenGL context is made just before it is loaded, not here.)
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Fontconfig reads its configuration and the cache of every installed font at the first
    // text: a third of the work before the first paint. A second thread does that while the
    // application connects to the display; fontconfig sets up its configuration atomically.
    std::thread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    fonts.join();
    QApplication::setApplicationName(QStringLiteral("clipwright"));
    // No display name: Qt would append it to every caption ("Warning — Clipwright").
    // The desktop file's name: on Wayland the window gets its icon and task bar entry from it.
    QApplication::setDesktopFileName(QStringLiteral(CLIPWRIGHT_APP_ID));
    cw::InstallLook(app);

    cw::QtUserDialogs dialogs;
    TMainForm MainForm(dialogs);
    // The About box and the new-version dialog stay hidden until asked for: they are made just
    // after the window's first paint, before any command or version answer can need them. The
    // desktop theme's icons replace the window's own pictures then, too.
    new AfterFirstPaint(&MainForm, [&MainForm, &dialogs] {
        MainForm.AboutForm = new TAboutForm(MainForm.Paths, dialogs, &MainForm);
        MainForm.VersionForm = new TVersionForm(&MainForm);
        cw::UseThemeIcons();
    });

    MainForm.show();
    return app.exec();
}
