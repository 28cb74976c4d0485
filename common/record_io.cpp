/*
 * Codes record fields byte by byte, so the host's byte order and struct padding do not affect the
 * file. A record's Transfer calls these operators in field order; the reader moves pos_ through
 * its bytes, and the writer appends. Each type's reading and writing forms must mirror each other.
 * Text is UTF-8 in memory and CP932 in the file.
 */
#include "common/record_io.h"

#include <bit>
#include <cstring>
#include <utility>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_codec.h"

RecordReader::RecordReader(std::vector<uint8_t> bytes, std::string fileName)
    : bytes_(std::move(bytes)), fileName_(std::move(fileName)) {}

void RecordReader::Fail(const std::string& what) const {
  throw DataError(ShownPath(fileName_) + ": " + what + " at offset " + std::to_string(pos_));
}

const uint8_t* RecordReader::Take(std::size_t n, const char* what) {
  // Comparing with what is left, rather than adding n to pos_, cannot overflow. Failing before
  // pos_ moves makes the message give the field's start.
  if (n > Remaining()) {
    Fail(std::string(what) + " runs past the end of the file (" + std::to_string(bytes_.size()) +
         " bytes)");
  }
  const uint8_t* p = bytes_.data() + pos_;
  pos_ += n;
  return p;
}

void RecordReader::operator()(uint8_t& v) { v = *Take(1, "an unsigned 8-bit field"); }

void RecordReader::operator()(int16_t& v) {
  const uint8_t* p = Take(2, "a signed 16-bit field");
  // Bytes FE FF make 0xFFFE, which is -2.
  v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void RecordReader::operator()(int32_t& v) {
  const uint8_t* p = Take(4, "a signed 32-bit field");
  // Each byte is widened to unsigned first, so a top byte of 0x80 or more is not shifted into an
  // int's sign bit.
  v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                           (static_cast<uint32_t>(p[2]) << 16) |
                           (static_cast<uint32_t>(p[3]) << 24));
}

void RecordReader::operator()(float& v) {
  const uint8_t* p = Take(4, "a single-precision field");
  const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  // Reinterprets the bits without converting the number: 00 00 80 3F is 0x3F800000, or 1.0.
  v = std::bit_cast<float>(bits);
}

void RecordReader::operator()(std::string& v) {
  const std::size_t start = pos_;
  const uint8_t* p = Take(2, "a text field's byte count");
  const std::size_t count = static_cast<std::size_t>(p[0] | (p[1] << 8));
  if (count > Remaining()) {
    // Take has already passed the count, so stepping back makes the error point at the field's
    // start.
    pos_ = start;
    Fail("a text of " + std::to_string(count) + " bytes runs past the end of the file (" +
         std::to_string(bytes_.size()) + " bytes)");
  }
  const char* text = reinterpret_cast<const char*>(bytes_.data() + pos_);
  auto utf8 = Cp932ToUtf8(std::string_view(text, count));
  if (!utf8) {
    pos_ = start;
    Fail("a text that is not valid Shift-JIS (CP932)");
  }
  pos_ += count;
  v = std::move(*utf8);
}

void RecordReader::Skip(std::size_t n) { Take(n, "a skipped stretch"); }

void RecordReader::Seek(std::size_t offset) {
  // An offset equal to the size is allowed and leaves the reader at the end.
  if (offset > bytes_.size()) {
    Fail("a seek to offset " + std::to_string(offset) + " past the end of the file (" +
         std::to_string(bytes_.size()) + " bytes)");
  }
  pos_ = offset;
}

void RecordWriter::operator()(const uint8_t& v) { bytes_.push_back(v); }

void RecordWriter::operator()(const int16_t& v) {
  const auto u = static_cast<uint16_t>(v);
  bytes_.push_back(static_cast<uint8_t>(u & 0xFF));
  bytes_.push_back(static_cast<uint8_t>(u >> 8));
}

void RecordWriter::operator()(const int32_t& v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(u >> shift));
}

void RecordWriter::operator()(const float& v) {
  const auto u = std::bit_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(u >> shift));
}

void RecordWriter::operator()(const std::string& v) {
  // Conversion and length are checked before anything is appended, so a refused text adds no
  // bytes.
  auto cp932 = Utf8ToCp932(v);
  if (!cp932) throw DataError("the text \"" + v + "\" has no Shift-JIS (CP932) form");
  // The count uses all 16 bits: 40000 passes through int16_t as -25536, is stored as 40 9C, and is
  // read back unsigned as 40000.
  if (cp932->size() > 0xFFFF) {
    throw DataError("a text of " + std::to_string(cp932->size()) +
                    " bytes is too long for a record field (at most 65535)");
  }
  (*this)(static_cast<int16_t>(static_cast<uint16_t>(cp932->size())));
  bytes_.insert(bytes_.end(), cp932->begin(), cp932->end());
}
