// Velmora: maintenance service of a housing-management company.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    window.setCentralWidget(new QLabel(QStringLiteral("Главное окно программы появится в следующей версии."), &window));
    window.showMaximized();
    return app.exec();
}
