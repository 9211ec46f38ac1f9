/*
 * Builds and runs the main window: a ribbon of commands, a Welcome tab that hosts a browser pane,
 * and a Video Player tab holding every setting of the embed code, with the output script beside
 * it. The player tab's controls are built late, after the first paint, when that tab is selected,
 * or when code asks for the settings; until then the settings live only in m_record. Settings move
 * as one PlayerSettings record: GetPlayerSettings reads the controls into it, a rule from cw
 * changes it, and ShowRecord writes it back with the controls' signals blocked. Each command runs
 * inside Guard, which turns a thrown error into an error dialog. Start-up runs in order: the
 * constructor and FormCreate, FormShow on the first show, the player tab and the browser after the
 * first paint, and the version check on the first activation.
 */
#include "MainFrm.h"

#include "AboutFrm.h"
#include "Accessibility.h"
#include "Controls.h"
#include "Look.h"
#include "core/Dimensions.h"
#include "core/EmbedCode.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/OptionHints.h"
#include "core/VideoCheck.h"
#include "core/WriteEffects.h"
#include "files/OutputFiles.h"
#include "files/ProjectFile.h"
#include "forms/VersionFrm.h"
#include "forms/WelcomeModule.h"
#include "forms/WelcomePane.h"
#include "helpers/FileNames.h"
#include "helpers/PreviewServer.h"
#include "online/BackgroundFetch.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

using cw::PlayerSettings;

