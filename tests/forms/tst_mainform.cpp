/*
 * Tests the main window and the About box by driving their buttons, keys and tabs, with a
 * FakeDialogs object that answers file dialogs and confirmations from scripted lists, supplies the
 * clock, records opened pages and keeps a log of every box shown as "Kind|text". Most tests build
 * a Window: a fresh temporary program folder, a main form given that folder's program path, and a
 * video tab built at once. They change controls, click, and then compare the GetPlayerSettings
 * record, the output text, files on disk and the fake's log. The welcome-tab tests run the real
 * web engine offscreen against a local PageServer. main prepares the web engine before
 * QApplication exists.
 */
#include "FakeDialogs.h"
#include "PageServer.h"
#include "core/EmbedCode.h"
#include "core/OptionHints.h"
#include "files/OutputFiles.h"
#include "files/ProjectFile.h"
#include "forms/AboutFrm.h"
#include "forms/Accessibility.h"
#include "forms/Controls.h"
#include "forms/MainFrm.h"
#include "forms/WelcomePane.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <limits>
#include <memory>
#include <unistd.h>

using cw::PlayerSettings;

namespace {

// A main window whose program folder is a fresh temporary folder.
struct Window {
    // The temporary folder is the program folder: exe() puts the program file inside it, so
    // WorkingDir, the settings ini and previewfile.html all land here and go away with the test.
    QTemporaryDir dir;
    // dialogs is declared before w, so it is built first and outlives the form it is handed to,
    // since members are destroyed in reverse order.
    FakeDialogs dialogs;
    std::unique_ptr<TMainForm> w;

    // The default root is the address commandsOpenPages expects in every page the commands open;
    // welcome tests pass a local server's url instead. EnsureVideoPlayerTab is needed because
    // without it YouTubeEdit, GoBtn and OutputMemo stay null until the first paint, as
    // videoPlayerTabIsBuiltAfterTheFirstPaint checks.
    explicit Window(const QString& root = QStringLiteral("http://127.0.0.1:9")) {
        w = std::make_unique<TMainForm>(dialogs, exe(), root);
        w->WelcomeModuleFile = QStringLiteral(WELCOME_MODULE_FILE);
        w->EnsureVideoPlayerTab();
    }
    // Nothing creates this file; the form derives its paths from the name, for example SoftIniFile
    // becomes clipwright.ini beside it in closeWritesSettings.
    QString exe() const { return dir.filePath(QStringLiteral("clipwright")); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Ends in a slash because that is the form Paths.WorkingDir is compared against.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
};

// Creates or truncates the file; the handle closes when f goes out of scope, so the bytes are on
// disk before the form opens the path.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file gives an empty array, so a content comparison against earlier
// non-empty bytes still shows a difference.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Null until the web engine module has loaded and made its browser, and null for good when the
// module cannot load, so callers poll it with QTRY_ macros.
QWebEngineView* View(const TMainForm& w) {
    return qobject_cast<QWebEngineView*>(w.WelcomeBrowser);
}

// toPlainText answers through a callback on a later turn of the event loop; qWaitFor spins the
// loop for up to ten seconds and an empty string on timeout lets a surrounding QTRY_ poll simply
// try again.
QString PageText(QWebEngineView* view) {
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? text : QString();
}

// The welcome page of the maker's site, with links of every kind to a second page.
void ServeWelcome(PageServer& server) {
    // The body has no margin and the next link is a block 60 pixels high at its top, so a click at
    // (20, 20) in the view lands on it; blank.html is reached through target="_blank" and
    // popup.html through window.open.
    server.pages[QStringLiteral("/apps/clipwright/welcome.php")] =
        "<html><body style=\"margin:0\">"
        "<a id=\"next\" href=\"/second.html\" style=\"display:block;height:60px\">next</a>"
        "<a id=\"blank\" href=\"/blank.html\" target=\"_blank\">new window</a>"
        "</body></html>";
    server.pages[QStringLiteral("/second.html")] = "<html><body>second page</body></html>";
    server.pages[QStringLiteral("/blank.html")] = "<html><body>blank page</body></html>";
    server.pages[QStringLiteral("/popup.html")] = "<html><body>popup page</body></html>";
}

} // namespace

// Each slot with a _data twin runs once per row added there and reads that row with QFETCH.
class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void startsWithDefaults();
    void videoPlayerTabIsBuiltAfterTheFirstPaint_data();
    void videoPlayerTabIsBuiltAfterTheFirstPaint();
    void goReplacesOrWarns();
    void defaults_data();
    void defaults();
    void openWriteEffects_data();
    void openWriteEffects();
    void projectRoundTrip();
    void unreadableColourShowsErrorBox();
    void openNoProjectKeepsEveryField_data();
    void openNoProjectKeepsEveryField();
    void fieldsKeepWhatTheyHold();
    void forcedExtensionAsksBeforeReplacing_data();
    void forcedExtensionAsksBeforeReplacing();
    void typedKeysRunDimensionRules_data();
    void typedKeysRunDimensionRules();
    void arrowKeyAndDrift();
    void oversizedWidthShowsErrorBox();
    void keyReleasedAfterPressElsewhereRunsNoRule();
    void numericEditRefusesLettersWithAlt_data();
    void numericEditRefusesLettersWithAlt();
    void numericEditTakesDigitsOnly();
    void presetPickRunsRuleOnlyForUser();
    void radioPairsSelectButNeverUnselect();
    void outputSaveAndPreview_data();
    void outputSaveAndPreview();
    void commandsOpenPages_data();
    void commandsOpenPages();
    void moreOptionsTab();
    void litePlayerAndPlayerKeys();
    void welcomePageAndHistory();
    void welcomeOfflinePageRetries();
    void welcomeNewWindowLinksStayInView();
    void welcomeModuleMissing_data();
    void welcomeModuleMissing();
    void welcomeCommandState_data();
    void welcomeCommandState();
    void aboutCentres_data();
    void aboutCentres();
    void aboutShowsCentredAndClosesOnEscape();
    void aboutFocusesMakerButtonOnFirstShowingOnly();
    void aboutShowsProgramVersion();
    void closeWritesSettings_data();
    void closeWritesSettings();
};

// A new window starts with the default record, the third preset row, the Welcome tab first, the
// program folder as working directory and an empty output pane.
void TestMainForm::startsWithDefaults() {
    Window f;
    QCOMPARE(f.w->GetPlayerSettings(), PlayerSettings());
    QCOMPARE(f.w->PresetDataCB->currentText(), QStringLiteral("3. Widescreen"));
    QCOMPARE(f.w->MainPageControl->tabText(0), QStringLiteral(" Welcome "));
    QCOMPARE(f.w->VideoSettingsPageControl->tabText(2), QStringLiteral("Overlay Content"));
    QCOMPARE(f.w->Paths.WorkingDir, f.folder());
    QVERIFY(f.w->OutputText().isEmpty());
}

void TestMainForm::videoPlayerTabIsBuiltAfterTheFirstPaint_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("first paint") << QStringLiteral("paint");
    QTest::newRow("tab chosen before it") << QStringLiteral("tab");
    QTest::newRow("record given before it") << QStringLiteral("record");
}

