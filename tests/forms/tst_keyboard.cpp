// The windows from the keyboard and for screen readers, with real key events, and the looks that
// keep the window readable. The program's look is installed as in the program.

#include "FakeDialogs.h"
#include "core/EmbedCode.h"
#include "forms/AboutFrm.h"
#include "forms/Accessibility.h"
#include "forms/Controls.h"
#include "forms/Look.h"
#include "forms/MainFrm.h"
#include "forms/VersionFrm.h"
#include "helpers/ColorText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <unistd.h>

using cw::PlayerSettings;

namespace {

// The same short link is used by every test; its id, AbCdEfGhIjK, is what the output checks look
// for.
const QString Link = QStringLiteral("https://youtu.be/AbCdEfGhIjK");

// A main window in a temporary program folder, shown and active, so that its shortcuts work.
struct Window {
    // The program folder is created in this directory and removed together with the Window.
    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<TMainForm> w;

    // page 0 is the welcome tab and 1, the default, is the video player tab; the window is shown
    // and activated because shortcuts only reach an active window.
    explicit Window(int page = 1) {
        w = std::make_unique<TMainForm>(dialogs, dir.filePath(QStringLiteral("clipwright")),
                                        QStringLiteral("http://127.0.0.1:9"));
        w->WelcomeModuleFile = QStringLiteral(WELCOME_MODULE_FILE);
        w->show();
        w->MainPageControl->setCurrentIndex(page);
        w->activateWindow();
    }
    // Waits until the window manager actually makes the window active; tests that send keys check
    // this first.
    bool active() { return QTest::qWaitForWindowActive(w.get()); }
    QString snippet() const {
        // This is what Go should write for the current settings at the fixed time of the fake
        // dialogs, so it compares exactly with OutputText.
        return cw::GenerateEmbedCode(w->GetPlayerSettings(), dialogs.time).text;
    }
};

// The Alt+letter of a caption, or a null character.
QChar MnemonicOf(const QString& caption) {
    // A doubled "&&" is a literal ampersand and is skipped by the extra ++i, and a trailing "&"
    // has no letter after it; for example, "maintain &aspect ratio" gives 'a', while "A && B"
    // gives a null character.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&'))
                return caption[i + 1].toLower();
            ++i;
        }
    }
    return {};
}

// Key presses go where the keyboard focus is, as they do for the user.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    // A QVERIFY failure returns only from this helper; the test continues and its later checks
    // then fail.
    QVERIFY2(focus, "no widget has the keyboard focus");
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// What a screen reader is told about a control.
QString Spoken(QWidget* w, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(text) : QString();
}

// Every control of window that the keyboard can reach must be announced by name.
void CheckNamed(QWidget* window) {
    int checked = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Widgets belonging to other windows, such as popups, are skipped, and so are widgets that
        // Tab cannot reach.
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        bool inBrowser = false;
        // Any ancestor that is a web view marks the widget as part of the page.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            inBrowser = inBrowser || p->inherits("QWebEngineView");
        if (inBrowser)
            continue; // the engine announces the page itself
        const QString what = QStringLiteral("%1 %2 in %3")
                                 .arg(QString::fromLatin1(w->metaObject()->className()),
                                      w->objectName(), window->objectName());
        // The accessible interface must report a name that is not blank, whatever its source.
        QVERIFY2(!Spoken(w, QAccessible::Name).trimmed().isEmpty(), qPrintable(what));
        // Labels read out their text; every other control carries its name itself.
        if (!qobject_cast<QLabel*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(what));
        ++checked;
    }
    // Fails when the scan found nothing to check, so an empty window cannot pass.
    QVERIFY(checked > 0);
}

int AccentPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts pixels in a blue band (blue over 150, red under 60, green from 91 to 159),
            // which is how the accent of a checked radio button is detected.
            if (c.blue() > 150 && c.red() < 60 && c.green() > 90 && c.green() < 160)
                ++count;
        }
    return count;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void ribbonTakesTabFocus();
    void ribbonShortcuts_data();
    void ribbonShortcuts();
    void enterRunsGoOnlyInTheLinkField();
    void ctrlEnterRunsGoOnTheVideoPlayerTab_data();
    void ctrlEnterRunsGoOnTheVideoPlayerTab();
    void altLetterReachesTheField_data();
    void altLetterReachesTheField();
    void altLettersAreUniqueInView();
    void clearButtonFollowsTheLink();
    void topBarNeedsBranding();
    void everyFocusableControlHasAName();
    void namesComeFromCaptionsLabelsAndHints_data();
    void namesComeFromCaptionsLabelsAndHints();
    void aboutFromTheKeyboard();
    void versionDialogFromTheKeyboard();
    void colourPaletteFromTheKeyboard();
    void colourDialogKeepsItsOwnColours();
    void checkedRadioButtonIsPlainToSee();
    void windowStaysOnTheScreen_data();
    void windowStaysOnTheScreen();
};

void TestKeyboard::ribbonTakesTabFocus() {
    // Opened on the welcome tab: the tab bar holds the first focus, and Right moves to tab 1.
    Window f(0);
    QVERIFY(f.active());
    QCOMPARE(QApplication::focusWidget(), f.w->MainPageControl->tabBar());
    Press(Qt::Key_Right);
    QCOMPARE(f.w->MainPageControl->currentIndex(), 1);
    // Tab order is checked from the first ribbon button through the rest, one Tab at a time.
    f.w->dxBarLargeButton1->setFocus(Qt::TabFocusReason);
    const QStringList ribbon = {
        QStringLiteral("SaveProjectBtn"),    QStringLiteral("OpenProjectBtn"),
        QStringLiteral("dxBarLargeButton3"), QStringLiteral("AboutBtn"),
        QStringLiteral("ForgewellBtn"),      QStringLiteral("YouTubeBtn")};
    for (const QString& next : ribbon) {
        Press(Qt::Key_Tab);
        QCOMPARE(FocusName(), next);
    }
    // The space bar presses the button in focus.
    Press(Qt::Key_Space);
    // The last button in the ribbon hands the video service address to the fake browser.
    QCOMPARE(f.dialogs.opened, QStringList{cw::VideoServiceAddress});
    // A click leaves the keyboard where it was.
    f.w->YouTubeEdit->setFocus();
    // Both a programmatic click and a real mouse click must leave the focus in the link field.
    f.w->ForgewellBtn->click();
    QTest::mouseClick(f.w->ForgewellBtn, Qt::LeftButton);
    QCOMPARE(FocusName(), QStringLiteral("YouTubeEdit"));
}

void TestKeyboard::ribbonShortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("asked");
    QTest::newRow("Ctrl+S saves the project")
        << int(Qt::Key_S) << int(Qt::ControlModifier) << QStringLiteral("Save|");
    QTest::newRow("Ctrl+O opens a project")
        << int(Qt::Key_O) << int(Qt::ControlModifier) << QStringLiteral("Open|");
    QTest::newRow("F1 opens help")
        << int(Qt::Key_F1) << 0 << QStringLiteral("http://127.0.0.1:9/apps/clipwright/help.php");
    // An empty string in the asked column means the window is expected to close.
    QTest::newRow("Ctrl+Q closes") << int(Qt::Key_Q) << int(Qt::ControlModifier) << QString();
}

void TestKeyboard::ribbonShortcuts() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, asked);
    Window f;
    QVERIFY(f.active());
    // From a field that is being typed in; the focus stays there.
    f.w->YouTubeEdit->setFocus();
    QTest::keyClicks(f.w->YouTubeEdit, Link);
    // The modifiers are stored as an int in the data table and are converted back here.
    Press(key, Qt::KeyboardModifiers(modifiers));
    if (asked.isEmpty()) {
        QVERIFY(!f.w->isVisible());
        return;
    }
    // Exactly one question or browser call is expected, and its logged text starts with the
    // expected prefix.
    const QStringList all = f.dialogs.log + f.dialogs.opened;
    QCOMPARE(all.size(), 1);
    QVERIFY2(all.first().startsWith(asked), qPrintable(all.first()));
    QCOMPARE(FocusName(), QStringLiteral("YouTubeEdit"));
    QCOMPARE(f.w->YouTubeEdit->text(), Link);
    QVERIFY(f.w->isVisible());
}

