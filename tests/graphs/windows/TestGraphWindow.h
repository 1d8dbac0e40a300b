/*
 * Gives the tests a concrete GraphForm whose inner steps can be driven directly and whose effects
 * can be read back. A window gets its document through Show, which takes ownership of a built one,
 * or through ForSavedFile, which loads a path. Painting and printing both draw with a LineGraph
 * over m_host and draw nothing while graphDetails is empty. twoSeriesGraph supplies a document
 * with predictable numbers.
 */
#pragma once
// A small graph window of the tests' own: the base window with a line graph painted and printed.
#include "GraphData.h"
#include "GraphForm.h"
#include "LineGraph.h"
#include "WidgetGraphHost.h"

#include <QPainter>
#include <memory>

class TestGraphWindow : public Kelvo::GraphForm {
public:
    using GraphForm::GraphForm;
    using GraphForm::InitializeGraph;

    // A window opened on a saved graph file.
    static TestGraphWindow* ForSavedFile(const QString& path)
    {
        auto* w = new TestGraphWindow();
        w->LoadSavedGraph(path);
        w->AddComponentsToLanguageManager();
        return w;
    }

    // What a window kind does once it has built its graph.
    void Show(std::unique_ptr<Kelvo::GraphData> graph)
    {
        SetGraphDetails(std::move(graph));
        SetLoadOutcome(Kelvo::LoadOutcome::Read);
        // Callable without arguments because of the using line above; the QString override would
        // otherwise hide the base overloads.
        InitializeGraph();
        InitializePrint();
    }

    void RegisterTexts() { AddComponentsToLanguageManager(); }
    void DrawPrintedPage(QPainter& g, const QRect& marginBox) { PrintPage(g, marginBox); }

    int menuRefreshes = 0;
    int pagesPrinted = 0;
    QRect lastMarginBox;
    QRect lastPrintRect;

protected:
    Kelvo::WidgetGraphHost m_host{this};
    void InitializeGraph(const QString&) override {}
    int OpenParmsDlg(GraphTypeParameter) override { return 1; }
    void RefreshMenus() override
    {
        ++menuRefreshes;
        AddColorMenuItemForVariables();
    }
    void PrintPage(QPainter& g, const QRect& marginBox) override
    {
        ++pagesPrinted;
        lastMarginBox = marginBox;
        // Kept beside the raw margin box, so a test can check the fitting without looking at
        // pixels, even with no graph to draw.
        lastPrintRect = AdjustRectangleForPrinting(marginBox);
        if (graphDetails)
            Kelvo::LineGraph(&m_host).DrawGraphic(g, lastPrintRect, *graphDetails);
    }
    void GraphForm_Paint(QPainter& g) override
    {
        if (graphDetails)
            Kelvo::LineGraph(&m_host).DrawGraphic(g, rect(), *graphDetails);
    }
    void showErrorBarsToolStripMenuItem_Click() override {}
};

// A two-series growth document.
inline std::unique_ptr<Kelvo::GraphData> twoSeriesGraph(int rows = 51)
{
    auto d = std::make_unique<Kelvo::GraphData>();
    d->AllocateDataLabels(3);
    const char* labels[] = {"Year", "Height", "Diameter"};
    for (int k = 0; k < 3; ++k) {
        d->DataLabels()[k] = labels[k];
        d->Details().Items[k].LabelName = labels[k];
        d->Details().Items[k].Selected = true;
    }
    d->Details().Items[1].TraceColor = Platform::Color::FromArgb(200, 30, 30);
    d->Details().Items[2].TraceColor = Platform::Color::FromArgb(30, 60, 200);
    d->AllocateDataItems(rows, 3);
    for (int r = 0; r < rows; ++r) {
        d->DataItems()(r, 0) = 2000 + r;
        // Levels off towards 30: row 0 gives 0, row 20 about 18.96. The other series climbs by 0.8
        // a row with a wave of amplitude 5 on it.
        d->DataItems()(r, 1) = 30 * (1 - std::exp(-r / 20.0));
        d->DataItems()(r, 2) = 0.8 * r + 5 * std::sin(r / 6.0);
    }
    d->SetYearMin(2000);
    // Inclusive: 51 rows from 2000 end in 2050, the last value of column 0.
    d->SetYearMax(2000 + rows - 1);
    d->SetYrsIntrvls(1);
    d->Details().SetTitle("Stand growth");
    d->Details().SetTitleOfForm("Input file : run1_average_tempfile.txt");
    d->AllocateLeftMarg();
    return d;
}