// Three ways the video tab can come into being before it is needed: the first paint, the tab being
// chosen before any paint, and a record being set before any paint; each must end with the same
// complete tab.
void TestMainForm::videoPlayerTabIsBuiltAfterTheFirstPaint() {
    QFETCH(QString, trigger);
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TMainForm w(dialogs, dir.filePath(QStringLiteral("clipwright")),
                QStringLiteral("http://127.0.0.1:9"));
    // A path that holds no module sends the welcome tab down its not-available path, so this test
    // does not wait on a browser.
    w.WelcomeModuleFile = QStringLiteral("/nonexistent/welcome-browser.so");
    // Before a paint, a tab choice or a record, the tab is unbuilt and its controls are null
    // pointers.
    QVERIFY(!w.VideoPlayerTabBuilt());
    QVERIFY(!w.YouTubeEdit && !w.GoBtn && !w.OutputMemo);

    PlayerSettings record;
    record.YouTubeEdit = QStringLiteral("https://youtu.be/AbCdEfGhIjK");
    record.PresetCB = false;
    record.CustomCB = true;
    record.WidthEdit = QStringLiteral("300");
    record.OverlayContentMemo = QStringLiteral("<b>a</b>\r\nb");
    // Setting a record must build the tab on demand, and the result must equal a window whose tab
    // was built first, down to the memo's CRLF kept as given.
    if (trigger == QLatin1String("record")) {
        w.SetPlayerSettings(record);
        QVERIFY(w.VideoPlayerTabBuilt());
        // The same as a window whose controls were there first.
        TMainForm built(dialogs, dir.filePath(QStringLiteral("clipwright")),
                        QStringLiteral("http://127.0.0.1:9"));
        built.EnsureVideoPlayerTab();
        built.SetPlayerSettings(record);
        QCOMPARE(w.GetPlayerSettings(), built.GetPlayerSettings());
        QCOMPARE(w.GetPlayerSettings().OverlayContentMemo, record.OverlayContentMemo);
    }
    w.show();
    // Choosing the tab index before the window is exposed builds the tab straight away, not on a
    // later event.
    if (trigger == QLatin1String("tab")) {
        w.MainPageControl->setCurrentIndex(1);
        QVERIFY(w.VideoPlayerTabBuilt());
    }
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // For the paint trigger the tab is built some time after exposure, so this polls for up to
    // five seconds.
    QVERIFY(QTest::qWaitFor([&] { return w.VideoPlayerTabBuilt(); }, 5000));

    // Whichever way it came, the tab is whole: shown, named, in keyboard order, and working.
    w.MainPageControl->setCurrentIndex(1);
    QVERIFY(QTest::qWaitFor([&] { return w.GoBtn->isVisible() && w.YouTubeEdit->isVisible(); }));
    QVERIFY(!w.GoBtn->accessibleName().isEmpty());
    // Built late, the tab keeps its keyboard order and limits: Tab from the link field goes to its
    // clear button, and the field accepts text up to the largest int in length.
    QCOMPARE(w.YouTubeEdit->nextInFocusChain(), w.ClearYouTubeLinkBtn);
    QCOMPARE(w.YouTubeEdit->maxLength(), std::numeric_limits<int>::max());
    // Without a record the late-built controls read back the default record.
    if (trigger != QLatin1String("record"))
        QCOMPARE(w.GetPlayerSettings(), PlayerSettings());
    w.YouTubeEdit->setText(record.YouTubeEdit);
    // Go must work on the late-built controls: the output holds the video id from the link.
    w.GoBtn->click();
    QVERIFY(w.OutputText().contains(QStringLiteral("AbCdEfGhIjK")));
}

void TestMainForm::goReplacesOrWarns() {
    Window f;
    TMainForm& w = *f.w;
    QTest::keyClicks(w.YouTubeEdit, QStringLiteral("https://youtu.be/AbCdEfGhIjK"));

    w.GoBtn->click();
    // The first click must give what the generator makes for the same record at noon, the time the
    // window used for that click.
    const QString first = cw::GenerateEmbedCode(w.GetPlayerSettings(), QTime(12, 0)).text;
    QVERIFY(first.startsWith(QStringLiteral("<!-- start of Clipwright Code -->")));
    QCOMPARE(w.OutputText(), first);

    w.YouTubeEdit->setText(QStringLiteral("https://www.youtube.com/watch?v=ZyXwVuTsRqP"));
    // Setting the fake's time to 08:30:05.120 before the second click must change the snippet
    // exactly as the generator does for that time.
    f.dialogs.time = QTime(8, 30, 5, 120);
    w.GoBtn->click();
    QCOMPARE(w.OutputText(),
             cw::GenerateEmbedCode(w.GetPlayerSettings(), QTime(8, 30, 5, 120)).text);

    // A link with no video id gives one warning, the message cw::BadLinkMessage, and leaves the
    // previous snippet in the pane.
    const QString kept = w.OutputText();
    w.YouTubeEdit->setText(QStringLiteral("https://example.com/no-video-here"));
    w.GoBtn->click();
    QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Warning|") + cw::BadLinkMessage});
    QCOMPARE(w.OutputText(), kept);
}

void TestMainForm::defaults_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Every kind of field is moved off its default first, so the comparison shows which ones Defaults
// resets and which it keeps.
void TestMainForm::defaults() {
    QFETCH(bool, yes);
    Window f;
    TMainForm& w = *f.w;
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
    w.StandardCB->click();
    w.aspectCB->click();
    w.WidthEdit->setText(QStringLiteral("1000"));
    w.HeightEdit->setText(QStringLiteral("10"));
    w.CustomCB->click();
    w.AutoplayCB->click();
    w.InsertCustomOverlayCB->click();
    w.ImageLocationEdit->setText(QStringLiteral("https://a.example/b.png"));
    w.OverlayContentMemo->setPlainText(QStringLiteral("<b>hi</b>"));
    w.OutputMemo->setPlainText(QStringLiteral("snippet"));
    const PlayerSettings before = w.GetPlayerSettings();
    QVERIFY(before.StandardCB && !before.aspectCB && before.CustomCB);

    // The fake answers the one confirmation from this list; the log must show exactly that one
    // question.
    f.dialogs.confirmAnswers = {yes};
    w.DefaultsBtn->click();
    QCOMPARE(f.dialogs.log,
             QStringList{QStringLiteral("Confirm|Confirm|Set all fields back to defaults?")});

    // With Yes, every field returns to its default except the link, the banner image address and
    // the overlay html; with No, nothing changes. The output pane keeps "snippet" in both cases.
    PlayerSettings expected = before;
    if (yes) {
        expected = PlayerSettings();
        expected.YouTubeEdit = before.YouTubeEdit;
        expected.ImageLocationEdit = before.ImageLocationEdit;
        expected.OverlayContentMemo = before.OverlayContentMemo;
    }
    QCOMPARE(w.GetPlayerSettings(), expected);
    QCOMPARE(w.OutputText(), QStringLiteral("snippet"));
}

// What opening a project does to a window that is not in its default state.
void TestMainForm::openWriteEffects_data() {
    QTest::addColumn<QString>("before"); // the user's clicks before opening
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("pair0"); // P = Presets, C = Custom, - = neither
    QTest::addColumn<QString>("pair1"); // W = Widescreen, S = Standard, - = neither
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("overlay"); // I = banner image, H = custom html, - = none

    // A file that turns Presets off while it is selected leaves neither of the pair checked,
    // because the file names only the first button of the pair.
    QTest::newRow("presets off while selected") << "" << QByteArray("PresetCB=0") << "-"
                                                << "W"
                                                << "360"
                                                << "-";
    QTest::newRow("presets on while custom") << "custom" << QByteArray("PresetCB=1") << "P"
                                             << "W"
                                             << "360"
                                             << "-";
    QTest::newRow("widescreen off while selected")
        << "" << QByteArray("WidescreenCB=0\nHeightEdit=300") << "P"
        << "-"
        << "300"
        << "-";
    // Opening widescreen while standard is selected runs the ratio rule on the file's width: 800 ×
    // 9 / 16 = 450 replaces the file's height of 100. The next row, with widescreen already
    // selected, runs no rule and keeps 100.
    QTest::newRow("widescreen on while standard")
        << "standard" << QByteArray("WidthEdit=800\nHeightEdit=100") << "P"
        << "W"
        << "450"
        << "-";
    QTest::newRow("widescreen on while selected")
        << "" << QByteArray("WidthEdit=800\nHeightEdit=100") << "P"
        << "W"
        << "100"
        << "-";
    // With both overlay flags set in the file, the custom html box ends checked and the banner box
    // not, as the two select one at a time.
    QTest::newRow("both overlay flags") << "image"
                                        << QByteArray("InsertImageOverlayCB=1\n"
                                                      "InsertCustomOverlayCB=1")
                                        << "P"
                                        << "W"
                                        << "360"
                                        << "H";
    QTest::newRow("banner over custom html")
        << "html" << QByteArray("InsertImageOverlayCB=1") << "P"
        << "W"
        << "360"
        << "I";
}