void TestKeyboard::enterRunsGoOnlyInTheLinkField() {
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    // In the other single-line fields Enter does nothing.
    w.YouTubeEdit->setText(Link);
    // The cast gives the braced list a single element type, since WidthEdit is declared with a
    // different type from the other fields.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(w.WidthEdit), w.ImageLocationEdit,
                            w.StartAtEdit, w.PlayerTitleEdit}) {
        // A field on a hidden tab cannot take the focus, so its tab is shown first.
        w.VideoSettingsPageControl->setCurrentWidget(edit->parentWidget());
        edit->setFocus();
        Press(Qt::Key_Return);
        // An empty output means Enter did not run Go.
        QVERIFY2(w.OutputText().isEmpty(), qPrintable(edit->objectName()));
    }
    w.VideoSettingsPageControl->setCurrentIndex(0);
    w.YouTubeEdit->clear();
    w.YouTubeEdit->setFocus();
    QTest::keyClicks(w.YouTubeEdit, Link);
    Press(Qt::Key_Return);
    QCOMPARE(w.OutputText(), f.snippet());
    // A refused link is reported as by the button, and the snippet stays.
    w.YouTubeEdit->setText(QStringLiteral("no video here"));
    // A keypad Enter carries the keypad modifier, as a real key press from the keypad does.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.dialogs.log, QStringList{QStringLiteral("Warning|") + cw::BadLinkMessage});
    QVERIFY(w.OutputText().contains(QStringLiteral("AbCdEfGhIjK")));
}

void TestKeyboard::ctrlEnterRunsGoOnTheVideoPlayerTab_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("check box") << QStringLiteral("aspectCB") << int(Qt::Key_Return);
    QTest::newRow("size field") << QStringLiteral("WidthEdit") << int(Qt::Key_Return);
    QTest::newRow("overlay html") << QStringLiteral("OverlayContentMemo") << int(Qt::Key_Return);
    QTest::newRow("output pane") << QStringLiteral("OutputMemo") << int(Qt::Key_Return);
    QTest::newRow("defaults button") << QStringLiteral("DefaultsBtn") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << QStringLiteral("HideBrandingCB") << int(Qt::Key_Enter);
    QTest::newRow("not on the welcome tab") << QStringLiteral("HomeBtn") << int(Qt::Key_Return);
}

void TestKeyboard::ctrlEnterRunsGoOnTheVideoPlayerTab() {
    QFETCH(QString, control);
    QFETCH(int, key);
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    w.YouTubeEdit->setText(Link);
    auto* target = w.findChild<QWidget*>(control);
    QVERIFY(target);
    // Shows whichever settings tab contains the target control.
    for (int i = 0; i < w.VideoSettingsPageControl->count(); ++i)
        if (w.VideoSettingsPageControl->widget(i)->isAncestorOf(target))
            w.VideoSettingsPageControl->setCurrentIndex(i);
    const bool welcome = control == QLatin1String("HomeBtn");
    w.MainPageControl->setCurrentIndex(welcome ? 0 : 1);
    target->setFocus();
    QCOMPARE(FocusName(), control);
    const PlayerSettings before = w.GetPlayerSettings();

    const Qt::KeyboardModifiers mods =
        Qt::ControlModifier | (key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    Press(key, mods);
    QCOMPARE(w.OutputText(), welcome ? QString() : f.snippet());
    // The key is Go's alone: no line break in an editor, no press of the button in focus.
    QCOMPARE(w.GetPlayerSettings(), before);
    // An empty log also means DefaultsBtn asked nothing, which a press of it would have done.
    QVERIFY(f.dialogs.log.isEmpty());
}

void TestKeyboard::altLetterReachesTheField_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("field");
    QTest::newRow("link") << 0 << int(Qt::Key_Y) << QStringLiteral("YouTubeEdit");
    QTest::newRow("preset list") << 0 << int(Qt::Key_M) << QStringLiteral("PresetDataCB");
    QTest::newRow("width") << 0 << int(Qt::Key_W) << QStringLiteral("WidthEdit");
    QTest::newRow("height") << 0 << int(Qt::Key_H) << QStringLiteral("HeightEdit");
    QTest::newRow("aspect") << 0 << int(Qt::Key_A) << QStringLiteral("aspectCB");
    QTest::newRow("output") << 0 << int(Qt::Key_O) << QStringLiteral("OutputMemo");
    QTest::newRow("colour") << 1 << int(Qt::Key_L) << QStringLiteral("TopColorEdit");
    QTest::newRow("autoplay") << 1 << int(Qt::Key_A) << QStringLiteral("AutoplayCB");
    QTest::newRow("content height") << 2 << int(Qt::Key_H) << QStringLiteral("OverlayHeightEdit");
    QTest::newRow("banner link") << 2 << int(Qt::Key_L) << QStringLiteral("ImageLinkEdit");
    QTest::newRow("html") << 2 << int(Qt::Key_M) << QStringLiteral("OverlayContentMemo");
    QTest::newRow("start at") << 3 << int(Qt::Key_S) << QStringLiteral("StartAtEdit");
}

