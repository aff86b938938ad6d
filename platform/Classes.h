#pragma once
// String lists: an ordered list of system text lines.
//
// Indices count from 0. An index out of range raises Exception "List index
// out of bounds (i)". IndexOf compares without regard to case (the code page
// 1250 table) unless the list is made case-sensitive.

#include "platform/SysUtils.h"

#include <vector>

class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings& other) : FItems(other.FItems), FCaseSensitive(other.FCaseSensitive) {}
    TStrings& operator=(const TStrings& other);
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    const AnsiString& operator[](int index) const { return Get(index); }
    const AnsiString& Get(int index) const;
    void Put(int index, const AnsiString& s);

    // Appends s; returns its index.
    int Add(const AnsiString& s);
    // Inserts s before index; index Count() appends.
    void Insert(int index, const AnsiString& s);
    void Delete(int index);
    void Clear();
    // The first index holding s, -1 when none does.
    int IndexOf(const AnsiString& s) const;
    void AddStrings(const TStrings& strings);
    void Assign(const TStrings& source) { *this = source; }

    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value) { FCaseSensitive = value; }

    // Every line followed by CR LF.
    AnsiString Text() const;
    // Lines split at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const AnsiString& text);

    // The file's bytes as Text; raises Exception when it cannot be read.
    void LoadFromFile(const AnsiString& fileName);
    // Text into the file (replaced atomically); raises Exception on failure.
    void SaveToFile(const AnsiString& fileName) const;

    std::vector<AnsiString>::const_iterator begin() const { return FItems.begin(); }
    std::vector<AnsiString>::const_iterator end() const { return FItems.end(); }

protected:
    // Called after every change of the lines.
    virtual void Changed() {}

private:
    void Check(int index, int limit) const;

    std::vector<AnsiString> FItems;
    bool FCaseSensitive = false;
};

class TStringList : public TStrings {
public:
    using TStrings::TStrings;
};
