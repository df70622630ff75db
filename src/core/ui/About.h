/*
 * Declares the About dialog, whose labels and OK button the constructor creates as public child
 * widgets.
 */
#pragma once
// The About box.
#include <QDialog>

class QLabel;
class QPushButton;

class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* lblVersion1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
