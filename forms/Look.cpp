#include "Look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

#include <optional>

static void InitResources() {
    Q_INIT_RESOURCE(clipwright);
    Q_INIT_RESOURCE(pictures);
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

// Reads one of our PNGs without asking every image plugin whether it knows the file, which
// would load all of them.
QPixmap ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Our own drawing of an icon: the PNGs drawn at build time in the sizes the window uses, the
// SVG where there are none.
QIcon OwnIcon(const QString& name) {
    // The largest is for the 32-pixel icons on a screen of twice the density; decoding it
    // elsewhere only slows the first paint.
    QIcon icon;
    const qreal density = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    for (int size : {16, 32, 64}) {
        if (size == 64 && density <= 1)
            break;
        const QPixmap png = ReadPng(QStringLiteral(":/pictures/%1-%2x%2.png").arg(name).arg(size));
        if (!png.isNull())
            icon.addPixmap(png);
    }
    if (icon.isNull())
        icon =
            QIcon(name == QLatin1String("clipwright") ? QStringLiteral(":/clipwright.svg")
                                                      : QStringLiteral(":/icons/%1.svg").arg(name));
    return icon;
}

bool themeIconsInUse = false;

// Our own drawing, decoded when first drawn (icons on pages not yet shown cost nothing), until
// the theme may be asked; then the theme's icon of the same meaning (ours where the theme has
// none), looked up once on first use.
class LaterIconEngine : public QIconEngine {
public:
    LaterIconEngine(QString name, QString themeName)
        : m_name(std::move(name)), m_themeName(std::move(themeName)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        current().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return current().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return current().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return current().availableSizes(mode, state);
    }
    QString iconName() override { return current().name(); }
    bool isNull() override {
        // Buttons ask this while they are laid out, long before they are drawn.
        if (!m_ours && !themeIconsInUse &&
            QFile::exists(QStringLiteral(":/pictures/%1-16x16.png").arg(m_name)))
            return false;
        return current().isNull();
    }
    QString key() const override { return QStringLiteral("LaterIconEngine"); }
    QIconEngine* clone() const override { return new LaterIconEngine(*this); }

private:
    const QIcon& ours() {
        if (!m_ours)
            m_ours = OwnIcon(m_name);
        return *m_ours;
    }
    const QIcon& current() {
        if (!themeIconsInUse || m_themeName.isEmpty())
            return ours();
        if (!m_theme)
            m_theme = QIcon::fromTheme(m_themeName, ours());
        return *m_theme;
    }

    QString m_name;
    QString m_themeName;
    std::optional<QIcon> m_ours;
    std::optional<QIcon> m_theme;
};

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
    return QIcon(new LaterIconEngine(ours, ThemeNames().value(ours)));
}

void UseThemeIcons() {
    if (themeIconsInUse)
        return;
    themeIconsInUse = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The window manager keeps its own copy of the window's icon: hand it the new one.
        if (window->testAttribute(Qt::WA_SetWindowIcon))
            window->setWindowIcon(window->windowIcon());
        window->update();
    }
}

QPixmap Picture(const char* name, QSize size, qreal devicePixelRatio) {
    InitResources();
    const QSize pixels = size * devicePixelRatio;
    const QString png = QStringLiteral(":/pictures/%1-%2x%3.png")
                            .arg(QString::fromLatin1(name))
                            .arg(pixels.width())
                            .arg(pixels.height());
    QPixmap drawn = QFile::exists(png) ? ReadPng(png) : QPixmap();
    if (!drawn.isNull()) {
        drawn.setDevicePixelRatio(devicePixelRatio);
        return drawn;
    }
    // A scale with no drawing of its own: Qt's SVG icon engine, a plugin loaded only then.
    QPixmap pixmap(pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QIcon(QStringLiteral(":/%1.svg").arg(QString::fromLatin1(name)))
        .paint(&painter, QRect(QPoint(0, 0), size));
    return pixmap;
}

} // namespace cw
