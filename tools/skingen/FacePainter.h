#pragma once
// The background picture of the default skin: the calculator's body with its
// rounded corners, the LCD's frame, the key caps and their printed labels.

#include "tools/skingen/FaceLayout.h"

#include <QFont>
#include <QImage>

#include <string>

// The colour outside the body; the picture's bottom-right pixel has it, so
// the window shape leaves it out.
QColor TransparentColour();

// Makes the label faces of fontFolder (DejaVu Sans: regular, bold and
// condensed bold) known
// to the painter and returns their family; throws Exception when a file is
// missing, so that the pictures never come out in another face.
std::string LoadLabelFaces(const std::string& fontFolder);

// The face of the shifted labels printed above the key: the largest size up
// to capitals of 9 pixels at which the pair fits above the key.
QFont ShiftLabelFont(const TFaceButton& b, const std::string& family);

// The whole face; label text in the given family.
QImage PaintFace(const TFaceLayout& face, const std::string& family);
