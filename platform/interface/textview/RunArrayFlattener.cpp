#include "RunArrayFlattener.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr uint8 kMagic[4] = {'P', 'N', 'R', 'A'};
constexpr uint16 kVersion = 1;
constexpr size_t kHeaderSize = 16;
// offset, size, shear, rotation, face, flags, spacing, colour, two name lengths
constexpr size_t kMinimumRunSize = 4 + 4 + 4 + 4 + 2 + 4 + 1 + 4 + 1 + 1;

class Writer {
public:
  explicit Writer(std::vector<uint8>& out) : out_(out) {}
  void U8(uint8 value) { out_.push_back(value); }
  void U16(uint16 value)
  {
    U8(static_cast<uint8>(value >> 8));
    U8(static_cast<uint8>(value));
  }
  void U32(uint32 value)
  {
    U16(static_cast<uint16>(value >> 16));
    U16(static_cast<uint16>(value));
  }
  void F32(float value)
  {
    uint32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    U32(bits);
  }
  void Name(const char* name)
  {
    size_t length = std::strlen(name);
    U8(static_cast<uint8>(length));
    out_.insert(out_.end(), name, name + length);
  }

private:
  std::vector<uint8>& out_;
};

class Reader {
public:
  Reader(const uint8* data, size_t length) : data_(data), length_(length) {}
  bool Failed() const { return failed_; }
  size_t Position() const { return position_; }
  bool Has(size_t count) const { return !failed_ && length_ - position_ >= count; }

  uint8 U8()
  {
    if (!Has(1)) {
      failed_ = true;
      return 0;
    }
    return data_[position_++];
  }
  uint16 U16()
  {
    uint16 high = U8();
    return static_cast<uint16>(high << 8 | U8());
  }
  uint32 U32()
  {
    uint32 high = U16();
    return high << 16 | U16();
  }
  float F32()
  {
    uint32 bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }
  // A name of at most limit bytes without NUL bytes.
  bool Name(size_t limit, std::string* name)
  {
    size_t size = U8();
    if (failed_ || size > limit || !Has(size))
      return failed_ = true, false;
    name->assign(reinterpret_cast<const char*>(data_ + position_), size);
    position_ += size;
    if (name->find('\0') != std::string::npos)
      return failed_ = true, false;
    return true;
  }

private:
  const uint8* data_;
  size_t length_;
  size_t position_ = 0;
  bool failed_ = false;
};

bool InRange(float value, float low, float high)
{
  return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

std::vector<uint8> RunArrayFlattener::Flatten(const text_run_array& runs)
{
  int32 count = runs.Count();
  std::vector<uint8> out;
  out.reserve(kHeaderSize + count * (kMinimumRunSize + 16));
  Writer writer(out);
  for (uint8 byte : kMagic)
    writer.U8(byte);
  writer.U16(kVersion);
  writer.U16(0);
  writer.U32(0); // the total size, filled in below
  writer.U32(static_cast<uint32>(count));
  for (int32 i = 0; i < count; i++) {
    const text_run& run = runs.runs[i];
    writer.U32(static_cast<uint32>(run.offset));
    writer.F32(run.font.Size());
    writer.F32(run.font.Shear());
    writer.F32(run.font.Rotation());
    writer.U16(run.font.Face());
    writer.U32(run.font.Flags());
    writer.U8(run.font.Spacing());
    writer.U8(run.color.red);
    writer.U8(run.color.green);
    writer.U8(run.color.blue);
    writer.U8(run.color.alpha);
    writer.Name(run.font.FamilyName());
    writer.Name(run.font.StyleName());
  }
  uint32 total = static_cast<uint32>(out.size());
  for (int i = 0; i < 4; i++)
    out[8 + i] = static_cast<uint8>(total >> (24 - 8 * i));
  return out;
}

std::unique_ptr<text_run_array> RunArrayFlattener::Unflatten(const void* data, size_t length,
                                                             size_t* used)
{
  if (data == nullptr || length < kHeaderSize)
    return nullptr;
  const uint8* bytes = static_cast<const uint8*>(data);
  if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
    return nullptr;
  Reader header(bytes, length);
  header.U32();
  uint16 version = header.U16();
  header.U16();
  uint32 total = header.U32();
  uint32 count = header.U32();
  if (version != kVersion || total < kHeaderSize || total > length)
    return nullptr;
  if (count > (total - kHeaderSize) / kMinimumRunSize)
    return nullptr;

  Reader reader(bytes, total);
  reader.U32();
  reader.U32();
  reader.U32();
  reader.U32();
  auto runs = std::make_unique<text_run_array>(static_cast<int32>(count));
  // Fonts are looked up once per family and style, not once per run.
  std::map<std::pair<std::string, std::string>, BFont> fonts;
  int32 previous = 0;
  for (uint32 i = 0; i < count; i++) {
    text_run& run = runs->runs[i];
    uint32 offset = reader.U32();
    float size = reader.F32();
    float shear = reader.F32();
    float rotation = reader.F32();
    uint16 face = reader.U16();
    uint32 flags = reader.U32();
    uint8 spacing = reader.U8();
    run.color.red = reader.U8();
    run.color.green = reader.U8();
    run.color.blue = reader.U8();
    run.color.alpha = reader.U8();
    std::string family, style;
    if (!reader.Name(B_FONT_FAMILY_LENGTH, &family) || !reader.Name(B_FONT_STYLE_LENGTH, &style))
      return nullptr;
    if (offset > 0x7fffffffu || static_cast<int32>(offset) < previous)
      return nullptr;
    if (!InRange(size, 1, 10000) || !InRange(shear, 45, 135) || !InRange(rotation, -360, 360))
      return nullptr;
    previous = static_cast<int32>(offset);
    run.offset = previous;

    auto key = std::make_pair(family, style);
    auto found = fonts.find(key);
    if (found == fonts.end()) {
      BFont font;
      // A family that is not installed here leaves the plain font's family.
      if (font.SetFamilyAndStyle(family.c_str(), style.c_str()) != B_OK)
        font.SetFamilyAndStyle(family.c_str(), nullptr);
      found = fonts.emplace(key, font).first;
    }
    run.font = found->second;
    run.font.SetSize(size);
    run.font.SetShear(shear);
    run.font.SetRotation(rotation);
    if (run.font.Face() != face)
      run.font.SetFace(face);
    run.font.SetFlags(flags);
    run.font.SetSpacing(spacing);
  }
  if (reader.Failed() || reader.Position() != total)
    return nullptr;
  if (used != nullptr)
    *used = total;
  return runs;
}
