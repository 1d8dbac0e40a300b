#pragma once
#include "Dialogs.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Answers the program's modal questions from a script and records what was asked.
// Installs itself on construction and restores the Qt dialogs when destroyed.
class ScriptedDialogs : public Platform::Dialogs {
public:
    struct Message {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
        const QWidget* parent = nullptr; // the window it was to go over
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queued answers, taken first-in first-out; when a queue is empty the default applies
    // (OK / first button for messages, cancel for everything else).
    std::deque<Result> messageAnswers;
    std::deque<FileAnswer> openAnswers;
    std::deque<FileAnswer> saveAnswers;
    std::deque<QString> folderAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<bool> printAnswers;
    std::deque<bool> pageSetupAnswers;
    // Each entry drives one of the program's own dialogs and returns its result.
    std::deque<std::function<int(QDialog&)>> execAnswers;

    // What was asked.
    std::vector<Message> messages;
    std::vector<FileRequest> openRequests;
    std::vector<FileRequest> saveRequests;
    QStringList folderRequests;
    QList<bool> folderNewFolderButtons; // per folder request: whether it offered a new-folder button
    QStringList execDialogs; // objectName or class name of each dialog shown
    int previews = 0;

    Result MessageBox(QWidget* parent, const QString& text, const QString& caption, Buttons buttons,
                      Icon icon) override;
    FileAnswer OpenFile(QWidget* parent, const FileRequest& request, bool multiple) override;
    FileAnswer SaveFile(QWidget* parent, const FileRequest& request) override;
    QString BrowseFolder(QWidget* parent, const QString& description, const QString& initialFolder) override;
    QString BrowseExistingFolder(QWidget* parent, const QString& description, const QString& initialFolder) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    bool Print(QWidget* parent, QPrinter& printer) override;
    bool PageSetup(QWidget* parent, QPrinter& printer) override;
    void PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override;
    int Exec(QDialog& dialog) override;

    static FileAnswer Files(const QStringList& files, int filterIndex = 1) { return FileAnswer{files, filterIndex}; }
};
