// The main window from the keyboard and for screen readers: shortcuts of the ribbon's commands,
// Enter and Ctrl+Enter for Go, the Alt+letter keys of the labels, and the names that a screen
// reader announces. The ribbon's part comes with the window, the editor's with its controls.

#include "Accessibility.h"
#include "Controls.h"
#include "MainFrm.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <utility>

void TMainForm::BuildCommandKeys() {
    // The ribbon's buttons take the focus from Tab but not from a click, so that a command
    // clicked with the mouse leaves the keyboard where the user was typing.
    for (QToolButton* b : {dxBarLargeButton1, SaveProjectBtn, OpenProjectBtn, dxBarLargeButton3,
                           AboutBtn, ForgewellBtn, YouTubeBtn})
        b->setFocusPolicy(Qt::TabFocus);
    // Shortcuts of the window rather than of the buttons: a button's own shortcut would also
    // take the focus to it.
    const std::pair<QToolButton*, QKeySequence> commands[] = {
        {dxBarLargeButton1, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {SaveProjectBtn, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {OpenProjectBtn, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {dxBarLargeButton3, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [button, keys] : commands) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }

    // The window opens with the keyboard on the page tabs (arrows switch to Video Player), not
    // on the first ribbon button, where the space bar would close the program.
    MainPageControl->setFocus();

    cw::NameControls(this);
}

void TMainForm::BuildEditorKeys() {
    // Enter in the link field, and Ctrl+Enter anywhere on the Video Player tab, run Go.
    connect(YouTubeEdit, &QLineEdit::returnPressed, this, &TMainForm::GoBtnClick);
    QWidget* playerTab = MainPageControl->widget(1);
    // Enter of the keypad matches Ctrl+Enter too: a shortcut is also tried without the keypad.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* go = new QShortcut(keys, playerTab);
        go->setContext(Qt::WidgetWithChildrenShortcut);
        connect(go, &QShortcut::activated, this, &TMainForm::GoBtnClick);
    }

    // Alt+letter keys: unique among the controls in view together (one settings tab, the
    // output pane).
    QWidget* videoSettings = VideoSettingsPageControl->widget(0);
    cw::MarkMnemonic(videoSettings, QStringLiteral("&YouTube video web link:"), YouTubeEdit);
    cw::MarkMnemonic(videoSettings, QStringLiteral("Di&mensions:"), PresetDataCB);
    cw::MarkMnemonic(PresetCB, QStringLiteral("&Presets:"));
    cw::MarkMnemonic(CustomCB, QStringLiteral("&Custom:"));
    cw::MarkMnemonic(videoSettings, QStringLiteral("&Width:"), WidthEdit);
    cw::MarkMnemonic(videoSettings, QStringLiteral("&Height:"), HeightEdit);
    cw::MarkMnemonic(aspectCB, QStringLiteral("maintain &aspect ratio"));
    cw::MarkMnemonic(WidescreenCB, QStringLiteral("Wi&descreen"));
    cw::MarkMnemonic(StandardCB, QStringLiteral("&Standard"));

    QWidget* extraSettings = VideoSettingsPageControl->widget(1);
    cw::MarkMnemonic(AutoplayCB, QStringLiteral("&Auto play video"));
    cw::MarkMnemonic(HideVideoControlsCB, QStringLiteral("&Hide video controls"));
    cw::MarkMnemonic(HideBrandingCB, QStringLiteral("Hide &youtube branding"));
    cw::MarkMnemonic(InsertTopBarCB, QStringLiteral("Add a &top bar over the video"));
    cw::MarkMnemonic(extraSettings, QStringLiteral("Co&lor:"), TopColorEdit);

    QWidget* overlay = VideoSettingsPageControl->widget(2);
    cw::MarkMnemonic(overlay, QStringLiteral("Set the content &height:"), OverlayHeightEdit);
    cw::MarkMnemonic(InsertImageOverlayCB, QStringLiteral("Insert &banner image"));
    cw::MarkMnemonic(overlay, QStringLiteral("Lo&cation:"), ImageLocationEdit);
    cw::MarkMnemonic(overlay, QStringLiteral("&Link:"), ImageLinkEdit);
    cw::MarkMnemonic(InsertCustomOverlayCB, QStringLiteral("Insert c&ustom html"));
    cw::MarkMnemonic(overlay, QStringLiteral("HT&ML:"), OverlayContentMemo);

    QWidget* moreOptions = VideoSettingsPageControl->widget(3);
    cw::MarkMnemonic(PrivacyModeCB, QStringLiteral("&Privacy-enhanced mode"));
    cw::MarkMnemonic(moreOptions, QStringLiteral("&Start at:"), StartAtEdit);
    cw::MarkMnemonic(MuteCB, QStringLiteral("Start &muted"));
    cw::MarkMnemonic(LoopCB, QStringLiteral("Pla&y in a loop"));
    cw::MarkMnemonic(ModernAttributesCB,
                     QStringLiteral("&Full screen and today's frame attributes"));
    cw::MarkMnemonic(moreOptions, QStringLiteral("&Title:"), PlayerTitleEdit);
    cw::MarkMnemonic(LazyLoadCB, QStringLiteral("Load the player only when it is in &view"));
    cw::MarkMnemonic(ResponsiveCB, QStringLiteral("Fit the page &width"));
    cw::MarkMnemonic(LitePlayerCB, QStringLiteral("Load the player only when &clicked"));

    QWidget* playerKeys = VideoSettingsPageControl->widget(4);
    cw::MarkMnemonic(playerKeys, QStringLiteral("&End at:"), EndAtEdit);
    cw::MarkMnemonic(CaptionsCB, QStringLiteral("Show &captions"));
    cw::MarkMnemonic(playerKeys, QStringLiteral("Caption &language:"), CaptionLanguageEdit);
    cw::MarkMnemonic(playerKeys, QStringLiteral("Player lan&guage:"), InterfaceLanguageEdit);
    cw::MarkMnemonic(PlaysInlineCB, QStringLiteral("Play &inside the page on phones"));
    cw::MarkMnemonic(NoKeyboardCB, QStringLiteral("No &keyboard shortcuts"));
    cw::MarkMnemonic(NoFullscreenCB, QStringLiteral("No full-screen &button"));
    cw::MarkMnemonic(WhiteBarCB, QStringLiteral("White p&rogress bar"));
    cw::MarkMnemonic(CleanAddressCB, QStringLiteral("Leave o&ut what today's player ignores"));

    cw::MarkMnemonic(MainPageControl->widget(1), QStringLiteral("&Output script:"), OutputMemo);

    cw::NameControls(this);
}
