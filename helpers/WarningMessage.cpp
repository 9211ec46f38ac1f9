/*
 * Shows msg in a modal warning box and blocks until it closes.
 */
#include "WarningMessage.h"

#include <QMessageBox>

namespace cw {

void ShowWarningMessage(const QString& msg, QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), msg, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace cw
