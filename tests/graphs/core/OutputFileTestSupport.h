#pragma once
#include "GraphDataFile.h"
#include "TestUtil.h"

#include <QLocale>
#include <vector>

// Answers the variable dialog of the output-file reader and records what it was shown.
// Installs itself for its lifetime.
struct ScriptedVariableDialog {
    struct Call {
        Kelvo::GraphDataFile::VariableLists lists;
        Kelvo::GraphDetails::GraphTypeParameter shape;
        QString fileName;
        QStringList dataList;
    };
    std::vector<Call> calls;
    Kelvo::GraphDataFile::VariableChoice answer;

    ScriptedVariableDialog()
    {
        Kelvo::GraphDataFile::SetVariableDialog([this](const Kelvo::GraphDataFile::VariableLists& lists,
                                                       Kelvo::GraphDetails::GraphTypeParameter shape,
                                                       const QString& fileName, const QStringList& dataList) {
            calls.push_back({lists, shape, fileName, dataList});
            return answer;
        });
    }
    ~ScriptedVariableDialog() { Kelvo::GraphDataFile::SetVariableDialog(nullptr); }

    // OK with these choices: one list of (name, position) per variable list.
    void accept(const Kelvo::GraphDataFile::VariableLists& selected, const QString& title = QStringLiteral("T"))
    {
        answer = {true, false, selected, title};
    }
};

// Sets the default locale for its lifetime.
struct ScopedLocale {
    QLocale saved;
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(saved); }
};

inline Kelvo::GraphDataFile::ModelVariable var(const char* name, int position) { return {QString(name), position}; }
