/*
 * Implements the value classes' copy constructors, texts and value access, plus copying by type
 * and the owning list of objects. Each copy constructor takes its value only from a source of its
 * own class, found by dynamic_cast through SourceOf, so null or a source of another class leaves
 * the default value. CloneMathObject picks the class from the source's FType and then copies the
 * name and format, while AssignMathObject copies only the value between objects of one class. The
 * list owns its items through unique_ptr, keeps FCount equal to the vector's size, and takes a
 * fresh stamp from a counter shared by all lists after every change.
 */
#include "values/Umathobj.h"

#include <algorithm>
#include <atomic>

namespace {

// The source as an object of class T, or null: a source of another class
// counts as none.
template <class T>
const T* SourceOf(const TMathObject* src) {
    // dynamic_cast yields null for a null source as well as for one of another class.
    return dynamic_cast<const T*>(src);
}

} // namespace

// ---- TMathSingle

TMathSingle::TMathSingle(const TMathObject* src) : TMathObject(moSingle) {
    if (const TMathSingle* s = SourceOf<TMathSingle>(src)) {
        // Only TMathSingle's copy constructor takes the source's format; the other classes keep
        // mfReal unless CloneMathObject sets it.
        FValue = s->FValue;
        FFormat = s->FFormat;
    }
}

void TMathSingle::SetValue(long double x) {
    // The value goes through double, so the extra precision of a long double is lost.
    FValue = TQComplex(double(x), 0);
}

AnsiString TMathSingle::GetString() const {
    return FValue.GetString(FFormat);
}

AnsiString TMathSingle::GetRoundedString(int digits) const {
    // Rounds a copy of the value, so FValue itself stays unrounded.
    return FValue.Round(digits).GetString(FFormat);
}

// ---- TMathString

TMathString::TMathString(const TMathObject* src) : TMathObject(moString) {
    if (const TMathString* s = SourceOf<TMathString>(src)) FValue = s->FValue;
}

AnsiString TMathString::GetString() const {
    return FValue;
}

AnsiString TMathString::GetRoundedString(int) const {
    return GetString();
}

// ---- TMathBool

TMathBool::TMathBool(const TMathObject* src) : TMathObject(moBool), FValue(false) {
    if (const TMathBool* s = SourceOf<TMathBool>(src)) FValue = s->FValue;
}

void TMathBool::SetString(const AnsiString& text) {
    FValue = UpperCase(text) == "TRUE";
}

AnsiString TMathBool::GetString() const {
    return FValue ? "True" : "False";
}

AnsiString TMathBool::GetRoundedString(int) const {
    return GetString();
}

// ---- TMathResult

TMathResult::TMathResult(const TMathObject* src) : TMathObject(moResult), FValue(false) {
    if (const TMathResult* s = SourceOf<TMathResult>(src)) FValue = s->FValue;
}

void TMathResult::SetString(const AnsiString& text) {
    FValue = UpperCase(text) == "OK";
}

AnsiString TMathResult::GetString() const {
    return FValue ? "OK" : "Error!";
}

AnsiString TMathResult::GetRoundedString(int) const {
    return GetString();
}

// ---- TMathExpression

TMathExpression::TMathExpression(const TMathObject* src) : TMathObject(moExpression) {
    if (const TMathExpression* s = SourceOf<TMathExpression>(src)) FValue = s->FValue;
}

AnsiString TMathExpression::GetString() const {
    return "'" + FValue + "'";
}

AnsiString TMathExpression::GetRoundedString(int) const {
    return GetString();
}

// ---- TMathVector

TMathVector::TMathVector(int n) : TMathObject(moVector) {
    // The element count is left to TQVector::SetSize, including counts of 0 or below.
    FValue.SetSize(n);
}

TMathVector::TMathVector(const TMathObject* src) : TMathObject(moVector) {
    if (const TMathVector* s = SourceOf<TMathVector>(src)) FValue = s->FValue;
}

AnsiString TMathVector::GetString() const {
    return FValue.GetString();
}

AnsiString TMathVector::GetRoundedString(int digits) const {
    return FValue.Round(digits).GetString();
}

// ---- TMathMatrix

TMathMatrix::TMathMatrix(const TMathObject* src) : TMathObject(moMatrix) {
    if (const TMathMatrix* s = SourceOf<TMathMatrix>(src)) FValue = s->FValue;
}

TQComplex TMathMatrix::GetCell(int row, int col) const {
    // An out-of-range cell reads as a default TQComplex rather than reaching the matrix.
    if (row < 0 || row >= FValue.GetRows() || col < 0 || col >= FValue.GetCols())
        return TQComplex();
    return FValue.GetCell(row, col);
}