namespace {

// The filters use the dialog's "Description (*.ext);;..." form; the default names are what the
// save dialog offers first.
const QString OutputFilter = QStringLiteral("Plain Text File (*.txt);;All Files (*)");
const QString OutputDefaultName = QStringLiteral("output-code.txt");
const QString ProjectFilter = QStringLiteral("Clipwright Project File (*.cwpf)");
const QString ProjectDefaultName = QStringLiteral("project.cwpf");
// Set as the tooltip and accessible description of the top-bar box while cw::TopBarAllowed
// refuses, and replaced by an empty string otherwise.
const QString TopBarNeedsBrandingHint =
    QStringLiteral("The top bar needs \"Hide youtube branding\" to be ticked");

// No layout sizes these labels, so adjustSize gives each the width of its text at its fixed spot;
// the parent owns it and deletes it.
QLabel* Label(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Places a control at its spot; it may grow to its own size so that no caption is clipped.
void Place(QWidget* w, int x, int y, int width, int height = 0) {
    // Example: a radio button placed with width 60 whose caption needs 72 gets width 72; a height
    // of 0 takes the hint's height.
    const QSize hint = w->sizeHint();
    w->setGeometry(x, y, std::max(width, hint.width()), height > 0 ? height : hint.height());
}

// Returns the same pointer, so a control can be made, named and stored in one expression.
template <class W> W* Named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* PaneButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, const QIcon& icon) {
    auto* b = Named(new QPushButton(icon, caption, parent), name);
    // A dynamic property that a style-sheet selector such as [look="silver"] can match.
    b->setProperty("look", QStringLiteral("silver"));
    b->setToolTip(hint);
    b->setIconSize(QSize(16, 16));
    // With neither default nor auto-default, pressing Enter in a field never presses one of these
    // buttons.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The multi-line editor holds "\n" between lines; the record and the pane's text use "\r\n".
QString EditorText(const QPlainTextEdit* editor) {
    // toRawText keeps U+2029 between paragraphs and U+2028 inside them; both become "\n" before
    // cw::WithCrLf, so "a" U+2029 "b" comes out with a single line break between a and b.
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return cw::WithCrLf(text);
}

void SetEditorText(QPlainTextEdit* editor, const QString& text) {
    // Passing the text through cw::WithCrLf first makes every break one "\r\n", so the replace
    // leaves one "\n" per break for the editor.
    QString lf = cw::WithCrLf(text);
    lf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    editor->setPlainText(lf);
}

// The save dialog asked about the name it returned; the forced extension may name another
// file, which is replaced only after the same question.
bool MayReplace(cw::UserDialogs& dialogs, QWidget* parent, const QString& chosen,
                const QString& fname) {
    // True when the forced name is the one the dialog already asked about, or when nothing lies at
    // that path; isSymLink also counts a link whose target is gone, which exists() reports as
    // absent. Example: typing "clip" may give "clip.cwpf", and if that file exists the user is
    // asked.
    const QFileInfo info(fname);
    if (fname == chosen || (!info.exists() && !info.isSymLink()))
        return true;
    return dialogs.Confirm(
        parent, QStringLiteral("Save As"),
        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(info.fileName()));
}

// Writes both buttons of a radio pair; code may leave neither selected.
void SetPair(QButtonGroup* group, QRadioButton* first, bool firstOn, QRadioButton* second,
             bool secondOn) {
    // An exclusive group refuses to uncheck its checked button and unchecks the partner when one
    // is checked; with exclusivity off both flags are written as given, so false and false leaves
    // neither selected. Turning it back on does not alter the buttons' states.
    group->setExclusive(false);
    first->setChecked(firstOn);
    second->setChecked(secondOn);
    group->setExclusive(true);
}

} // namespace

// The pane shows this until the web browser is made and its first page loads.
const QString TMainForm::LoadingPage = QStringLiteral(
    "<html><body><strong><span style=\"font-family:arial\">Page loading, please wait ... "
    "</span></strong></body></html>");

// Only a reference to the dialogs is held, so the object passed in must live as long as the form.
TMainForm::TMainForm(cw::UserDialogs& dialogs, const QString& exePath, const QString& root,
                     QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Clipwright"));
    setWindowIcon(cw::Icon("clipwright"));
    // Only title, system menu and close are asked for, so the window offers no minimize or
    // maximize button; its size is fixed below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(694, 492);

    // The ribbon takes the top 99 pixels; the work panel fills the remaining 393 of the 492.
    BuildRibbon();

    auto* work = Named(new QFrame(this), "WorkPanel");
    work->setGeometry(0, 99, 694, 393);
    MainPageControl = Named(new QTabWidget(work), "MainPageControl");
    MainPageControl->setGeometry(8, 8, 678, 377);
    auto* welcome = Named(new QWidget, "WelcomeTab");
    auto* player = Named(new QWidget, "VideoPlayerTab");
    MainPageControl->addTab(welcome, QStringLiteral(" Welcome "));
    MainPageControl->addTab(player, QStringLiteral("Video Player"));
    // Only the Welcome tab gets its controls now; the Video Player tab stays an empty page.
    BuildWelcomeTab(welcome);

    // The logo lies over the right end of the ribbon.
    TopLogo->raise();

    // Must be set before the currentChanged connection below fires, since both it and
    // EnsureVideoPlayerTab build into this page.
    m_playerPage = player;
    // Only the ribbon and the Welcome strip exist yet; the player tab's controls are connected in
    // EnsureVideoPlayerTab through ConnectEditor.
    ConnectCommands();
    BuildCommandKeys();
    // The Video Player tab is not in the first picture: its controls are built just after it
    // (see paintEvent), or at once when the tab or a command needs them before that.
    connect(MainPageControl, &QTabWidget::currentChanged, this, [this](int index) {
        // The page is compared, not its index, so the check holds if tabs are reordered.
        if (MainPageControl->widget(index) == m_playerPage)
            EnsureVideoPlayerTab();
    });

    // An empty exePath means the running program's own file.
    const QString exe = exePath.isEmpty() ? QCoreApplication::applicationFilePath() : exePath;
    // Paths must be filled before FormCreate, which reads the stored settings into it.
    Paths = cw::StartupValues(exe, root);
    OEmbedURL = cw::DefaultOEmbedURL();
    FormCreate();
}

// Runs its body once: the currentChanged handler, the timer after the first paint,
// GetPlayerSettings and OutputText all call it, and later calls return at once.
void TMainForm::EnsureVideoPlayerTab() {
    if (VideoPlayerTabBuilt())
        return;
    // This sets VideoSettingsPageControl, which is what VideoPlayerTabBuilt tests, so a second
    // call returns before building again.
    BuildVideoPlayerTab(m_playerPage);

    // A line edit cuts what it is given at 32 767 characters by default; a field of ours
    // holds whatever the project gave it.
    for (QLineEdit* edit : m_playerPage->findChildren<QLineEdit*>())
        edit->setMaxLength(std::numeric_limits<int>::max());

    // The record may have been given before the controls existed.
    const PlayerSettings record = m_record;
    // ShowRecord compares m_record's memo with the one it is given before replacing it, so the
    // copy is shown against a fresh record rather than against itself.
    m_record = PlayerSettings();
    ShowRecord(record);
    // Connected only here, once, because the controls exist only from this point; the connections
    // are made after ShowRecord has filled them.
    ConnectEditor();

    // Keyboard order: the settings tabs' controls as listed, the clear button right after the
    // link it clears, then the pane buttons and memo.
    QList<QWidget*> order = EditorControls();
    // Example: YouTubeEdit is first in the list, so the clear button goes to index 1; StandardCB,
    // at index 8, moves to 9 after that insert, and CheckVideoBtn lands at 10.
    order.insert(order.indexOf(YouTubeEdit) + 1, ClearYouTubeLinkBtn);
    order.insert(order.indexOf(StandardCB) + 1, CheckVideoBtn);
    order << DefaultsBtn << GoBtn << CopyOutputBtn << OutputMemo << PreviewBtn << SavetoFileBtn
          << ClearOutputBtn;
    // Each neighbouring pair is chained, so focus passes through the list from first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    BuildEditorKeys();

    // Children made in a page already on screen stay hidden until shown.
    if (m_playerPage->isVisible()) {
        // Showing each direct child also shows its descendants that were never hidden on purpose.
        for (QWidget* child : m_playerPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
    }
}

bool TMainForm::VideoPlayerTabBuilt() const {
    // The page control is made in BuildVideoPlayerTab, so its pointer serves as the flag that the
    // tab is built.
    return VideoSettingsPageControl != nullptr;
}

// The child widgets have this form as their parent, and Qt deletes them with it.
TMainForm::~TMainForm() = default;

// ------------------------------------------------------------------ building

void TMainForm::BuildRibbon() {
    // The ribbon is 99 pixels high, matching the y of 99 where the constructor puts the work
    // panel.
    Ribbon = Named(new QFrame(this), "Ribbon");
    Ribbon->setGeometry(0, 0, 694, 99);

    struct ButtonSpec {
        // Points at the member that is to hold the button, so the group lambda can fill ribbon
        // members while building them.
        QToolButton** slot;
        const char* name;
        const char* caption;
        QString hint;
        const char* icon;
    };
    // Makes one ribbon group: a row of large tool buttons, a stretch, and the caption at the
    // bottom, in a frame 93 pixels high at y 3 and as wide as its contents ask.
    auto group = [this](const char* name, const QString& caption, int x,
                        std::initializer_list<ButtonSpec> buttons) {
        auto* box = Named(new QFrame(Ribbon), name);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(3, 3, 3, 2);
        layout->setSpacing(0);
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        // Tool buttons take no focus, so the ribbon is used by mouse or through the command keys,
        // and its buttons are left out of the keyboard order.
        for (const ButtonSpec& spec : buttons) {
            auto* b = Named(new QToolButton(box), spec.name);
            b->setText(QString::fromLatin1(spec.caption));
            b->setToolTip(spec.hint);
            b->setIcon(cw::Icon(spec.icon));
            b->setIconSize(QSize(32, 32));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumSize(46, 66);
            row->addWidget(b);
            *spec.slot = b;
        }
        layout->addLayout(row);
        layout->addStretch();
        auto* title = new QLabel(caption, box);
        title->setObjectName(QStringLiteral("RibbonGroupCaption"));
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        // Sized after the layout is filled, so sizeHint counts every button in the row.
        box->setGeometry(x, 3, box->sizeHint().width(), 93);
        return box;
    };
    QFrame* file = group("FileGroup", QStringLiteral("File"), 4,
                         {{&dxBarLargeButton1, "dxBarLargeButton1", "Close",
                           QStringLiteral("Close software"), "close"},
                          {&SaveProjectBtn, "SaveProjectBtn", "Save",
                           QStringLiteral("Save settings to project file"), "save"},
                          {&OpenProjectBtn, "OpenProjectBtn", "Open",
                           QStringLiteral("Open a project file"), "open"}});
    // right() is left plus width minus one; with the File group at x 4 and 150 wide, right() is
    // 153 and this group starts at 157, leaving three empty pixels.
    group("OtherGroup", QStringLiteral("Other"), file->geometry().right() + 4,
          {{&dxBarLargeButton3, "dxBarLargeButton3", "Help", QStringLiteral("Help videos"), "help"},
           {&AboutBtn, "AboutBtn", "About", QStringLiteral("About this Software"), "about"},
           {&ForgewellBtn, "ForgewellBtn", "Forgewell", QStringLiteral("Forgewell.example"),
            "forgewell"},
           {&YouTubeBtn, "YouTubeBtn", "YouTube", QStringLiteral("Go to YouTube.com"), "youtube"}});

    // Made after both groups, and raised again in the constructor after the work panel, so it is
    // drawn above the ribbon's right end.
    TopLogo = Named(new cw::ClickableLabel(this), "TopLogo");
    TopLogo->setGeometry(391, 8, 295, 77);
    // The pixmap is drawn at the screen's pixel ratio, so it stays sharp on a scaled display.
    TopLogo->setPixmap(cw::Picture("logo", QSize(295, 77), devicePixelRatioF()));
    TopLogo->setCursor(Qt::PointingHandCursor);
    TopLogo->setAttribute(Qt::WA_TranslucentBackground);
}

void TMainForm::BuildWelcomeTab(QWidget* page) {
    auto* panel14 = Named(new QFrame(page), "Panel14");
    panel14->setFixedHeight(35);
    // Makes icon-only buttons 35 by 25 at y 7; the x values 8, 47 and 86 step by 39 pixels.
    auto strip = [panel14](const char* name, const QString& hint, const char* icon, int x) {
        auto* b = PaneButton(panel14, name, QString(), hint, cw::Icon(icon));
        b->setGeometry(x, 7, 35, 25);
        return b;
    };
    HomeBtn = strip("HomeBtn", QStringLiteral("Home"), "home", 8);
    BackBtn = strip("BackBtn", QStringLiteral("Back"), "back", 47);
    ForwardBtn = strip("ForwardBtn", QStringLiteral("Forward"), "forward", 86);
    // Back and Forward stay off until the browser reports through CommandStateChange that it can
    // go that way.
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);

    Panel13 = Named(new QFrame(page), "Panel13");
    auto* browserLayout = new QVBoxLayout(Panel13);
    browserLayout->setContentsMargins(8, 8, 8, 8);
    // The pane shows the loading page until CreateWelcomeBrowser makes the real browser.
    WelcomePages = Named(new cw::WelcomePane(LoadingPage, Panel13), "WelcomePages");
    browserLayout->addWidget(WelcomePages);
    // Kept for CreateWelcomeBrowser, which hands it to the pane when the browser is made.
    WelcomeModuleFile = cw::WelcomeModuleFile();

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel14);
    // The stretch factor of 1 gives the browser panel all the height below the 35-pixel strip.
    layout->addWidget(Panel13, 1);
}

