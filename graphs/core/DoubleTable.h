#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Kelvo {

namespace detail {
// Leaves new doubles uninitialised, so that a table filled from a file is written only once.
template <typename T> struct DefaultInitAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = DefaultInitAllocator<U>; };
    using std::allocator<T>::allocator;
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
} // namespace detail

// A rectangular table of doubles, rows by columns, stored row after row in one block
// (the graph file writes and reads it as one block too). t[r][c] and t(r, c) both index it.
class DoubleTable {
public:
    DoubleTable() = default;
    // rows x columns of zeros.
    DoubleTable(int rows, int columns)
        : m_rows(rows < 0 ? 0 : rows), m_columns(columns < 0 ? 0 : columns),
          m_data(std::size_t(m_rows) * std::size_t(m_columns), 0.0)
    {
    }
    // rows x columns left to be filled (a table read from a file).
    static DoubleTable Unfilled(int rows, int columns)
    {
        DoubleTable t;
        t.m_rows = rows < 0 ? 0 : rows;
        t.m_columns = columns < 0 ? 0 : columns;
        t.m_data.resize(std::size_t(t.m_rows) * std::size_t(t.m_columns));
        return t;
    }
    // rows x columns copied from `values` (rows x columns doubles, row after row, in any alignment).
    DoubleTable(int rows, int columns, const void* values)
        : m_rows(rows < 0 ? 0 : rows), m_columns(columns < 0 ? 0 : columns)
    {
        m_data.resize(std::size_t(m_rows) * std::size_t(m_columns));
        if (!m_data.empty())
            std::memcpy(m_data.data(), values, m_data.size() * sizeof(double));
    }

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    bool IsEmpty() const { return m_data.empty(); }

    double* operator[](int row) { return m_data.data() + std::size_t(row) * std::size_t(m_columns); }
    const double* operator[](int row) const { return m_data.data() + std::size_t(row) * std::size_t(m_columns); }
    double& operator()(int row, int column) { return (*this)[row][column]; }
    double operator()(int row, int column) const { return (*this)[row][column]; }
    // Checked access.
    double At(int row, int column) const
    {
        if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
            throw std::out_of_range("Index was outside the bounds of the array.");
        return (*this)[row][column];
    }

    double* Data() { return m_data.data(); }
    const double* Data() const { return m_data.data(); }
    std::size_t Size() const { return m_data.size(); }

    friend bool operator==(const DoubleTable&, const DoubleTable&) = default;

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<double, detail::DefaultInitAllocator<double>> m_data;
};

} // namespace Kelvo
