#include "WelcomeModule.h"

#include "web/WelcomeBrowserModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QSurfaceFormat>

// QtGui keeps the context that Qt WebEngine draws through; the engine looks for it there when it
// is loaded after the application was made.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace cw {

QString WelcomeModuleFile() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(CLIPWRIGHT_WELCOME_MODULE));
}

namespace {

// What Qt::AA_ShareOpenGLContexts would make while the application is constructed: made here
// instead, since making it there costs the window's first paint some 50 ms of GL set-up.
void ShareOpenGLContext() {
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(qApp))
        return;
    // Kept even when it cannot be created (offscreen, or a display without OpenGL), as the
    // application would keep it: the engine reads the context's format and crashes on none.
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

WelcomeBrowserFactory* LoadWelcomeModule(const QString& file) {
    if (!QFileInfo::exists(file))
        return nullptr;
    ShareOpenGLContext();
    // The library stays loaded for the rest of the run: the view and its engine live in it.
    QPluginLoader loader(file);
    return qobject_cast<WelcomeBrowserFactory*>(loader.instance());
}

} // namespace cw
