/*
 * Turns a slot number into a row's matching field through the header's member-pointer tables,
 * checking the number before a table is read.
 */
#include "LineRows.h"

#include <stdexcept>

namespace Kelvo::LineRows {
namespace {

int checkedSlot(int slot)
{
    if (slot < 1 || slot > SlotCount)
        throw std::out_of_range("variable slot out of range");
    // Slots count from 1 and the tables from 0, so slot 5 gives index 4, the last entry.
    return slot - 1;
}

} // namespace

// The reference is to the row's own field, so it must not outlive the row.
double& Simple::Var(int slot) { return this->*SimpleVars[checkedSlot(slot)]; }
double Simple::Var(int slot) const { return this->*SimpleVars[checkedSlot(slot)]; }
double& Simple::StdDev(int slot) { return this->*SimpleDevs[checkedSlot(slot)]; }
double Simple::StdDev(int slot) const { return this->*SimpleDevs[checkedSlot(slot)]; }
double& Stratified::Var(int slot) { return this->*StratifiedVars[checkedSlot(slot)]; }
double Stratified::Var(int slot) const { return this->*StratifiedVars[checkedSlot(slot)]; }
double& Stratified::StdDev(int slot) { return this->*StratifiedDevs[checkedSlot(slot)]; }
double Stratified::StdDev(int slot) const { return this->*StratifiedDevs[checkedSlot(slot)]; }

} // namespace Kelvo::LineRows
