/*
 * Encodes an image as BMP in memory, then writes the bytes in one go through WriteFileOrReason.
 */
#include "app/files/bitmap_file.h"

#include <QBuffer>
#include <QByteArray>

#include "app/files/text_file.h"

namespace halvex {

QString SaveBitmapFile(const QImage& Image, const QString& FileName) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // A null image or a failed encoding stops here, before any file is touched.
  if (Image.isNull() || !buffer.open(QIODevice::WriteOnly) || !Image.save(&buffer, "BMP")) {
    return QStringLiteral("Cannot make the picture for %1").arg(FileName);
  }
  return WriteFileOrReason(FileName, bytes.toStdString());
}

}  // namespace halvex
