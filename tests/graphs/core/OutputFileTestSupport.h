#pragma once
#include "GraphDataFile.h"
#include "TestUtil.h"

#include <QLocale>
#include <vector>

// The output-file reader's outcome as the number the tests compare (0 read, -1 Back, -2
// cancelled, -3 header refused; the reader gives no other outcome).
constexpr int ReaderResultOf(Kelvo::LoadOutcome outcome)
{
    switch (outcome) {
    case Kelvo::LoadOutcome::Read:
        return 0;
    case Kelvo::LoadOutcome::Back:
        return -1;
    case Kelvo::LoadOutcome::Cancelled:
        return -2;
    case Kelvo::LoadOutcome::HeaderRefused:
        return -3;
    default:
        return -4;
    }
}

// Answers the variable dialog of the output-file reader and records what it was shown; the
// reader is given dialog() (read() gives it and the reader's result as its number).
struct ScriptedVariableDialog {
    struct Call {
        Kelvo::GraphDataFile::VariableLists lists;
        Kelvo::GraphDetails::GraphTypeParameter shape;
        QString fileName;
        QStringList dataList;
    };
    std::vector<Call> calls;
    Kelvo::GraphDataFile::VariableChoice answer;

    Kelvo::GraphDataFile::VariableDialog dialog()
    {
        return [this](const Kelvo::GraphDataFile::VariableLists& lists, Kelvo::GraphDetails::GraphTypeParameter shape,
                      const QString& fileName, const QStringList& dataList) {
            calls.push_back({lists, shape, fileName, dataList});
            return answer;
        };
    }

    // The readers with this dialog, and their result as the reader's number (0 read, -1 Back,
    // -2 cancelled, -3 header refused).
    int read(Kelvo::GraphDetails::GraphTypeParameter& shape, const QString& path, Kelvo::InputDataLine& data)
    {
        return ReaderResultOf(Kelvo::GraphDataFile::ReadDataFile(shape, path, data, dialog()));
    }
    int read(Kelvo::GraphDetails::GraphTypeParameter& shape, const QStringList& files, const QString& path,
             Kelvo::InputDataLine& data)
    {
        return ReaderResultOf(Kelvo::GraphDataFile::ReadDataFile(shape, files, path, data, dialog()));
    }
    int readAverage(Kelvo::GraphDetails::GraphTypeParameter& shape, const QStringList& files, const QString& path,
                    Kelvo::InputDataLine& data, const Kelvo::MergedAverageFile::Written* kept)
    {
        return ReaderResultOf(
            Kelvo::GraphDataFile::ReadAverageFile(shape, files, path, data, dialog(), nullptr, kept));
    }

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
