// Typeset pictures of the math objects. Until they are drawn here no value
// has a picture.

#include "values/Umathobj.h"

std::unique_ptr<TQBitmap> TMathSingle::GetImage(const TMathImageSource*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathString::GetImage(const TMathImageSource*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathBool::GetImage(const TMathImageSource*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathResult::GetImage(const TMathImageSource*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathExpression::GetImage(const TMathImageSource*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathVector::GetImage(const TMathImageSource*, int) const {
    return nullptr;
}
std::unique_ptr<TQBitmap> TMathMatrix::GetImage(const TMathImageSource*, int) const {
    return nullptr;
}
