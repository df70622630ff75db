#pragma once
// The logic of the "Graph Results" window (frmGraphOpt): its display
// variables, putting the stored graph options into its controls and
// storing them back, Apply's choice of graph kind, and the remembered
// choice of graphed items per display variable.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// GraphDisplayVariable codes; a categorical attribute at 0-based position k
// is DisplayCategorical + k.
enum GraphDisplayVariable : int {
    DisplayClasses = 0,
    DisplayCoverTypes = 1,
    DisplayStages = 2,
    DisplayTransGroups = 3,
    DisplayCalculated = 4,
    DisplayNumeric = 5,
    DisplayCategorical = 6,
};

// The attribute-setting option buttons.
enum AttributeSetting : int { DispTotals = 0, DispAverages = 1, DispAvgAffected = 2 };

struct DisplayVariableEntry {
    std::string text;
    int code = 0;
};
// lstDisplayVar's entries for the open project.
std::vector<DisplayVariableEntry> DisplayVariableList();

// What the window's controls hold.
struct GraphOptionControls {
    std::array<std::string, 4> txtBarTimestep;
    std::array<std::string, 2> txtLineTimestep;
    std::array<std::string, 4> txtTimesteps;  // interval ends
    int cboDisplaySeries = 0;
    bool chkSameScale = false;
    bool chkDisplayArea = false;
    bool chkDisplayAs = false;
    bool chkShowInterval = false;
    bool chkIncludeMean = false;
    std::string txtNumStdDev;
    std::string txtPercCentTend;
    bool optGTypeBar = true;          // else "Line"
    int attributeSetting = DispTotals;
};

// The number a text starts with, as the runtime's Val reads it; 0 when it
// does not start with one.
double Val(const std::string& text);

// ShowGraphOptions: the stored options into the controls (bar and line
// timesteps above the run length are lowered in the model first).
void ShowGraphOptions(GraphOptionControls& c);
// StoreGraphOptions: the controls into the stored options, in the
// documented order; the timestep boxes are rewritten with what was stored.
// False when bar graphs are chosen without any bar timestep.
bool StoreGraphOptions(GraphOptionControls& c);
// The warning shown when interval-end box `box` is left holding text; ""
// when its value is in order.
std::string IntervalBoxWarning(int box, const GraphOptionControls& c);

struct PickListRequest {
    std::string caption;
    std::string availableCaption;
    std::string selectedCaption;
    std::vector<std::string> labels;
    std::vector<int> values;
    std::vector<int> current;
};

// The item pickers the options window opens.
class IGraphItemPickers {
public:
    virtual ~IGraphItemPickers() = default;
    // frmPickLists: the selected values in list order; nullopt when cancelled.
    virtual std::optional<std::vector<int>> ShowPickLists(const PickListRequest& request) = 0;
    // frmTwoLists in mode 2; false when cancelled.
    virtual bool ChooseTransGroups() = 0;
};

class GraphOptionsLogic {
public:
    explicit GraphOptionsLogic(IGraphItemPickers& pickers) : pickers_(pickers) {}

    GraphOptionControls controls;
    bool mOptionsChanged = false;
    std::vector<DisplayVariableEntry> displayVariables;

    // Opening: the lists, "Bar" and "Display as totals", the stored options,
    // no remembered items.
    void Form_Load();
    // Shown again: unless the user has changed them since, the controls
    // show the stored options, which a change of the run's length may have
    // moved since the window was last used.
    void Form_Activate();
    // Apply with the chosen display variable and its list text. Failures of
    // the graph kinds are reported here.
    void cmdApply_Click(int code, const std::string& entryText);
    void cmdSelectGraphs_Click(int code);

    std::vector<int> GetSavedSelection(int code) const;
    void SaveSelection(int code, std::vector<int> items);
    std::vector<int> GetGraphItems(int code);
    bool GetTransGroupItems();
    std::vector<int> ChooseGraphItems(int code, const std::vector<int>& current);
    bool ChooseTransGroups();

private:
    void Apply(int code, const std::string& entryText);
    std::vector<int> ShowPickLists(PickListRequest request);

    IGraphItemPickers& pickers_;
    std::map<int, std::vector<int>> mSelections;
};
