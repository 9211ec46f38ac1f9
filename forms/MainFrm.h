#pragma once

#include "UserDialogs.h"
#include "core/PlayerSettings.h"
#include "files/AppPaths.h"
#include "online/VersionCheck.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QFrame;
class TAboutForm;
class TVersionForm;

namespace cw {
class BackgroundFetch;
class PreviewServer;
class NumericEdit;
class PresetList;
class ColorPicker;
class ClickableLabel;
class WelcomePane;
} // namespace cw

// The program's working window: the editor of every generator input, the output pane, the
// ribbon of commands and the welcome browser. It holds no rule of its own: user events read
// the controls into a record, run the rule from core and show the result.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    // exePath names the program whose folder holds the settings and preview files; root is
    // the maker's site. FormCreate runs before the constructor returns.
    explicit TMainForm(cw::UserDialogs& dialogs, const QString& exePath = QString(),
                       const QString& root = cw::ServiceRoot(), QWidget* parent = nullptr);
    ~TMainForm() override;

    // Builds the Video Player tab's controls unless they are built: the window builds them
    // just after its first paint, or when the tab is chosen or a command reads or writes the
    // record before that. Until then every control of that tab is nullptr.
    void EnsureVideoPlayerTab();
    bool VideoPlayerTabBuilt() const;

    cw::PlayerSettings GetPlayerSettings() const;
    // Writes the record with the effects of writing each field into its control.
    void SetPlayerSettings(const cw::PlayerSettings& record);

    // The program-wide values; only WorkingDir changes after creation.
    cw::AppPaths Paths;

    // The video service's oEmbed address that CheckVideoBtn asks.
    QString OEmbedURL;

    // The secondary windows, created after this one.
    TAboutForm* AboutForm = nullptr;
    TVersionForm* VersionForm = nullptr;

    // The output pane's text, lines joined by "\r\n".
    QString OutputText() const;

    // Where a window of outer size goes on a screen's work area: centred, and kept inside it.
    static QPoint PlaceOnScreen(const QSize& outer, const QRect& area);

    // The placeholder document shown while the welcome page loads.
    static const QString LoadingPage;

public slots:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    // Asks the maker's site for a newer release, once per run, in the background; when there is
    // one, VersionForm comes up modally once the answers are in.
    void CheckVersion();
    // True from CheckVersion until the answer has been judged and its dialog closed.
    bool VersionCheckRunning() const;

    void dxBarLargeButton1Click();
    void SaveProjectBtnClick();
    void OpenProjectBtnClick();
    void dxBarLargeButton3Click();
    void AboutBtnClick();
    void ForgewellBtnClick();
    void YouTubeBtnClick();
    void TopLogoClick();
    void HomeBtnClick();
    void BackBtnClick();
    void ForwardBtnClick();
    // Command 1 is forward, 2 is back; other commands change nothing.
    void WelcomeBrowserCommandStateChange(int Command, bool Enable);
    void SettingsClearBtnClick();
    void PresetDataCBChange();
    void WidthEditKeyUp();
    void HeightEditKeyUp();
    void WidescreenCBClick();
    void StandardCBClick();
    void InsertImageOverlayCBClick();
    void InsertCustomOverlayCBClick();
    void DefaultsBtnClick();
    void GoBtnClick();
    void CopyOutputBtnClick();
    void PreviewBtnClick();
    void SavetoFileBtnClick();
    void ClearOutputBtnClick();
    // Asks the video service about the link's video in the background; the answer shows in
    // CheckVideoResultLabel and gives the title field the video's title when it has none.
    void CheckVideoBtnClick();

