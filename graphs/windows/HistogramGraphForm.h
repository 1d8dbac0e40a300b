#pragma once
#include "GraphForm.h"
#include "HistogramData.h"
#include "HistogramDisplayData.h"
#include "LanguageString.h"

#include <QImage>
#include <QPen>
#include <QSet>
#include <functional>
#include <list>
#include <optional>

class QScrollArea;

namespace Kelvo {

class HistogramCanvas;

// The window of diameter-distribution histograms: a scrolling grid of pictures, one per
// category value and time, each drawn by HistogramGraph. The user changes the cell size, the
// bar parameters, the colours and, for an average, the error bars. It neither prints, exports,
// saves nor opens graph files.
//
// Pictures are drawn when a redraw asks for them; only a bounded number of them is kept, the
// others are drawn again when they come into view.
class HistogramGraphForm : public GraphForm {
    Q_OBJECT
public:
    static constexpr int DEFAULT_HISTOGRAM_WIDTH = 620;
    static constexpr int DEFAULT_HISTOGRAM_HEIGHT = 300;
    static constexpr int MIN_HISTOGRAM_WIDTH = 500;
    static constexpr int MIN_HISTOGRAM_HEIGHT = 200;
    // The most bytes of pictures kept at once.
    static constexpr qsizetype PictureCacheBytes = 32 * 1024 * 1024;

    // Texts read at each use, so that they follow the interface language.
    static inline const Helper::LanguageString FileLoadErrorText{
        QStringLiteral("The file {0} is not in a valid file format."),
        QStringLiteral("Le fichier {0} n'est pas dans un format de fichier valide")};
    static inline const Helper::LanguageString FindFileErrorText{
        QStringLiteral("The data file {0} cannot be found."),
        QStringLiteral("Le fichier de données {0} ne peut pas être trouvé.")};
    static inline const Helper::LanguageString NoValuesText{
        QStringLiteral("There is no data corresponding to the given variable values."),
        QStringLiteral("Aucune donnée trouvée correspondant aux valeurs des variables données.")};
    static inline const Helper::LanguageString InitFileText{
        QStringLiteral("Input File : "),
        QStringLiteral("Fichier d'initialisation : ")};
    static inline const Helper::LanguageString WidthText{QStringLiteral("Width"), QStringLiteral("Largeur")};
    static inline const Helper::LanguageString HeightText{QStringLiteral("Height"), QStringLiteral("Hauteur")};
    static inline const Helper::LanguageString GraphSizeText{
        QStringLiteral("Graph Size"),
        QStringLiteral("Taille des graphiques")};

    // One histogram data file; Load() reads it.
    HistogramGraphForm(GraphTypeParameter shape, const QString& dataFile, int speciesNameType,
                       GraphTypeComputation computation, const QStringList& parameters = {}, QWidget* parent = nullptr);
    // The average of several files, merged first by Load().
    HistogramGraphForm(GraphTypeParameter shape, const QStringList& files, int speciesNameType,
                       GraphTypeComputation computation, const QStringList& parameters = {}, QWidget* parent = nullptr);
    // A saved graph file: refused, histograms are drawn only from histogram data files.
    explicit HistogramGraphForm(const QString& graphFile, QWidget* parent = nullptr);
    ~HistogramGraphForm() override;

    // Reads the data, lets the user choose what to show and draws the grid; the outcome is
    // Outcome(), also reported through loadFinished.
    void Load() override;

    bool IsAverage() const { return isAverage; }
    int HistogramWidth() const { return histogramWidth; }
    int HistogramHeight() const { return histogramHeight; }
    const QPen& pen() const { return pencil; }
    bool ErrorBarsShown() const { return showErrorBars; }

    // G1: asks the adapter for the cells and draws them; false when there is none.
    bool RefreshHistogramControl();
    // The cells of the last redraw, where each lies in the panel, and its picture (drawn now
    // when it is not kept; a null image for a cell that failed to draw).
    const HistogramDisplayData::Grid& Cells() const { return cells; }
    QRect CellRect(const HistogramDisplayData::GridPosition& p) const;
    QImage CellPicture(const HistogramDisplayData::GridPosition& p);
    int KeptPictureCount() const { return int(kept.size()); }
    QScrollArea* HistogramControl() const { return histogramControl; }

    // Sets the cell size and redraws (the size dialog's OK).
    void SetGraphSize(int width, int height);

    // Asks for the cell size: (title, width range and start, height range and start) to the
    // chosen size, or nothing for Cancel. Replaceable for tests.
    struct SizeRequest {
        QString title, widthTitle, heightTitle;
        int minWidth, maxWidth, width;
        int minHeight, maxHeight, height;
    };
    using SizeAsker = std::function<std::optional<QSize>(QWidget* owner, const SizeRequest& request)>;
    static void SetSizeAsker(SizeAsker asker);
    // The default: the Helper library's slider dialog, width slider then height slider (so the
    // height shows above), through the dialog seam.
    static std::optional<QSize> AskSizeWithSliders(QWidget* owner, const SizeRequest& request);
    SizeRequest GraphSizeRequest() const;

    QAction* changeGraphSizeItem = nullptr;
    QAction* graphChangebarParametersTsItem = nullptr;
    QAction* histogramShowErrorBarsItem = nullptr;   // "showErrorBarsToolStripMenuItem"
    QAction* histogramChangeErrorBarColorItem = nullptr; // "changeErrorbarColorToolStripMenuItem"

public slots:
    void changeGraphSizeItem_Click();
    void graphChangebarParametersTsItem_Click();
    void histogramShowErrorBars_Click();
    void histogramChangeErrorBarColor_Click();

protected:
    void InitializeGraph(const QString& dataFile) override;
    void InitializeGraph(const QStringList& files);
    int OpenParmsDlg(GraphTypeParameter) override { return 1; }
    void OnSelectLineColor(int itemIndex) override;
    void RefreshMenus() override;
    void PrintPage(QPainter&, const QRect&) override {}
    void AddComponentsToLanguageManager() override;
    void updateTsItem_Click() override;
    void showErrorBarsToolStripMenuItem_Click() override { histogramShowErrorBars_Click(); }
    void changeErrorbarColorToolStripMenuItem_Click() override { histogramChangeErrorBarColor_Click(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class HistogramCanvas;
    void BuildHistogramItems();
    void StartProvisionalGraph(const QString& fileName);
    void GetHistogramData(const QString& path);
    // Loading after the data is read: adapter, grid, status, trace line.
    void BuildHistogramGraph();
    void ShowLoadFailure(const std::exception& e);
    void RedrawAfterAction();
    // Draws a cell into a new picture; throws what the renderer throws.
    QImage DrawCell(const HistogramDisplayData& cell) const;
    void Keep(const HistogramDisplayData::GridPosition& p, QImage picture);

    int histogramWidth = DEFAULT_HISTOGRAM_WIDTH;
    int histogramHeight = DEFAULT_HISTOGRAM_HEIGHT;
    bool isAverage = false;
    std::optional<Histogram::HistogramData> histogramData;
    QPen pencil{QColor(Qt::black), 1};
    QScrollArea* histogramControl = nullptr;
    HistogramCanvas* canvas = nullptr;
    QStringList inputFiles;

    // The last redraw: its cells, the settings they are drawn with, and the pictures kept.
    HistogramDisplayData::Grid cells;
    QPen drawnPen;
    bool drawnErrorBars = false;
    QSet<std::pair<int, int>> failed;
    std::list<std::pair<HistogramDisplayData::GridPosition, QImage>> kept; // most recent first
};

} // namespace Kelvo
