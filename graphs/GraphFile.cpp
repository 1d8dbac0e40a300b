/*
 * Tells a line graph from a histogram by a file's extension and names the program library; opening
 * and saving a document here end in a GraphFileError.
 */
#include "GraphFile.h"

#include "GraphData.h"
#include "Paths.h"

namespace Kelvo {

const QString& GraphFile::ProgramLibraryName()
{
    static const QString name = QStringLiteral("BRANTIX, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    return name;
}

GraphDetails::GraphTypeType GraphFile::GetGraphTypeFromFileName(const QString& fileName)
{
    // The extension is lowered before the comparison, so "A.KELVOLINE" counts as a line graph.
    // Whatever does not match, a name with no extension included, is taken as a histogram.
    return Platform::Path::GetExtension(fileName).toLower() == QLatin1String(".kelvoline")
        ? GraphDetails::GraphTypeType::Line
        : GraphDetails::GraphTypeType::Histogram;
}

void GraphFile::SaveGraphData(const GraphData&, const QString&)
{
    throw GraphFileError(QStringLiteral("Graph files cannot be written yet."));
}

std::unique_ptr<GraphData> GraphFile::OpenGraphData(const QString&)
{
    throw GraphFileError(QStringLiteral("Graph files cannot be read yet."));
}

QByteArray GraphFile::ToBytes(const GraphData&) { return QByteArray(); }

std::unique_ptr<GraphData> GraphFile::FromBytes(const QByteArray&)
{
    throw GraphFileError(QStringLiteral("Graph files cannot be read yet."));
}

} // namespace Kelvo
