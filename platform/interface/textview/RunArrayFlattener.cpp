#include "RunArrayFlattener.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

constexpr uint8 kMagic[4] = {'P', 'N', 'R', 'A'};
constexpr uint16 kVersion = 2;
// magic, version, reserved, total size, style count, run count
constexpr size_t kHeaderSize = 4 + 2 + 2 + 4 + 4 + 4;
// size, shear, rotation, face, flags, spacing, colour, two name lengths
constexpr size_t kMinimumStyleSize = 4 + 4 + 4 + 2 + 4 + 1 + 4 + 1 + 1;
// an offset delta and a style index of one byte each
constexpr size_t kMinimumRunSize = 2;
// A 32-bit value takes at most five groups of seven bits.
constexpr int kMaximumVarintBytes = 5;
constexpr uint32 kLargestOffset = 0x7fffffff;

class Writer {
public:
  explicit Writer(std::string& out) : fOut(out) {}
  void U8(uint8 value) { fOut.push_back(static_cast<char>(value)); }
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
  // Unsigned LEB128: seven bits a byte, least significant first, the high bit set on
  // every byte but the last.
  void Varint(uint32 value)
  {
    while (value >= 0x80) {
      U8(static_cast<uint8>(value | 0x80));
      value >>= 7;
    }
    U8(static_cast<uint8>(value));
  }
  void Name(const char* name)
  {
    size_t length = std::strlen(name);
    U8(static_cast<uint8>(length));
    fOut.append(name, length);
  }
  // One entry of the style table.
  void Style(const text_run& run)
  {
    F32(run.font.Size());
    F32(run.font.Shear());
    F32(run.font.Rotation());
    U16(run.font.Face());
    U32(run.font.Flags());
    U8(run.font.Spacing());
    U8(run.color.red);
    U8(run.color.green);
    U8(run.color.blue);
    U8(run.color.alpha);
    Name(run.font.FamilyName());
    Name(run.font.StyleName());
  }

private:
  std::string& fOut;
};

class Reader {
public:
  Reader(const uint8* data, size_t length) : fData(data), fLength(length) {}
  bool Failed() const { return fFailed; }
  size_t Position() const { return fPosition; }
  size_t Left() const { return fFailed ? 0 : fLength - fPosition; }
  bool Has(size_t count) const { return !fFailed && fLength - fPosition >= count; }

  uint8 U8()
  {
    if (!Has(1)) {
      fFailed = true;
      return 0;
    }
    return fData[fPosition++];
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
  // Only the shortest form of a value that fits in 32 bits, so that every value
  // has exactly one encoding.
  uint32 Varint()
  {
    uint32 value = 0;
    for (int i = 0; i < kMaximumVarintBytes; i++) {
      uint8 byte = U8();
      if (fFailed)
        return 0;
      uint8 bits = byte & 0x7f;
      if (i == kMaximumVarintBytes - 1 && bits > 0x0f)
        break; // more than 32 bits
      value |= static_cast<uint32>(bits) << (7 * i);
      if ((byte & 0x80) == 0) {
        if (byte == 0 && i > 0)
          break; // a needless trailing group
        return value;
      }
    }
    fFailed = true;
    return 0;
  }
  // A name of at most limit bytes without NUL bytes.
  bool Name(size_t limit, std::string* name)
  {
    size_t size = U8();
    if (fFailed || size > limit || !Has(size))
      return fFailed = true, false;
    name->assign(reinterpret_cast<const char*>(fData + fPosition), size);
    fPosition += size;
    if (name->find('\0') != std::string::npos)
      return fFailed = true, false;
    return true;
  }

private:
  const uint8* fData;
  size_t fLength;
  size_t fPosition = 0;
  bool fFailed = false;
};

bool InRange(float value, float low, float high)
{
  return std::isfinite(value) && value >= low && value <= high;
}

// One entry of the style table as a run's font and colour; false for a bad entry.
bool ReadStyle(Reader& reader, text_run* style)
{
  float size = reader.F32();
  float shear = reader.F32();
  float rotation = reader.F32();
  uint16 face = reader.U16();
  uint32 flags = reader.U32();
  uint8 spacing = reader.U8();
  style->color.red = reader.U8();
  style->color.green = reader.U8();
  style->color.blue = reader.U8();
  style->color.alpha = reader.U8();
  std::string family, styleName;
  if (!reader.Name(B_FONT_FAMILY_LENGTH, &family) || !reader.Name(B_FONT_STYLE_LENGTH, &styleName))
    return false;
  if (!InRange(size, 1, 10000) || !InRange(shear, 45, 135) || !InRange(rotation, -360, 360))
    return false;
  BFont& font = style->font;
  // A family that is not installed here leaves the plain font's family.
  if (font.SetFamilyAndStyle(family.c_str(), styleName.c_str()) != B_OK)
    font.SetFamilyAndStyle(family.c_str(), nullptr);
  font.SetSize(size);
  font.SetShear(shear);
  font.SetRotation(rotation);
  if (font.Face() != face)
    font.SetFace(face);
  font.SetFlags(flags);
  font.SetSpacing(spacing);
  return true;
}

} // namespace

