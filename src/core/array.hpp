// One-based arrays for the model state.
//
// The model's algorithms are written with indices that start at 1 (cells
// 1..NX, walls 1..NX+1). Array1 and Array2 keep that convention so the code
// reads like the algorithm. Indices are checked in debug and test builds
// (an out-of-range index aborts with a message) and cost nothing in release.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifndef NDEBUG
#define SHOALIX_CHECK_INDEX(cond, what, i, n)                                              \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "shoalix: %s index %ld out of range 1..%ld\n", what, (long)(i), \
                   (long)(n));                                                             \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)
#else
#define SHOALIX_CHECK_INDEX(cond, what, i, n) ((void)0)
#endif

namespace shoalix {

template <class T>
class Array1 {
 public:
  Array1() = default;
  explicit Array1(int n, T value = T()) : data_(static_cast<std::size_t>(n), value) {}

  T& operator()(int i) {
    SHOALIX_CHECK_INDEX(i >= 1 && i <= size(), "array", i, size());
    return data_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    SHOALIX_CHECK_INDEX(i >= 1 && i <= size(), "array", i, size());
    return data_[static_cast<std::size_t>(i - 1)];
  }

  int size() const { return static_cast<int>(data_.size()); }
  void resize(int n, T value = T()) { data_.assign(static_cast<std::size_t>(n), value); }
  void fill(T value) { data_.assign(data_.size(), value); }
  // Sets entries first..last (inclusive, one-based) to value.
  void fill(int first, int last, T value) {
    for (int i = first; i <= last; ++i) (*this)(i) = value;
  }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

 private:
  std::vector<T> data_;
};

// Two-dimensional one-based table, a(i, j) with i = 1..rows, j = 1..cols.
template <class T>
class Array2 {
 public:
  Array2() = default;
  Array2(int rows, int cols, T value = T()) { resize(rows, cols, value); }

  T& operator()(int i, int j) {
    check(i, j);
    return data_[index(i, j)];
  }
  const T& operator()(int i, int j) const {
    check(i, j);
    return data_[index(i, j)];
  }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // The entries row by row (rows() * cols() of them).
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  void resize(int rows, int cols, T value = T()) {
    rows_ = rows;
    cols_ = cols;
    data_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), value);
  }

 private:
  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(j - 1);
  }
  void check([[maybe_unused]] int i, [[maybe_unused]] int j) const {
    SHOALIX_CHECK_INDEX(i >= 1 && i <= rows_, "row", i, rows_);
    SHOALIX_CHECK_INDEX(j >= 1 && j <= cols_, "column", j, cols_);
  }

  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> data_;
};

}  // namespace shoalix
