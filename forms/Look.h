#pragma once

#include <QIcon>
#include <QPixmap>

class QApplication;

namespace cw {

// The program's style sheet and font, for the whole application.
void InstallLook(QApplication& app);

// An icon of the desktop's theme when it has one, else our own drawing of the same name. Until
// UseThemeIcons() it shows our drawing: looking the theme up costs the first paint.
QIcon Icon(const char* name);

// Lets every icon from Icon() show the theme's picture from now on, and redraws the windows.
void UseThemeIcons();

// One of our own SVG pictures, drawn at size.
QPixmap Picture(const char* name, QSize size, qreal devicePixelRatio = 1.0);

} // namespace cw
