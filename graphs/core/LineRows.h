#pragma once
#include <QString>

namespace Kelvo::LineRows {

// A variable slot without a value.
constexpr double NoValue = -2147483648.0;
// A stratified row's `var` before the reader has found a value for it.
constexpr double NotRead = 2047.0;
constexpr int SlotCount = 5;

constexpr bool HasValue(double v) { return v != NoValue; }

// A row of a simple graph.
struct Simple {
    int year = 0;
    double var1 = NoValue, var2 = NoValue, var3 = NoValue, var4 = NoValue, var5 = NoValue;
    double stddev1 = 0, stddev2 = 0, stddev3 = 0, stddev4 = 0, stddev5 = 0;

    // slot 1 .. 5; another slot throws std::out_of_range
    double& Var(int slot);
    double Var(int slot) const;
    double& StdDev(int slot);
    double StdDev(int slot) const;
};

// A row of a stratified graph.
struct Stratified {
    QString ThirdStratVar = QStringLiteral(""); // first stratification variable
    QString Plot_ID = QStringLiteral("");       // second one, "" when not chosen
    QString plot = QStringLiteral("");          // third one, "" when not chosen
    int year = 0;
    QString species = QStringLiteral(""); // the category value, "" without category variable
    double var = 0;     // the chosen variable of a graph with category variable
    double stddev = 0;  // its deviation
    double var1 = NoValue, var2 = NoValue, var3 = NoValue, var4 = NoValue, var5 = NoValue;
    // deviations of var1 .. var5, set by the stratified average
    double stddev1 = 0, stddev2 = 0, stddev3 = 0, stddev4 = 0, stddev5 = 0;

    double& Var(int slot);
    double Var(int slot) const;
    double& StdDev(int slot);
    double StdDev(int slot) const;
};

// The slots as members, slot 1 first, for loops that must not check the slot each time.
using SimpleMember = double Simple::*;
inline constexpr SimpleMember SimpleVars[SlotCount] = {&Simple::var1, &Simple::var2, &Simple::var3, &Simple::var4,
                                                       &Simple::var5};
inline constexpr SimpleMember SimpleDevs[SlotCount] = {&Simple::stddev1, &Simple::stddev2, &Simple::stddev3,
                                                       &Simple::stddev4, &Simple::stddev5};
using StratifiedMember = double Stratified::*;
inline constexpr StratifiedMember StratifiedVars[SlotCount] = {&Stratified::var1, &Stratified::var2, &Stratified::var3,
                                                               &Stratified::var4, &Stratified::var5};
inline constexpr StratifiedMember StratifiedDevs[SlotCount] = {&Stratified::stddev1, &Stratified::stddev2,
                                                               &Stratified::stddev3, &Stratified::stddev4,
                                                               &Stratified::stddev5};

} // namespace Kelvo::LineRows
