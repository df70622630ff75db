/*
 * Lists and removes the projects of the open database, and holds the decisions of the project list
 * window. Load fills rows_ from GetProjectList, newest first, and the window's clicks then go
 * through Choose, Delete and Cancel, which leave the result in projects_. Every member compares
 * rows with model().gProjectID to find the open project. Rows are addressed as grid rows, so a row
 * number r stands for rows_[r - 1], and RowCount() is one more than the number of rows.
 */
#include "store/ProjectList.h"

#include "core/ErrorReport.h"
#include "core/model/Model.h"
#include "platform/host.h"

// The two orders differ only in the ORDER BY clause; Load asks for byDate.
Recordset GetProjectList(bool byDate) {
    clsDBEngine& db = gDB();
    db.SQLString(std::string("SELECT ProjectID, DateModified, Name, Description") + " FROM Project" +
                 (byDate ? " ORDER BY DateModified DESC" : " ORDER BY Name"));
    return db.RetreiveRecords();
}

void DeleteProjectFromDB(int32_t projectID) {
    clsDBEngine& db = gDB();
    bool started = false;
    // The PVTID has to be read before the Project row goes, since it can no longer be found
    // afterwards; an unknown ProjectID returns here without starting a transaction or raising.
    try {
        db.SQLString("SELECT PVTID  From Project WHERE ProjectID=?", {projectID});
        Recordset rs = db.RetreiveRecords();
        if (rs.Eof()) return;
        const DbValue& v = rs.Fields("PVTID");
        // A NULL PVTID reads as 0, which skips the PVT delete below.
        const int32_t pvtID = v.IsNull() ? 0 : v.AsLong();
        rs.Close();
        // One transaction: a failure half-way would leave rows of the
        // project without their project.
        db.StartTrans();
        // started is set only once StartTrans has run, so a failure in the first SELECT never
        // leads to a rollback.
        started = true;
        db.SQLString("DELETE FROM Project WHERE ProjectID = ?", {projectID});
        db.Execute();
        if (pvtID != 0) {
            db.SQLString("DELETE From PVT WHERE PVTID=?", {pvtID});
            db.Execute();
        }
        db.SQLString("DELETE FROM OutputTime WHERE ProjectID=?", {projectID});
        db.Execute();
        db.CommtTrans();
    } catch (const std::exception& e) {
        // The connection may be gone, or the commit may already have ended the transaction, so
        // both are checked before rolling back.
        if (started && db.IsOpen() && db.TransLevel() > 0) {
            try {
                db.RollbckTrans();
            } catch (...) {
                // the original failure is the one to report
            }
        }
        // The number and source of the failure are kept, and only its description gets the prefix
        // line.
        const KelvoError err = AsKelvoError(e);
        throw KelvoError(err.number, err.source, "Error deleting the project\r\n" + err.description);
    }
}

std::string FormatModifiedDate(const std::string& stored) {
    // Stored as "YYYY-MM-DD hh:mm:ss"; a date alone reads as midnight.
    if (stored.size() >= 16 && stored[10] == ' ') return stored.substr(0, 16);
    if (stored.size() == 10) return stored + " 00:00";
    return stored;
}

// --- the list window's logic --------------------------------------------------

std::string OpenProjectList::Caption() const {
    // Any mode other than Import or Export, including an unknown one, gets the Open texts.
    switch (mode_) {
    case ImportMode: return "Import Projects";
    case ExportMode: return "Export Projects";
    default: return "Open Project";
    }
}

std::string OpenProjectList::ChooseCaption() const {
    switch (mode_) {
    case ImportMode: return "Import";
    case ExportMode: return "Export";
    default: return "&Open";
    }
}

bool OpenProjectList::Load() {
    // The list is cleared first, so a repeated Load never doubles the rows; on an empty database
    // it stays empty and false is returned.
    rows_.clear();
    Recordset rs = GetProjectList(true);
    if (rs.RecordCount() == 0) {
        rs.Close();
        MsgBox("There are no projects defined in the database.", mb::OKOnly + mb::Exclamation);
        return false;
    }
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ProjectListRow row;
        row.id = rs.Fields("ProjectID").AsLong();
        // The date is formatted once here, so the grid shows the stored text cut to minutes.
        row.dateModified = FormatModifiedDate(rs.Fields("DateModified").AsText());
        row.name = rs.Fields("Name").AsText();
        row.description = rs.Fields("Description").AsText();
        rows_.push_back(std::move(row));
    }
    rs.Close();
    return true;
}

