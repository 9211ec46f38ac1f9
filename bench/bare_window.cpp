// The yardstick of the start-up benchmark: the barest Qt Widgets window of the program's size,
// a QWidget with a QLabel, built with the same compiler, flags and Qt as the program.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(694, 492);
    QLabel label(QStringLiteral("A bare Qt window"), &window);
    label.move(20, 20);
    window.show();
    return app.exec();
}
