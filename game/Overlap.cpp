#include "game/Unit1.h"
#include "game/Meadow.h"

// Both tests read only the geometry: a hidden picture touches like a visible one.

bool TForm1::jev(const Image* A, const Image* B) const
{
    const int inset = meadow::touchInset;
    return B->Top < A->Top + A->Height - inset && A->Top < B->Top + B->Height - inset &&
           B->Left + inset < A->Left + A->Width && A->Left < B->Left + B->Width - inset;
}

bool TForm1::jevS(const Image* A, const Image* B) const
{
    return B->Top < A->Top + A->Height && A->Top < B->Top + B->Height && B->Left < A->Left + A->Width &&
           A->Left < B->Left + B->Width;
}
