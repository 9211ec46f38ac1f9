/*
 * Qt's message boxes and file dialogs behind the UserDialogs interface. The shared ShowWebpage
 * step tries the virtual OpenWebpage and, when it fails, reports through the virtual Error, so
 * overriding either changes what ShowWebpage does.
 */
#include "UserDialogs.h"

#include "helpers/Shell.h"
#include "helpers/WarningMessage.h"

#include <QFileDialog>
#include <QMessageBox>

namespace cw {

bool QtUserDialogs::Confirm(QWidget* parent, const QString& title, const QString& text) {
    // No is the default button, so Enter answers No; any result other than Yes counts as no.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtUserDialogs::Warning(QWidget*, const QString& text) {
    // Centred on the screen, as the program's warnings always are.
    ShowWarningMessage(text);
}

void QtUserDialogs::Error(QWidget* parent, const QString& text) {
    // Titled with the program's name, as the toolkit's standard error box is.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Clipwright"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

QString QtUserDialogs::SaveFileName(QWidget* parent, const QString& filter,
                                    const QString& defaultName, const QString& folder) {
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is the dialog's own (on by default).
    dialog.selectFile(defaultName);
    // A cancelled dialog and an accepted one with no file both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtUserDialogs::OpenFileName(QWidget* parent, const QString& filter, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

bool UserDialogs::ShowWebpage(QWidget* parent, const QString& url) {
    if (OpenWebpage(url))
        return true;
    // The address fills %1 of NoBrowserMessage; the box goes through the virtual Error, not Qt
    // directly.
    Error(parent, NoBrowserMessage.arg(url));
    return false;
}

bool QtUserDialogs::OpenWebpage(const QString& url) {
    return cw::ShowWebpage(url);
}

QTime QtUserDialogs::Now() {
    return QTime::currentTime();
}

} // namespace cw
