// Binary records of the math objects: the writers of each class, the reader
// and the list record.

#include "values/Umathobj.h"

#include "platform/Dialogs.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int32_t kHeaderSize = 12;
constexpr int64_t kPairSize = 16;

// One record assembled in memory, so that it goes out in a single write.
class TRecordWriter {
public:
    explicit TRecordWriter(const TMathObject& obj) : FName(obj.FName) {
        PutInt32LE(FBytes, obj.FType);
        PutInt32LE(FBytes, 0); // the length, known at the end
        PutInt32LE(FBytes, obj.FFormat);
    }
    void Int32(int32_t value) { PutInt32LE(FBytes, value); }
    void Complex(const TQComplex& z) {
        PutFloat64LE(FBytes, double(z.GetRe()));
        PutFloat64LE(FBytes, double(z.GetIm()));
    }
    // A string ends at its first 0 byte; the length counts what is written.
    void String(const AnsiString& text) {
        const size_t n = std::min(text.size(), std::strlen(text.c_str()));
        FBytes.insert(FBytes.end(), text.begin(), text.begin() + ptrdiff_t(n));
        FBytes.push_back(0);
    }
    // Appends the name and writes the record: 0, or 1 for a short write.
    int WriteTo(TByteStream& stream) {
        String(FName);
        if (FBytes.size() > size_t(INT32_MAX)) return mosShortWrite;
        const int32_t length = int32_t(FBytes.size());
        std::vector<uint8_t> field;
        PutInt32LE(field, length);
        std::copy(field.begin(), field.end(), FBytes.begin() + 4);
        return stream.Write(FBytes.data(), FBytes.size()) == FBytes.size() ? mosOk : mosShortWrite;
    }

private:
    AnsiString FName;
    std::vector<uint8_t> FBytes;
};

// A record whose length would not fit its int32 field cannot be written.
bool FitsRecord(int64_t pairs) {
    return pairs <= (INT32_MAX - 64) / kPairSize;
}

// The body of a record being read; every read checks what is left.
class TBodyReader {
public:
    explicit TBodyReader(const std::vector<uint8_t>& body)
        : FNext(body.data()), FLeft(body.size()) {}
    size_t Left() const { return FLeft; }
    bool Int32(int32_t& value) {
        if (FLeft < 4) return false;
        value = GetInt32LE(FNext);
        Skip(4);
        return true;
    }
    // Through the two-part constructor: tiny parts read back as 0.
    bool Complex(TQComplex& z) {
        if (FLeft < size_t(kPairSize)) return false;
        z = TQComplex(GetFloat64LE(FNext), GetFloat64LE(FNext + 8));
        Skip(size_t(kPairSize));
        return true;
    }
    // A string must end with its 0 byte inside the body.
    bool String(AnsiString& text) {
        const void* end = FLeft > 0 ? std::memchr(FNext, 0, FLeft) : nullptr;
        if (!end) return false;
        const size_t n = size_t(static_cast<const uint8_t*>(end) - FNext);
        text.assign(reinterpret_cast<const char*>(FNext), n);
        Skip(n + 1);
        return true;
    }

private:
    void Skip(size_t n) {
        FNext += n;
        FLeft -= n;
    }
    const uint8_t* FNext;
    size_t FLeft;
};

// Reads length - 12 bytes. A stream that can tell what it holds refuses a
// longer body before reading; one that cannot is read in pieces, so that the
// buffer never grows beyond the bytes that actually arrived.
bool ReadBody(TByteStream& stream, int32_t length, std::vector<uint8_t>& body) {
    const size_t wanted = size_t(length - kHeaderSize);
    const int64_t remaining = stream.Remaining();
    if (remaining >= 0 && int64_t(wanted) > remaining) return false;
    constexpr size_t kPiece = 64 * 1024;
    while (body.size() < wanted) {
        const size_t had = body.size();
        const size_t piece = std::min(kPiece, wanted - had);
        body.resize(had + piece);
        const size_t got = stream.Read(body.data() + had, piece);
        if (got < piece) return false;
    }
    return true;
}

std::unique_ptr<TMathObject> ReadSingle(TBodyReader& r) {
    TQComplex z;
    if (!r.Complex(z)) return nullptr;
    return std::make_unique<TMathSingle>(z);
}

template <class T>
std::unique_ptr<TMathObject> ReadText(TBodyReader& r) {
    AnsiString text;
    if (!r.String(text)) return nullptr;
    return std::make_unique<T>(text);
}

template <class T>
std::unique_ptr<TMathObject> ReadFlag(TBodyReader& r) {
    int32_t value;
    if (!r.Int32(value)) return nullptr;
    return std::make_unique<T>(value != 0);
}

