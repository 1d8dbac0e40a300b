#pragma once
#include "KelvoMainForm.h"
#include "Languages.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

// A main window started on temporary folders: `exe` stands for the executable's folder, `cwd` is
// the current folder (label files), `ws` a workspace. Nothing is written beside the test binary.
class MainFormTest : public ::testing::Test {
protected:
    QTemporaryDir exe, cwd, ws;
    std::unique_ptr<TestUtil::ScopedCurrentDir> keepCwd;
    std::unique_ptr<ScriptedDialogs> dialogs = std::make_unique<ScriptedDialogs>();
    std::unique_ptr<Kelvo::KelvoMainForm> form;

    static const QString& Francais()
    {
        static const QString name = QStringLiteral("Fran\u00E7ais");
        return name;
    }

    void SetUp() override
    {
        ASSERT_TRUE(exe.isValid() && cwd.isValid() && ws.isValid());
        keepCwd = std::make_unique<TestUtil::ScopedCurrentDir>(QDir::currentPath());
    }
    void TearDown() override
    {
        form.reset();
        keepCwd.reset();
        // Back to an empty label table in English for the next test in this process.
        TestUtil::ScopedCurrentDir empty(exe.path());
        try {
            Languages::LoadLabelsByLanguage(QStringLiteral("English"));
        } catch (...) {
        }
    }

    // The delivered label files in the current folder.
    void installLabelFiles()
    {
        for (const QString& name : {QStringLiteral("Interface.lng"), QStringLiteral("Species.lng")})
            ASSERT_TRUE(TestUtil::writeBytes(cwd.filePath(name),
                                             TestUtil::readBytes(QStringLiteral(BRANTIX_SOURCE_DIR "/resources/") + name)));
    }
    void writeDefaults(const QByteArray& bytes) { ASSERT_TRUE(TestUtil::writeBytes(defaultsPath(), bytes)); }
    QString defaultsPath() const { return exe.filePath(QStringLiteral("Default_BRANTIX.txt")); }
    QByteArray defaults() const { return TestUtil::readBytes(defaultsPath()); }
    static QByteArray utf8(const QString& s) { return s.toUtf8(); }

    void start(const std::optional<QString>& project = std::nullopt, bool load = true)
    {
        form = std::make_unique<Kelvo::KelvoMainForm>(project, Kelvo::KelvoMainFormSettings{exe.path(), cwd.path()});
        if (load)
            form->KelvoMainForm_Load();
    }

    QStringList logLines() const
    {
        QStringList lines;
        for (int i = 0; i < form->findChild<QListWidget*>("lbLog")->count(); ++i)
            lines << form->findChild<QListWidget*>("lbLog")->item(i)->text();
        return lines;
    }

    // Processes events until the log holds `count` lines (or a few seconds have passed).
    void waitForLog(int count) const
    {
        QElapsedTimer t;
        t.start();
        while (form->findChild<QListWidget*>("lbLog")->count() < count && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};
