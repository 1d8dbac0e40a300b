#include "KelvoMainForm.h"

#include <QApplication>
#include <QFont>
#include <optional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The windows are laid out for the classic 8.25 pt dialog font; Arial's metric twin stands in.
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
    // The first argument is a project file to open; further arguments are ignored.
    const QStringList args = QApplication::arguments();
    std::optional<QString> project;
    if (args.size() > 1)
        project = args[1];
    Kelvo::KelvoMainForm form(project);
    form.show();
    QApplication::exec();
    return 0;
}
