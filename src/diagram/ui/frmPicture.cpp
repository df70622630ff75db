/*
 * Reads the picture file once, on the first show, into a hidden label that is then sized to the
 * image and shown, and the dialog takes the image's size.
 */
#include "diagram/ui/frmPicture.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "platform/host.h"

frmPicture::frmPicture(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString());
    Pict = new QLabel(this);
    Pict->setVisible(false);
}

void frmPicture::Form_Load() {
    loaded_ = true;
    QImageReader reader(PicFilename);
    const QImage image = reader.read();
    // On a read failure only a message is shown, and the label stays hidden.
    if (image.isNull()) {
        MsgBox("Error loading the picture.", mb::OKOnly, "");
        return;
    }
    Pict->setPixmap(QPixmap::fromImage(image));
    Pict->setGeometry(0, 0, image.width(), image.height());
    Pict->setVisible(true);
    resize(image.width(), image.height());
}

void frmPicture::showEvent(QShowEvent* e) {
    // loaded_ is set before reading, so a failed load is not retried on later shows.
    if (!loaded_) Form_Load();
    QDialog::showEvent(e);
}