// A linear search that returns the grid row, which is the index plus one, or 0 when the id is not
// listed.
int OpenProjectList::RowOfProject(int32_t id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return static_cast<int>(i) + 1;
    return 0;
}

int OpenProjectList::ActivateRow() const {
    const int32_t open = model().gProjectID;
    // With a project open, its row is selected, or 0 when its id is not among the rows; with none
    // open, row 1 is selected, or 0 on an empty list.
    if (open != 0) return RowOfProject(open);
    return rows_.empty() ? 0 : 1;
}

std::string OpenProjectList::Description(int row) const {
    // Row 0, the header, and rows past the end give an empty text; the last valid row is
    // RowCount() - 1.
    if (row < 1 || row >= RowCount()) return {};
    return Row(row).description;
}

bool OpenProjectList::Choose(int currentRow, const std::vector<int>& selectedRows) {
    if (mode_ == ImportMode || mode_ == ExportMode) {
        // In import and export modes the result is rebuilt and the window always closes, with an
        // empty result when nothing is selected. Walking the rows top to bottom keeps the list
        // order whatever order selectedRows has. The break takes a row selected twice only once,
        // and selections outside 1..RowCount()-1 are ignored.
        projects_.clear();
        for (int r = 1; r < RowCount(); ++r)
            for (int s : selectedRows)
                if (s == r) {
                    projects_.emplace_back(Row(r).id, Row(r).name);
                    break;
                }
        return true;
    }
    // In open mode a header row or a row out of range keeps the window open with projects_
    // unchanged.
    if (currentRow < 1 || currentRow >= RowCount()) return false;
    const ProjectListRow& row = Row(currentRow);
    const Model& m = model();
    // The row is refused only when both its name and its id match the project in memory.
    if (row.name == m.gProjectName && row.id == m.gProjectID) {
        MsgBox("The project is currently open. ", mb::OKOnly + mb::Exclamation);
        return false;
    }
    projects_.clear();
    projects_.emplace_back(row.id, row.name);
    return true;
}

// currentRow is taken by reference, and on success it is moved to the row that should become
// current.
bool OpenProjectList::Delete(int& currentRow) {
    if (currentRow < 1 || currentRow >= RowCount()) return false;
    const ProjectListRow row = Row(currentRow);
    if (row.id == model().gProjectID) {
        MsgBox("The project is currently open. You must close it before deleting.",
               mb::OKOnly + mb::Exclamation);
        return false;
    }
    // The last remaining project is refused before any question is asked.
    if (rows_.size() == 1) {
        MsgBox("This is the only project in the Kelvo database and cannot be removed.",
               mb::OKOnly + mb::Exclamation);
        return false;
    }
    // With DefaultButton2 the default answer is No; any answer but Yes leaves the database and the
    // list as they were.
    if (MsgBox("Are you sure you want to delete project " + row.name + "?",
               mb::YesNo + mb::Exclamation + mb::DefaultButton2) != mb::Yes)
        return false;
    try {
        DeleteProjectFromDB(row.id);
    } catch (const KelvoError& e) {
        MsgBox("The following error occurred while deleting the project: " + e.description, mb::OKOnly);
        return false;
    }
    // The row leaves the list only after the database delete succeeded, and currentRow - 1 is its
    // index.
    rows_.erase(rows_.begin() + (currentRow - 1));
    // For example, deleting row 3 of 3 leaves 2 rows and a RowCount of 3, so currentRow becomes 2.
    // Deleting row 1 of 3 keeps currentRow at 1, which is now the former row 2.
    if (currentRow >= RowCount()) currentRow = RowCount() - 1;
    const int open = RowOfProject(model().gProjectID);
    // When the open project is listed, its row wins over the neighbour of the deleted one.
    if (open > 0) currentRow = open;
    return true;
}
