// Writes the README's pictures of the main window (each tab) and of the About box into the
// folder given as the first argument. Run it under xvfb-run; it is not a test.

#include "files/OutputFiles.h"
#include "forms/AboutFrm.h"
#include "forms/Controls.h"
#include "forms/Look.h"
#include "forms/MainFrm.h"
#include "forms/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// Runs a local event loop for ms milliseconds so that layouts, painting and the web page finish
// before a picture is taken.
void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const QString SampleWelcome = QStringLiteral(
    "<html><body style=\"font-family:'Liberation Sans',sans-serif;margin:18px\">"
    "<h2 style=\"color:#4a7f1f\">Welcome to Clipwright</h2>"
    "<p>Paste a YouTube link on the <b>Video Player</b> tab, choose the size and the options, "
    "and press <b>Go</b>.</p><p>This is a sample page; the program shows the maker's welcome "
    "page here.</p></body></html>");

} // namespace

int main(int argc, char* argv[]) {
    // When running as root, the web engine's sandbox is switched off; this is set in the
    // environment before the application is created.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    cw::InstallLook(app);
    // The output folder is the first argument, or the current folder when none is given; mkpath
    // creates it if it is missing.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    cw::QtUserDialogs dialogs;
    TMainForm main(dialogs, QDir::temp().filePath(QStringLiteral("clipwright-shots/clipwright")),
                   QStringLiteral("http://127.0.0.1:9"));
    // The pictures show the build's version, whatever file the window was given.
    main.Paths.SOFTVERSION = QStringLiteral(CLIPWRIGHT_VERSION);
    TAboutForm about(main.Paths, dialogs, &main);
    main.AboutForm = &about;
    main.WelcomeModuleFile = QStringLiteral(WELCOME_MODULE_FILE);
    main.show();
    Settle(1500);
    // The sample page is set only when the welcome area really is a web view; otherwise the
    // picture shows whatever the window placed there.
    if (auto* view = qobject_cast<QWebEngineView*>(main.WelcomeBrowser))
        view->setHtml(SampleWelcome);
    Settle(1500);
    // grab renders the window itself, so it never includes popups or other top-level windows.
    main.grab().save(out + QStringLiteral("/welcome.png"));

    main.MainPageControl->setCurrentIndex(1);
    main.YouTubeEdit->setText(QStringLiteral("https://www.youtube.com/watch?v=AbCdEfGhIjK"));
    // Pressing Go fills the output pane, so every settings-tab picture shows a snippet.
    main.GoBtn->click();
    const char* names[] = {"video-settings.png", "extra-settings.png", "overlay-content.png"};
    for (int tab = 0; tab < 3; ++tab) {
        main.VideoSettingsPageControl->setCurrentIndex(tab);
        Settle(300);
        main.grab().save(out + QLatin1Char('/') + QLatin1String(names[tab]));
    }
    // Today's options, a few of them on, with the snippet they make.
    main.VideoSettingsPageControl->setCurrentIndex(3);
    // A click toggles each box; the second loop of clicks below puts them back before the next
    // picture.
    for (QCheckBox* option : {main.MuteCB, main.ModernAttributesCB, main.ResponsiveCB})
        option->click();
    main.StartAtEdit->setText(QStringLiteral("1:30"));
    main.GoBtn->click();
    Settle(300);
    main.grab().save(out + QStringLiteral("/more-options.png"));
    for (QCheckBox* option : {main.MuteCB, main.ModernAttributesCB, main.ResponsiveCB})
        option->click();
    main.StartAtEdit->clear();

    // The player keys, with the player that loads on a click.
    main.LitePlayerCB->click();
    main.VideoSettingsPageControl->setCurrentIndex(4);
    for (QCheckBox* option : {main.CaptionsCB, main.PlaysInlineCB, main.CleanAddressCB})
        option->click();
    main.CaptionLanguageEdit->setText(QStringLiteral("fr-ca"));
    main.GoBtn->click();
    Settle(300);
    main.grab().save(out + QStringLiteral("/player-keys.png"));
    // Clicking these again, and clearing the language, returns the window to its earlier state.
    for (QCheckBox* option :
         {main.LitePlayerCB, main.CaptionsCB, main.PlaysInlineCB, main.CleanAddressCB})
        option->click();
    main.CaptionLanguageEdit->clear();

    // The two drop-downs, open: the picture is taken from the screen, where their popups are.
    auto screenShot = [&](const QString& name) {
        // Popups are separate windows, so these pictures are cut out of the whole screen at the
        // window's frame rather than taken with grab.
        const QRect r = main.frameGeometry();
        main.screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(out + name);
    };
    main.VideoSettingsPageControl->setCurrentIndex(0);
    main.PresetDataCB->showPopup();
    Settle(500);
    screenShot(QStringLiteral("/preset-list.png"));
    main.PresetDataCB->hidePopup();
    main.VideoSettingsPageControl->setCurrentIndex(1);
    // showMenu blocks in the menu's own loop, so the picture and the close are scheduled by a
    // timer beforehand.
    QTimer::singleShot(500, &main, [&] {
        screenShot(QStringLiteral("/color-palette.png"));
        main.TopColorEdit->menu()->close();
    });
    main.TopColorEdit->showMenu();

    // exec blocks the same way: the timer takes the picture from inside the dialog's loop and then
    // closes the dialog.
    QTimer::singleShot(800, &about, [&] {
        about.grab().save(out + QStringLiteral("/about.png"));
        about.CloseBtn->click();
    });
    about.exec();

    // With a second argument, also the boxes and dialogs the window asks with (not in docs).
    if (argc > 2) {
        // Each call schedules a picture of whichever modal box is active 800 ms later; it must be
        // made before the blocking dialog call, and name is captured by value because the timer
        // fires after grabActive has returned.
        auto grabActive = [&](const QString& name) {
            QTimer::singleShot(800, &main, [&, name] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    box->grab().save(out + name);
                    box->close();
                }
            });
        };
        grabActive(QStringLiteral("/confirm.png"));
        dialogs.Confirm(&main, QStringLiteral("Confirm"),
                        QStringLiteral("Set all fields back to defaults?"));
        grabActive(QStringLiteral("/error.png"));
        dialogs.Error(&main, QStringLiteral("''2147483648'' is not a valid integer value"));
        grabActive(QStringLiteral("/warning.png"));
        dialogs.Warning(&main, cw::SaveBlankMessage);
        grabActive(QStringLiteral("/save-dialog.png"));
        dialogs.SaveFileName(&main, QStringLiteral("Plain Text File (*.txt);;All Files (*)"),
                             QStringLiteral("output-code.txt"), QDir::tempPath());
    }
    // No app.exec is needed, because every picture has already been taken inside the loops above.
    return 0;
}
