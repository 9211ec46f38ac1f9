#pragma once

#include <QString>
#include <QTime>

class QWidget;

namespace cw {

// Everything the main window asks of a person, plus the clock and the browser hand-off: the
// one place where tests queue answers and record calls. Production shows Qt's dialogs.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A question box with Yes and No; true only for Yes.
    virtual bool Confirm(QWidget* parent, const QString& title, const QString& text) = 0;
    // The warning box: title "Warning", the message, one OK button.
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    // The standard error box: error icon, the message, one OK button.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // A save dialog that asks before replacing a file; empty when cancelled. filter is in Qt's
    // form ("Name (*.ext);;All Files (*)").
    virtual QString SaveFileName(QWidget* parent, const QString& filter, const QString& defaultName,
                                 const QString& folder) = 0;
    // An open dialog; empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& filter, const QString& folder) = 0;
    // Hands an address or a file path to the desktop; false when no program could be started.
    virtual bool OpenWebpage(const QString& url) = 0;
    // The local time of day.
    virtual QTime Now() = 0;

    // Opens the address or file, and says so in the error box when no browser could be
    // started; true when the desktop took it.
    bool ShowWebpage(QWidget* parent, const QString& url);
};

// The error shown when nothing could open a page or file; %1 is its address.
inline const QString NoBrowserMessage =
    QStringLiteral("No web browser could be started to open %1.");

// Qt's message boxes and file dialogs, cw::ShowWebpage and the local clock.
class QtUserDialogs : public UserDialogs {
public:
    bool Confirm(QWidget* parent, const QString& title, const QString& text) override;
    void Warning(QWidget* parent, const QString& text) override;
    void Error(QWidget* parent, const QString& text) override;
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& defaultName,
                         const QString& folder) override;
    QString OpenFileName(QWidget* parent, const QString& filter, const QString& folder) override;
    bool OpenWebpage(const QString& url) override;
    QTime Now() override;
};

} // namespace cw
