#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace Kelvo {

// One tree list for the SVS viewer: a header and one line per tree.
class SVSTrees {
public:
    // One tree line; the fields are its 23 columns, in order.
    struct Tree {
        int SpecCode = 0;
        int PlantID = 0;
        int PlantClass = 0;
        int CrownClass = 0;
        int Status = 0;
        float DBH = 0;
        float Height = 0;
        float LeanAngle = 0;
        float FellingAngle = 0;
        float SmallEndDia = 0;
        float CrownRadius1 = 0;
        float CrownRatio1 = 0;
        float CrownRadius2 = 0;
        float CrownRatio2 = 0;
        float CrownRadius3 = 0;
        float CrownRatio3 = 0;
        float CrownRadius4 = 0;
        float CrownRatio4 = 0;
        float ExpansionFactor = 0;
        int MarkingStatus = 0;
        float X = 0;
        float Y = 0;
        float Elev = 0;
    };

    SVSTrees() = default;

    void AddTree(const Tree& tree) { m_trees.append(tree); }
    const QList<Tree>& treeList() const { return m_trees; }

    float PLOTORIGINx() const { return m_originX; }
    void setPLOTORIGINx(float v) { m_originX = v; }
    float PLOTORIGINy() const { return m_originY; }
    void setPLOTORIGINy(float v) { m_originY = v; }
    float PLOTSIZEwidth() const { return m_width; }
    void setPLOTSIZEwidth(float v) { m_width = v; }
    float PLOTSIZEheight() const { return m_height; }
    void setPLOTSIZEheight(float v) { m_height = v; }
    QString UNITS() const { return m_units; }
    void setUNITS(const QString& v) { m_units = v; }
    int FORMAT() const { return m_format; }
    void setFORMAT(int v) { m_format = v; }
    QString TREEFORM() const { return m_treeForm; }
    void setTREEFORM(const QString& v) { m_treeForm = v; }

    // The lines of the file, without line ends.
    QStringList Lines() const;
    // Writes the file; the old file is replaced only once the new one is complete.
    // Throws Platform::IOError when it cannot be written.
    void CreateFile(const QString& FileName) const;

    // The line that lists a year's tree-list file in the index file.
    static QString IndexLine(const QString& plotId, int plot, int year);
    // The index file's path and a year's tree-list file, relative to the folder SVS runs in.
    static QString IndexFileName() { return QStringLiteral("SVS/TreeListIndex.SVS"); }
    static QString YearFileName(int year);

private:
    QList<Tree> m_trees;
    float m_originX = 0;
    float m_originY = 0;
    float m_width = 0;
    float m_height = 0;
    QString m_units;
    int m_format = 0;
    QString m_treeForm;
};

} // namespace Kelvo
