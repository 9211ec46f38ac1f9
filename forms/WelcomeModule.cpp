#include "WelcomeModule.h"

#include "web/WelcomeBrowserModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace cw {

QString WelcomeModuleFile() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(CLIPWRIGHT_WELCOME_MODULE));
}

WelcomeBrowserFactory* LoadWelcomeModule(const QString& file) {
    // The library stays loaded for the rest of the run: the view and its engine live in it.
    QPluginLoader loader(file);
    return qobject_cast<WelcomeBrowserFactory*>(loader.instance());
}

} // namespace cw