void TestMainForm::openWriteEffects() {
    QFETCH(QString, before);
    QFETCH(QByteArray, file);
    QFETCH(QString, pair0);
    QFETCH(QString, pair1);
    QFETCH(QString, height);
    QFETCH(QString, overlay);

    Window f;
    TMainForm& w = *f.w;
    if (before == QLatin1String("custom"))
        w.CustomCB->click();
    if (before == QLatin1String("standard"))
        w.StandardCB->click();
    if (before == QLatin1String("image"))
        w.InsertImageOverlayCB->click();
    if (before == QLatin1String("html"))
        w.InsertCustomOverlayCB->click();

    QDir(f.dir.path()).mkdir(QStringLiteral("projects"));
    const QString project = f.path(QStringLiteral("projects/p.cwpf"));
    // The file holds a [SETTINGS] section with only the row's keys.
    WriteFile(project, "[SETTINGS]\n" + file + "\n");
    f.dialogs.openAnswers = {project};
    w.OpenProjectBtn->click();

    // The open dialog is offered once, with the project filter, starting in the program folder.
    QCOMPARE(f.dialogs.log,
             QStringList{QStringLiteral("Open|Clipwright Project File (*.cwpf)|") + f.folder()});
    // Names which button of a radio pair is checked, giving "-" when neither is.
    auto which = [](QRadioButton* a, QRadioButton* b, const char* na, const char* nb) {
        return QString::fromLatin1(a->isChecked() ? na : b->isChecked() ? nb : "-");
    };
    QCOMPARE(which(w.PresetCB, w.CustomCB, "P", "C"), pair0);
    QCOMPARE(which(w.WidescreenCB, w.StandardCB, "W", "S"), pair1);
    QCOMPARE(w.HeightEdit->text(), height);
    QCOMPARE(QString::fromLatin1(w.InsertImageOverlayCB->isChecked()    ? "I"
                                 : w.InsertCustomOverlayCB->isChecked() ? "H"
                                                                        : "-"),
             overlay);
    // The record read back is what the controls show.
    const PlayerSettings s = w.GetPlayerSettings();
    QCOMPARE(s.PresetCB, w.PresetCB->isChecked());
    QCOMPARE(s.CustomCB, w.CustomCB->isChecked());
    // A successful open moves WorkingDir to the project's own folder, with its trailing slash.
    QCOMPARE(w.Paths.WorkingDir, f.path(QStringLiteral("projects/")));
}

void TestMainForm::projectRoundTrip() {
    Window f;
    TMainForm& w = *f.w;
    w.YouTubeEdit->setText(QStringLiteral(" https://youtu.be/AbCdEfGhIjK "));
    w.CustomCB->click();
    w.PresetDataCB->setCurrentIndex(4);
    w.WidthEdit->setText(QStringLiteral("1000"));
    w.StandardCB->click(); // height 750
    w.aspectCB->click();
    // With the aspect box now off, the typed height of 12 is kept and is not recomputed from the
    // width.
    w.HeightEdit->setText(QStringLiteral("12"));
    w.AutoplayCB->click();
    w.HideVideoControlsCB->click();
    w.HideBrandingCB->click();
    w.InsertTopBarCB->click();
    w.TopColorEdit->setColor(0xAB00FF);
    w.OverlayHeightEdit->setText(QStringLiteral("77"));
    w.InsertImageOverlayCB->click();
    w.ImageLocationEdit->setText(QStringLiteral("https://a.example/b.png"));
    w.ImageLinkEdit->setText(QStringLiteral("https://a.example"));
    w.OverlayContentMemo->setPlainText(QStringLiteral("<i>one line</i>"));
    const PlayerSettings saved = w.GetPlayerSettings();
    QVERIFY(saved != PlayerSettings());

    // The chosen name "my.project.old" is written as "my.cwpf": the name is cut at its first dot
    // and the project extension is put on. The dialog's log entry shows it was offered
    // "project.cwpf" in the program folder.
    f.dialogs.saveAnswers = {f.path(QStringLiteral("my.project.old"))};
    w.SaveProjectBtn->click();
    QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Save|Clipwright Project File (*.cwpf)|"
                                                       "project.cwpf|") +
                                        f.folder()});
    QVERIFY(QFile::exists(f.path(QStringLiteral("my.cwpf"))));
    // The file went into the program folder, so WorkingDir stays where it was.
    QCOMPARE(w.Paths.WorkingDir, f.folder());

    // A second window with its own scripted dialogs and folder opens the same file; its WorkingDir
    // then moves to the first window's folder, where the file sits.
    FakeDialogs fresh;
    QTemporaryDir other;
    TMainForm w2(fresh, other.filePath(QStringLiteral("clipwright")),
                 QStringLiteral("http://127.0.0.1:9"));
    fresh.openAnswers = {f.path(QStringLiteral("my.cwpf"))};
    w2.OpenProjectBtn->click();
    // The file keeps only the first button of each radio pair: a fresh window shows neither.
    PlayerSettings expected = saved;
    expected.CustomCB = false;
    expected.StandardCB = false;
    QCOMPARE(w2.GetPlayerSettings(), expected);
    QVERIFY(!w2.PresetCB->isChecked() && !w2.WidescreenCB->isChecked());
    QCOMPARE(w2.TopColorEdit->color(), cw::TColor(0xAB00FF));
    QCOMPARE(w2.Paths.WorkingDir, f.folder());
    // No entry in the fresh log may start with "Error|", so the file was read without a complaint.
    QVERIFY(fresh.log.filter(QStringLiteral("Error|")).isEmpty());

    // A cancelled dialog changes nothing.
    fresh.openAnswers = {QString()};
    // A marker value: if the cancelled open touched WorkingDir, the comparison below would show
    // it.
    w2.Paths.WorkingDir = QStringLiteral("/nowhere/");
    w2.OpenProjectBtn->click();
    QCOMPARE(w2.Paths.WorkingDir, QStringLiteral("/nowhere/"));
}

// A colour that cannot be read fails the whole open. The error quotes the value in the form the
// colour reader rewrote it to, the link read earlier in the same file is not applied, and
// WorkingDir stays in the program folder.
void TestMainForm::unreadableColourShowsErrorBox() {
    Window f;
    TMainForm& w = *f.w;
    w.YouTubeEdit->setText(QStringLiteral("kept"));
    const PlayerSettings before = w.GetPlayerSettings();
    QDir(f.dir.path()).mkdir(QStringLiteral("sub"));
    const QString project = f.path(QStringLiteral("sub/bad.cwpf"));
    WriteFile(project, "[SETTINGS]\nYouTubeEdit=new\nTopColorEdit=#GG0000\n");
    f.dialogs.openAnswers = {project};
    w.OpenProjectBtn->click();
    QCOMPARE(f.dialogs.log.last(),
             QStringLiteral("Error|''$0000GG'' is not a valid integer value"));
    QCOMPARE(w.GetPlayerSettings(), before);
    QCOMPARE(w.Paths.WorkingDir, f.folder());
}

void TestMainForm::openNoProjectKeepsEveryField_data() {
    QTest::addColumn<QString>("name");
    // A null array marks the rows where nothing is created; the empty-file row uses a non-null
    // empty array, so a file of zero bytes is made.
    QTest::addColumn<QByteArray>("content"); // null: nothing made at the path
    QTest::addColumn<QString>("message");    // %1 is the path
    QTest::newRow("text file") << "notes.txt" << QByteArray("hello\n")
                               << "\"%1\" is not a Clipwright project file.";
    QTest::newRow("empty file") << "empty.cwpf" << QByteArray("")
                                << "\"%1\" is not a Clipwright project file.";
    QTest::newRow("missing file") << "gone.cwpf" << QByteArray()
                                  << "Cannot open file \"%1\". No such file or directory";
    QTest::newRow("folder") << "folder.cwpf" << QByteArray()
                            << "Cannot open file \"%1\". Not a regular file";
}

// Whether the path holds text, nothing, no file or a folder, the open must show one error naming
// the path and leave every field and WorkingDir as they were.
void TestMainForm::openNoProjectKeepsEveryField() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Window f;
    TMainForm& w = *f.w;
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
    w.ImageLocationEdit->setText(QStringLiteral("https://a.example/banner.png"));
    w.OverlayContentMemo->setPlainText(QStringLiteral("<b>my html</b>\nsecond line"));
    w.AutoplayCB->click();
    const PlayerSettings before = w.GetPlayerSettings();
    QDir(f.dir.path()).mkdir(QStringLiteral("sub"));
    const QString file = f.path(QStringLiteral("sub/") + name);
    // The folder row makes a directory at the path, so opening it fails on the file type and not
    // on a missing path.
    if (name.startsWith(QLatin1String("folder")))
        QDir().mkpath(file);
    else if (!content.isNull())
        WriteFile(file, content);

    f.dialogs.openAnswers = {file};
    w.OpenProjectBtn->click();
    QCOMPARE(f.dialogs.log.last(), QStringLiteral("Error|") + message.arg(file));
    QCOMPARE(w.GetPlayerSettings(), before);
    QCOMPARE(w.Paths.WorkingDir, f.folder());
}

