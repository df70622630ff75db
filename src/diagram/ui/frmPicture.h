#pragma once
// frmPicture: shows a picture file at its full size, for a class's picture
// attribute. The caller sets PicFilename and shows the window modally.
#include <QDialog>
#include <QString>

class QLabel;

class frmPicture : public QDialog {
    Q_OBJECT
public:
    explicit frmPicture(QWidget* parent = nullptr);

    QString PicFilename;
    QLabel* Pict = nullptr;

    // Loads PicFilename into Pict; the window takes the picture's size.
    // Runs when the window first shows.
    void Form_Load();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool loaded_ = false;
};
