#pragma once
// Pieces the self-drawing aggregates, the integral and the literals share:
// the picture of one argument and the private parser a series or an
// integrand runs in.

#include "formula/MathParser.h"
#include "values/Umakegrph.h"

#include <memory>

// Argument i's own picture: its value's, its node's, or its name (or "?")
// as a text piece; never null.
inline std::unique_ptr<TQBitmap> ArgPicture(TMathArgValues objects, TMathArgNodes nodes,
                                            TMathArgNames names, const TMathParser& parser, int i,
                                            int size) {
    std::unique_ptr<TQBitmap> picture;
    if (objects != nullptr && objects[i] != nullptr)
        picture = objects[i]->GetImage(&parser, size);
    else if (nodes != nullptr && nodes[i] != nullptr)
        picture = nodes[i]->GetImage(size);
    if (picture) return picture;
    AnsiString name = names != nullptr && i < names->Count() ? names->Get(i) : AnsiString();
    if (name.empty()) name = "?";
    return MakeTextImage(name, size, parser.GetFonts().Color(), parser.GetBackColor());
}

// A parser of default settings for a sub-formula, in the owner's angle
// measure and with a copy of every variable of the owner (null owner: none).
inline std::unique_ptr<TMathParser> MakePrivateParser(TMathParser* owner) {
    auto parser = std::make_unique<TMathParser>();
    if (owner == nullptr) return parser;
    parser->SetAngleMeasure(owner->GetAngleMeasure());
    const TStringList& names = *owner->GetVarStrings();
    for (int i = 0; i < owner->GetObjectCount() && i < names.Count(); ++i) {
        const TMathObject* variable = owner->GetObjectA(i);
        const AnsiString& name = names.Get(i);
        if (variable == nullptr) continue;
        if (!parser->ObjectExists(name)) parser->AddObject(name, variable->FType);
        parser->SetObject(name, variable);
    }
    return parser;
}

// Makes name a moSingle variable of parser, replacing a variable of
// another type.
inline void MakeScalarVariable(TMathParser& parser, const AnsiString& name) {
    const TMathObject* existing = parser.GetObjectA(name);
    if (existing != nullptr && existing->FType == moSingle) return;
    if (existing != nullptr) parser.DeleteObject(name);
    parser.AddObject(name, moSingle);
}
