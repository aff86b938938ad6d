// Typeset pictures of the math objects. They are drawn by the typesetting
// routines of the picture pieces; until those are in place no value has a
// picture.

#include "values/Umathobj.h"

#include <cassert>

void std::default_delete<TQBitmap>::operator()(TQBitmap* picture) const {
    assert(picture == nullptr);
    (void)picture;
}

std::unique_ptr<TQBitmap> TMathSingle::GetImage(TMathParser*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathString::GetImage(TMathParser*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathBool::GetImage(TMathParser*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathResult::GetImage(TMathParser*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathExpression::GetImage(TMathParser*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathVector::GetImage(TMathParser*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathMatrix::GetImage(TMathParser*, int) const {
    return nullptr;
}
