#pragma once
// What the graph drawing hands to the Results window (GraphFrm), and the
// window's own rules that need no screen: the identification labels, the
// chart layout, the palette and the interval-means grid.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class ChartType { Line, Bar, HighLow };

// One chart as the drawing sets it up. Series and points count from 1 in
// the drawing; here values[s - 1][p - 1].
struct ChartContent {
    bool visible = false;
    ChartType type = ChartType::Line;
    int numPoints = 0;
    int numSeries = 0;
    std::vector<std::vector<double>> values;
    std::vector<std::string> pointLabels;
    // Labels and ticks at every k-th point (line charts); 1 = every point.
    int labelInterval = 1;
    std::string title;
    std::string xAxisTitle;
    std::string yAxisTitle;
    bool fixedScale = false;   // else the chart scales itself
    long yMax = 0;
    int yTicks = 0;
    // Bar and high-low charts colour every point with this palette colour
    // number; -1: the series colours.
    int pointColour = -1;
};

struct GraphPicture {
    std::string caption;
    std::array<ChartContent, 4> charts;
};

struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The Results window as the logic sees it. Without a window installed
// (tests, batch) nothing is shown.
class IResultsWindow {
public:
    virtual ~IResultsWindow() = default;
    virtual bool FormLoaded() const { return false; }
    // Loads the window when needed, sets its caption and charts, shows it
    // and lays it out.
    virtual void Show(const GraphPicture& /*picture*/) {}
    // Shows the interval-means grid (means of chart 0, following the
    // mouse, at the window's lower right) or hides it; nothing when the
    // window is not loaded.
    virtual void ShowMeanGrid(bool /*visible*/) {}
    virtual void Unload() {}
    virtual WindowRect Geometry() const { return {}; }
    virtual void SetGeometry(const WindowRect& /*r*/) {}
};

IResultsWindow& resultsWindow();
// nullptr puts back the window that shows nothing.
void SetResultsWindow(IResultsWindow* window);

// The identification labels Ident(0..2): project, scenario, region.
std::array<std::string, 3> IdentTexts(const std::string& projectName,
                                      const std::string& scenarioLabel,
                                      const std::string& regionLabel);

// Palette colour numbers of data sets 1..6 (i = 0..5), 16 beyond.
int16_t ColourFromIndex(int16_t i);

// ArrangeGraphs: the places of the visible charts (those shown from chart 0
// up to the first hidden one) and of the labels Ident(1) and Ident(2), in
// the window's units.
struct ChartRect {
    int left = 0, top = 0, width = 0, height = 0;
};
struct GraphLayout {
    int lastVisible = -1;  // -1: nothing to lay out
    std::array<ChartRect, 4> charts{};
    int ident1Left = 0;
    int ident2Left = 0;
    bool ident2ToFront = false;
};
struct LabelBox {
    int left = 0, top = 0, width = 0, height = 0;
};
GraphLayout ArrangeGraphs(const std::array<bool, 4>& visible, int innerWidth, int innerHeight,
                          const LabelBox& ident0, int ident1Width, int ident2Width);

// The interval-means grid: shape, header texts and size in twips.
struct MeanGridLayout {
    int rows = 0, cols = 0;
    std::vector<std::string> header;   // row 0, columns 0..cols-1
    std::vector<int> colWidths;        // twips
    int rowHeight = 220;
    int width = 0, height = 0;         // twips
};
MeanGridLayout FormatMeanGrid();
// Row labels (rows 1..m, column 0) and cells (rows 1..m, columns 1..n) for
// the means of chart index; cells[r - 1][0] is the label of row r.
std::vector<std::vector<std::string>> LoadMeanValues(int16_t index);

// The digit patterns of the grid: "0.##", "##.##" and "#,###".
std::string FormatNumber(double value, const std::string& pattern);
