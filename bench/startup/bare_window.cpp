// The yardstick of the start-up benchmark: a bare Qt 6 window of a given size, nothing in it.
// Usage: bare_window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(argc > 2 ? std::atoi(argv[1]) : 635, argc > 2 ? std::atoi(argv[2]) : 440);
    window.show();
    return app.exec();
}
