#include "Look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <map>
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

// The file of a picture drawn at build time in a size in pixels: bare pixels or a PNG.
QString DrawnFile(const QString& name, int width, int height) {
    const QString base = QStringLiteral(":/pictures/%1-%2x%3.").arg(name).arg(width).arg(height);
    for (const char* format : {"argb", "png"}) {
        const QString file = base + QLatin1String(format);
        if (QFile::exists(file))
            return file;
    }
    return {};
}

// Reads a picture drawn at build time: bare pixels are copied, a PNG is decoded without asking
// every image plugin whether it knows the file, which would load all of them.
QPixmap ReadDrawn(const QString& file, int width, int height) {
    if (file.endsWith(QLatin1String(".argb"))) {
        QFile bare(file);
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        if (!bare.open(QIODevice::ReadOnly) || bare.size() != image.sizeInBytes() ||
            bare.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) !=
                image.sizeInBytes())
            return {};
        return QPixmap::fromImage(std::move(image));
    }
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The sizes in which the icons are drawn at build time.
constexpr int OwnSizes[] = {16, 32, 64};

bool themeIconsInUse = false;

// Our own drawing, until the theme may be asked; then the theme's icon of the same meaning
// (ours where the theme has none), looked up once on first use. Of our drawings only the
// size that is drawn is read, when first drawn: icons on pages not yet shown cost nothing, and
// the 16-pixel icons never read their 32-pixel drawings. The SVG stands in where there is no
// drawing.
class LaterIconEngine : public QIconEngine {
public:
    LaterIconEngine(QString name, QString themeName)
        : m_name(std::move(name)), m_themeName(std::move(themeName)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal density = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        current(rect.size() * density).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return current(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return current(size).pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (const QIcon* theme = themeIcon())
            return theme->availableSizes(mode, state);
        QList<QSize> sizes;
        for (int size : OwnSizes)
            if (!ownFile(size).isEmpty())
                sizes << QSize(size, size);
        return sizes.isEmpty() ? svg().availableSizes(mode, state) : sizes;
    }
    QString iconName() override {
        const QIcon* theme = themeIcon();
        return theme ? theme->name() : QString();
    }
    bool isNull() override {
        // Buttons ask this while they are laid out, long before they are drawn.
        if (!themeIcon() && !ownFile(OwnSizes[0]).isEmpty())
            return false;
        return current(QSize(OwnSizes[0], OwnSizes[0])).isNull();
    }
    QString key() const override { return QStringLiteral("LaterIconEngine"); }
    QIconEngine* clone() const override { return new LaterIconEngine(*this); }

private:
    // The theme's icon once the theme may be asked and has one.
    const QIcon* themeIcon() {
        if (!themeIconsInUse || m_themeName.isEmpty())
            return nullptr;
        if (!m_theme)
            m_theme = QIcon::fromTheme(m_themeName);
        return m_theme->isNull() ? nullptr : &*m_theme;
    }
    // Our drawing for a size in device pixels: the smallest PNG that is as large, else the
    // largest, else the SVG.
    const QIcon& ours(const QSize& devicePixels) {
        const int wanted = std::max(devicePixels.width(), devicePixels.height());
        int chosen = 0;
        for (int size : OwnSizes) {
            if (ownFile(size).isEmpty())
                continue;
            chosen = size;
            if (size >= wanted)
                break;
        }
        if (chosen == 0)
            return svg();
        QIcon& icon = m_ours[chosen];
        if (icon.isNull())
            icon.addPixmap(ReadDrawn(ownFile(chosen), chosen, chosen));
        return icon;
    }
    // The file of our drawing in a size, looked up once: paint asks at every drawing.
    const QString& ownFile(int size) {
        auto found = m_files.find(size);
        if (found == m_files.end())
            found = m_files.emplace(size, DrawnFile(m_name, size, size)).first;
        return found->second;
    }
    const QIcon& svg() {
        if (!m_svg)
            m_svg = QIcon(m_name == QLatin1String("clipwright")
                              ? QStringLiteral(":/clipwright.svg")
                              : QStringLiteral(":/icons/%1.svg").arg(m_name));
        return *m_svg;
    }
    const QIcon& current(const QSize& devicePixels) {
        const QIcon* theme = themeIcon();
        return theme ? *theme : ours(devicePixels);
    }

    QString m_name;
    QString m_themeName;
    std::map<int, QIcon> m_ours;
    std::map<int, QString> m_files;
    std::optional<QIcon> m_svg;
    std::optional<QIcon> m_theme;
};

} // namespace

void InstallLook(QApplication& app) {
    InitResources();
    // Tahoma where it exists; the metric-compatible faces Debian ships otherwise. A family that
    // is not installed costs a search of every font for a stand-in at the first text, so it is
    // asked for only when present.
    QFont font;
    QStringList families = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        families.prepend(QStringLiteral("Tahoma"));
    font.setFamilies(families);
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
    const QString file = DrawnFile(QString::fromLatin1(name), pixels.width(), pixels.height());
    QPixmap drawn = file.isEmpty() ? QPixmap() : ReadDrawn(file, pixels.width(), pixels.height());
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
