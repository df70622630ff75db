#pragma once
// Window geometry is given in twips (1/1440 inch); widgets take pixels at
// the screen's logical resolution.
#include <QPaintDevice>
#include <QRect>

inline int TwipsToPixels(double twips, double dpi) { return static_cast<int>(twips * dpi / 1440.0 + 0.5); }
inline double PixelsToTwips(int pixels, double dpi) { return pixels * 1440.0 / dpi; }

inline QRect TwipsRect(const QPaintDevice& d, double left, double top, double width,
                       double height) {
    const double dx = d.logicalDpiX(), dy = d.logicalDpiY();
    return QRect(TwipsToPixels(left, dx), TwipsToPixels(top, dy), TwipsToPixels(width, dx),
                 TwipsToPixels(height, dy));
}
