#pragma once
// The projects of the open database: the list that every project chooser
// shows (frmOpenProject), and the removal of a whole project. The window
// only shows what OpenProjectList holds and hands it the user's clicks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/clsDBEngine.h"

// frmOpenProject.FormMode
enum OpenProjectMode : int32_t { OpenMode = 0, ImportMode = 1, ExportMode = 2 };

// ProjectID and name of each chosen project, in the order of the list.
using ProjectChoice = std::vector<std::pair<int32_t, std::string>>;

// ProjectID, DateModified, Name, Description of every project, newest first
// when byDate, else by name.
Recordset GetProjectList(bool byDate);

// Removes the project and, through the schema's cascades, every row that
// hangs from it or from its pathway set, in one transaction: a failure
// leaves the database as it was and raises "Error deleting the project".
void DeleteProjectFromDB(int32_t projectID);

// A stored date as the list shows it: "YYYY-MM-DD hh:mm".
std::string FormatModifiedDate(const std::string& stored);

struct ProjectListRow {
    int32_t id = 0;
    std::string name;
    std::string dateModified;  // formatted
    std::string description;
};

// What the project list window holds and decides. Rows are numbered as the
// grid numbers them: 0 is the header, data rows from 1.
class OpenProjectList {
public:
    // Modes other than 0, 1 and 2 are kept and change nothing.
    void FormMode(int32_t mode) { mode_ = mode; }
    int32_t FormMode() const { return mode_; }
    // "Open Project", "Import Projects" or "Export Projects".
    std::string Caption() const;
    // "&Open", "Import" or "Export".
    std::string ChooseCaption() const;
    bool MultiSelect() const { return mode_ == ImportMode || mode_ == ExportMode; }

    // Form_Load: reads the list (newest first). An empty database is told
    // "There are no projects defined in the database."; returns whether
    // there are rows.
    bool Load();
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    const ProjectListRow& Row(int row) const { return rows_.at(static_cast<size_t>(row - 1)); }

    // Form_Activate: the row of the open project, the first row without
    // one; 0 when there is none to select.
    int ActivateRow() const;
    // The description box for the current row ("" on the header).
    std::string Description(int row) const;

    // cmdOpen_Click. Open mode: the current row (nothing on the header; the
    // open project is refused). Import and export: every selected row, top
    // to bottom. Returns whether the window closes.
    bool Choose(int currentRow, const std::vector<int>& selectedRows);
    // cmdCancel_Click and the close box: an empty result.
    void Cancel() { projects_.clear(); }
    // cmdDelete_Click: returns whether the row went; currentRow is then the
    // row to make current.
    bool Delete(int& currentRow);

    // The choice of the last showing.
    const ProjectChoice& Projects() const { return projects_; }
    // A new showing starts with no choice.
    void BeginShowing() { projects_.clear(); }

private:
    int RowOfProject(int32_t id) const;

    int32_t mode_ = OpenMode;
    std::vector<ProjectListRow> rows_;
    ProjectChoice projects_;
};