void TMainForm::BuildVideoPlayerTab(QWidget* page) {
    // The settings pane keeps 321 pixels on the left; the output pane takes the rest.
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);

    // Settings pane: the page control above the Defaults/Go bar.
    auto* settings = Named(new QFrame(page), "SettingsPane");
    settings->setFixedWidth(321);
    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(0);
    auto* pages = new QWidget(settings);
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(5, 5, 5, 5);
    // From here on VideoPlayerTabBuilt returns true.
    VideoSettingsPageControl = Named(new QTabWidget(pages), "VideoSettingsPageControl");
    auto* videoSettings = Named(new QWidget, "VideoSettingsTab");
    auto* extraSettings = Named(new QWidget, "ExtraSettingsTab");
    auto* overlay = Named(new QWidget, "OverlayContentTab");
    auto* moreOptions = Named(new QWidget, "MoreOptionsTab");
    auto* playerKeys = Named(new QWidget, "PlayerKeysTab");
    VideoSettingsPageControl->addTab(videoSettings, QStringLiteral("Video settings"));
    VideoSettingsPageControl->addTab(extraSettings, QStringLiteral("Extra Settings"));
    VideoSettingsPageControl->addTab(overlay, QStringLiteral("Overlay Content"));
    VideoSettingsPageControl->addTab(moreOptions, QStringLiteral("More options"));
    VideoSettingsPageControl->addTab(playerKeys, QStringLiteral("Player"));
    pagesLayout->addWidget(VideoSettingsPageControl);
    settingsLayout->addWidget(pages, 1);
    auto* settingsBar = new QWidget(settings);
    settingsBar->setFixedHeight(29);
    DefaultsBtn =
        PaneButton(settingsBar, "DefaultsBtn", QStringLiteral("Defaults"),
                   QStringLiteral("Reset all fields back to defaults"), cw::Icon("defaults"));
    // Defaults sits at the bar's left and Go at x 236, so Go ends at 311, inside the 321-pixel
    // pane.
    DefaultsBtn->setGeometry(5, 2, 75, 25);
    GoBtn = PaneButton(settingsBar, "GoBtn", QStringLiteral("Go"),
                       QStringLiteral("Generate output script code"), cw::Icon("go"));
    GoBtn->setGeometry(236, 2, 75, 25);
    settingsLayout->addWidget(settingsBar);
    // The five tabs are filled after the page control exists; each build call sets the members
    // that EditorControls lists.
    BuildVideoSettingsTab(videoSettings);
    BuildExtraSettingsTab(extraSettings);
    BuildOverlayTab(overlay);
    BuildMoreOptionsTab(moreOptions);
    BuildPlayerKeysTab(playerKeys);

    // Output pane: a caption bar with Copy, the memo, and the bar of output actions.
    auto* output = Named(new QFrame(page), "OutputPane");
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->setContentsMargins(8, 8, 8, 3);
    outputLayout->setSpacing(0);
    auto* captionBar = new QWidget(output);
    captionBar->setFixedHeight(33);
    auto* captionLayout = new QHBoxLayout(captionBar);
    captionLayout->setContentsMargins(0, 0, 0, 11);
    captionLayout->addWidget(new QLabel(QStringLiteral("Output script:"), captionBar));
    captionLayout->addStretch();
    CopyOutputBtn = PaneButton(captionBar, "CopyOutputBtn", QStringLiteral("Copy"),
                               QStringLiteral("Copy the output script code to the clipboard"),
                               cw::Icon("copy"));
    CopyOutputBtn->setFixedSize(54, 22);
    captionLayout->addWidget(CopyOutputBtn);
    outputLayout->addWidget(captionBar);
    OutputMemo = Named(new QPlainTextEdit(output), "OutputMemo");
    OutputMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    OutputMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus instead of typing a tab character, which keeps the keyboard order set in
    // EnsureVideoPlayerTab.
    OutputMemo->setTabChangesFocus(true);
    outputLayout->addWidget(OutputMemo, 1);
    auto* actions = new QWidget(output);
    actions->setFixedHeight(30);
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 3, 0, 2);
    actionsLayout->setSpacing(6);
    actionsLayout->addStretch();
    PreviewBtn = PaneButton(actions, "PreviewBtn", QStringLiteral("Preview"),
                            QStringLiteral("Preview the output code in your default web browser"),
                            cw::Icon("preview"));
    SavetoFileBtn =
        PaneButton(actions, "SavetoFileBtn", QStringLiteral("Save"),
                   QStringLiteral("Save the output code to a text file"), cw::Icon("save"));
    ClearOutputBtn = PaneButton(actions, "ClearOutputBtn", QStringLiteral("Clear"),
                                QStringLiteral("Clear the output script code"), cw::Icon("clear"));
    // Added after the stretch, so the three buttons sit at the right end of the bar.
    for (QPushButton* b : {PreviewBtn, SavetoFileBtn, ClearOutputBtn}) {
        b->setFixedSize(75, 25);
        actionsLayout->addWidget(b);
    }
    outputLayout->addWidget(actions);

    layout->addWidget(settings);
    layout->addWidget(output, 1);
}

void TMainForm::BuildVideoSettingsTab(QWidget* page) {
    // The controls on this tab are placed at fixed positions, with no layout.
    Label(page, QStringLiteral("YouTube video web link:"), 60, 14);
    Label(page, QStringLiteral("link:"), 31, 35);
    YouTubeEdit = Named(new QLineEdit(page), "YouTubeEdit");
    YouTubeEdit->setGeometry(60, 32, 197, 21);
    YouTubeEdit->setToolTip(QStringLiteral("The Youtube video web link"));
    ClearYouTubeLinkBtn = Named(new QToolButton(page), "ClearYouTubeLinkBtn");
    ClearYouTubeLinkBtn->setGeometry(263, 31, 22, 22);
    ClearYouTubeLinkBtn->setIcon(cw::Icon("clear"));
    ClearYouTubeLinkBtn->setIconSize(QSize(16, 16));
    ClearYouTubeLinkBtn->setToolTip(QStringLiteral("Clear input"));
    ClearYouTubeLinkBtn->setProperty("look", QStringLiteral("silver"));

    // Below the size controls: asks the video service about the link, on request only.
    CheckVideoBtn = PaneButton(page, "CheckVideoBtn", QStringLiteral("Check the video"),
                               QStringLiteral("Ask YouTube whether this video exists and may be "
                                              "embedded; this sends the link to YouTube"),
                               QIcon());
    // The result label to its right wraps over up to 56 pixels of height, as the answer may be
    // long.
    CheckVideoBtn->setGeometry(11, 212, 104, 25);
    CheckVideoResultLabel = Named(new QLabel(page), "CheckVideoResultLabel");
    CheckVideoResultLabel->setGeometry(121, 205, 180, 56);
    CheckVideoResultLabel->setWordWrap(true);
    CheckVideoResultLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text, so a title or message that looks like HTML is shown as written rather than read
    // as markup.
    CheckVideoResultLabel->setTextFormat(Qt::PlainText);

    Label(page, QStringLiteral("Dimensions:"), 11, 69);
    PresetCB = Named(new QRadioButton(QStringLiteral("Presets:"), page), "PresetCB");
    Place(PresetCB, 79, 69, 60, 17);
    PresetDataCB = Named(new cw::PresetList(page), "PresetDataCB");
    PresetDataCB->setGeometry(143, 67, 113, 22);
    CustomCB = Named(new QRadioButton(QStringLiteral("Custom:"), page), "CustomCB");
    Place(CustomCB, 79, 95, 60, 17);
    // The group is owned by the form and is exclusive by default, so picking one size mode unpicks
    // the other.
    m_sizePair = new QButtonGroup(this);
    m_sizePair->addButton(PresetCB);
    m_sizePair->addButton(CustomCB);

    Label(page, QStringLiteral("Width:"), 143, 97);
    WidthEdit = Named(new cw::NumericEdit(page), "WidthEdit");
    WidthEdit->setGeometry(143, 116, 49, 21);
    WidthEdit->setToolTip(QStringLiteral("Video width in pixels"));
    Label(page, QStringLiteral("by"), 197, 120);
    Label(page, QStringLiteral("Height:"), 214, 97);
    HeightEdit = Named(new cw::NumericEdit(page), "HeightEdit");
    HeightEdit->setGeometry(214, 116, 49, 21);
    HeightEdit->setToolTip(QStringLiteral("Video height in pixels"));
    Label(page, QStringLiteral("pixels"), 267, 120);

    aspectCB = Named(new QCheckBox(QStringLiteral("maintain aspect ratio"), page), "aspectCB");
    Place(aspectCB, 141, 143, 132);
    WidescreenCB = Named(new QRadioButton(QStringLiteral("Widescreen"), page), "WidescreenCB");
    Place(WidescreenCB, 162, 163, 91, 17);
    StandardCB = Named(new QRadioButton(QStringLiteral("Standard"), page), "StandardCB");
    Place(StandardCB, 162, 181, 91, 17);
    // A second exclusive group, separate from the size pair, so the ratio buttons do not unpick
    // the size mode.
    m_ratioPair = new QButtonGroup(this);
    m_ratioPair->addButton(WidescreenCB);
    m_ratioPair->addButton(StandardCB);
}

