#pragma once
// Math objects: the values of the formula engine, the RPN stack and the
// history (a complex number, a text, a truth value, a success flag, a
// formula, a vector, a matrix), the owning list of them, and their binary
// records.
//
// Record of one object, little-endian: int32 type, int32 total length
// (header included), int32 format, then the body of its class, ending with
// the object's name as a string (bytes and a 0 byte). A list record is an
// int32 count followed by that many object records.

#include "platform/ByteStream.h"
#include "platform/SysUtils.h"
#include "values/Ucomplex.h"
#include "values/Umathtypes.h"
#include "values/Umatrix.h"
#include "values/Uvector.h"
#include "values/uQBitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMathImageSource;

// Codes of the records' Save and of the list's Load.
enum : int {
    mosOk = 0,
    mosNoStream = -1,
    mosShortWrite = 1, // or a record too long for its length field
    mosNoCount = 2,    // the list's count cannot be read: the list unchanged
    mosBadRecord = 3,  // a record of the list cannot be read: the items before it kept
};

class TMathObject {
public:
    explicit TMathObject(TMathObjectType type) : FType(type) {}
    virtual ~TMathObject() = default;

    void SetFormat(TMathFormat format) { FFormat = format; }
    TMathFormat GetFormat() const { return FFormat; }

    // The value's text.
    virtual AnsiString GetString() const = 0;
    // The text after rounding to digits decimals.
    virtual AnsiString GetRoundedString(int digits) const = 0;
    // A new typeset picture of the value in the look parser gives (fonts,
    // paper, precision) at size points, owned by the caller; null when there
    // is none.
    virtual std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const = 0;
    // Writes the object's record in one write: 0 written, 1 short write, -1 no stream.
    virtual int Save(TByteStream* stream) const = 0;
    virtual int Reserved(int) const { return 0; }

    const TMathObjectType FType;
    TMathFormat FFormat = mfReal;
    AnsiString FName;
};

// The copy constructors from a TMathObject* take the value of an object of
// their own class; null or an object of another class gives the default value.

class TMathSingle : public TMathObject {
public:
    explicit TMathSingle(const TQComplex& value) : TMathObject(moSingle), FValue(value) {}
    // Also takes the source's format.
    explicit TMathSingle(const TMathObject* src);

    TQComplex GetValue() const { return FValue; }
    // (x, 0), tiny values made 0.
    void SetValue(long double x);
    void SetValue(const TQComplex& value) { FValue = value; }

    // In the number base of the format.
    AnsiString GetString() const override;
    AnsiString GetRoundedString(int digits) const override;
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const override;
    int Save(TByteStream* stream) const override;

    TQComplex FValue;
};

class TMathString : public TMathObject {
public:
    explicit TMathString(const AnsiString& value) : TMathObject(moString), FValue(value) {}
    explicit TMathString(const TMathObject* src);

    AnsiString GetValue() const { return FValue; }
    void SetValue(const AnsiString& value) { FValue = value; }

    AnsiString GetString() const override;
    AnsiString GetRoundedString(int digits) const override;
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const override;
    int Save(TByteStream* stream) const override;

    AnsiString FValue;
};

class TMathBool : public TMathObject {
public:
    explicit TMathBool(bool value) : TMathObject(moBool), FValue(value) {}
    explicit TMathBool(const TMathObject* src);

    bool GetValue() const { return FValue; }
    void SetValue(bool value) { FValue = value; }
    // True exactly for "TRUE" in any case.
    void SetString(const AnsiString& text);

    // "True" or "False".
    AnsiString GetString() const override;
    AnsiString GetRoundedString(int digits) const override;
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const override;
    int Save(TByteStream* stream) const override;

    bool FValue;
};

// The outcome of an operation: true is success.
class TMathResult : public TMathObject {
public:
    explicit TMathResult(bool ok) : TMathObject(moResult), FValue(ok) {}
    explicit TMathResult(const TMathObject* src);

    bool GetValue() const { return FValue; }
    void SetValue(bool ok) { FValue = ok; }
    // True exactly for "OK" in any case.
    void SetString(const AnsiString& text);

    // "OK" or "Error!".
    AnsiString GetString() const override;
    AnsiString GetRoundedString(int digits) const override;
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const override;
    int Save(TByteStream* stream) const override;

    bool FValue;
};

