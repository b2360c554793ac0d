#pragma once
// Computer numbers that an export gives to animals without one: one more than the largest number in
// the herd file, stored at once, so that the next animal gets the following number and the receiving
// system keeps knowing the animal by it.
class CAnimal;
class CHerdDocument;

// The number after the largest in the herd file, 1 when no animal has one; -1 (reported) when the
// file cannot be read.
int GetNextComputerNumber(CHerdDocument* document);

// Draws the next number and stores it as the animal's, in one transaction (another copy of the
// program working on the same file cannot draw the same number meanwhile). The number, or -1 when
// none could be drawn or stored (reported); the animal then keeps having none.
int AssignComputerNumber(CHerdDocument* document, CAnimal& animal);
