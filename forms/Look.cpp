#include "Look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

static void InitResources() {
    Q_INIT_RESOURCE(clipwright);
}

namespace cw {

namespace {

// Our icon names and the freedesktop names that stand for the same thing.
const QHash<QString, QString>& ThemeNames() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("clipwright"), QStringLiteral(CLIPWRIGHT_APP_ID)},
        {QStringLiteral("close"), QStringLiteral("application-exit")},
        {QStringLiteral("save"), QStringLiteral("document-save")},
        {QStringLiteral("open"), QStringLiteral("document-open")},
        {QStringLiteral("help"), QStringLiteral("help-browser")},
        {QStringLiteral("about"), QStringLiteral("help-about")},
        {QStringLiteral("defaults"), QStringLiteral("edit-undo")},
        {QStringLiteral("go"), QStringLiteral("media-playback-start")},
        {QStringLiteral("copy"), QStringLiteral("edit-copy")},
        {QStringLiteral("preview"), QStringLiteral("document-print-preview")},
        {QStringLiteral("clear"), QStringLiteral("edit-clear")},
        {QStringLiteral("home"), QStringLiteral("go-home")},
        {QStringLiteral("back"), QStringLiteral("go-previous")},
        {QStringLiteral("forward"), QStringLiteral("go-next")},
    };
    return names;
}

} // namespace

void InstallLook(QApplication& app) {
    InitResources();
    // Tahoma where it exists; the metric-compatible faces Debian ships otherwise.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    app.setFont(font);
    QFile sheet(QStringLiteral(":/clipwright.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QIcon Icon(const char* name) {
    InitResources();
    const QString ours = QString::fromLatin1(name);
    // The program's own icon sits beside the logo; the others are in icons/.
    const QIcon fallback(ours == QLatin1String("clipwright")
                             ? QStringLiteral(":/clipwright.svg")
                             : QStringLiteral(":/icons/%1.svg").arg(ours));
    const QString theme = ThemeNames().value(ours);
    return theme.isEmpty() ? fallback : QIcon::fromTheme(theme, fallback);
}

QPixmap Picture(const char* name, QSize size, qreal devicePixelRatio) {
    InitResources();
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/%1.svg").arg(QString::fromLatin1(name)));
    QPainter painter(&pixmap);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace cw
