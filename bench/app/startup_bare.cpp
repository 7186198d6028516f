// The baseline: a Qt Widgets program with the program's resources compiled in
// that shows one empty frameless window and quits once it is painted.

#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(1143, 879);
    new FirstPaint(&window, "shown");
    window.show();
    return app.exec();
}