std::vector<uint8> RunArrayFlattener::Flatten(const text_run_array& runs)
{
  const int32 count = runs.Count();
  // The styles in the order of their first use, each with its index.
  std::string table;
  Writer tableWriter(table);
  std::unordered_map<std::string, uint32> indexes;
  std::string body;
  body.reserve(static_cast<size_t>(count) * 3);
  Writer bodyWriter(body);
  std::string entry;
  // Texts switch between a few styles: the last ones met are compared first, which
  // is cheaper than writing the entry out to look it up.
  constexpr int kRecent = 4;
  const text_run* recent[kRecent] = {};
  uint32 recentIndex[kRecent] = {};
  int nextRecent = 0;
  uint32 previous = 0;
  for (int32 i = 0; i < count; i++) {
    const text_run& run = runs.runs[i];
    int hit = 0;
    while (hit < kRecent && !(recent[hit] != nullptr && recent[hit]->font == run.font &&
                              recent[hit]->color == run.color))
      hit++;
    uint32 index = 0;
    if (hit < kRecent) {
      index = recentIndex[hit];
    } else {
      entry.clear();
      Writer(entry).Style(run);
      auto [found, added] = indexes.try_emplace(entry, static_cast<uint32>(indexes.size()));
      if (added)
        table += entry;
      index = found->second;
      recent[nextRecent] = &run;
      recentIndex[nextRecent] = index;
      nextRecent = (nextRecent + 1) % kRecent;
    }
    uint32 offset = run.offset > 0 ? static_cast<uint32>(run.offset) : 0;
    if (offset < previous)
      offset = previous;
    bodyWriter.Varint(offset - previous);
    bodyWriter.Varint(index);
    previous = offset;
  }

  std::string out;
  out.reserve(kHeaderSize + table.size() + body.size());
  Writer writer(out);
  for (uint8 byte : kMagic)
    writer.U8(byte);
  writer.U16(kVersion);
  writer.U16(0);
  writer.U32(static_cast<uint32>(kHeaderSize + table.size() + body.size()));
  writer.U32(static_cast<uint32>(indexes.size()));
  writer.U32(static_cast<uint32>(count));
  out += table;
  out += body;
  return std::vector<uint8>(out.begin(), out.end());
}

std::unique_ptr<text_run_array> RunArrayFlattener::Unflatten(const void* data, size_t length,
                                                             size_t* used)
{
  if (data == nullptr || length < kHeaderSize)
    return nullptr;
  const uint8* bytes = static_cast<const uint8*>(data);
  if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
    return nullptr;
  Reader header(bytes + sizeof(kMagic), kHeaderSize - sizeof(kMagic));
  uint16 version = header.U16();
  header.U16();
  uint32 total = header.U32();
  uint32 styleCount = header.U32();
  uint32 runCount = header.U32();
  if (version != kVersion || total < kHeaderSize || total > length)
    return nullptr;
  // Both counts must fit the block before anything is allocated for them.
  size_t room = total - kHeaderSize;
  if (styleCount > room / kMinimumStyleSize)
    return nullptr;
  room -= styleCount * kMinimumStyleSize;
  if (runCount > room / kMinimumRunSize)
    return nullptr;
  // A run needs a style to point to.
  if (runCount > 0 && styleCount == 0)
    return nullptr;

  Reader reader(bytes + kHeaderSize, total - kHeaderSize);
  std::vector<text_run> styles(styleCount);
  for (text_run& style : styles) {
    if (!ReadStyle(reader, &style))
      return nullptr;
  }
  auto runs = std::make_unique<text_run_array>(static_cast<int32>(runCount));
  uint32 offset = 0;
  for (uint32 i = 0; i < runCount; i++) {
    uint32 delta = reader.Varint();
    uint32 index = reader.Varint();
    if (reader.Failed() || delta > kLargestOffset - offset || index >= styleCount)
      return nullptr;
    offset += delta;
    text_run& run = runs->runs[i];
    run = styles[index];
    run.offset = static_cast<int32>(offset);
  }
  if (reader.Failed() || reader.Left() != 0)
    return nullptr;
  if (used != nullptr)
    *used = total;
  return runs;
}