void TestMainForm::fieldsKeepWhatTheyHold() {
    // Values the command line keeps: a line edit must not cut them at its default 32 767
    // characters, the memo must not turn U+2028 and U+2029 into line breaks, and a line break
    // in a one-line field stays.
    PlayerSettings s;
    s.YouTubeEdit = QStringLiteral("https://youtu.be/AbCdEfGhIjK\nsecond");
    s.InsertImageOverlayCB = true;
    // 48000 characters exceed the 32767 that QLineEdit accepts by default, so the address comes
    // back whole only if the window lifted that limit.
    s.ImageLocationEdit = QStringLiteral("https://a.example/") + QString(48000, QLatin1Char('x'));
    s.ImageLinkEdit = QStringLiteral("a\rb");
    s.OverlayContentMemo = QStringLiteral("<p>a\u2028b\u2029c</p>\r\nd");
    Window f;
    TMainForm& w = *f.w;
    const QString file = f.path(QStringLiteral("long.cwpf"));
    // The file is written by cw::SaveProject directly, so the window's record after opening it can
    // be checked against what cw::OpenProject reads from the same file.
    cw::SaveProject(file, s);
    f.dialogs.openAnswers = {file};
    w.OpenProjectBtn->click();
    // Comparing lengths first makes a shortened address fail with a plain size mismatch.
    QCOMPARE(w.ImageLocationEdit->text().size(), s.ImageLocationEdit.size());
    QCOMPARE(w.GetPlayerSettings(), cw::OpenProject(file, PlayerSettings()));

    const QString again = f.path(QStringLiteral("again.cwpf"));
    f.dialogs.saveAnswers = {again};
    // Saving again from the controls must give back the four strings unchanged, which shows the
    // controls held them exactly as loaded.
    w.SaveProjectBtn->click();
    const PlayerSettings reopened = cw::OpenProject(again, PlayerSettings());
    QCOMPARE(reopened.YouTubeEdit, s.YouTubeEdit);
    QCOMPARE(reopened.ImageLocationEdit, s.ImageLocationEdit);
    QCOMPARE(reopened.ImageLinkEdit, s.ImageLinkEdit);
    QCOMPARE(reopened.OverlayContentMemo, s.OverlayContentMemo);

    // What the user types into the memo is taken as typed.
    w.OverlayContentMemo->setFocus();
    // Ctrl+End then "e" is a user edit: after it the memo reads back U+2028, U+2029 and the CRLF
    // all as CRLF, with the typed e after the final d.
    QTest::keyClick(w.OverlayContentMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.OverlayContentMemo, QStringLiteral("e"));
    QCOMPARE(w.GetPlayerSettings().OverlayContentMemo, QStringLiteral("<p>a\r\nb\r\nc</p>\r\nde"));
}

void TestMainForm::forcedExtensionAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("project");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QList<bool>>("answers"); // empty: no question expected
    // "written" is the name left after the forced extension; a prefilled file of that name already
    // exists in out/, so every row but the one keeping the name must ask before replacing it.
    QTest::newRow("project, No") << true << "myproj.txt"
                                 << "myproj.cwpf" << QList<bool>{false};
    QTest::newRow("project, Yes") << true << "myproj.txt"
                                  << "myproj.cwpf" << QList<bool>{true};
    QTest::newRow("project, name kept: the dialog asked") << true << "myproj.cwpf"
                                                          << "myproj.cwpf" << QList<bool>{};
    QTest::newRow("output, No") << false << "page.html"
                                << "page.txt" << QList<bool>{false};
    QTest::newRow("output, Yes") << false << "page.html"
                                 << "page.txt" << QList<bool>{true};
}

void TestMainForm::forcedExtensionAsksBeforeReplacing() {
    QFETCH(bool, project);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QList<bool>, answers);
    Window f;
    TMainForm& w = *f.w;
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
    // Go first, so the output pane is not empty; an empty pane would make the output save warn
    // instead of opening the dialog, as outputSaveAndPreview shows.
    w.GoBtn->click();
    QDir(f.dir.path()).mkdir(QStringLiteral("out"));
    const QString target = f.path(QStringLiteral("out/") + written);
    // The earlier content is recorded so that a replacement shows up as a change of bytes.
    WriteFile(target, "[SETTINGS]\nYouTubeEdit=earlier\n");
    const QByteArray earlier = ReadFile(target);

    // The Go click may have logged entries; clearing leaves only what the save does.
    f.dialogs.log.clear();
    f.dialogs.saveAnswers = {f.path(QStringLiteral("out/") + chosen)};
    f.dialogs.confirmAnswers = answers;
    (project ? static_cast<QAbstractButton*>(w.SaveProjectBtn)
             : static_cast<QAbstractButton*>(w.SavetoFileBtn))
        ->click();
    // Only confirmation entries are compared, since the save dialog's own entry is logged too.
    const QStringList questions = f.dialogs.log.filter(QStringLiteral("Confirm|"));
    if (answers.isEmpty()) {
        QVERIFY(questions.isEmpty());
    } else {
        QCOMPARE(questions,
                 QStringList{QStringLiteral("Confirm|Save As|%1 already exists.\nDo you want to "
                                            "replace it?")
                                 .arg(written)});
    }
    // No question means the file is written; otherwise the first scripted answer decides.
    // WorkingDir moves to out/ only when the file was written.
    const bool replaced = answers.isEmpty() || answers.first();
    QCOMPARE(ReadFile(target) != earlier, replaced);
    QCOMPARE(w.Paths.WorkingDir, replaced ? f.path(QStringLiteral("out/")) : f.folder());
}

void TestMainForm::typedKeysRunDimensionRules_data() {
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("aspect");
    QTest::addColumn<bool>("intoWidth");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("other");

    // The rules drop fractions: 1000 × 9 / 16 = 562.5 gives 562, 480 × 16 / 9 = 853.3 gives 853,
    // and 500 × 4 / 3 = 666.7 gives 666. With the aspect box off, the other field keeps its 360.
    QTest::newRow("16:9 width") << false << true << true << "1280"
                                << "720";
    QTest::newRow("16:9 width 1000") << false << true << true << "1000"
                                     << "562";
    QTest::newRow("16:9 height") << false << true << false << "480"
                                 << "853";
    QTest::newRow("4:3 width") << true << true << true << "1024"
                               << "768";
    QTest::newRow("4:3 height") << true << true << false << "500"
                                << "666";
    QTest::newRow("aspect off") << false << false << true << "1280"
                                << "360";
}

void TestMainForm::typedKeysRunDimensionRules() {
    QFETCH(bool, standard);
    QFETCH(bool, aspect);
    QFETCH(bool, intoWidth);
    QFETCH(QString, typed);
    QFETCH(QString, other);

    Window f;
    TMainForm& w = *f.w;
    if (standard)
        w.StandardCB->click(); // 640 -> 480
    if (!aspect)
        w.aspectCB->click();
    // setText sends no key, so no rule runs and both rows start from 640 × 360 whatever ratio is
    // chosen.
    w.WidthEdit->setText(QStringLiteral("640"));
    w.HeightEdit->setText(QStringLiteral("360"));
    cw::NumericEdit* edit = intoWidth ? w.WidthEdit : w.HeightEdit;
    edit->clear();
    // Each typed key runs the rule on the text so far; only the final pair is checked, and no key
    // may raise an error box.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QCOMPARE((intoWidth ? w.HeightEdit : w.WidthEdit)->text(), other);
    QVERIFY(f.dialogs.log.isEmpty());
}

// Rounding drift from the rules: height 4 gives width 4 × 16 / 9 = 7.1, shown as 7; height 400
// gives 711.1, shown as 711; a Left arrow in the width then runs the width rule, 711 × 9 / 16 =
// 399.9, giving 399 and not 400.
void TestMainForm::arrowKeyAndDrift() {
    Window f;
    TMainForm& w = *f.w;
    w.HeightEdit->clear();
    QTest::keyClick(w.HeightEdit, Qt::Key_4);
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("7"));
    QTest::keyClicks(w.HeightEdit, QStringLiteral("00"));
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("711"));
    // A key that changes nothing still runs the rule of the field that has it.
    QTest::keyClick(w.WidthEdit, Qt::Key_Left);
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("399"));
    // Emptied: the rule stops quietly.
    w.WidthEdit->selectAll();
    QTest::keyClick(w.WidthEdit, Qt::Key_Delete);
    QCOMPARE(w.WidthEdit->text(), QString());
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("399"));
    QVERIFY(f.dialogs.log.isEmpty());
}

// 214748364 followed by 8 is 2147483648, one past the largest 32-bit signed int. That key raises
// exactly one error box, the height keeps its last value, and the digit stays in the field.
void TestMainForm::oversizedWidthShowsErrorBox() {
    Window f;
    TMainForm& w = *f.w;
    w.WidthEdit->clear();
    QTest::keyClicks(w.WidthEdit, QStringLiteral("214748364"));
    const QString height = w.HeightEdit->text();
    QTest::keyClick(w.WidthEdit, Qt::Key_8);
    QCOMPARE(f.dialogs.log,
             QStringList{QStringLiteral("Error|''2147483648'' is not a valid integer value")});
    QCOMPARE(w.HeightEdit->text(), height);
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("2147483648"));
}

