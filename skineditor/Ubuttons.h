#pragma once
// The skin editor's record of one calculator button and the list of a
// project's buttons. The fields mirror a "Button n" section of the skin
// file; the rectangle is kept with inclusive right and bottom edges, as the
// editor's pages show it, and written as Width = Right - Left + 1.

#include "platform/SysUtils.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCalcButton {
public:
    // The given name; the rectangle 0, 0, 0, 0; texts empty; Kind 0.
    explicit TCalcButton(const AnsiString& name) : Name(name) {}

    AnsiString Name;         // Name; the button's tree text
    std::int32_t Left = 0;   // Left, in picture pixels
    std::int32_t Right = 0;  // inclusive: Left + Width - 1
    std::int32_t Top = 0;    // Top
    std::int32_t Bottom = 0; // inclusive: Top + Height - 1
    AnsiString Key;          // "0" and a decimal virtual-key code, or empty
    AnsiString Action1;      // action names of the shift states 0, 1, 2:
    AnsiString Action2;      // a name of the action table, "None" or empty
    AnsiString Action3;
    AnsiString Char; // the character of the ALPHA state, or empty
    // Kind: 0 pushed above, 1 pushed inside, 2 highlighted; -1 when none
    // was chosen.
    std::int32_t Kind = 0;
};

// Owns its buttons, in the order they were added (the file's order).
class TCalcButtonList {
public:
    TCalcButtonList() = default;
    ~TCalcButtonList() { Clear(); }
    TCalcButtonList(const TCalcButtonList&) = delete;
    TCalcButtonList& operator=(const TCalcButtonList&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    // The button at index (from 0); an index out of range raises Exception
    // "List index out of bounds (index)".
    TCalcButton* Items(int index) const;

    // Appends the button and takes it over; a null pointer is ignored.
    void Add(std::unique_ptr<TCalcButton> button);
    // Deletes the button at index; the later ones move up by one. An index
    // out of range raises Exception as Items does.
    void Delete(int index);
    // Deletes every button; the list can be filled again from 0.
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TCalcButton>> FItems;
};