std::unique_ptr<TMathObject> ReadVector(TBodyReader& r) {
    int32_t n;
    if (!r.Int32(n) || n < 0 || int64_t(n) > int64_t(r.Left()) / kPairSize) return nullptr;
    TQVector v;
    v.SetSize(n);
    for (int i = 0; i < n; ++i) {
        TQComplex z;
        r.Complex(z);
        v.Set(i, z);
    }
    return std::make_unique<TMathVector>(v);
}

std::unique_ptr<TMathObject> ReadMatrix(TBodyReader& r) {
    int32_t rows, cols;
    if (!r.Int32(rows) || !r.Int32(cols) || rows < 0 || cols < 0) return nullptr;
    const int64_t cells = int64_t(rows) * cols;
    if (cells > int64_t(r.Left()) / kPairSize) return nullptr;
    TQMatrix m(rows, cols);
    for (int64_t i = 0; i < cells; ++i) {
        TQComplex z;
        r.Complex(z);
        m.SetCell(int(i), z);
    }
    return std::make_unique<TMathMatrix>(m);
}

// The object of a body by the low byte of its type; null for a malformed
// body. classless is set for a type without a class.
std::unique_ptr<TMathObject> ReadObject(int type, TBodyReader& r, bool& classless) {
    classless = false;
    switch (type) {
    case moSingle:
        return ReadSingle(r);
    case moString:
        return ReadText<TMathString>(r);
    case moExpression:
        return ReadText<TMathExpression>(r);
    case moBool:
        return ReadFlag<TMathBool>(r);
    case moResult:
        return ReadFlag<TMathResult>(r);
    case moVector:
        return ReadVector(r);
    case moMatrix:
        return ReadMatrix(r);
    default:
        classless = true;
        return nullptr;
    }
}

std::unique_ptr<TMathObject> Malformed() {
    MessageBox("Error loading object!", "Error!", MB_ICONERROR);
    return nullptr;
}

} // namespace

// ---- Writers

int TMathSingle::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    TRecordWriter w(*this);
    w.Complex(FValue);
    return w.WriteTo(*stream);
}

int TMathString::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    TRecordWriter w(*this);
    w.String(FValue);
    return w.WriteTo(*stream);
}

int TMathExpression::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    TRecordWriter w(*this);
    w.String(FValue);
    return w.WriteTo(*stream);
}

int TMathBool::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    TRecordWriter w(*this);
    w.Int32(FValue ? 1 : 0);
    return w.WriteTo(*stream);
}

int TMathResult::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    TRecordWriter w(*this);
    w.Int32(FValue ? 1 : 0);
    return w.WriteTo(*stream);
}

int TMathVector::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    if (!FitsRecord(FValue.GetSize())) return mosShortWrite;
    TRecordWriter w(*this);
    w.Int32(FValue.GetSize());
    for (int i = 0; i < FValue.GetSize(); ++i)
        w.Complex(FValue.Get(i));
    return w.WriteTo(*stream);
}

int TMathMatrix::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    const int cells = FValue.GetRows() * FValue.GetCols();
    if (!FitsRecord(cells)) return mosShortWrite;
    TRecordWriter w(*this);
    w.Int32(FValue.GetRows());
    w.Int32(FValue.GetCols());
    for (int i = 0; i < cells; ++i)
        w.Complex(FValue.GetCell(i));
    return w.WriteTo(*stream);
}

// ---- Reader

std::unique_ptr<TMathObject> LoadMathObject(TByteStream* stream) {
    // 1. The header: type, length, format.
    if (!stream) return nullptr;
    uint8_t header[kHeaderSize];
    if (stream->Read(header, sizeof header) != sizeof header) return Malformed();
    const int32_t type = GetInt32LE(header);
    const int32_t length = GetInt32LE(header + 4);
    const int32_t format = GetInt32LE(header + 8);
    // 2. The body, no longer than the stream holds.
    std::vector<uint8_t> body;
    if (length < kHeaderSize || !ReadBody(*stream, length, body)) return Malformed();
    // 3. The object of its class; a type without one has been skipped.
    TBodyReader reader(body);
    bool classless;
    std::unique_ptr<TMathObject> obj = ReadObject(type & 0xFF, reader, classless);
    if (classless) return nullptr;
    // 4. Every record ends with the name.
    if (!obj || !reader.String(obj->FName)) return Malformed();
    obj->FFormat = TMathFormat(format & 0xFF);
    return obj;
}

// ---- List record

int TMathObjectList::Save(TByteStream* stream) const {
    if (!stream) return mosNoStream;
    if (!WriteInt32(*stream, FCount)) return mosShortWrite;
    for (const std::unique_ptr<TMathObject>& item : FItems)
        if (const int result = item->Save(stream)) return result;
    return mosOk;
}

int TMathObjectList::Load(TByteStream* stream) {
    if (!stream) return mosNoStream;
    int32_t count;
    if (!ReadInt32(*stream, count)) return mosNoCount;
    Clear();
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TMathObject> obj = LoadMathObject(stream);
        if (!obj) return mosBadRecord;
        Add(std::move(obj));
    }
    return mosOk;
}