// Alt+letter takes the focus to the field; a check box also changes, the colour opens its
// palette; nothing else changes.
void TestKeyboard::altLetterReachesTheField() {
    QFETCH(int, tab);
    QFETCH(int, letter);
    QFETCH(QString, field);
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    w.VideoSettingsPageControl->setCurrentIndex(tab);
    w.GoBtn->setFocus();
    PlayerSettings expected = w.GetPlayerSettings();
    bool paletteShown = false;
    if (field == QLatin1String("TopColorEdit")) {
        // The palette is a menu with its own event loop, so it is checked and closed by a timer;
        // otherwise Press would not return.
        QTimer::singleShot(300, &w, [&] {
            paletteShown = w.TopColorEdit->menu()->isVisible();
            w.TopColorEdit->menu()->close();
        });
    }
    Press(letter, Qt::AltModifier);
    // QTRY waits, because the focus change can arrive after the key event.
    QTRY_COMPARE(FocusName(), field);
    if (field == QLatin1String("aspectCB"))
        expected.aspectCB = !expected.aspectCB;
    if (field == QLatin1String("AutoplayCB"))
        expected.AutoplayCB = !expected.AutoplayCB;
    if (field == QLatin1String("TopColorEdit"))
        QTRY_VERIFY(paletteShown);
    // The expected settings differ from the starting ones only by the check box that the letter
    // toggled.
    QTRY_COMPARE(w.GetPlayerSettings(), expected);
}

// Among the controls in view together (one settings tab and the output pane), no two captions
// claim the same Alt+letter; captions keep their text apart from the marker.
void TestKeyboard::altLettersAreUniqueInView() {
    Window f;
    TMainForm& w = *f.w;
    QWidget* output = w.findChild<QWidget*>(QStringLiteral("OutputPane"));
    QVERIFY(output);
    for (int tab = 0; tab < w.VideoSettingsPageControl->count(); ++tab) {
        QHash<QChar, QString> claimed;
        int marked = 0;
        // The output pane is in view alongside every tab, so its captions compete with each tab's
        // captions.
        for (QWidget* area : {w.VideoSettingsPageControl->widget(tab), output}) {
            for (QWidget* c : area->findChildren<QWidget*>()) {
                QString caption;
                // A label counts only when it has a buddy, because Alt+letter on a label moves to
                // its buddy.
                if (auto* label = qobject_cast<QLabel*>(c); label && label->buddy())
                    caption = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(c))
                    caption = button->text();
                const QChar letter = MnemonicOf(caption);
                if (letter.isNull())
                    continue;
                ++marked;
                QVERIFY2(!claimed.contains(letter),
                         qPrintable(caption + QStringLiteral(" and ") + claimed.value(letter)));
                claimed.insert(letter, caption);
            }
        }
        // Each tab must have at least four marked captions, so a scan that finds none cannot pass.
        QVERIFY(marked >= 4);
    }
    QCOMPARE(w.aspectCB->text(), QStringLiteral("maintain &aspect ratio"));
    QCOMPARE(cw::SpokenCaption(w.aspectCB->text()), QStringLiteral("maintain aspect ratio"));
}

void TestKeyboard::clearButtonFollowsTheLink() {
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    w.YouTubeEdit->setFocus();
    QTest::keyClicks(w.YouTubeEdit, Link);
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("ClearYouTubeLinkBtn"));
    Press(Qt::Key_Space);
    QVERIFY(w.YouTubeEdit->text().isEmpty());
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("PresetCB"));
    // From PresetCB, two Backtabs go back past the clear button to the link field.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("YouTubeEdit"));
    // With the link cleared, every setting is back at its default.
    QCOMPARE(w.GetPlayerSettings(), PlayerSettings());
}