// Rules run on a key's release only in the field that saw its press; a Tab pressed in one field
// and released in the other must not run the second field's rule.
void TestMainForm::keyReleasedAfterPressElsewhereRunsNoRule() {
    Window f;
    TMainForm& w = *f.w;
    w.show();
    w.MainPageControl->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.aspectCB->isChecked() && w.WidescreenCB->isChecked());
    w.WidthEdit->setText(QStringLiteral("1000"));
    w.HeightEdit->setText(QStringLiteral("562"));

    // Tab moves the focus on its press; its release lands in the other field.
    w.WidthEdit->setFocus();
    // Tab and Shift+Tab alternate, so focus swaps between the two fields. If a release ran the
    // height rule, 562 × 16 / 9 = 999.1 would turn the width into 999; the pair must stay 1000 ×
    // 562.
    for (int i = 0; i < 4; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyPress(from, Qt::Key_Tab, i % 2 ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(QApplication::focusWidget() != from);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab,
                          i % 2 ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(w.WidthEdit->text(), QStringLiteral("1000"));
        QCOMPARE(w.HeightEdit->text(), QStringLiteral("562"));
    }

    // A width too large for the rule: one error box on the key that made it; the Enter and Esc
    // that close the box are released in the field and bring it back no more.
    w.WidthEdit->setFocus();
    w.WidthEdit->end(false);
    // Appended to "1000", six nines give 1000999999, which still fits in an int; the seventh gives
    // 10009999999, which does not, so only one box is expected.
    QTest::keyClicks(w.WidthEdit, QStringLiteral("9999999"));
    QCOMPARE(f.dialogs.log.size(), 1);
    // Releases without a matching press in the field run nothing, so the box count stays at one.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Home})
        QTest::keyRelease(w.WidthEdit, key);
    QCOMPARE(f.dialogs.log.size(), 1);
    // A key pressed in the field still runs the rule, also one that changes nothing.
    QTest::keyClick(w.WidthEdit, Qt::Key_Home);
    QCOMPARE(f.dialogs.log.size(), 2);
    QCOMPARE(f.dialogs.log.last(),
             QStringLiteral("Error|''10009999999'' is not a valid integer value"));
    // 300000000 × 9 is beyond a 32-bit int, so getting exactly 168750000 shows the rule forms that
    // product without overflow.
    w.WidthEdit->setText(QStringLiteral("300000000"));
    QTest::keyClick(w.WidthEdit, Qt::Key_End);
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("168750000"));
}

void TestMainForm::numericEditRefusesLettersWithAlt_data() {
    QTest::addColumn<char>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Alt+A") << 'a' << Qt::KeyboardModifiers(Qt::AltModifier);
    // Letters and signs with Alt, AltGr, Ctrl+Alt or Meta held are refused by the field, which
    // leaves "640" as it was and raises no box.
    QTest::newRow("Alt+Shift+A") << 'A'
                                 << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("AltGr+Q (@)") << '@' << Qt::KeyboardModifiers(Qt::GroupSwitchModifier);
    QTest::newRow("Ctrl+Alt+E") << 'e'
                                << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("Meta+X") << 'x' << Qt::KeyboardModifiers(Qt::MetaModifier);
    QTest::newRow("Alt+minus") << '-' << Qt::KeyboardModifiers(Qt::AltModifier);
}

void TestMainForm::numericEditRefusesLettersWithAlt() {
    QFETCH(char, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Window f;
    TMainForm& w = *f.w;
    w.show();
    w.MainPageControl->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.WidthEdit->setFocus();
    w.WidthEdit->setText(QStringLiteral("640"));
    w.WidthEdit->end(false);
    QTest::keyClick(w.WidthEdit, key, modifiers);
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("640"));
    QVERIFY(f.dialogs.log.isEmpty());
    // A digit still goes in with Alt held, giving "6401".
    QTest::keyClick(w.WidthEdit, '1', Qt::AltModifier); // a digit is a digit
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("6401"));
}

void TestMainForm::numericEditTakesDigitsOnly() {
    Window f;
    cw::NumericEdit* edit = f.w->OverlayHeightEdit;
    edit->clear();
    // Typed characters are filtered one by one: of "1a-2.+" only the digits 1 and 2 stay.
    QTest::keyClicks(edit, QStringLiteral("1a-2.+"));
    QCOMPARE(edit->text(), QStringLiteral("12"));

    // A paste is refused whole when it holds any non-digit, through Ctrl+V or Shift+Insert alike;
    // "34" is all digits and goes in after "12".
    QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("1234"));

    // Code may put any text; the user still types digits only afterwards.
    PlayerSettings s = f.w->GetPlayerSettings();
    // SetPlayerSettings bypasses the filter, so "abc" is shown as given; typing afterwards is
    // still filtered, so x is dropped and 5 is appended.
    s.OverlayHeightEdit = QStringLiteral("abc");
    f.w->SetPlayerSettings(s);
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("x5"));
    QCOMPARE(edit->text(), QStringLiteral("abc5"));

    // An empty value set from code is shown as "0".
    s.OverlayHeightEdit.clear();
    f.w->SetPlayerSettings(s);
    QCOMPARE(edit->text(), QStringLiteral("0"));
}

void TestMainForm::presetPickRunsRuleOnlyForUser() {
    Window f;
    TMainForm& w = *f.w;
    w.CustomCB->click();
    // From code: no rule.
    w.PresetDataCB->setCurrentIndex(0);
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("640"));
    // The user's pick: sizes from the row, ratio buttons and Custom untouched.
    w.PresetDataCB->setCurrentIndex(4);
    QTest::keyClick(w.PresetDataCB, Qt::Key_Down); // row 5: "640 x 480"
    QCOMPARE(w.PresetDataCB->currentIndex(), 5);
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("640"));
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("480"));
    QVERIFY(w.WidescreenCB->isChecked());
    QVERIFY(w.CustomCB->isChecked());

    PlayerSettings s = w.GetPlayerSettings();
    // A preset index past the end of the list leaves no row chosen, and the record reads back -1.
    s.PresetDataCB = 9;
    w.SetPlayerSettings(s);
    QCOMPARE(w.PresetDataCB->currentIndex(), -1);
    QCOMPARE(w.GetPlayerSettings().PresetDataCB, -1);
}

void TestMainForm::radioPairsSelectButNeverUnselect() {
    Window f;
    TMainForm& w = *f.w;
    w.HeightEdit->setText(QStringLiteral("100"));
    w.WidescreenCB->click(); // already selected: no rule
    QVERIFY(w.WidescreenCB->isChecked());
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("100"));
    // Standard from widescreen applies 4:3 to the width of 640, giving 480; back to widescreen
    // gives 640 × 9 / 16 = 360.
    w.StandardCB->click();
    QVERIFY(w.StandardCB->isChecked() && !w.WidescreenCB->isChecked());
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("480"));
    w.WidescreenCB->click();
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("360"));
    // The pairs are apart: choosing Custom leaves the ratio and the sizes alone.
    w.CustomCB->click();
    QVERIFY(w.CustomCB->isChecked() && !w.PresetCB->isChecked() && w.WidescreenCB->isChecked());
    QCOMPARE(w.WidthEdit->text(), QStringLiteral("640"));

    // Code may leave neither selected; the user then selects one again.
    PlayerSettings s = w.GetPlayerSettings();
    // Clearing the widescreen flag from code leaves neither ratio button checked.
    s.WidescreenCB = false;
    w.SetPlayerSettings(s);
    QVERIFY(!w.WidescreenCB->isChecked() && !w.StandardCB->isChecked());
    w.WidthEdit->setText(QStringLiteral("1000"));
    QTest::keyClick(w.WidthEdit, Qt::Key_End); // neither selected counts as 4:3
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("750"));
    // Choosing widescreen from neither runs the rule: 1000 × 9 / 16 = 562.5 gives 562.
    w.WidescreenCB->click();
    QVERIFY(w.WidescreenCB->isChecked());
    QCOMPARE(w.HeightEdit->text(), QStringLiteral("562"));
}

void TestMainForm::outputSaveAndPreview_data() {
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("chosen"); // the save dialog's answer; "" cancels
    QTest::addColumn<bool>("saveRefused");
    QTest::addColumn<bool>("previewRefused");

    QTest::newRow("empty") << ""
                           << "x.txt" << true << true;
    // A pane of only blanks is refused for saving but still previewed; an empty pane is refused
    // for both.
    QTest::newRow("blank") << " \n\t "
                           << "x.txt" << true << false;
    QTest::newRow("code") << "<p>a</p>\n<p>b</p>"
                          << "out/page.html" << false << false;
    QTest::newRow("code, cancelled") << "<p>a</p>"
                                     << "" << false << false;
}