void TMainForm::BuildExtraSettingsTab(QWidget* page) {
    AutoplayCB = Named(new QCheckBox(QStringLiteral("Auto play video"), page), "AutoplayCB");
    Place(AutoplayCB, 25, 18, 132);
    HideVideoControlsCB =
        Named(new QCheckBox(QStringLiteral("Hide video controls"), page), "HideVideoControlsCB");
    Place(HideVideoControlsCB, 25, 44, 132);
    HideBrandingCB =
        Named(new QCheckBox(QStringLiteral("Hide youtube branding"), page), "HideBrandingCB");
    Place(HideBrandingCB, 25, 71, 143);
    InsertTopBarCB = Named(new QCheckBox(QStringLiteral("Add a top bar over the video"), page),
                           "InsertTopBarCB");
    Place(InsertTopBarCB, 44, 99, 192);
    Label(page, QStringLiteral("Color:"), 65, 125);
    TopColorEdit = Named(new cw::ColorPicker(page), "TopColorEdit");
    TopColorEdit->setGeometry(99, 122, 50, 22);
    // UpdateOptionHints shows this notice only while cw::DrawsOverPlayingVideo holds for the
    // settings.
    OverPlayerNoticeLabel = Named(new QLabel(cw::OverPlayerNotice, page), "OverPlayerNoticeLabel");
    OverPlayerNoticeLabel->setWordWrap(true);
    OverPlayerNoticeLabel->setGeometry(25, 160, 260, 60);
    OverPlayerNoticeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TMainForm::BuildOverlayTab(QWidget* page) {
    auto* heading =
        Label(page, QStringLiteral("Display content when mouse moves over video"), 15, 16);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // Measured again because the bold font is wider than the one Label sized it for.
    heading->adjustSize();

    Label(page, QStringLiteral("Set the content height:"), 16, 46);
    OverlayHeightEdit = Named(new cw::NumericEdit(page), "OverlayHeightEdit");
    OverlayHeightEdit->setGeometry(132, 43, 39, 21);
    Label(page, QStringLiteral("pixels"), 175, 46);

    InsertImageOverlayCB =
        Named(new QCheckBox(QStringLiteral("Insert banner image"), page), "InsertImageOverlayCB");
    Place(InsertImageOverlayCB, 14, 75, 127);
    Label(page, QStringLiteral("Location:"), 38, 103);
    // ShowRecord and GetPlayerSettings move this and every other field between the controls and
    // the record.
    ImageLocationEdit = Named(new QLineEdit(page), "ImageLocationEdit");
    ImageLocationEdit->setGeometry(88, 100, 193, 21);
    ImageLocationEdit->setToolTip(
        QStringLiteral("The absolute location of your banner image. Example: ") +
        cw::BannerImageExample);
    Label(page, QStringLiteral("Link:"), 60, 129);
    ImageLinkEdit = Named(new QLineEdit(page), "ImageLinkEdit");
    ImageLinkEdit->setGeometry(88, 126, 193, 21);
    ImageLinkEdit->setToolTip(QStringLiteral("The hyperlink for your banner image. Example: ") +
                              cw::BannerLinkExample);

    InsertCustomOverlayCB =
        Named(new QCheckBox(QStringLiteral("Insert custom html"), page), "InsertCustomOverlayCB");
    Place(InsertCustomOverlayCB, 17, 157, 127);
    Label(page, QStringLiteral("HTML:"), 52, 194);
    OverlayContentMemo = Named(new QPlainTextEdit(page), "OverlayContentMemo");
    OverlayContentMemo->setGeometry(88, 182, 193, 57);
    OverlayContentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OverlayContentMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    OverlayContentMemo->setTabChangesFocus(true);
}

void TMainForm::BuildMoreOptionsTab(QWidget* page) {
    // Each box goes at x 14 with a width of at least 200, so long captions may grow it wider.
    auto check = [page](const char* name, const QString& caption, const QString& hint, int y) {
        auto* box = Named(new QCheckBox(caption, page), name);
        Place(box, 14, y, 200);
        box->setToolTip(hint);
        return box;
    };
    PrivacyModeCB = check("PrivacyModeCB", QStringLiteral("Privacy-enhanced mode"),
                          QStringLiteral("Play from youtube-nocookie.com, which stores no cookies "
                                         "until the visitor plays the video"),
                          12);
    Label(page, QStringLiteral("Start at:"), 34, 41);
    StartAtEdit = Named(new QLineEdit(page), "StartAtEdit");
    StartAtEdit->setGeometry(88, 38, 70, 21);
    StartAtEdit->setToolTip(QStringLiteral(
        "Start the video at this time: 90, 1:30, 1:02:03 or 1h2m3s. When empty, the link's own "
        "start time (t=) is used"));
    Label(page, QStringLiteral("(1:30 or 1h2m3s)"), 164, 41);
    MuteCB = check("MuteCB", QStringLiteral("Start muted"),
                   QStringLiteral("Browsers start a video by itself only when it is muted: turn "
                                  "this on together with Auto play"),
                   66);
    LoopCB = check("LoopCB", QStringLiteral("Play in a loop"),
                   QStringLiteral("Start the video again when it ends"), 90);
    ModernAttributesCB =
        check("ModernAttributesCB", QStringLiteral("Full screen and today's frame attributes"),
              QStringLiteral("Allow full screen, picture-in-picture and sharing, and send the "
                             "page's address with the player's request, as the player needs"),
              114);
    Label(page, QStringLiteral("Title:"), 52, 141);
    PlayerTitleEdit = Named(new QLineEdit(page), "PlayerTitleEdit");
    PlayerTitleEdit->setGeometry(88, 138, 193, 21);
    PlayerTitleEdit->setToolTip(
        QStringLiteral("The player's title, which screen readers read out"));
    LazyLoadCB = check("LazyLoadCB", QStringLiteral("Load the player only when it is in view"),
                       QStringLiteral("The page loads faster: the player loads when the visitor "
                                      "scrolls near it"),
                       166);
    ResponsiveCB = check("ResponsiveCB", QStringLiteral("Fit the page width"),
                         QStringLiteral("The player shrinks with the page's column, as on a phone, "
                                        "keeping its ratio and never growing past its width"),
                         190);
    LitePlayerCB = check("LitePlayerCB", QStringLiteral("Load the player only when clicked"),
                         QStringLiteral("The page shows the video's picture and a play button; "
                                        "the player and its cookies come only when the visitor "
                                        "clicks"),
                         214);
}

void TMainForm::BuildPlayerKeysTab(QWidget* page) {
    auto check = [page](const char* name, const QString& caption, const QString& hint, int y) {
        auto* box = Named(new QCheckBox(caption, page), name);
        Place(box, 14, y, 200);
        box->setToolTip(hint);
        return box;
    };
    auto edit = [page](const char* name, const QString& label, const QString& example,
                       const QString& hint, int y) {
        // The label and the example are set 3 pixels lower than the 21-pixel edit, to line up with
        // its text.
        Label(page, label, 14, y + 3);
        auto* e = Named(new QLineEdit(page), name);
        e->setGeometry(120, y, 60, 21);
        e->setToolTip(hint);
        Label(page, example, 186, y + 3);
        return e;
    };
    EndAtEdit =
        edit("EndAtEdit", QStringLiteral("End at:"), QStringLiteral("(after the start)"),
             QStringLiteral("Stop the video at this time: 90, 1:30, 1:02:03 or 1h2m3s"), 12);
    CaptionsCB = check("CaptionsCB", QStringLiteral("Show captions"),
                       QStringLiteral("Turn the captions on from the start"), 40);
    CaptionLanguageEdit = edit(
        "CaptionLanguageEdit", QStringLiteral("Caption language:"), QStringLiteral("(en, fr-ca)"),
        QStringLiteral("The captions' language when the video has it, as a language code "
                       "such as en or fr-ca"),
        64);
    InterfaceLanguageEdit = edit(
        "InterfaceLanguageEdit", QStringLiteral("Player language:"), QStringLiteral("(en, fr-ca)"),
        QStringLiteral("The language of the player's own buttons and menus, as a language "
                       "code such as en or fr-ca"),
        90);
    PlaysInlineCB = check(
        "PlaysInlineCB", QStringLiteral("Play inside the page on phones"),
        QStringLiteral("On an iPhone the video plays in the page instead of full screen"), 118);
    NoKeyboardCB = check("NoKeyboardCB", QStringLiteral("No keyboard shortcuts"),
                         QStringLiteral("The player ignores its keys (space, arrows, f, m)"), 142);
    NoFullscreenCB = check("NoFullscreenCB", QStringLiteral("No full-screen button"),
                           QStringLiteral("The player cannot go full screen"), 166);
    WhiteBarCB = check("WhiteBarCB", QStringLiteral("White progress bar"),
                       QStringLiteral("A white progress bar instead of the red one"), 190);
    CleanAddressCB =
        check("CleanAddressCB", QStringLiteral("Leave out what today's player ignores"),
              QStringLiteral("No wmode, modestbranding and title keys, and no Flash "
                             "type on the frame"),
              214);
}

void TMainForm::ConnectCommands() {
    // Only ribbon and Welcome-strip controls are connected here, since they are the only ones that
    // exist at construction.
    connect(dxBarLargeButton1, &QToolButton::clicked, this, &TMainForm::dxBarLargeButton1Click);
    connect(SaveProjectBtn, &QToolButton::clicked, this, &TMainForm::SaveProjectBtnClick);
    connect(OpenProjectBtn, &QToolButton::clicked, this, &TMainForm::OpenProjectBtnClick);
    connect(dxBarLargeButton3, &QToolButton::clicked, this, &TMainForm::dxBarLargeButton3Click);
    connect(AboutBtn, &QToolButton::clicked, this, &TMainForm::AboutBtnClick);
    connect(ForgewellBtn, &QToolButton::clicked, this, &TMainForm::ForgewellBtnClick);
    connect(YouTubeBtn, &QToolButton::clicked, this, &TMainForm::YouTubeBtnClick);
    connect(TopLogo, &cw::ClickableLabel::clicked, this, &TMainForm::TopLogoClick);
    connect(HomeBtn, &QPushButton::clicked, this, &TMainForm::HomeBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TMainForm::BackBtnClick);
    connect(ForwardBtn, &QPushButton::clicked, this, &TMainForm::ForwardBtnClick);
    connect(WelcomePages, &cw::WelcomePane::CommandStateChange, this,
            &TMainForm::WelcomeBrowserCommandStateChange);
}

void TMainForm::ConnectEditor() {
    // Every editor control named here is made in BuildVideoPlayerTab, so this must run after it.
    connect(ClearYouTubeLinkBtn, &QToolButton::clicked, this, &TMainForm::SettingsClearBtnClick);
    connect(PresetDataCB, &QComboBox::activated, this, &TMainForm::PresetDataCBChange);
    connect(WidthEdit, &cw::NumericEdit::KeyUp, this, &TMainForm::WidthEditKeyUp);
    connect(HeightEdit, &cw::NumericEdit::KeyUp, this, &TMainForm::HeightEditKeyUp);
    // A ratio rule runs when its button becomes the selected one, not on its partner's change.
    connect(WidescreenCB, &QRadioButton::toggled, this, [this](bool on) {
        // toggled fires for both buttons of a pair, true for the new choice and false for the old
        // one, so without this test a rule would also run for the button being turned off.
        if (on)
            WidescreenCBClick();
    });
    connect(StandardCB, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            StandardCBClick();
    });
    // The title and the notice follow the options they depend on.
    for (QCheckBox* box : {ModernAttributesCB, LitePlayerCB, HideBrandingCB, InsertTopBarCB,
                           InsertImageOverlayCB, InsertCustomOverlayCB})
        connect(box, &QCheckBox::toggled, this, &TMainForm::UpdateOptionHints);
    // Qt calls slots in the order they were connected, so for the two overlay boxes the hints are
    // updated before the box's own rule runs.
    connect(InsertImageOverlayCB, &QCheckBox::toggled, this, &TMainForm::InsertImageOverlayCBClick);
    connect(InsertCustomOverlayCB, &QCheckBox::toggled, this,
            &TMainForm::InsertCustomOverlayCBClick);
    connect(DefaultsBtn, &QPushButton::clicked, this, &TMainForm::DefaultsBtnClick);
    connect(GoBtn, &QPushButton::clicked, this, &TMainForm::GoBtnClick);
    connect(CopyOutputBtn, &QPushButton::clicked, this, &TMainForm::CopyOutputBtnClick);
    connect(PreviewBtn, &QPushButton::clicked, this, &TMainForm::PreviewBtnClick);
    connect(SavetoFileBtn, &QPushButton::clicked, this, &TMainForm::SavetoFileBtnClick);
    connect(ClearOutputBtn, &QPushButton::clicked, this, &TMainForm::ClearOutputBtnClick);
    connect(CheckVideoBtn, &QPushButton::clicked, this, &TMainForm::CheckVideoBtnClick);
    // setText from code also emits textChanged, but ShowRecord blocks it and calls
    // ForgetStaleVideoVerdict itself.
    connect(YouTubeEdit, &QLineEdit::textChanged, this, &TMainForm::ForgetStaleVideoVerdict);
}

