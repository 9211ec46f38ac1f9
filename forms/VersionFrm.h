#pragma once

#include <QDialog>

#include <memory>

namespace cw {
class BackgroundFetch;
class MessageView;
class UserDialogs;
} // namespace cw

class QLabel;
class QPushButton;
class QWidget;

// The new-version dialog: created hidden at start-up, shown modally by the version check.
// ShowWhenReady fetches the optional message in the background and then shows the dialog
// modally, with the message panel shown or hidden; its download link opens the download page
// and ends the program.
class TVersionForm : public QDialog {
    Q_OBJECT
public:
    explicit TVersionForm(QWidget* parent = nullptr);
    ~TVersionForm() override;

    // What the dialog shows and where it goes; set before it is shown.
    void setSoftVersion(const QString& SOFTVERSION);           // the installed version
    void setCheckedVersion(const QString& SOFTCHECKEDVERSION); // the announced version
    void setVersionMessageURL(const QString& url);             // without query
    void setDownloadURL(const QString& url);                   // without query
    void setMainCaption(const QString& caption);               // the main window's caption
    // Where pages are opened and failures shown: the main window's; Qt's own when unset.
    void setDialogs(cw::UserDialogs* dialogs);
    // The message endpoint's answer (untrimmed) that the next showing displays; blank: none.
    void setMessageAnswer(const QString& answer);

    // Fetches the message, then shows the dialog modally and emits Closed once it is closed.
    // The window stays responsive while the message is on its way.
    void ShowWhenReady();

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* CloseBtn = nullptr;
    QWidget* W7Panel1 = nullptr;
    QWidget* W7Panel2 = nullptr;
    QWidget* MessagePanel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* InfoLabel = nullptr;
    QLabel* InstalledLabel = nullptr;
    QLabel* AvailableLabel = nullptr;
    QLabel* VersionsLabel = nullptr;
    cw::MessageView* MessageLabel = nullptr;

    // The dialog's outer height, title bar included where the window system draws one.
    static constexpr int HeightWithMessage = 520;
    static constexpr int HeightWithoutMessage = 335;

signals:
    // The showing that ShowWhenReady started has ended.
    void Closed();

public slots:
    void FormShow();
    void VersionMessage(const QString& msg, const QString& dis);
    void VersionsLabelClick();
    void CloseBtnClick();
    void MessageLabelLinkClick(const QString& target);

public:
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyOuterHeight();
    QString mainCaption() const;
    cw::UserDialogs& dialogs();

    QString m_softVersion;
    QString m_checkedVersion;
    QString m_versionMessageURL;
    QString m_downloadURL;
    QString m_mainCaption;
    void MessageAnswered(const QString& url, int status, const QString& body);

    QString m_messageAnswer;
    cw::UserDialogs* m_dialogs = nullptr;
    std::unique_ptr<cw::UserDialogs> m_ownDialogs;
    cw::BackgroundFetch* m_messageFetch = nullptr;
    int m_outerHeight;
};