// A formula kept as its text.
class TMathExpression : public TMathObject {
public:
    explicit TMathExpression(const AnsiString& formula)
        : TMathObject(moExpression), FValue(formula) {}
    explicit TMathExpression(const TMathObject* src);

    AnsiString GetValue() const { return FValue; }
    void SetValue(const AnsiString& formula) { FValue = formula; }

    // The formula in single quotes.
    AnsiString GetString() const override;
    AnsiString GetRoundedString(int digits) const override;
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const override;
    int Save(TByteStream* stream) const override;

    AnsiString FValue;
};

class TMathVector : public TMathObject {
public:
    // n elements of (0, 0), none for n <= 0.
    explicit TMathVector(int n);
    explicit TMathVector(const TQVector& value) : TMathObject(moVector), FValue(value) {}
    explicit TMathVector(const TMathObject* src);

    TQVector GetValue() const { return FValue; }
    void SetValue(const TQVector& value) { FValue = value; }

    AnsiString GetString() const override;
    AnsiString GetRoundedString(int digits) const override;
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const override;
    int Save(TByteStream* stream) const override;

    TQVector FValue;
};

class TMathMatrix : public TMathObject {
public:
    TMathMatrix() : TMathObject(moMatrix) {}
    explicit TMathMatrix(const TQMatrix& value) : TMathObject(moMatrix), FValue(value) {}
    explicit TMathMatrix(const TMathObject* src);

    TQMatrix GetValue() const { return FValue; }
    void SetValue(const TQMatrix& value) { FValue = value; }
    int GetRows() const { return FValue.GetRows(); }
    int GetCols() const { return FValue.GetCols(); }
    // (0, 0) out of range.
    TQComplex GetCell(int row, int col) const;

    AnsiString GetString() const override;
    AnsiString GetRoundedString(int digits) const override;
    std::unique_ptr<TQBitmap> GetImage(const TMathImageSource* parser, int size) const override;
    int Save(TByteStream* stream) const override;

    TQMatrix FValue;
};

// A new object of src's class with its value, name and format; null for
// null and for types without a class.
std::unique_ptr<TMathObject> CloneMathObject(const TMathObject* src);
// Copies src's value into dst when both are of the same class; dst keeps its
// name and format. False, and nothing changed, otherwise.
bool AssignMathObject(TMathObject* dst, const TMathObject* src);

// Reads one record and returns its object, or null: silently for no stream
// and for a type without a class (the record is skipped); with the message
// "Error loading object!" for a short or malformed record. Nothing in the
// record is trusted: no allocation exceeds the bytes the record holds.
std::unique_ptr<TMathObject> LoadMathObject(TByteStream* stream);

// The owning list of math objects: variables, function arguments, history results.
class TMathObjectList {
public:
    TMathObjectList() = default;
    ~TMathObjectList() { Clear(); }
    TMathObjectList(const TMathObjectList&) = delete;
    TMathObjectList& operator=(const TMathObjectList&) = delete;

    // Appends obj, which the list then owns; null, or an object already in
    // the list, changes nothing.
    void Add(std::unique_ptr<TMathObject> obj);
    // Puts obj at index i; an index out of range appends.
    void Insert(int i, std::unique_ptr<TMathObject> obj);
    // Removes and frees item i; out of range changes nothing.
    void Delete(int i);
    void Clear();
    // Item i, kept by the list; null out of range.
    TMathObject* Get(int i) const;
    // The first item whose name equals name regardless of case; null when none.
    TMathObject* Find(const AnsiString& name) const;

    // 0 written, -1 no stream, 1 short write of the count, or the first
    // failing item's code.
    int Save(TByteStream* stream) const;
    // Replaces the items by the list record's: 0 read, -1 no stream, 2 no
    // count (the list unchanged), 3 an unreadable record (the items before
    // it kept).
    int Load(TByteStream* stream);

    // Number of items; read it, change it only through the operations.
    int FCount = 0;

    // Changes with every addition, removal or replacement of items, to a
    // value no list had before: whoever keeps items it found knows by it
    // whether they still stand where it found them.
    std::uint64_t GetStamp() const { return FStamp; }

private:
    void Stamp();
    std::uint64_t FStamp = 0;

    bool Contains(const TMathObject* obj) const;

    std::vector<std::unique_ptr<TMathObject>> FItems;
};
