/*
 * Declares the shared window base and its two variants. The base owns the editor logic and drives
 * it through the pure virtuals MakeGrid, Rows, SortLabels and CommitCell. Each variant creates its
 * own editor type and casts editor_ back to that type.
 */
#pragma once
// frmProbabilistic and frmDeterministic: modal windows that show a
// transition grid and pass every command to the editor logic.
#include <QDialog>
#include <memory>

#include "editors/transitions/TransitionEditors.h"

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class TransitionGridView;

class TransitionsWindow : public QDialog {
    Q_OBJECT
public:
    TransitionGridView* grid = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdSorting = nullptr;

    TransitionEditor& editor() { return *editor_; }
    // Reads the editor's state, so it stays valid after the window has closed.
    bool Cancelled() const { return editor_->Cancelled(); }

public slots:
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdSorting_Click();

protected:
    TransitionsWindow(std::unique_ptr<TransitionEditor> editor, int dispOptMode, QWidget* parent);
    // Form_Load: the editor's load, the layout and the rows.
    void Form_Load();
    // The layout for the current options (MakeProbGrid / MakeDetermGrid).
    virtual void MakeGrid() = 0;
    // The window reads this reference again after every command, so it must point at the editor's
    // live rows.
    virtual const std::vector<GridRow>& Rows() const = 0;
    virtual const std::vector<std::string>& SortLabels() const = 0;
    virtual bool CommitCell(int row, int col, const std::string& text) = 0;
    // Shows the editor's rows, with the stored widths or fitted ones.
    void ShowGrid();
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    QHBoxLayout* leftButtons = nullptr;  // the window's own buttons
    // The window owns the editor for its whole lifetime; the prob and determ accessors cast this
    // member.
    std::unique_ptr<TransitionEditor> editor_;

private:
    void ApplyStoredWidths();
    // Passed to ShowSortOptions as the mode that selects the settings section.
    int dispOptMode_;
    // Set by OK and Cancel and by an accepted close, so that leaving asks QueryUnload at most
    // once.
    bool closing_ = false;
};

class frmProbabilistic : public TransitionsWindow {
    Q_OBJECT
public:
    // deletingClass: gDeletingClass.
    explicit frmProbabilistic(int16_t deletingClass, QWidget* parent = nullptr);

    QFrame* fraProbabilistic = nullptr;
    QPushButton* cmdNewDist = nullptr;
    QPushButton* cmdCopyDist = nullptr;
    QPushButton* cmdDeleteDist = nullptr;
    QCheckBox* chkDisplayAges = nullptr;
    QCheckBox* chkDisplayTSD = nullptr;
    ProbTransitionsEditor& prob() { return static_cast<ProbTransitionsEditor&>(*editor_); }

public slots:
    void cmdNewDist_Click();
    void cmdCopyDist_Click();
    void cmdDeleteDist_Click();
    void chkDisplayAges_Click();
    void chkDisplayTSD_Click();

protected:
    void MakeGrid() override;
    const std::vector<GridRow>& Rows() const override;
    const std::vector<std::string>& SortLabels() const override { return ProbSortLabels(); }
    bool CommitCell(int row, int col, const std::string& text) override;
};

class frmDeterministic : public TransitionsWindow {
    Q_OBJECT
public:
    explicit frmDeterministic(int16_t deletingClass, QWidget* parent = nullptr);
    DetermTransitionsEditor& determ() { return static_cast<DetermTransitionsEditor&>(*editor_); }

protected:
    void MakeGrid() override;
    const std::vector<GridRow>& Rows() const override;
    const std::vector<std::string>& SortLabels() const override { return DetermSortLabels(); }
    bool CommitCell(int row, int col, const std::string& text) override;
};