public:
    // Ribbon and top logo.
    QFrame* Ribbon = nullptr;
    QToolButton* dxBarLargeButton1 = nullptr;
    QToolButton* SaveProjectBtn = nullptr;
    QToolButton* OpenProjectBtn = nullptr;
    QToolButton* dxBarLargeButton3 = nullptr;
    QToolButton* AboutBtn = nullptr;
    QToolButton* ForgewellBtn = nullptr;
    QToolButton* YouTubeBtn = nullptr;
    cw::ClickableLabel* TopLogo = nullptr;

    QTabWidget* MainPageControl = nullptr;
    QTabWidget* VideoSettingsPageControl = nullptr;

    // Welcome tab. The browser is made after the window's first paint.
    QPushButton* HomeBtn = nullptr;
    QPushButton* BackBtn = nullptr;
    QPushButton* ForwardBtn = nullptr;
    QFrame* Panel13 = nullptr;
    // The placeholder, the browser or a page of the program's own.
    cw::WelcomePane* WelcomePages = nullptr;
    // The browser's view, from the welcome-browser module; nullptr until made, or without it.
    QWidget* WelcomeBrowser = nullptr;
    // The module file; the program's own place unless a test points elsewhere before the paint.
    QString WelcomeModuleFile;

    // Editor controls, named as the fields.
    QLineEdit* YouTubeEdit = nullptr;
    QRadioButton* PresetCB = nullptr;
    cw::PresetList* PresetDataCB = nullptr;
    QRadioButton* CustomCB = nullptr;
    cw::NumericEdit* WidthEdit = nullptr;
    cw::NumericEdit* HeightEdit = nullptr;
    QCheckBox* aspectCB = nullptr;
    QRadioButton* WidescreenCB = nullptr;
    QRadioButton* StandardCB = nullptr;
    QToolButton* ClearYouTubeLinkBtn = nullptr;
    QPushButton* CheckVideoBtn = nullptr;
    QLabel* CheckVideoResultLabel = nullptr;
    QCheckBox* AutoplayCB = nullptr;
    QCheckBox* HideVideoControlsCB = nullptr;
    QCheckBox* HideBrandingCB = nullptr;
    QCheckBox* InsertTopBarCB = nullptr;
    cw::ColorPicker* TopColorEdit = nullptr;
    cw::NumericEdit* OverlayHeightEdit = nullptr;
    QCheckBox* InsertImageOverlayCB = nullptr;
    QLineEdit* ImageLocationEdit = nullptr;
    QLineEdit* ImageLinkEdit = nullptr;
    QCheckBox* InsertCustomOverlayCB = nullptr;
    QPlainTextEdit* OverlayContentMemo = nullptr;
    // "More options": the player on today's web.
    QCheckBox* PrivacyModeCB = nullptr;
    QLineEdit* StartAtEdit = nullptr;
    QCheckBox* MuteCB = nullptr;
    QCheckBox* LoopCB = nullptr;
    QCheckBox* ModernAttributesCB = nullptr;
    QLineEdit* PlayerTitleEdit = nullptr;
    QCheckBox* LazyLoadCB = nullptr;
    QCheckBox* ResponsiveCB = nullptr;
    QCheckBox* LitePlayerCB = nullptr;
    // Shown beside the bar's option while the bar or the overlay would cover the playing video.
    QLabel* OverPlayerNoticeLabel = nullptr;
    // "Player": the player keys of today's player.
    QLineEdit* EndAtEdit = nullptr;
    QCheckBox* CaptionsCB = nullptr;
    QLineEdit* CaptionLanguageEdit = nullptr;
    QLineEdit* InterfaceLanguageEdit = nullptr;
    QCheckBox* PlaysInlineCB = nullptr;
    QCheckBox* NoKeyboardCB = nullptr;
    QCheckBox* NoFullscreenCB = nullptr;
    QCheckBox* WhiteBarCB = nullptr;
    QCheckBox* CleanAddressCB = nullptr;

    QPushButton* DefaultsBtn = nullptr;
    QPushButton* GoBtn = nullptr;
    QPushButton* CopyOutputBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* SavetoFileBtn = nullptr;
    QPushButton* ClearOutputBtn = nullptr;
    QPlainTextEdit* OutputMemo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildRibbon();
    void BuildWelcomeTab(QWidget* page);
    void BuildVideoPlayerTab(QWidget* page);
    void BuildVideoSettingsTab(QWidget* page);
    void BuildExtraSettingsTab(QWidget* page);
    void BuildOverlayTab(QWidget* page);
    void BuildMoreOptionsTab(QWidget* page);
    void BuildPlayerKeysTab(QWidget* page);
    // Shows the notice and enables the title field as the options in the controls ask.
    void UpdateOptionHints();
    void ConnectCommands();
    void ConnectEditor();
    // Shortcuts, Alt+letter keys and the names a screen reader announces (MainFrmKeys.cpp):
    // those of the ribbon and the welcome tab, and those of the Video Player tab.
    void BuildCommandKeys();
    void BuildEditorKeys();
    // "Add a top bar" and its colour can only take effect with the reduced branding.
    void ShowTopBarState();
    void CreateWelcomeBrowser();

    // The editor controls, in field order (also the keyboard order of the settings tabs).
    QList<QWidget*> EditorControls() const;
    // Moves a record into the controls as it stands, with their signals blocked.
    void ShowRecord(const cw::PlayerSettings& s);
    // Reads the controls, runs a rule on the record and shows the result.
    void RunRule(void (*rule)(cw::PlayerSettings&));
    // Runs a command; a UserError or any other exception that escapes it shows the error box.
    void Guard(const std::function<void()>& command);

    cw::UserDialogs& m_dialogs;
    // The record last shown: carries the fields that the window has no control for.
    cw::PlayerSettings m_record;
    QString m_memoShown; // what OverlayContentMemo showed for m_record's custom HTML
    QButtonGroup* m_sizePair = nullptr;
    QButtonGroup* m_ratioPair = nullptr;
    QWidget* m_playerPage = nullptr;
    bool m_shown = false;
    bool m_painted = false;
    bool m_activated = false;
    bool m_browserTried = false;
    // Serves the preview page over http, started by the first preview.
    cw::PreviewServer* m_previewServer = nullptr;
    void VersionAnswered(const QString& url, int status, const QString& body);

    void VideoChecked(const QString& url, int status, const QString& body);
    void ForgetStaleVideoVerdict();
    void ShowVideoVerdict(const QString& text);

    cw::VersionCheckState m_versionCheck;
    cw::BackgroundFetch* m_versionFetch = nullptr;
    bool m_versionDialogUp = false;
    cw::BackgroundFetch* m_videoFetch = nullptr;
    QString m_checkedVideoId;
    QString m_checkedLink; // the link's text when its verdict was shown
};
