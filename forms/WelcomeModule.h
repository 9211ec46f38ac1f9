#pragma once

#include <QString>

namespace cw {

class WelcomeBrowserFactory;

// The welcome-browser module where the install rules put it, relative to the running program.
QString WelcomeModuleFile();

// Loads the module; nullptr when the file is missing or is not a working module of ours.
WelcomeBrowserFactory* LoadWelcomeModule(const QString& file);

} // namespace cw