void TestKeyboard::topBarNeedsBranding() {
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    w.VideoSettingsPageControl->setCurrentIndex(1);
    w.YouTubeEdit->setText(Link);
    // At the start the box is enabled and checked, with no tooltip.
    QVERIFY(w.InsertTopBarCB->isEnabled() && w.InsertTopBarCB->isChecked());
    QVERIFY(w.InsertTopBarCB->toolTip().isEmpty());

    w.HideBrandingCB->setFocus();
    Press(Qt::Key_Space);
    QVERIFY(!w.HideBrandingCB->isChecked());
    QVERIFY(!w.InsertTopBarCB->isEnabled());
    QVERIFY(!w.TopColorEdit->isEnabled());
    QCOMPARE(w.InsertTopBarCB->toolTip(),
             QStringLiteral("The top bar needs \"Hide youtube branding\" to be ticked"));
    // The reason given in the tooltip is also the screen reader's description.
    QCOMPARE(w.InsertTopBarCB->accessibleDescription(), w.InsertTopBarCB->toolTip());
    // The flag keeps its value; the snippet has no bar.
    QVERIFY(w.GetPlayerSettings().InsertTopBarCB);
    w.GoBtn->click();
    QVERIFY(!w.OutputText().contains(QStringLiteral("TopBarDiv")));
    // Tab passes the disabled box by.
    Press(Qt::Key_Tab);
    QVERIFY(FocusName() != QStringLiteral("InsertTopBarCB"));

    // Written from a record, too; and back on.
    PlayerSettings s;
    s.HideBrandingCB = true;
    w.SetPlayerSettings(s);
    QVERIFY(w.InsertTopBarCB->isEnabled() && w.TopColorEdit->isEnabled());
    QVERIFY(w.InsertTopBarCB->toolTip().isEmpty());
    s.HideBrandingCB = false;
    s.InsertTopBarCB = false;
    w.SetPlayerSettings(s);
    QVERIFY(!w.InsertTopBarCB->isEnabled() && !w.InsertTopBarCB->isChecked());
    w.HideBrandingCB->click();
    QVERIFY(w.InsertTopBarCB->isEnabled() && !w.InsertTopBarCB->isChecked());
}

void TestKeyboard::everyFocusableControlHasAName() {
    Window f(0);
    TMainForm& w = *f.w;
    // The welcome browser is created later, so the test waits up to 10 s for it.
    QTRY_VERIFY_WITH_TIMEOUT(w.WelcomeBrowser != nullptr, 10000);
    CheckNamed(&w);

    TAboutForm about(w.Paths, f.dialogs, &w);
    CheckNamed(&about);

    TVersionForm version(&w);
    // The version message contains a link so that its label can take the focus and must be named.
    version.VersionMessage(QStringLiteral("See <a href=\"https://forgewell.example/news\">what "
                                          "is new</a>"),
                           QStringLiteral("show"));
    CheckNamed(&version);
}

void TestKeyboard::namesComeFromCaptionsLabelsAndHints_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("ribbon: caption and hint")
        << QStringLiteral("dxBarLargeButton1") << QStringLiteral("Close")
        << QStringLiteral("Close software");
    QTest::newRow("edit: label and hint")
        << QStringLiteral("YouTubeEdit") << QStringLiteral("YouTube video web link")
        << QStringLiteral("The Youtube video web link");
    QTest::newRow("icon button: hint")
        << QStringLiteral("ClearYouTubeLinkBtn") << QStringLiteral("Clear input") << QString();
    QTest::newRow("numeric edit") << QStringLiteral("WidthEdit") << QStringLiteral("Width")
                                  << QStringLiteral("Video width in pixels");
    QTest::newRow("radio button") << QStringLiteral("PresetCB") << QStringLiteral("Presets")
                                  << QString();
    QTest::newRow("preset list") << QStringLiteral("PresetDataCB") << QStringLiteral("Dimensions")
                                 << QString();
    QTest::newRow("colour") << QStringLiteral("TopColorEdit") << QStringLiteral("Color")
                            << QString();
    QTest::newRow("output") << QStringLiteral("OutputMemo") << QStringLiteral("Output script")
                            << QString();
    QTest::newRow("pane button") << QStringLiteral("GoBtn") << QStringLiteral("Go")
                                 << QStringLiteral("Generate output script code");
    QTest::newRow("welcome strip")
        << QStringLiteral("BackBtn") << QStringLiteral("Back") << QString();
}

