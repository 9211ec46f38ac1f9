#pragma once

#include <QString>

class QWidget;

namespace cw {

// Tells the user about an input that can be put right: a modal warning box titled "Warning"
// with one OK button. Returns when the box is closed.
void ShowWarningMessage(const QString& msg, QWidget* parent = nullptr);

} // namespace cw
