// The baseline of the start-up benchmark: a minimal Qt Widgets program, a dialog with a
// label and a button at the main window's size, built on its own with nothing of ours.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Vantiro")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window.resize(680, 570);
    window.show();
    return app.exec();
}
