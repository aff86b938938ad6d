/*
 * Keeps the items in FItems, a vector of FSize owned slots with the bottom at index 0 and the top
 * at FPtr; FCount equals FPtr + 1 after every operation here. Each change fires BeforeUpdate,
 * refills Lines through Update and then fires AfterUpdate. Failures go through SetError, which
 * sets the status and fires OnError. Save and Load write and read the items bottom first, so a
 * loaded stack has its former order.
 */
#include "values/MathStack.h"

#include "platform/Dialogs.h"

#include <algorithm>

TMathStack::TMathStack() {
    FItems.resize(size_t(FSize));
}

// ---- Properties

void TMathStack::SetSize(int n) {
    // Shrinking below the count drops the top items: with 5 items and n = 3, FCount becomes 3 and
    // FPtr 2, and the resize frees the items at indexes 3 and 4. Growing adds empty slots and
    // leaves Lines as it is.
    if (n == FSize || n < 0) return;
    // Items at n and above are freed with their slots.
    const bool shrinks = n < FCount;
    if (shrinks) {
        FCount = n;
        FPtr = n - 1;
    }
    FItems.resize(size_t(n));
    FSize = n;
    if (shrinks) Update();
}

void TMathStack::SetPrecision(int p) {
    if (p == FPrecision) return;
    if (p < 0 || p > 9) {
        MessageBox("Precision value is out of range (0..9)!", "ZI DareRavuv Error!", MB_ICONERROR);
        return;
    }
    FPrecision = p;
}

// ---- Status

void TMathStack::SetStatus(const AnsiString& text) {
    FError = false;
    FErrorMsg = text;
}

void TMathStack::SetError(const AnsiString& text) {
    FError = true;
    FErrorMsg = text;
    Fire(OnError);
}

// With FPtr 4, depth 1 is index 3; a depth outside 0 .. FCount - 1 gives -1, so callers check
// either this result or the range first.
int TMathStack::IndexOf(int d) const {
    return d >= 0 && d < FCount ? FPtr - d : -1;
}

// ---- Operations

void TMathStack::Clear() {
    Fire(BeforeUpdate);
    for (int i = 0; i < FCount; ++i)
        FItems[size_t(i)].reset();
    FPtr = -1;
    FCount = 0;
    SetStatus("(CLR): OK!");
    Update();
    Fire(AfterUpdate);
}

std::unique_ptr<TMathObject> TMathStack::Push(std::unique_ptr<TMathObject> obj) {
    // OnPush fires before any check, so it also comes for a null or refused object; for a null
    // object nothing is returned to the caller.
    Fire(OnPush);
    if (!obj) {
        SetError("(PUSH): Null object!");
        return nullptr;
    }
    // The stack is full when FPtr has reached the last slot, e.g. FPtr 255 with FSize 256; the
    // object goes back unchanged and the error is set.
    if (FPtr >= FSize - 1) {
        SetError("(PUSH): Stack is full!");
        return obj;
    }
    Fire(BeforeUpdate);
    FItems[size_t(++FPtr)] = std::move(obj);
    ++FCount;
    SetStatus("(PUSH): OK!");
    Update();
    Fire(AfterUpdate);
    Fire(OnSuccess);
    return nullptr;
}

void TMathStack::Push(long double x) {
    auto single = std::make_unique<TMathSingle>(TQComplex());
    single->SetValue(x);
    Push(std::unique_ptr<TMathObject>(std::move(single)));
}

void TMathStack::Push(const TQComplex& z) {
    Push(std::unique_ptr<TMathObject>(std::make_unique<TMathSingle>(z)));
}

void TMathStack::Push(const AnsiString& s) {
    Push(std::unique_ptr<TMathObject>(std::make_unique<TMathString>(s)));
}

// On success the status is left as it was, so Error and ErrorMsg keep the values of the previous
// operation.
std::unique_ptr<TMathObject> TMathStack::Pop() {
    Fire(OnPop);
    if (FPtr < 0) {
        SetError("(POP): Stack is empty!");
        return nullptr;
    }
    Fire(BeforeUpdate);
    // The caller gets a copy made by CloneMathObject, and the stack's own object is freed in its
    // slot.
    std::unique_ptr<TMathObject> copy = CloneMathObject(FItems[size_t(FPtr)].get());
    FItems[size_t(FPtr)].reset();
    --FPtr;
    --FCount;
    Update();
    Fire(AfterUpdate);
    Fire(OnSuccess);
    return copy;
}

TMathObject* TMathStack::Get(int d) {
    // Emptiness is checked before the range, so an empty stack reports "Stack is empty!" whatever
    // d is; unlike Item, a successful Get sets the status and fires OnSuccess.
    if (d == -1) d = 0;
    if (FPtr < 0) {
        SetError("(GET): Stack is empty!");
        return nullptr;
    }
    const int i = IndexOf(d);
    if (i < 0) {
        SetError("(GET): Index out of range!");
        return nullptr;
    }
    SetStatus("(GET): OK!");
    Fire(OnSuccess);
    return FItems[size_t(i)].get();
}