AnsiString TMathMatrix::GetString() const {
    return FValue.GetString();
}

AnsiString TMathMatrix::GetRoundedString(int digits) const {
    return FValue.Round(digits).GetString();
}

// ---- Copies by type

std::unique_ptr<TMathObject> CloneMathObject(const TMathObject* src) {
    if (!src) return nullptr;
    std::unique_ptr<TMathObject> copy;
    // FType picks the class; each constructor then re-checks the class through SourceOf.
    switch (src->FType) {
    case moSingle:
        copy = std::make_unique<TMathSingle>(src);
        break;
    case moString:
        copy = std::make_unique<TMathString>(src);
        break;
    case moBool:
        copy = std::make_unique<TMathBool>(src);
        break;
    case moResult:
        copy = std::make_unique<TMathResult>(src);
        break;
    case moExpression:
        copy = std::make_unique<TMathExpression>(src);
        break;
    case moVector:
        copy = std::make_unique<TMathVector>(src);
        break;
    case moMatrix:
        copy = std::make_unique<TMathMatrix>(src);
        break;
    default:
        // Returns before the name and format are copied, since there is no object to give them to.
        return nullptr;
    }
    copy->FName = src->FName;
    // Overwrites the format TMathSingle's constructor already copied; both hold the same value.
    copy->FFormat = src->FFormat;
    return copy;
}

namespace {

template <class T>
bool AssignAs(TMathObject* dst, const TMathObject* src) {
    // Both casts must succeed: a matching FType on an object of another class still fails here.
    T* d = dynamic_cast<T*>(dst);
    const T* s = dynamic_cast<const T*>(src);
    if (!d || !s) return false;
    // Goes through GetValue and SetValue, so dst keeps its own name and format.
    d->SetValue(s->GetValue());
    return true;
}

} // namespace

bool AssignMathObject(TMathObject* dst, const TMathObject* src) {
    // Checking the type codes first spares the casts for mismatched objects.
    if (!dst || !src || dst->FType != src->FType) return false;
    switch (src->FType) {
    case moSingle:
        return AssignAs<TMathSingle>(dst, src);
    case moString:
        return AssignAs<TMathString>(dst, src);
    case moBool:
        return AssignAs<TMathBool>(dst, src);
    case moResult:
        return AssignAs<TMathResult>(dst, src);
    case moExpression:
        return AssignAs<TMathExpression>(dst, src);
    case moVector:
        return AssignAs<TMathVector>(dst, src);
    case moMatrix:
        return AssignAs<TMathMatrix>(dst, src);
    default:
        return false;
    }
}

// ---- TMathObjectList

bool TMathObjectList::Contains(const TMathObject* obj) const {
    return std::any_of(
        FItems.begin(), FItems.end(),
        [obj](const std::unique_ptr<TMathObject>& item) { return item.get() == obj; });
}

void TMathObjectList::Add(std::unique_ptr<TMathObject> obj) {
    // Passing FCount as the index makes Insert take its append branch.
    Insert(FCount, std::move(obj));
}

void TMathObjectList::Insert(int i, std::unique_ptr<TMathObject> obj) {
    if (!obj) return;
    // A second owner of an item would free it twice: the list keeps its own.
    if (Contains(obj.get())) {
        (void)obj.release();
        return;
    }
    // Example: with 3 items, Insert(5, obj) or Insert(-1, obj) sets i to 3 and appends.
    if (i < 0 || i >= FCount) i = FCount;
    FItems.insert(FItems.begin() + i, std::move(obj));
    FCount = int(FItems.size());
    Stamp();
}

void TMathObjectList::Delete(int i) {
    if (i < 0 || i >= FCount) return;
    // Erasing the unique_ptr frees the object, so pointers obtained from Get become dangling.
    FItems.erase(FItems.begin() + i);
    FCount = int(FItems.size());
    Stamp();
}

void TMathObjectList::Clear() {
    FItems.clear();
    FCount = 0;
    Stamp();
}

TMathObject* TMathObjectList::Get(int i) const {
    return i >= 0 && i < FCount ? FItems[size_t(i)].get() : nullptr;
}

TMathObject* TMathObjectList::Find(const AnsiString& name) const {
    for (const std::unique_ptr<TMathObject>& item : FItems)
        if (SameText(item->FName, name)) return item.get();
    return nullptr;
}

void TMathObjectList::Stamp() {
    // A single static counter serves every list, so stamps rise across all lists; being atomic,
    // each call gets its own value even from concurrent threads.
    static std::atomic<std::uint64_t> last{0};
    FStamp = ++last;
}