void TestKeyboard::namesComeFromCaptionsLabelsAndHints() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    Window f;
    auto* w = f.w->findChild<QWidget*>(control);
    QVERIFY(w);
    QCOMPARE(w->accessibleName(), name);
    QCOMPARE(w->accessibleDescription(), description);
    // On Linux a list reads out its current row as its name, and its label by relation.
    if (!qobject_cast<QComboBox*>(w))
        QCOMPARE(Spoken(w, QAccessible::Name), name);
}

void TestKeyboard::aboutFromTheKeyboard() {
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    TAboutForm about(w.Paths, f.dialogs, &w);
    w.AboutForm = &about;
    QStringList focus;
    bool active = false;
    bool closed = false;
    // Pressing the button runs the About box modally, so the keys are sent from a timer that fires
    // inside the box's loop.
    QTimer::singleShot(0, &about, [&] {
        active = QTest::qWaitFor([&] { return about.isAncestorOf(QApplication::focusWidget()); });
        if (active) {
            focus << FocusName();
            for (int i = 0; i < 3; ++i) {
                Press(Qt::Key_Tab);
                focus << FocusName();
            }
            Press(Qt::Key_Return); // no link chosen yet: nothing
            Press(Qt::Key_Tab);    // the first link of the credits
            focus << FocusName();
            Press(Qt::Key_Return);
            Press(Qt::Key_Escape);
        }
        // This records whether Escape closed the box; the close that follows makes sure the modal
        // loop ends either way.
        closed = !about.isVisible();
        about.close();
    });
    w.AboutBtn->setFocus();
    Press(Qt::Key_Space);
    QVERIFY(active);
    QVERIFY(closed);
    // The label is listed twice: the first Tab reaches it, the Return does nothing, and the next
    // Tab moves to its first link while the same widget keeps the focus.
    QCOMPARE(focus, (QStringList{QStringLiteral("ResourcesBtn"), QStringLiteral("HelpBtn"),
                                 QStringLiteral("CloseBtn"), QStringLiteral("HTMLabel1"),
                                 QStringLiteral("HTMLabel1")}));
    QCOMPARE(f.dialogs.opened, QStringList{QStringLiteral("https://forgewell.example")});
}

void TestKeyboard::versionDialogFromTheKeyboard() {
    FakeDialogs dialogs;
    TVersionForm form;
    form.setDialogs(&dialogs);
    form.setSoftVersion(QStringLiteral("1.0.0.4"));
    form.setMainCaption(QStringLiteral("Clipwright"));
    form.setDownloadURL(QStringLiteral("http://127.0.0.1:9/apps/clipwright/download.php"));
    // As in the program: the link ends the event loop, which runs the dialog.
    QStringList focus;
    // The dialog is shown from inside the application's loop; a Return on the link ends that loop
    // with exit code 0.
    QTimer::singleShot(0, &form, [&] {
        form.show();
        form.activateWindow();
        if (QTest::qWaitFor([&] { return form.isAncestorOf(QApplication::focusWidget()); })) {
            focus << FocusName();
            Press(Qt::Key_Tab);
            focus << FocusName();
            Press(Qt::Key_Return);
        }
    });
    // If the link never ends the loop, exit code 1 makes the comparison below fail.
    QTimer::singleShot(20000, &form, [] { QCoreApplication::exit(1); }); // safety net
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(focus, (QStringList{QStringLiteral("CloseBtn"), QStringLiteral("VersionsLabel")}));
    QCOMPARE(dialogs.opened,
             QStringList{QStringLiteral("http://127.0.0.1:9/apps/clipwright/download.php"
                                        "?ver=1.0.0.4&title=Clipwright")});
}