void TMathStack::ToTop(int d) {
    if (FCount < 2 || d < 1 || d > FCount - 1) {
        SetError("(2TOP): Index out of range!");
        return;
    }
    Fire(BeforeUpdate);
    // Rotating indexes IndexOf(d) .. FPtr one step left moves that item to the top and each item
    // above it down by one: [a, b, c, d] with ToTop(2) becomes [a, c, d, b].
    const auto first = FItems.begin() + IndexOf(d);
    std::rotate(first, first + 1, FItems.begin() + FPtr + 1);
    Update();
    Fire(AfterUpdate);
    Fire(OnSuccess);
}

void TMathStack::Swap(int i, int j) {
    // Swap(3) exchanges depths 3 and 2; both depths must hold items.
    if (j == -1) j = i - 1;
    if (FCount < 2 || IndexOf(i) < 0 || IndexOf(j) < 0) {
        SetError("(SWAP): Swap error!");
        return;
    }
    Fire(BeforeUpdate);
    std::swap(FItems[size_t(IndexOf(i))], FItems[size_t(IndexOf(j))]);
    Update();
    SetStatus("(SWAP): OK!");
    Fire(OnSuccess);
    Fire(AfterUpdate);
}

void TMathStack::Drop(int d) {
    const int i = IndexOf(d);
    if (i < 0) {
        SetError("(DROP): Index out of range!");
        return;
    }
    Fire(BeforeUpdate);
    // The emptied slot is rotated up to the old top index, so the items above it move down by one
    // and that slot leaves the held range when FPtr falls: [a, b, c] with Drop(1) becomes [a, c]
    // and an empty slot at index 2.
    const auto item = FItems.begin() + i;
    item->reset();
    std::rotate(item, item + 1, FItems.begin() + FPtr + 1);
    --FPtr;
    --FCount;
    SetStatus("(DROP): OK!");
    Fire(OnSuccess);
    Update();
    Fire(AfterUpdate);
}

// ---- Display texts

const TMathObject* TMathStack::Item(int d) const {
    const int i = IndexOf(d);
    return i < 0 ? nullptr : FItems[size_t(i)].get();
}

// A slot in range that holds no object shows "NULL"; vectors and matrices show a fixed word
// instead of their contents.
AnsiString TMathStack::GetString(int d) const {
    const int i = IndexOf(d);
    if (i < 0) return "";
    const TMathObject* obj = FItems[size_t(i)].get();
    if (!obj) return "NULL";
    switch (obj->FType) {
    case moSingle:
    case moString:
    case moBool:
    case moExpression:
        return obj->GetString();
    case moVector:
        return "VEctor";
    case moMatrix:
        return "MAtrix";
    default:
        return "Unknown";
    }
}

// Depth 0 comes first, so Lines starts with the top item.
void TMathStack::GetStrings() {
    FLines.Clear();
    for (int d = 0; d < FCount; ++d)
        FLines.Add(GetString(d));
}

// ---- Saved form

int TMathStack::Save(TByteStream* stream) {
    if (!stream) return mssNoStream;
    // 1. The whole block in memory, so that a failure writes nothing.
    TMemoryByteStream block;
    WriteInt32(block, FCount);
    // Items go out bottom first through Get, which also sets the status and fires OnSuccess for
    // each one; a nonzero code from an item's own writer stops the save with nothing written to
    // stream.
    for (int d = FCount - 1; d >= 0; --d) {
        const TMathObject* item = Get(d);
        if (!item) return mssMissingItem;
        if (const int code = item->Save(&block)) return code;
    }
    // 2. One write.
    const std::vector<uint8_t>& bytes = block.Bytes();
    // Anything other than the full length counts as mssShortWrite.
    return stream->Write(bytes.data(), bytes.size()) == bytes.size() ? mssOk : mssShortWrite;
}

int TMathStack::Load(TByteStream* stream) {
    if (!stream) return mssNoStream;
    int32_t n;
    // A count that cannot be read, or is negative, stops the load before any item is taken.
    if (!ReadInt32(*stream, n) || n < 0) return mssNoCount;
    // Records past a refusal are still read, so the stream ends up behind
    // the block whatever the stack takes.
    bool refused = false;
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<TMathObject> obj = LoadMathObject(stream);
        // A bad record returns at once, leaving the items pushed so far on the stack and the
        // stream inside the block.
        if (!obj) return mssBadRecord;
        // Push returns the refused object when the stack is full; it is freed at the end of this
        // statement.
        if (Push(std::move(obj))) refused = true;
    }
    return refused ? mssRefused : mssOk;
}
