#pragma once
// The record-file codec: fields back to back in declaration order, little-endian, no
// padding; a text is an unsigned 16-bit byte count and that many CP932 bytes; arrays
// element by element, first index fastest; records nested field by field.
//
// Each record type defines its field list once, for both directions:
//
//   template <class IO> void Transfer(IO& io, WeaponRecord& r) {
//     io(r.Attack); io(r.Reach); io(r.ChargeTime); ... io(r.Name); ...
//   }
//
// RecordReader fills the fields, RecordWriter appends them. Any read past the end, a
// text count past the end, or bytes that do not convert throws DataError naming the file
// and the offset; nothing is ever read out of bounds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/array2.h"

class RecordReader {
 public:
  RecordReader(std::vector<uint8_t> bytes, std::string fileName);

  void operator()(uint8_t& v);
  void operator()(int16_t& v);
  void operator()(int32_t& v);
  void operator()(float& v);
  void operator()(std::string& v);  // a text field, converted to UTF-8
  template <class T, std::size_t N>
  void operator()(std::array<T, N>& a) {
    for (auto& e : a) (*this)(e);
  }
  template <class T, std::size_t N1, std::size_t N2>
  void operator()(Array2<T, N1, N2>& a) {
    for (auto& e : a.Items) (*this)(e);
  }
  template <class R>
  requires requires(RecordReader& io, R& r) { Transfer(io, r); }
  void operator()(R& r) { Transfer(*this, r); }

  std::size_t Offset() const { return pos_; }
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  const std::string& FileName() const { return fileName_; }
  void Skip(std::size_t n);
  void Seek(std::size_t offset);
  // Throws DataError "<file>: <what> at offset <n>", a game path shown as ShownPath does.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  const uint8_t* Take(std::size_t n, const char* what);
  std::vector<uint8_t> bytes_;
  std::string fileName_;
  std::size_t pos_ = 0;
};

class RecordWriter {
 public:
  void operator()(const uint8_t& v);
  void operator()(const int16_t& v);
  void operator()(const int32_t& v);
  void operator()(const float& v);
  // Converted to CP932; throws DataError when the text has no CP932 form or is longer
  // than 65535 bytes.
  void operator()(const std::string& v);
  template <class T, std::size_t N>
  void operator()(const std::array<T, N>& a) {
    for (const auto& e : a) (*this)(e);
  }
  template <class T, std::size_t N1, std::size_t N2>
  void operator()(const Array2<T, N1, N2>& a) {
    for (const auto& e : a.Items) (*this)(e);
  }
  // Records: Transfer takes a non-const reference (one field list for both directions);
  // writing does not modify it.
  template <class R>
  requires requires(RecordWriter& io, R& r) { Transfer(io, r); }
  void operator()(const R& r) { Transfer(*this, const_cast<R&>(r)); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Whole-record helpers.
template <class R>
std::vector<uint8_t> RecordBytes(const R& r) {
  RecordWriter w;
  w(r);
  return w.Take();
}