// ------------------------------------------------------------------ record

PlayerSettings TMainForm::GetPlayerSettings() const {
    // The record is what the controls hold: they are made first if need be.
    const_cast<TMainForm*>(this)->EnsureVideoPlayerTab();
    // Fields that have no control here travel on unchanged.
    PlayerSettings s = m_record;
    // Each control is read into its field of the same name; a new control needs a line here, one
    // in ShowRecord and a place in EditorControls.
    s.YouTubeEdit = YouTubeEdit->text();
    s.PresetCB = PresetCB->isChecked();
    s.PresetDataCB = PresetDataCB->currentIndex();
    s.CustomCB = CustomCB->isChecked();
    s.WidthEdit = WidthEdit->text();
    s.HeightEdit = HeightEdit->text();
    s.aspectCB = aspectCB->isChecked();
    s.WidescreenCB = WidescreenCB->isChecked();
    s.StandardCB = StandardCB->isChecked();
    s.AutoplayCB = AutoplayCB->isChecked();
    s.HideVideoControlsCB = HideVideoControlsCB->isChecked();
    s.HideBrandingCB = HideBrandingCB->isChecked();
    s.InsertTopBarCB = InsertTopBarCB->isChecked();
    s.TopColorEdit = TopColorEdit->color();
    s.OverlayHeightEdit = OverlayHeightEdit->text();
    s.InsertImageOverlayCB = InsertImageOverlayCB->isChecked();
    s.ImageLocationEdit = ImageLocationEdit->text();
    s.ImageLinkEdit = ImageLinkEdit->text();
    s.InsertCustomOverlayCB = InsertCustomOverlayCB->isChecked();
    // The editor shows U+2028 and U+2029 as line breaks; unless the user changed what it
    // shows, the custom HTML is the text it was given.
    const QString memo = EditorText(OverlayContentMemo);
    // Example: a memo stored with U+2028 is shown as two lines; while what the editor shows still
    // equals m_memoShown, the stored text with U+2028 is kept rather than its shown form.
    s.OverlayContentMemo = memo == m_memoShown ? m_record.OverlayContentMemo : memo;
    s.PrivacyModeCB = PrivacyModeCB->isChecked();
    s.StartAtEdit = StartAtEdit->text();
    s.MuteCB = MuteCB->isChecked();
    s.LoopCB = LoopCB->isChecked();
    s.ModernAttributesCB = ModernAttributesCB->isChecked();
    s.PlayerTitleEdit = PlayerTitleEdit->text();
    s.LazyLoadCB = LazyLoadCB->isChecked();
    s.ResponsiveCB = ResponsiveCB->isChecked();
    s.LitePlayerCB = LitePlayerCB->isChecked();
    s.EndAtEdit = EndAtEdit->text();
    s.CaptionsCB = CaptionsCB->isChecked();
    s.CaptionLanguageEdit = CaptionLanguageEdit->text();
    s.InterfaceLanguageEdit = InterfaceLanguageEdit->text();
    s.PlaysInlineCB = PlaysInlineCB->isChecked();
    s.NoKeyboardCB = NoKeyboardCB->isChecked();
    s.NoFullscreenCB = NoFullscreenCB->isChecked();
    s.WhiteBarCB = WhiteBarCB->isChecked();
    s.CleanAddressCB = CleanAddressCB->isChecked();
    return s;
}

