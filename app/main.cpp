#include "ApplicationFont.h"
#include "KelvoMainForm.h"

#include <QApplication>
#include <optional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Kelvo::SetApplicationFont();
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
