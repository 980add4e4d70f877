/*
 * Starts the image black, since a new QImage holds undefined pixels.
 */
#include "picture.h"

namespace vx::v3d {

Picture::Picture(int width, int height) : image(width, height, QImage::Format_RGB32) { image.fill(qRgb(0, 0, 0)); }

} // namespace vx::v3d