void TMainForm::SetPlayerSettings(const PlayerSettings& record) {
    // The current controls are read first, then cw::WritePlayerSettings takes that record and the
    // given one, and the result is shown.
    PlayerSettings s = GetPlayerSettings();
    cw::WritePlayerSettings(s, record);
    ShowRecord(s);
}

QList<QWidget*> TMainForm::EditorControls() const {
    // One list serves two uses: ShowRecord blocks the signals of each control in it, and
    // EnsureVideoPlayerTab builds the keyboard order from it.
    return {YouTubeEdit,
            PresetCB,
            PresetDataCB,
            CustomCB,
            WidthEdit,
            HeightEdit,
            aspectCB,
            WidescreenCB,
            StandardCB,
            AutoplayCB,
            HideVideoControlsCB,
            HideBrandingCB,
            InsertTopBarCB,
            TopColorEdit,
            OverlayHeightEdit,
            InsertImageOverlayCB,
            ImageLocationEdit,
            ImageLinkEdit,
            InsertCustomOverlayCB,
            OverlayContentMemo,
            PrivacyModeCB,
            StartAtEdit,
            MuteCB,
            LoopCB,
            ModernAttributesCB,
            PlayerTitleEdit,
            LazyLoadCB,
            ResponsiveCB,
            LitePlayerCB,
            EndAtEdit,
            CaptionsCB,
            CaptionLanguageEdit,
            InterfaceLanguageEdit,
            PlaysInlineCB,
            NoKeyboardCB,
            NoFullscreenCB,
            WhiteBarCB,
            CleanAddressCB};
}

void TMainForm::ShowRecord(const PlayerSettings& s) {
    // Compared before m_record is replaced, since the test is against the record shown last time.
    const bool sameMemo = m_record.OverlayContentMemo == s.OverlayContentMemo;
    m_record = s;
    // The button groups are blocked as well as the controls, since a group emits its own signals
    // when its buttons change.
    QList<QObject*> controls = {m_sizePair, m_ratioPair};
    for (QWidget* w : EditorControls())
        controls << w;
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(controls.size());
    // Each blocker keeps its object's signals off until the vector is destroyed at the end of this
    // method, so setting a control here runs no rule and no hint update part way through.
    for (QObject* o : controls)
        blockers.emplace_back(o);

    // Unchanged texts are left alone so that the cursor stays where the user is typing.
    auto setText = [](QLineEdit* edit, const QString& text) {
        // setText would also move the cursor to the end, so an edit whose text already matches is
        // not written.
        if (edit->text() != text)
            edit->setText(text);
    };
    setText(YouTubeEdit, s.YouTubeEdit);
    SetPair(m_sizePair, PresetCB, s.PresetCB, CustomCB, s.CustomCB);
    PresetDataCB->setCurrentIndex(s.PresetDataCB);
    setText(WidthEdit, s.WidthEdit);
    setText(HeightEdit, s.HeightEdit);
    aspectCB->setChecked(s.aspectCB);
    SetPair(m_ratioPair, WidescreenCB, s.WidescreenCB, StandardCB, s.StandardCB);
    AutoplayCB->setChecked(s.AutoplayCB);
    HideVideoControlsCB->setChecked(s.HideVideoControlsCB);
    HideBrandingCB->setChecked(s.HideBrandingCB);
    InsertTopBarCB->setChecked(s.InsertTopBarCB);
    TopColorEdit->setColor(s.TopColorEdit);
    setText(OverlayHeightEdit, s.OverlayHeightEdit);
    InsertImageOverlayCB->setChecked(s.InsertImageOverlayCB);
    setText(ImageLocationEdit, s.ImageLocationEdit);
    setText(ImageLinkEdit, s.ImageLinkEdit);
    InsertCustomOverlayCB->setChecked(s.InsertCustomOverlayCB);
    const QString shown = EditorText(OverlayContentMemo);
    // Example: a memo with U+2028 is shown once, and m_memoShown takes the shown form; when the
    // same memo comes again, the shown text differs from the stored one but matches m_memoShown,
    // so the editor and its cursor are left alone.
    if (shown != s.OverlayContentMemo && !(sameMemo && shown == m_memoShown))
        SetEditorText(OverlayContentMemo, s.OverlayContentMemo);
    // Kept so that GetPlayerSettings and the next ShowRecord can tell whether the user has edited
    // the memo since.
    m_memoShown = EditorText(OverlayContentMemo);
    PrivacyModeCB->setChecked(s.PrivacyModeCB);
    setText(StartAtEdit, s.StartAtEdit);
    MuteCB->setChecked(s.MuteCB);
    LoopCB->setChecked(s.LoopCB);
    ModernAttributesCB->setChecked(s.ModernAttributesCB);
    setText(PlayerTitleEdit, s.PlayerTitleEdit);
    LazyLoadCB->setChecked(s.LazyLoadCB);
    ResponsiveCB->setChecked(s.ResponsiveCB);
    LitePlayerCB->setChecked(s.LitePlayerCB);
    setText(EndAtEdit, s.EndAtEdit);
    CaptionsCB->setChecked(s.CaptionsCB);
    setText(CaptionLanguageEdit, s.CaptionLanguageEdit);
    setText(InterfaceLanguageEdit, s.InterfaceLanguageEdit);
    PlaysInlineCB->setChecked(s.PlaysInlineCB);
    NoKeyboardCB->setChecked(s.NoKeyboardCB);
    NoFullscreenCB->setChecked(s.NoFullscreenCB);
    WhiteBarCB->setChecked(s.WhiteBarCB);
    CleanAddressCB->setChecked(s.CleanAddressCB);
    // Run once here because the blocked signals could not trigger it while the controls were
    // written.
    UpdateOptionHints();
    // Also called directly, since the link's textChanged was blocked.
    ForgetStaleVideoVerdict();
}

void TMainForm::UpdateOptionHints() {
    // The whole record is read again from the controls, so the hints match what is shown rather
    // than m_record.
    const PlayerSettings s = GetPlayerSettings();
    PlayerTitleEdit->setEnabled(cw::UsesPlayerTitle(s));
    OverPlayerNoticeLabel->setVisible(cw::DrawsOverPlayingVideo(s));
    ShowTopBarState();
}

void TMainForm::ShowTopBarState() {
    // Shown greyed, not unticked: the record keeps the flag for when the branding is hidden again.
    const bool allowed = cw::TopBarAllowed(GetPlayerSettings());
    InsertTopBarCB->setEnabled(allowed);
    TopColorEdit->setEnabled(allowed);
    // The empty string clears the tooltip and the description once the top bar is allowed again.
    const QString why = allowed ? QString() : TopBarNeedsBrandingHint;
    InsertTopBarCB->setToolTip(why);
    InsertTopBarCB->setAccessibleDescription(why);
}

QString TMainForm::OutputText() const {
    // The output memo is made with the player tab, so the tab is built before it is read.
    const_cast<TMainForm*>(this)->EnsureVideoPlayerTab();
    return EditorText(OutputMemo);
}

void TMainForm::Guard(const std::function<void()>& command) {
    // cw::UserError is reported through its message(); any other std::exception through what(),
    // read as local 8-bit text. Other thrown values are not caught here.
    try {
        command();
    } catch (const cw::UserError& e) {
        m_dialogs.Error(this, e.message());
    } catch (const std::exception& e) {
        m_dialogs.Error(this, QString::fromLocal8Bit(e.what()));
    }
}

void TMainForm::RunRule(void (*rule)(PlayerSettings&)) {
    // The rule works on a copy read from the controls; if it throws, ShowRecord is skipped and the
    // controls keep what they held.
    Guard([&] {
        PlayerSettings s = GetPlayerSettings();
        rule(s);
        ShowRecord(s);
    });
}

