// Build step: draws the program's SVG pictures into PNG files of the sizes the window shows, so
// that the window's first paint decodes small PNGs instead of loading the SVG engine.
//   render_pictures OUT.png IN.svg WIDTH HEIGHT [OUT.png IN.svg WIDTH HEIGHT ...]

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 3 < argc; i += 4) {
        const QString out = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer svg(QString::fromLocal8Bit(argv[i + 1]));
        QImage image(QString::fromLatin1(argv[i + 2]).toInt(),
                     QString::fromLatin1(argv[i + 3]).toInt(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter, QRectF(image.rect()));
        painter.end();
        if (!svg.isValid() || !image.save(out)) {
            std::fprintf(stderr, "render_pictures: cannot draw %s into %s\n", argv[i + 1], argv[i]);
            return 1;
        }
    }
    return 0;
}
