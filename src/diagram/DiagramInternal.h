#pragma once
// Helpers shared by the diagram's drawing code.

// The slot of a class's box, or -1 when the class has no box of its own
// (no slot, or its slot holds another class).
int ClassBoxSlot(int c);

// Row and column of a box, found by comparing its position with the
// placed rows and columns; 0 and 0 for a box standing anywhere else.
struct BoxPlace {
    int row = 0, column = 0;
};
BoxPlace FindBoxPlace(int slot);
