#pragma once

#include "UserDialogs.h"
#include "files/AppPaths.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace cw {
class ClickableLabel;
}

// The About box: picture, version, credits and links. Created hidden at start-up and shown
// modally, centred on the main window, on every About command; Escape or Close ends a showing.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // paths is the main window's, read at each showing; mainWindow is the owner it centres on.
    TAboutForm(const cw::AppPaths& paths, cw::UserDialogs& dialogs, QWidget* mainWindow);

    // Where a box of boxSize goes to be centred on a window whose outer rectangle is mainFrame:
    // each half rounded down before the subtraction, not clamped to the screen.
    static QPoint CentredOn(const QRect& mainFrame, const QSize& boxSize);

    cw::ClickableLabel* Image1 = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* HTMLabel1 = nullptr;
    QLabel* HTMLabel2 = nullptr;
    QPushButton* ResourcesBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

public slots:
    void FormShow();
    void Image1Click();
    void ResourcesBtnClick();
    void HelpBtnClick();
    void CloseBtnClick();
    // Opens a clicked link of the credit labels when it is a web or mail address.
    void LinkClick(const QString& link);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The box's size with the window manager's frame.
    QSize OuterSize() const;

    const cw::AppPaths& m_paths;
    cw::UserDialogs& m_dialogs;
    bool m_shownBefore = false;
};
