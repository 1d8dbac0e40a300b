#pragma once
// What the line-graph window tests share: output files written on the fly and the reader's
// variable dialog answered from a queue.
#include "GraphDataFile.h"
#include "TestUtil.h"

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <vector>

struct QueuedVariableDialog {
    using Choice = Kelvo::GraphDataFile::VariableChoice;
    using Shape = Kelvo::GraphDetails::GraphTypeParameter;
    std::deque<Choice> answers; // empty: closed without OK
    std::vector<Shape> shapes;
    std::vector<Kelvo::GraphDataFile::VariableLists> lists;
    QStringList fileNames;

    // The dialog a line window is given (SetVariableDialog) in place of the real one.
    Kelvo::GraphDataFile::VariableDialog dialog()
    {
        return [this](const Kelvo::GraphDataFile::VariableLists& l, Shape shape, const QString& fileName,
                      const QStringList&) {
            shapes.push_back(shape);
            lists.push_back(l);
            fileNames << fileName;
            if (answers.empty())
                return Choice{};
            Choice c = answers.front();
            answers.pop_front();
            return c;
        };
    }

    // OK with the first `count` variables of each list, in order.
    void ok(const Kelvo::GraphDataFile::VariableLists& chosen, const QString& title = QStringLiteral("Growth"))
    {
        answers.push_back({true, false, chosen, title});
    }
    void back() { answers.push_back({false, true, {}, {}}); }
    void cancel() { answers.push_back({false, false, {}, {}}); }
};

inline Kelvo::GraphDataFile::ModelVariable column(const char* name, int position) { return {QString(name), position}; }

// A simple output file: Year BA VOL over four years.
inline QString writeSimple(const QTemporaryDir& dir, const QString& name, double offset = 0)
{
    QByteArray text = "Year BA VOL\n";
    for (int k = 0; k < 4; ++k)
        text += QByteArray::number(2000 + 5 * k) + ' ' + QByteArray::number(1 + k + offset) + ' ' +
                QByteArray::number(10 * (k + 1) + offset) + '\n';
    const QString path = QDir(dir.path()).filePath(name);
    TestUtil::writeBytes(path, text);
    return path;
}

// A stratified output file with a category: Year Plot$ Species& BA.
inline QString writeStratified(const QTemporaryDir& dir, const QString& name, bool category = true)
{
    QByteArray text = category ? "Year Plot$ Species& BA\n" : "Year Plot$ BA VOL\n";
    for (int k = 0; k < 3; ++k)
        for (const char* plot : {"P1", "P2"})
            text += QByteArray::number(2000 + 10 * k) + ' ' + plot + (category ? " Oak " : " ") +
                    QByteArray::number(3 + k) + (category ? "" : " 7") + '\n';
    const QString path = QDir(dir.path()).filePath(name);
    TestUtil::writeBytes(path, text);
    return path;
}
