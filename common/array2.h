#pragma once
// A fixed two-index array A(i, j), i in 0..N1-1, j in 0..N2-1, stored with the first
// index varying fastest, exactly as record files store it.
#include <array>
#include <cstddef>

template <class T, std::size_t N1, std::size_t N2>
struct Array2 {
  std::array<T, N1 * N2> Items{};
  T& operator()(std::size_t i, std::size_t j) { return Items[j * N1 + i]; }
  const T& operator()(std::size_t i, std::size_t j) const { return Items[j * N1 + i]; }
  static constexpr std::size_t Size1 = N1;
  static constexpr std::size_t Size2 = N2;
  bool operator==(const Array2&) const = default;
};
