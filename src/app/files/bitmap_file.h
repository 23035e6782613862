#pragma once
// Pictures written as Windows bitmap files, the format of the program's
// "bitmap" exports.

#include <QImage>
#include <QString>

namespace halvex {

// Image as a bitmap file; empty on success, else the reason.
QString SaveBitmapFile(const QImage& Image, const QString& FileName);

}  // namespace halvex
