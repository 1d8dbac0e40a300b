#pragma once
#include "GraphDetails.h"
#include "IOError.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

namespace Kelvo {

class GraphData;

// A graph file that cannot be written or read, or that is not a graph file. what() is the
// message for the user (UTF-8).
class GraphFileError : public Platform::IOError {
public:
    using Platform::IOError::IOError;
};

// The file to open does not exist (the window shows "cannot be found" before the message).
using GraphFileNotFound = Platform::FileNotFoundError;

// Graph files: one serialized GraphData object graph each (see GraphFile.cpp for the layout).
// The graph window's SaveGraphData and GetGraphTypeFromFileName, and GraphDataFile's
// OpenGraphData, are these.
class GraphFile {
public:
    GraphFile() = delete;

    // Writes the document; the old file is replaced only once the new one is complete, so a
    // failed save leaves it as it was. Throws GraphFileError.
    static void SaveGraphData(const GraphData& graph, const QString& path);
    // Throws GraphFileNotFound (Platform::FileNotFoundError) or GraphFileError.
    static std::unique_ptr<GraphData> OpenGraphData(const QString& path);

    // The stream itself, for tests and the fuzzer. FromBytes and FromDevice (the rest of a
    // random-access device, as OpenGraphData reads a file) throw GraphFileError.
    static QByteArray ToBytes(const GraphData& graph);
    static std::unique_ptr<GraphData> FromBytes(const QByteArray& bytes);
    static std::unique_ptr<GraphData> FromDevice(QIODevice& device);

    // Line for a name whose extension, in lower case, is ".kelvoline"; Histogram otherwise.
    static GraphDetails::GraphTypeType GetGraphTypeFromFileName(const QString& fileName);

    // The library name written for the program's classes; any version is accepted on reading.
    static const QString& ProgramLibraryName();
};

} // namespace Kelvo
