#pragma once
// The pictures of the design object classes (project, layer, group and the
// seven spirit kinds), drawn in code so that the design windows show them
// without any picture files. They are listed by the image index the class
// descriptions give each class; a bitmap table may still replace them where
// it names an image list or a button.
#include <QList>
#include <QPixmap>
#include <QString>

class TImageList;

// The ten pictures in image-index order: 0 project, 1 layer, 2 group,
// 3 image, 4 text, 5 image text, 6 multi-frame, 7 number, 8 nine-grid,
// 9 panel. 16 x 16 device-independent pixels at the screen's pixel ratio.
QList<QPixmap> DesignClassPictures();

// The picture of a class by the image index of its description; without a
// description, by the built-in order above. Null for an unknown class.
QPixmap DesignClassPicture(const QString& className);

// Empties the list and fills it with DesignClassPictures().
void FillWithDesignClassPictures(TImageList* images);
