#pragma once
// What the fuzz targets share: a Qt application (offscreen), a scratch folder for the files a
// reader is given, and a dialog seam that answers every question at once.
#include "Dialogs.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace Fuzz {

class SilentDialogs : public Platform::Dialogs {
public:
    Result MessageBox(QWidget*, const QString&, const QString&, Buttons, Icon) override { return Result::OK; }
    FileAnswer OpenFile(QWidget*, const FileRequest&, bool) override { return {}; }
    FileAnswer SaveFile(QWidget*, const FileRequest&) override { return {}; }
    QString BrowseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    bool Print(QWidget*, QPrinter&) override { return false; }
    bool PageSetup(QWidget*, QPrinter&) override { return false; }
    void PrintPreview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
    int Exec(QDialog&) override { return 0; }
};

// Call once from LLVMFuzzerInitialize.
inline void init(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    static SilentDialogs dialogs;
    Platform::Dialogs::SetInstance(&dialogs);
}

// A folder of our own, in memory where the system has one.
inline const QString& scratch()
{
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/brantix-fuzz-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/brantix-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

inline QString writeFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = scratch() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace Fuzz