void TestMainForm::outputSaveAndPreview() {
    QFETCH(QString, pane);
    QFETCH(QString, chosen);
    QFETCH(bool, saveRefused);
    QFETCH(bool, previewRefused);

    Window f;
    TMainForm& w = *f.w;
    QDir(f.dir.path()).mkdir(QStringLiteral("out"));
    w.OutputMemo->setPlainText(pane);
    const QString text = w.OutputText();

    // An empty row value becomes a null string, which the fake treats as a cancelled dialog.
    f.dialogs.saveAnswers = {chosen.isEmpty() ? QString() : f.path(chosen)};
    w.SavetoFileBtn->click();
    if (saveRefused) {
        QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Warning|") + cw::SaveBlankMessage});
    } else {
        QCOMPARE(f.dialogs.log,
                 QStringList{QStringLiteral("Save|Plain Text File (*.txt);;All Files (*)|"
                                            "output-code.txt|") +
                             f.folder()});
        if (chosen.isEmpty()) {
            QCOMPARE(w.Paths.WorkingDir, f.folder());
        } else {
            const QString written = f.path(QStringLiteral("out/page.txt"));
            // Written as out/page.txt even though page.html was chosen; endsWith allows content
            // written ahead of the pane's text.
            QVERIFY(ReadFile(written).endsWith(text.toUtf8()));
            QCOMPARE(w.Paths.WorkingDir, f.path(QStringLiteral("out/")));
        }
    }

    f.dialogs.log.clear();
    w.PreviewBtn->click();
    if (previewRefused) {
        QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Warning|") + cw::PreviewEmptyMessage});
        QVERIFY(f.dialogs.opened.isEmpty());
        // A refused preview opens nothing and writes no temporary file.
        QVERIFY(!QFile::exists(w.Paths.tempFile));
    } else {
        QVERIFY(f.dialogs.log.isEmpty());
        // The preview file sits in the program folder under a fixed name.
        QCOMPARE(w.Paths.tempFile, f.path(QStringLiteral("previewfile.html")));
        // Opened over http from the program's own server, so that the player gets a Referer.
        QCOMPARE(f.dialogs.opened.size(), 1);
        const QUrl opened(f.dialogs.opened.first());
        QCOMPARE(opened.scheme(), QStringLiteral("http"));
        QCOMPARE(opened.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(opened.path().endsWith(QStringLiteral("/previewfile.html")));
        // The written file wraps the snippet in a page, whose start contains
        // "<html><body><center>".
        QVERIFY(ReadFile(w.Paths.tempFile).contains("<html><body><center>"));
    }
    // Saving and previewing leave the pane's text as it was.
    QCOMPARE(w.OutputText(), text);

    // Copy and Clear work on the same text.
    w.CopyOutputBtn->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    w.ClearOutputBtn->click();
    QVERIFY(w.OutputText().isEmpty());
}

void TestMainForm::moreOptionsTab() {
    Window f;
    TMainForm& w = *f.w;
    QCOMPARE(w.VideoSettingsPageControl->tabText(3), QStringLiteral("More options"));
    QVERIFY(!w.PlayerTitleEdit->isEnabled()); // the title goes with today's attributes only
    // The "t=1m" in the link must come out as start=60 in the snippet.
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/AbCdEfGhIjK?t=1m"));
    w.ModernAttributesCB->click();
    QVERIFY(w.PlayerTitleEdit->isEnabled());
    w.PlayerTitleEdit->setText(QStringLiteral("Our tour"));
    w.PrivacyModeCB->click();
    w.MuteCB->click();
    w.ResponsiveCB->click();
    w.GoBtn->click();
    const QString code = w.OutputText();
    QVERIFY(code.contains(QStringLiteral("https://www.youtube-nocookie.com/embed/AbCdEfGhIjK?")));
    QVERIFY(code.contains(QStringLiteral("&controls=0&start=60&mute=1\"")));
    QVERIFY(code.contains(QStringLiteral("allowfullscreen title=\"Our tour\"")));
    QVERIFY(code.contains(QStringLiteral("aspect-ratio:640 / 360;")));

    // A start time that is no time is refused, naming the field.
    w.StartAtEdit->setText(QStringLiteral("later"));
    w.GoBtn->click();
    QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Warning|") + cw::StartTimeMessage});
    // The refused click keeps the earlier snippet in the pane.
    QCOMPARE(w.OutputText(), code);

    // The options travel through a project file, and Defaults puts them back.
    const QString project = f.path(QStringLiteral("options.cwpf"));
    f.dialogs.saveAnswers = {project};
    w.SaveProjectBtn->click();
    // A second window opening the saved project must show the same record, with the title field
    // enabled because the modern-attributes box came back checked.
    Window g;
    g.dialogs.openAnswers = {project};
    g.w->OpenProjectBtn->click();
    QCOMPARE(g.w->GetPlayerSettings(), w.GetPlayerSettings());
    QVERIFY(g.w->PlayerTitleEdit->isEnabled());
    g.dialogs.confirmAnswers = {true};
    g.w->DefaultsBtn->click();
    QVERIFY(!g.w->ModernAttributesCB->isChecked() && !g.w->ResponsiveCB->isChecked());
    QVERIFY(!g.w->PlayerTitleEdit->isEnabled());
    QCOMPARE(g.w->StartAtEdit->text(),
             QStringLiteral("later")); // belongs to the video, like the link
}

void TestMainForm::litePlayerAndPlayerKeys() {
    Window f;
    TMainForm& w = *f.w;
    // The video settings have five tabs, the Player tab last.
    QCOMPARE(w.VideoSettingsPageControl->count(), 5);
    QCOMPARE(w.VideoSettingsPageControl->tabText(4), QStringLiteral("Player"));
    // As read: the caption carries its Alt+letter marker.
    QCOMPARE(cw::SpokenCaption(w.LitePlayerCB->text()),
             QStringLiteral("Load the player only when clicked"));
    QCOMPARE(w.OverPlayerNoticeLabel->text(), cw::OverPlayerNotice);

    // The default top bar would cover the playing video: the notice shows until the bar
    // goes, or until the player loads on a click.
    QVERIFY(!w.OverPlayerNoticeLabel->isHidden());
    w.InsertTopBarCB->click();
    QVERIFY(w.OverPlayerNoticeLabel->isHidden());
    w.InsertCustomOverlayCB->click();
    QVERIFY(!w.OverPlayerNoticeLabel->isHidden());
    QVERIFY(!w.PlayerTitleEdit->isEnabled());
    w.LitePlayerCB->click();
    QVERIFY(w.OverPlayerNoticeLabel->isHidden());
    QVERIFY(w.PlayerTitleEdit->isEnabled()); // it names the play button

    // The end time "2:00" must appear as end=120, and the list parameter from the link is carried
    // into the embed address.
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/AbCdEfGhIjK?list=PL1"));
    w.EndAtEdit->setText(QStringLiteral("2:00"));
    w.CaptionsCB->click();
    w.CaptionLanguageEdit->setText(QStringLiteral("fr-ca"));
    w.InterfaceLanguageEdit->setText(QStringLiteral("de"));
    for (QCheckBox* box :
         {w.PlaysInlineCB, w.NoKeyboardCB, w.NoFullscreenCB, w.WhiteBarCB, w.CleanAddressCB})
        box->click();
    w.GoBtn->click();
    QVERIFY(f.dialogs.log.isEmpty());
    const QString code = w.OutputText();
    QVERIFY(code.contains(QStringLiteral(
        "<template><iframe src=\"https://www.youtube.com/embed/AbCdEfGhIjK?autoplay=1&rel=0&"
        "controls=0&end=120&list=PL1&cc_load_policy=1&cc_lang_pref=fr-ca&hl=de&playsinline=1&"
        "disablekb=1&fs=0&color=white\" frameborder=\"0\"")));
    QVERIFY(code.contains(QStringLiteral("<button type=\"button\" aria-label=\"Play video\"")));

    // A language that is no language code is refused, and the snippet stays.
    w.InterfaceLanguageEdit->setText(QStringLiteral("German"));
    w.GoBtn->click();
    QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Warning|") + cw::InterfaceLanguageMessage});
    QCOMPARE(w.OutputText(), code);

    // Through a project file and back; Defaults clears the options but keeps the times.
    const QString project = f.path(QStringLiteral("keys.cwpf"));
    f.dialogs.saveAnswers = {project};
    w.SaveProjectBtn->click();
    Window g;
    g.dialogs.openAnswers = {project};
    g.w->OpenProjectBtn->click();
    QCOMPARE(g.w->GetPlayerSettings(), w.GetPlayerSettings());
    // The opened project has the lite player on, so the notice stays hidden in the second window
    // too.
    QVERIFY(g.w->OverPlayerNoticeLabel->isHidden());
    g.dialogs.confirmAnswers = {true};
    g.w->DefaultsBtn->click();
    const PlayerSettings d = g.w->GetPlayerSettings();
    QVERIFY(!d.LitePlayerCB && !d.CaptionsCB && !d.PlaysInlineCB && !d.NoKeyboardCB &&
            !d.NoFullscreenCB && !d.WhiteBarCB && !d.CleanAddressCB);
    QVERIFY(d.CaptionLanguageEdit.isEmpty() && d.InterfaceLanguageEdit.isEmpty());
    // Defaults keeps the end time, as it keeps the link and the start time.
    QCOMPARE(d.EndAtEdit, QStringLiteral("2:00"));
    QVERIFY(!g.w->OverPlayerNoticeLabel->isHidden()); // the default bar is back
}

void TestMainForm::commandsOpenPages_data() {
    QTest::addColumn<bool>("browserStarts");
    QTest::newRow("a browser takes the page") << true;
    QTest::newRow("no browser can be started") << false;
}

// Each command sends its page to the fake's opened list in click order; when no browser can start,
// each page also gets its own error box, in the same order.
void TestMainForm::commandsOpenPages() {
    QFETCH(bool, browserStarts);
    Window f;
    f.dialogs.browserStarts = browserStarts;
    TMainForm& w = *f.w;
    // An About box sharing the main window's Paths and dialogs, so its two page buttons are
    // counted in the same list.
    TAboutForm about(w.Paths, f.dialogs, &w);
    w.YouTubeEdit->setText(QStringLiteral("link"));
    w.ClearYouTubeLinkBtn->click();
    QVERIFY(w.YouTubeEdit->text().isEmpty());
    // Clearing the link leaves the whole record at its defaults.
    QCOMPARE(w.GetPlayerSettings(), PlayerSettings());

    w.dxBarLargeButton3->click();
    w.ForgewellBtn->click();
    w.YouTubeBtn->click();
    QTest::mouseClick(w.TopLogo, Qt::LeftButton);
    about.ResourcesBtn->click();
    about.HelpBtn->click();
    // One entry per click above, in the same order: the help page, the site root, the video
    // service, and so on.
    const QStringList pages{QStringLiteral("http://127.0.0.1:9/apps/clipwright/help.php"),
                            QStringLiteral("http://127.0.0.1:9"),
                            cw::VideoServiceAddress,
                            QStringLiteral("http://127.0.0.1:9"),
                            QStringLiteral("http://127.0.0.1:9"),
                            QStringLiteral("http://127.0.0.1:9/apps/clipwright/help.php")};
    QCOMPARE(f.dialogs.opened, pages);
    // Nothing fails in silence: each page that found no browser is named in an error box.
    QStringList errors;
    if (!browserStarts) {
        for (const QString& page : pages)
            errors << QStringLiteral("Error|No web browser could be started to open %1.").arg(page);
    }
    QCOMPARE(f.dialogs.log, errors);
}

// The real web engine, offscreen, on a local site: the placeholder until the welcome page is
// shown; Back, Forward and Home follow the browser's history, which never holds the placeholder.
void TestMainForm::welcomePageAndHistory() {
    PageServer server;
    ServeWelcome(server);
    Window f(server.url());
    TMainForm& w = *f.w;
    w.MainPageControl->setCurrentIndex(1);
    w.show();
    // Showing the window switches back to the Welcome tab and the first settings tab, even though
    // tab 1 was chosen before show.
    QCOMPARE(w.MainPageControl->currentIndex(), 0);
    QCOMPARE(w.VideoSettingsPageControl->currentIndex(), 0);
    QVERIFY(w.WelcomePages->Placeholder->isVisible());
    QCOMPARE(w.WelcomePages->Placeholder->text(), TMainForm::LoadingPage);

    QTRY_VERIFY_WITH_TIMEOUT(View(w) != nullptr, 10000);
    QCOMPARE(w.WelcomeBrowser->objectName(), QStringLiteral("WelcomeBrowser"));
    const QUrl welcome(w.Paths.WelcomeURL);
    QTRY_COMPARE_WITH_TIMEOUT(View(w)->url(), welcome, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(w.WelcomeBrowser->isVisible(), 20000);
    QVERIFY(!w.WelcomePages->Placeholder->isVisible());
    // Both history buttons are off after the first load, because the placeholder never became a
    // history entry.
    QVERIFY(!w.BackBtn->isEnabled());
    QVERIFY(!w.ForwardBtn->isEnabled());

    // A link followed with the mouse, then back: the first page is the welcome page.
    QTRY_VERIFY_WITH_TIMEOUT(PageText(View(w)).contains(QStringLiteral("next")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(View(w)->focusProxy() != nullptr, 10000);
    // The view's focus proxy takes the mouse input; the point (20, 20) falls inside the next
    // link's block.
    QTest::mouseClick(View(w)->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_COMPARE_WITH_TIMEOUT(View(w)->url(), QUrl(server.url(QStringLiteral("/second.html"))),
                              20000);
    QTRY_VERIFY_WITH_TIMEOUT(w.BackBtn->isEnabled(), 20000);
    QVERIFY(!w.ForwardBtn->isEnabled());

    w.BackBtn->click();
    QTRY_COMPARE_WITH_TIMEOUT(View(w)->url(), welcome, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(w.ForwardBtn->isEnabled(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.BackBtn->isEnabled(), 20000);
    // Back lands on the welcome page itself, not on a page showing the placeholder's loading text.
    QVERIFY(!PageText(View(w)).contains(QStringLiteral("Page loading")));

    w.ForwardBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(PageText(View(w)).contains(QStringLiteral("second page")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.ForwardBtn->isEnabled(), 20000);

    // Home from a step back: a new navigation, so nothing lies ahead any more.
    w.BackBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.ForwardBtn->isEnabled(), 20000);
    w.HomeBtn->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.ForwardBtn->isEnabled(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(View(w)->url(), welcome, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(w.BackBtn->isEnabled(), 20000);
    QVERIFY(f.dialogs.log.isEmpty());
}

// Offline, the tab says so in a page of its own; Retry with the mouse loads the page once the
// site answers.
void TestMainForm::welcomeOfflinePageRetries() {
    // Listening on port 0 makes the system pick a free port; the probe closes at the end of the
    // block, so nothing answers there and the window's first load fails.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Window f(QStringLiteral("http://127.0.0.1:%1").arg(port));
    TMainForm& w = *f.w;
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.WelcomePages->Message && w.WelcomePages->Message->isVisible(),
                             20000);
    QCOMPARE(w.WelcomePages->Message->text(),
             QStringLiteral("The welcome page could not be loaded."));
    QVERIFY(w.WelcomePages->RetryLink->isVisible());
    QVERIFY(!w.WelcomeBrowser->isVisible());
    QVERIFY(!w.BackBtn->isEnabled());

    // A server on that same port now answers, so Retry finds the site.
    PageServer server(port);
    QVERIFY(server.isListening());
    ServeWelcome(server);
    QTest::mouseClick(w.WelcomePages->RetryLink, Qt::LeftButton, {},
                      w.WelcomePages->RetryLink->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(w.WelcomeBrowser->isVisible(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(PageText(View(w)).contains(QStringLiteral("new window")), 20000);
    QVERIFY(f.dialogs.log.isEmpty());
}

// Links that ask for a new window (target="_blank", window.open) open in the same view.
void TestMainForm::welcomeNewWindowLinksStayInView() {
    PageServer server;
    ServeWelcome(server);
    Window f(server.url());
    TMainForm& w = *f.w;
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(View(w) != nullptr, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(PageText(View(w)).contains(QStringLiteral("new window")), 20000);

    // Clicking the target="_blank" link from script; the view must follow it itself rather than
    // open a window.
    View(w)->page()->runJavaScript(QStringLiteral("document.getElementById('blank').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(View(w)->url(), QUrl(server.url(QStringLiteral("/blank.html"))),
                              20000);
    View(w)->page()->runJavaScript(QStringLiteral("window.open('/popup.html')"));
    QTRY_COMPARE_WITH_TIMEOUT(View(w)->url(), QUrl(server.url(QStringLiteral("/popup.html"))),
                              20000);
    QTRY_VERIFY_WITH_TIMEOUT(PageText(View(w)).contains(QStringLiteral("popup page")), 20000);
    // Exactly one visible top-level window must remain: no popup window was opened.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(
        std::count_if(windows.begin(), windows.end(), [](QWidget* t) { return t->isVisible(); }),
        1);
}

// Without a working browser module the tab says so, and the rest of the window works.
void TestMainForm::welcomeModuleMissing_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << QStringLiteral("missing.so");
    QTest::newRow("not a library") << QStringLiteral("garbage.so");
    // A real shared library from the build, but not one that provides the welcome browser.
    QTest::newRow("not our module") << QStringLiteral(QT_CORE_LIBRARY);
}

void TestMainForm::welcomeModuleMissing() {
    QFETCH(QString, file);
    Window f;
    TMainForm& w = *f.w;
    // A file of one repeated byte, written for the "not a library" row.
    WriteFile(f.path(QStringLiteral("garbage.so")), QByteArray(4096, '\x7f'));
    // Relative names are resolved in the temporary program folder; the absolute library path is
    // used as given.
    w.WelcomeModuleFile = QFileInfo(file).isAbsolute() ? file : f.path(file);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.WelcomePages->Message && w.WelcomePages->Message->isVisible(),
                             10000);
    QCOMPARE(w.WelcomePages->Message->text(), QStringLiteral("The welcome page is not available."));
    QVERIFY(!w.WelcomePages->RetryLink->isVisible());
    QVERIFY(w.WelcomeBrowser == nullptr);
    // With no browser, Home and Back do nothing and leave the message showing.
    w.HomeBtn->click();
    w.BackBtn->click();
    QVERIFY(w.WelcomePages->Message->isVisible());

    w.MainPageControl->setCurrentIndex(1);
    w.YouTubeEdit->setText(QStringLiteral("https://youtu.be/AbCdEfGhIjK"));
    w.GoBtn->click();
    QVERIFY(w.OutputText().contains(QStringLiteral("AbCdEfGhIjK")));
    QVERIFY(f.dialogs.log.isEmpty());
}

void TestMainForm::welcomeCommandState_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("forward");
    QTest::newRow("forward") << 1 << false << true;
    QTest::newRow("back") << 2 << true << false;
    // Each row pairs a command number with the history button it turns on; any other number turns
    // on neither.
    QTest::newRow("other") << 3 << false << false;
}

// Calls the window's handler as the browser would when a command's state changes; true enables
// only the row's button, false turns both off, and Home is enabled from the start.
void TestMainForm::welcomeCommandState() {
    QFETCH(int, command);
    QFETCH(bool, back);
    QFETCH(bool, forward);
    Window f;
    TMainForm& w = *f.w;
    QVERIFY(!w.BackBtn->isEnabled() && !w.ForwardBtn->isEnabled() && w.HomeBtn->isEnabled());
    w.WelcomeBrowserCommandStateChange(command, true);
    QCOMPARE(w.BackBtn->isEnabled(), back);
    QCOMPARE(w.ForwardBtn->isEnabled(), forward);
    w.WelcomeBrowserCommandStateChange(command, false);
    QVERIFY(!w.BackBtn->isEnabled() && !w.ForwardBtn->isEnabled());
}

void TestMainForm::aboutCentres_data() {
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("700x520 at 100,100") << QRect(100, 100, 700, 520) << QPoint(240, 86);
    QTest::newRow("odd sizes round down") << QRect(101, 50, 701, 521) << QPoint(241, 36);
    QTest::newRow("not clamped") << QRect(-300, 0, 694, 492) << QPoint(-163, -28);
}

// The position is the frame's left plus half its width minus half the box's width, each half by
// integer division: 100 + 350 − 210 = 240 and 100 + 260 − 274 = 86. Odd sizes 701 and 521 halve to
// the same 350 and 260, giving 241 and 36; negative results such as −300 + 347 − 210 = −163 are
// not clamped.
void TestMainForm::aboutCentres() {
    QFETCH(QRect, mainFrame);
    QFETCH(QPoint, expected);
    QCOMPARE(TAboutForm::CentredOn(mainFrame, QSize(421, 548)), expected);
}

void TestMainForm::aboutShowsCentredAndClosesOnEscape() {
    Window f;
    TMainForm& w = *f.w;
    TAboutForm about(w.Paths, f.dialogs, &w);
    // AboutBtn shows the box through this pointer.
    w.AboutForm = &about;
    QCOMPARE(about.size(), QSize(421, 548));
    // A title bar with a close box, so that the box can be moved and closed like any window.
    QVERIFY(!(about.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);

    // The first showing ends with Escape, the second with the Close button.
    for (const QPoint at : {QPoint(100, 100), QPoint(300, 20)}) {
        const bool escape = at.x() == 100;
        w.move(at);
        QPoint shownAt;
        bool shown = false;
        // AboutBtn's click does not return while the box is showing, so the checks run from a zero
        // timer that fires inside the box's event loop; Help opens a page, then Escape or Close
        // ends that showing.
        QTimer::singleShot(0, &about, [&] {
            shown = about.isVisible();
            shownAt = about.frameGeometry().topLeft();
            about.HelpBtn->click();
            if (escape)
                QTest::keyClick(&about, Qt::Key_Escape);
            else
                about.CloseBtn->click();
        });
        w.AboutBtn->click();
        QVERIFY(shown);
        QVERIFY(!about.isVisible());
        // The box was placed by CentredOn from the main window's frame after each move.
        QCOMPARE(shownAt, TAboutForm::CentredOn(w.frameGeometry(), about.frameGeometry().size()));
    }
    QCOMPARE(about.VersionLabel->text(), QStringLiteral("Version: ") + w.Paths.SOFTVERSION);
    // One help page per showing, so two in all.
    QCOMPARE(f.dialogs.opened.size(), 2);
    QCOMPARE(f.dialogs.opened.first(), w.Paths.HelpURL);

    about.LinkClick(QStringLiteral("https://forgewell.example"));
    about.LinkClick(QStringLiteral("mailto:hello@forgewell.example"));
    about.LinkClick(QStringLiteral("notes.html"));
    // The three links add two pages to the opened list.
    QCOMPARE(f.dialogs.opened.size(), 4);
}

// The maker button gets the focus on the first showing; on the second, focus is where the user
// left it, on the help button after the Tab.
void TestMainForm::aboutFocusesMakerButtonOnFirstShowingOnly() {
    Window f;
    TMainForm& w = *f.w;
    TAboutForm about(w.Paths, f.dialogs, &w);
    w.AboutForm = &about;
    QWidget* focused[2] = {};
    for (QWidget*& seen : focused) {
        QTimer::singleShot(0, &about, [&] {
            // The focus widget is only meaningful once the box is the active window, so this waits
            // for that inside the timer.
            QVERIFY(QTest::qWaitForWindowActive(&about));
            seen = QApplication::focusWidget();
            // The user moves on to the help button, then closes with the mouse.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            about.CloseBtn->click();
        });
        w.AboutBtn->click();
    }
    QCOMPARE(focused[0], about.ResourcesBtn);
    QCOMPARE(focused[1], about.HelpBtn);
}

void TestMainForm::aboutShowsProgramVersion() {
    // The version comes from the program file itself.
    FakeDialogs dialogs;
    // Built on the real program file from the build, whose version the About box reads when
    // FormShow runs.
    TMainForm w(dialogs, QStringLiteral(CLIPWRIGHT_PROGRAM), QStringLiteral("http://127.0.0.1:9"));
    TAboutForm about(w.Paths, dialogs, &w);
    about.FormShow();
    QCOMPARE(about.VersionLabel->text(), QStringLiteral("Version: " CLIPWRIGHT_VERSION));
}

void TestMainForm::closeWritesSettings_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable") << true;
    QTest::newRow("not writable") << false;
}

// Closing through dxBarLargeButton1 writes WorkingDir into the ini beside the program file. A
// folder with the ini's name blocks the write, which gives one error box naming the path, and the
// window still closes.
void TestMainForm::closeWritesSettings() {
    QFETCH(bool, writable);
    Window f;
    TMainForm& w = *f.w;
    const QString ini = f.path(QStringLiteral("clipwright.ini"));
    QCOMPARE(w.Paths.SoftIniFile, ini);
    if (!writable)
        QDir(f.dir.path()).mkdir(QStringLiteral("clipwright.ini")); // a folder in its way
    w.Paths.WorkingDir = QStringLiteral("/srv/projects/");
    w.show();
    QVERIFY(w.isVisible());
    w.dxBarLargeButton1->click();
    QVERIFY(!w.isVisible()); // closed either way
    if (writable) {
        QVERIFY(f.dialogs.log.isEmpty());
        QVERIFY(ReadFile(ini).contains("WorkingDir=/srv/projects/"));
    } else {
        QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Error|Unable to write to ") + ini});
    }
}

int main(int argc, char* argv[]) {
    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine needs shared OpenGL contexts, and that attribute must be set before
    // QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainform.moc"