// Alt+L opens the palette on the colour shown; arrows move across and down, Enter picks.
void TestKeyboard::colourPaletteFromTheKeyboard() {
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    w.VideoSettingsPageControl->setCurrentIndex(1);
    w.AutoplayCB->setFocus();
    QStringList focus;
    // Alt+L opens the palette in a blocking menu loop, so the keys go in from this timer.
    QTimer::singleShot(200, &w, [&] {
        if (!QTest::qWaitFor([&] { return w.TopColorEdit->menu()->isVisible(); }))
            return;
        QTest::qWait(50);
        // Each swatch's accessible name is its colour; the focus starts on the current #808080,
        // two Rights reach #C0C0C0, and Down lands on #FF8000.
        focus << QApplication::focusWidget()->accessibleName();
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) {
            Press(key);
            focus << QApplication::focusWidget()->accessibleName();
        }
        Press(Qt::Key_Return);
        w.TopColorEdit->menu()->close();
    });
    Press(Qt::Key_L, Qt::AltModifier);
    QCOMPARE(focus, (QStringList{QStringLiteral("#808080"), QStringLiteral("#A0A0A0"),
                                 QStringLiteral("#C0C0C0"), QStringLiteral("#FF8000")}));
    // QTRY waits, because the picked colour is applied after the menu has closed.
    QTRY_COMPARE(cw::ColorToHtml(w.GetPlayerSettings().TopColorEdit), QStringLiteral("#FF8000"));
}

// The colour dialog's labels (Hue, Sat, Red, ...) stand out from its background.
void TestKeyboard::colourDialogKeepsItsOwnColours() {
    Window f;
    QVERIFY(f.active());
    TMainForm& w = *f.w;
    w.VideoSettingsPageControl->setCurrentIndex(1);
    QAction* more = nullptr;
    for (QAction* a : w.TopColorEdit->menu()->actions())
        if (a->text().startsWith(QStringLiteral("More colors")))
            more = a;
    QVERIFY(more);
    int labels = 0;
    int minContrast = 255;
    QTimer poll;
    // trigger opens the colour dialog modally and blocks, so this timer finds the dialog, measures
    // it and rejects it.
    connect(&poll, &QTimer::timeout, &w, [&] {
        QColorDialog* dialog = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QColorDialog*>(top); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return;
        poll.stop();
        // Lightness runs from 0 to 255; each visible label's text must differ from the dialog
        // background by more than 120.
        const int background = dialog->palette().color(QPalette::Window).lightness();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().trimmed().isEmpty())
                continue;
            const int text = label->palette().color(label->foregroundRole()).lightness();
            minContrast = std::min(minContrast, std::abs(background - text));
            ++labels;
        }
        dialog->reject();
    });
    poll.start(50);
    more->trigger();
    QVERIFY(labels >= 7);
    QVERIFY2(minContrast > 120, qPrintable(QString::number(minContrast)));
}

void TestKeyboard::checkedRadioButtonIsPlainToSee() {
    Window f;
    TMainForm& w = *f.w;
    w.VideoSettingsPageControl->setCurrentIndex(0);
    QVERIFY(w.WidescreenCB->isChecked() && !w.StandardCB->isChecked());
    // Only the checked button may show accent pixels, and more than 20 of them.
    QVERIFY(AccentPixels(w.WidescreenCB) > 20);
    QCOMPARE(AccentPixels(w.StandardCB), 0);
}

void TestKeyboard::windowStaysOnTheScreen_data() {
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    // Each row gives the window's outer size, the available screen area and the top-left point
    // PlaceOnScreen must return.
    QTest::newRow("centred") << QSize(700, 520) << QRect(0, 0, 1280, 1024) << QPoint(289, 251);
    QTest::newRow("beside a panel")
        << QSize(700, 520) << QRect(0, 30, 1280, 994) << QPoint(289, 266);
    QTest::newRow("second screen")
        << QSize(700, 520) << QRect(1280, 0, 1920, 1080) << QPoint(1889, 279);
    // 1280 x 1024 at scale factor 2: the window is larger than the screen.
    QTest::newRow("scale factor 2") << QSize(700, 520) << QRect(0, 0, 640, 512) << QPoint(0, 0);
    QTest::newRow("too narrow, tall enough")
        << QSize(700, 520) << QRect(10, 0, 600, 1000) << QPoint(10, 239);
}

void TestKeyboard::windowStaysOnTheScreen() {
    QFETCH(QSize, outer);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(TMainForm::PlaceOnScreen(outer, area), expected);
}

int main(int argc, char* argv[]) {
    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine needs shared OpenGL contexts, and the attribute must be set before
    // QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The program's look is installed so that the colour and accent checks see the same palette
    // the program uses.
    cw::InstallLook(app);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