// ------------------------------------------------------------------ life cycle

void TMainForm::FormCreate() {
    // The preset list starts on its third row.
    m_record.PresetDataCB = 2;
    // Normally false during construction, so only m_record gets the index, and ShowRecord later
    // passes it to the control; if the tab does exist, the combo is set with its signals off so no
    // rule runs.
    if (VideoPlayerTabBuilt()) {
        const QSignalBlocker quiet(PresetDataCB);
        PresetDataCB->setCurrentIndex(2);
    }
    // Reads into Paths, which StartupValues has just filled.
    cw::ReadSettings(Paths);
}

void TMainForm::FormShow() {
    // The browser comes after the first paint (see event()), so that the window appears
    // without waiting for the web engine.
    MainPageControl->setCurrentIndex(0);
    // The settings tabs open on their first page, when they exist.
    if (VideoPlayerTabBuilt())
        VideoSettingsPageControl->setCurrentIndex(0);
    // screen() can be null, in which case the window stays where it was placed.
    if (QScreen* s = screen())
        move(PlaceOnScreen(frameGeometry().size(), s->availableGeometry()));
}

QPoint TMainForm::PlaceOnScreen(const QSize& outer, const QRect& area) {
    // Example: an area from 0 to 1919 by 0 to 1039 has centre (959, 519); a 700 by 520 window
    // centres at (609, 259), well inside the limits.
    const QPoint centred = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Inside the work area; a window larger than it (a large scale factor) keeps its title bar
    // and left edge on the screen and reaches past the right and bottom edges instead.
    const int x = std::max(area.left(), std::min(centred.x(), area.right() + 1 - outer.width()));
    // right() and bottom() are the last pixel, so the +1 gives the far edge; a 2000-pixel-wide
    // window on that area gets centred x -41, is limited to -80 by the right edge, and then pulled
    // to 0 by the left edge.
    const int y = std::max(area.top(), std::min(centred.y(), area.bottom() + 1 - outer.height()));
    return {x, y};
}

void TMainForm::FormActivate() {
    try {
        // Pending events, such as the first paints, are handled before the network check starts.
        QCoreApplication::processEvents();
        CheckVersion();
    } catch (...) {
        // Start-up goes on whatever the check met.
    }
}

void TMainForm::FormClose() {
    // A settings file that cannot be written is reported, and the window closes all the same.
    Guard([this] { cw::WriteSettings(Paths); });
}

void TMainForm::CheckVersion() {
    // Runs once: the count rises after an answer is handled, and a fetch in progress or an open
    // dialog also stops a second start.
    if (m_versionCheck.VersionCheckCount != 0 || VersionCheckRunning())
        return;
    // The fetcher is made on first use and kept, with its finished signal connected only that
    // once.
    if (!m_versionFetch) {
        m_versionFetch = new cw::BackgroundFetch(this);
        connect(m_versionFetch, &cw::BackgroundFetch::finished, this, &TMainForm::VersionAnswered);
    }
    m_versionFetch->get(cw::VersionRequestURL(Paths.VersionURL));
}

bool TMainForm::VersionCheckRunning() const {
    return (m_versionFetch && m_versionFetch->isRunning()) || m_versionDialogUp;
}

void TMainForm::VersionAnswered(const QString&, int status, const QString& body) {
    // Any status outside 200 to 299 passes an empty answer, so the judgement treats it as no
    // reply.
    const QString answer = status >= 200 && status <= 299 ? body : QString();
    switch (cw::JudgeVersionAnswer(m_versionCheck, Paths.SOFTVERSION, answer)) {
    case cw::VersionCheckOutcome::UpToDate: ++m_versionCheck.VersionCheckCount; break;
    case cw::VersionCheckOutcome::NewerShown:
        // Without the dialog the newer version cannot be shown, so the check is simply counted as
        // done.
        if (!VersionForm) {
            ++m_versionCheck.VersionCheckCount;
            break;
        }
        // The check counts once the dialog has been closed.
        m_versionDialogUp = true;
        VersionForm->setSoftVersion(Paths.SOFTVERSION);
        VersionForm->setCheckedVersion(m_versionCheck.SOFTCHECKEDVERSION);
        VersionForm->setVersionMessageURL(Paths.VersionMessageURL);
        VersionForm->setDownloadURL(Paths.DownloadURL);
        VersionForm->setMainCaption(windowTitle());
        VersionForm->setDialogs(&m_dialogs);
        // The connection removes itself after one Closed signal, so showing the dialog again does
        // not count the check twice.
        connect(
            VersionForm, &TVersionForm::Closed, this,
            [this] {
                m_versionDialogUp = false;
                ++m_versionCheck.VersionCheckCount;
            },
            Qt::SingleShotConnection);
        VersionForm->ShowWhenReady();
        break;
    case cw::VersionCheckOutcome::NoAnswer:
    case cw::VersionCheckOutcome::AlreadyDone: break;
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    // FormShow runs on the first show only, not each time the window is shown again.
    if (!m_shown) {
        m_shown = true;
        Guard([this] { FormShow(); });
    }
    QWidget::showEvent(event);
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        // The zero timer runs after this paint returns, so the first picture of the window is on
        // screen before the player tab and the browser are built.
        QTimer::singleShot(0, this, [this] {
            EnsureVideoPlayerTab();
            CreateWelcomeBrowser();
        });
    }
}

bool TMainForm::event(QEvent* event) {
    const bool result = QWidget::event(event);
    // The default handling runs first; on the first activation only, FormActivate is queued so
    // that it runs after the activation has finished.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
    }
    return result;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The close is accepted whatever FormClose met, since Guard has already reported any error.
    FormClose();
    event->accept();
}

void TMainForm::CreateWelcomeBrowser() {
    // Tried only once: if CreateBrowser fails, the pane keeps the loading page and WelcomeBrowser
    // is not set.
    if (m_browserTried)
        return;
    m_browserTried = true;
    if (!WelcomePages->CreateBrowser(WelcomeModuleFile))
        return;
    WelcomeBrowser = Named(WelcomePages->Browser(), "WelcomeBrowser");
    // The browser is named after the Welcome tab's caption, passed through cw::SpokenCaption.
    WelcomeBrowser->setAccessibleName(cw::SpokenCaption(MainPageControl->tabText(0)));
    WelcomePages->Navigate(QUrl(Paths.WelcomeURL));
}

// ------------------------------------------------------------------ commands

void TMainForm::dxBarLargeButton1Click() {
    // Goes through closeEvent, so the settings are written before the window closes.
    close();
}

void TMainForm::SaveProjectBtnClick() {
    Guard([this] {
        const QString chosen =
            m_dialogs.SaveFileName(this, ProjectFilter, ProjectDefaultName, Paths.WorkingDir);
        // An empty name means the dialog was cancelled.
        if (chosen.isEmpty())
            return;
        // The forced extension may name a file the dialog did not ask about, which MayReplace asks
        // about.
        const QString fname = cw::ForceExtension(chosen, cw::ProjectExtension);
        if (!MayReplace(m_dialogs, this, chosen, fname))
            return;
        cw::SaveProject(fname, GetPlayerSettings());
        // The folder is remembered only after a save that did not throw, since an exception leaves
        // the lambda before this line.
        Paths.WorkingDir = cw::FolderOf(fname);
    });
}

void TMainForm::OpenProjectBtnClick() {
    Guard([this] {
        const QString chosen = m_dialogs.OpenFileName(this, ProjectFilter, Paths.WorkingDir);
        if (chosen.isEmpty())
            return;
        // The current settings are passed along with the file name to cw::OpenProject, and the
        // record it returns is shown.
        ShowRecord(cw::OpenProject(chosen, GetPlayerSettings()));
        Paths.WorkingDir = cw::FolderOf(chosen);
    });
}

void TMainForm::dxBarLargeButton3Click() {
    Guard([this] { m_dialogs.ShowWebpage(this, Paths.HelpURL); });
}

void TMainForm::AboutBtnClick() {
    Guard([this] {
        // The dialog is opened only when AboutForm is set; otherwise the button does nothing.
        if (AboutForm)
            AboutForm->exec();
    });
}

void TMainForm::ForgewellBtnClick() {
    Guard([this] { m_dialogs.ShowWebpage(this, Paths.ForgewellURL); });
}

void TMainForm::YouTubeBtnClick() {
    Guard([this] { m_dialogs.ShowWebpage(this, cw::VideoServiceAddress); });
}

void TMainForm::TopLogoClick() {
    Guard([this] { m_dialogs.ShowWebpage(this, Paths.ForgewellURL); });
}

void TMainForm::HomeBtnClick() {
    Guard([this] {
        // The browser may not exist yet, so Home makes it first; if that fails the pane is still
        // told to navigate.
        CreateWelcomeBrowser();
        WelcomePages->Navigate(QUrl(Paths.WelcomeURL));
    });
}

void TMainForm::BackBtnClick() {
    Guard([this] { WelcomePages->Back(); });
}

void TMainForm::ForwardBtnClick() {
    Guard([this] { WelcomePages->Forward(); });
}

void TMainForm::WelcomeBrowserCommandStateChange(int Command, bool Enable) {
    // Command 1 drives Forward and command 2 drives Back; other values are ignored.
    if (Command == 1)
        ForwardBtn->setEnabled(Enable);
    else if (Command == 2)
        BackBtn->setEnabled(Enable);
}

void TMainForm::SettingsClearBtnClick() {
    // Clearing emits textChanged, which clears a verdict that was about the old link.
    Guard([this] { YouTubeEdit->clear(); });
}

void TMainForm::PresetDataCBChange() {
    // Each of these slots runs the cw rule of the same name on the current record through RunRule.
    RunRule(cw::PresetDataCBChange);
}
void TMainForm::WidthEditKeyUp() {
    RunRule(cw::WidthEditKeyUp);
}
void TMainForm::HeightEditKeyUp() {
    RunRule(cw::HeightEditKeyUp);
}
void TMainForm::WidescreenCBClick() {
    RunRule(cw::WidescreenCBClick);
}
void TMainForm::StandardCBClick() {
    RunRule(cw::StandardCBClick);
}
void TMainForm::InsertImageOverlayCBClick() {
    RunRule(cw::InsertImageOverlayCBClick);
}
void TMainForm::InsertCustomOverlayCBClick() {
    RunRule(cw::InsertCustomOverlayCBClick);
}

void TMainForm::DefaultsBtnClick() {
    Guard([this] {
        // Nothing is changed unless the user confirms.
        if (!m_dialogs.Confirm(this, QStringLiteral("Confirm"),
                               QStringLiteral("Set all fields back to defaults?")))
            return;
        PlayerSettings s = GetPlayerSettings();
        cw::ResetToDefaults(s);
        ShowRecord(s);
    });
}

void TMainForm::GoBtnClick() {
    Guard([this] {
        // The current time from the dialogs object is passed along with the settings to
        // cw::GenerateEmbedCode.
        const cw::EmbedCode code = cw::GenerateEmbedCode(GetPlayerSettings(), m_dialogs.Now());
        // When generation fails, code.text is shown as a warning and the memo keeps its earlier
        // output.
        if (!code.ok) {
            m_dialogs.Warning(this, code.text);
            return;
        }
        SetEditorText(OutputMemo, code.text);
    });
}

void TMainForm::CopyOutputBtnClick() {
    Guard([this] {
        // The clipboard gets the text with "\r\n" line ends, as EditorText gives it; selecting all
        // shows what was copied.
        QGuiApplication::clipboard()->setText(OutputText());
        OutputMemo->selectAll();
    });
}

void TMainForm::PreviewBtnClick() {
    Guard([this] {
        const QString text = OutputText();
        // Only an empty output is refused here, while saving refuses any text that cw::IsBlank
        // finds blank.
        if (text.isEmpty()) {
            m_dialogs.Warning(this, cw::PreviewEmptyMessage);
            return;
        }
        cw::WritePreviewFile(Paths.tempFile, text);
        // Over http the browser sends the page's address with the player's request, which the
        // player needs; a local file sends none. The file itself is the fallback.
        if (!m_previewServer)
            m_previewServer = new cw::PreviewServer(this);
        // An empty URL means the server could not publish, so the file's own path is opened
        // instead.
        const QUrl url = m_previewServer->publish(Paths.tempFile);
        m_dialogs.ShowWebpage(this, url.isEmpty() ? Paths.tempFile : url.toString());
    });
}

void TMainForm::SavetoFileBtnClick() {
    Guard([this] {
        const QString text = OutputText();
        // Blank output is refused before the save dialog appears.
        if (cw::IsBlank(text)) {
            m_dialogs.Warning(this, cw::SaveBlankMessage);
            return;
        }
        const QString chosen =
            m_dialogs.SaveFileName(this, OutputFilter, OutputDefaultName, Paths.WorkingDir);
        if (chosen.isEmpty())
            return;
        // The txt extension is forced as for projects, and MayReplace asks about a different file
        // that would be overwritten.
        const QString fname = cw::ForceExtension(chosen, QStringLiteral("txt"));
        if (!MayReplace(m_dialogs, this, chosen, fname))
            return;
        cw::WriteOutputFile(fname, text);
        Paths.WorkingDir = cw::FolderOf(fname);
    });
}

void TMainForm::ClearOutputBtnClick() {
    Guard([this] { OutputMemo->clear(); });
}

// ------------------------------------------------------------------ video check

void TMainForm::CheckVideoBtnClick() {
    // With no video id there is nothing to ask about; the link is kept so the message clears once
    // the user edits it.
    const QString id = cw::ExtractVideoId(YouTubeEdit->text());
    if (id.isEmpty()) {
        m_checkedLink = YouTubeEdit->text();
        ShowVideoVerdict(cw::BadLinkMessage);
        return;
    }
    if (!m_videoFetch) {
        m_videoFetch = new cw::BackgroundFetch(this);
        connect(m_videoFetch, &cw::BackgroundFetch::finished, this, &TMainForm::VideoChecked);
    }
    // The id and link are stored before the request, and the button stays disabled until
    // VideoChecked, so one check runs at a time.
    m_checkedVideoId = id;
    m_checkedLink = YouTubeEdit->text();
    CheckVideoBtn->setEnabled(false);
    ShowVideoVerdict(QStringLiteral("Checking the video\u2026"));
    m_videoFetch->get(cw::OEmbedRequestAddress(OEmbedURL, id));
}

void TMainForm::VideoChecked(const QString&, int status, const QString& body) {
    // The button is turned back on first, whether the answer is used or dropped.
    CheckVideoBtn->setEnabled(true);
    // An answer about a video that the link no longer names would mislead.
    if (cw::ExtractVideoId(YouTubeEdit->text()) != m_checkedVideoId) {
        ShowVideoVerdict(QString());
        return;
    }
    // The current link becomes the checked one, so the verdict stays until the link changes again.
    m_checkedLink = YouTubeEdit->text();
    const cw::VideoCheckResult result = cw::JudgeOEmbedReply(status, body.toUtf8());
    ShowVideoVerdict(result.message);
    // Only a title field that holds nothing of the user's own takes the video's title.
    const QString title = cw::TrimControl(PlayerTitleEdit->text());
    // A default-constructed record gives the default title; a field holding only that, or nothing
    // once control characters are trimmed, takes the video's title.
    if (!result.info.title.isEmpty() &&
        (title.isEmpty() || title == PlayerSettings().PlayerTitleEdit))
        PlayerTitleEdit->setText(result.info.title);
}

void TMainForm::ForgetStaleVideoVerdict() {
    // A verdict stands beside the link it was about, not beside the next one; while a check
    // runs, the answer itself decides whether it still fits the link.
    if (CheckVideoBtn->isEnabled() && YouTubeEdit->text() != m_checkedLink)
        ShowVideoVerdict(QString());
}

void TMainForm::ShowVideoVerdict(const QString& text) {
    // The tooltip holds what a long title pushes out of the label.
    CheckVideoResultLabel->setText(text);
    // The label wraps within 180 by 56 pixels, so the tooltip repeats the full text.
    CheckVideoResultLabel->setToolTip(text);
}
