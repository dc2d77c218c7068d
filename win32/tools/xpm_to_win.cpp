// SPDX-License-Identifier: MIT
// Build-time helper of the Windows edition: turns the program's pixel art
// (ui/pixel_art.hpp, compiled in with it) into Windows resource files. Runs
// on the build machine; plain C++ without any library. PICTURE is icon,
// small-icon or exit-door.
//
//   xpm_to_win icon PICTURE32 PICTURE16 OUT.ico
//       A 16-colour icon with the two pictures as its 32 x 32 and 16 x 16
//       images. No pixel is transparent.
//
//   xpm_to_win glyph PICTURE OUT.bmp
//       A 24-bit bitmap holding two images side by side: the picture, and
//       its disabled form (dark pixels grey, the rest transparent). The
//       transparent pixels ("None") are magenta, the bitmap's mask colour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ui/pixel_art.hpp"

namespace {

// Turns one named pixel picture into palette indices, then lays those out byte by byte as an icon
// or a bitmap. main picks the mode and LoadXpm builds a checked Picture. WriteIcon or WriteGlyph
// then assembles the whole file in a string through Put16 and Put32 and hands it to Write as the
// last step. Errors go to Fail, which ends the process, so bad arguments or pictures stop the run
// before an output file is opened.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool transparent = false;
  int Luminance() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

// LoadXpm fills pixels with exactly width * height indices, each inside palette. At and the
// writers index without checks and depend on that.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> palette;  // in the order the XPM declares its colours
  std::vector<int> pixels;   // palette indices, row by row from the top
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The non-zero exit status lets a build step notice the failure. Because this never returns,
// callers use their values right after a check without an else branch.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "xpm_to_win: %s\n", message.c_str());
  std::exit(1);
}

// The rows of the pixel art named `name`.
std::vector<std::string> XpmRows(const std::string& name) {
  using korvalt::PixelArt;
  // Stays null when no name matches, and must be tested before rows[0] is read.
  const char* const* rows = nullptr;
  if (name == "icon") rows = korvalt::PixelArtRows(PixelArt::Icon);
  if (name == "small-icon") rows = korvalt::PixelArtRows(PixelArt::SmallIcon);
  if (name == "exit-door") rows = korvalt::PixelArtRows(PixelArt::ExitDoor);
  if (rows == nullptr) Fail("no picture named " + name);
  int width = 0, height = 0, colours = 0;
  // The height and colour count decide how many row pointers are copied below, so both must be
  // positive first.
  if (std::sscanf(rows[0], "%d %d %d", &width, &height, &colours) != 3 || height <= 0 ||
      colours <= 0) {
    Fail("unsupported XPM header in " + name);
  }
  // One header row, then the colours, then the pixel rows: a header of "16 16 4 1" gives 1 + 4 +
  // 16 = 21 strings.
  return std::vector<std::string>(rows, rows + 1 + colours + height);
}

Picture LoadXpm(const std::string& path) {
  const std::vector<std::string> s = XpmRows(path);
  if (s.empty()) Fail("no XPM header in " + path);
  int colours = 0, charsPerPixel = 0;
  Picture p;
  // One character per pixel is required because the index below is keyed by a single char and a
  // row's length is compared directly with the width.
  if (std::sscanf(s[0].c_str(), "%d %d %d %d", &p.width, &p.height, &colours, &charsPerPixel) !=
          4 ||
      charsPerPixel != 1 || p.width <= 0 || p.height <= 0 || colours <= 0)
    Fail("unsupported XPM header in " + path);
  if (s.size() != static_cast<std::size_t>(1 + colours + p.height))
    Fail("wrong line count in " + path);
  std::map<char, int> index;
  for (int c = 0; c < colours; ++c) {
    const std::string& line = s[static_cast<std::size_t>(1 + c)];
    // The pixel character is line[0], which may itself be a space. Everything after " c " is taken
    // as the colour, so a line with further keys behind it is refused.
    const std::size_t key = line.find(" c ");
    if (line.empty() || key == std::string::npos) Fail("bad colour line '" + line + "'");
    const std::string value = line.substr(key + 3);
    Rgb rgb;
    unsigned hex = 0;
    if (value == "None") {
      rgb.transparent = true;
    } else if (value.size() == 7 && value[0] == '#' &&
               std::sscanf(value.c_str() + 1, "%6x", &hex) == 1) {
      // For #1A2B3C the shifts leave 1A, 1A2B and 1A2B3C, and the cast keeps the low byte of each:
      // 1A, 2B, 3C.
      rgb.r = static_cast<std::uint8_t>(hex >> 16);
      rgb.g = static_cast<std::uint8_t>(hex >> 8);
      rgb.b = static_cast<std::uint8_t>(hex);
    } else {
      Fail("unsupported colour '" + value + "'");
    }
    // c equals the position the colour takes in the palette by the push_back below. If two lines
    // declare the same character, the later one wins and both stay in the palette.
    index[line[0]] = c;
    p.palette.push_back(rgb);
  }
  for (int y = 0; y < p.height; ++y) {
    const std::string& row = s[static_cast<std::size_t>(1 + colours + y)];
    if (static_cast<int>(row.size()) != p.width) Fail("bad pixel row " + std::to_string(y));
    for (char ch : row) {
      const auto it = index.find(ch);
      if (it == index.end()) Fail(std::string("unknown pixel character ") + ch);
      p.pixels.push_back(it->second);
    }
  }
  return p;
}

// Low byte first, as both file formats need, whatever the byte order of the build machine.
void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Write(const std::string& path, const std::string& data) {
  // Binary mode keeps bytes equal to a newline from being expanded on Windows, which would shift
  // all data behind them. A failed open also makes the write below fail, so one check covers both.
  std::ofstream out(path, std::ios::binary);
  if (!out.write(data.data(), static_cast<std::streamsize>(data.size())))
    Fail("cannot write " + path);
}

// One icon image: BITMAPINFOHEADER, 16-colour palette, 4-bit colour rows and
// the 1-bit mask rows (all opaque), both bottom-up with rows padded to 4 bytes.
std::string IconImage(const Picture& p, int size, const std::vector<int>& pixels) {
  // Rounds the row's bits up to whole 32-bit units. Size 16 has 64 colour bits, giving 8 bytes,
  // and 16 mask bits, giving 4 bytes; size 32 gives 16 and 4.
  const int xorStride = ((size * 4 + 31) / 32) * 4;
  const int andStride = ((size + 31) / 32) * 4;
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, static_cast<std::uint32_t>(2 * size));  // colour and mask halves
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>((xorStride + andStride) * size));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 16);
  Put32(out, 0);
  // The header announces 4 bits per pixel, so 16 entries are always written, the unused ones
  // black. Entries are blue, green, red, zero.
  for (int i = 0; i < 16; ++i) {
    const Rgb c =
        i < static_cast<int>(p.palette.size()) ? p.palette[static_cast<std::size_t>(i)] : Rgb{};
    out += static_cast<char>(c.b);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.r);
    out += '\0';
  }
  for (int y = size - 1; y >= 0; --y) {
    std::string row(static_cast<std::size_t>(xorStride), '\0');
    for (int x = 0; x < size; ++x) {
      const int v = pixels[static_cast<std::size_t>(y * size + x)];
      // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
      // CheckIconPicture's limit of 16 colours keeps v within four bits.
      row[static_cast<std::size_t>(x / 2)] |= static_cast<char>(x % 2 ? v : v << 4);
    }
    out += row;
  }
  // Zero mask bits mean opaque.
  out.append(static_cast<std::size_t>(andStride * size), '\0');
  return out;
}

// Must run before IconImage, which trusts the size and writes only 16 palette entries. A
// transparent colour is refused even if no pixel uses it, since the mask could not show it and it
// would come out black.
void CheckIconPicture(const Picture& p, int size) {
  if (p.width != size || p.height != size || p.palette.size() > 16)
    Fail("an icon picture must be " + std::to_string(size) + " x " + std::to_string(size) +
         ", at most 16 colours");
  for (const Rgb& c : p.palette)
    if (c.transparent) Fail("the icon has no transparent pixels");
}

void WriteIcon(const Picture& big, const Picture& small, const std::string& path) {
  CheckIconPicture(big, 32);
  CheckIconPicture(small, 16);
  const std::string images[] = {IconImage(big, 32, big.pixels), IconImage(small, 16, small.pixels)};
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // icon
  Put16(out, 2);
  // The images start behind the 6-byte header and two 16-byte directory entries, at 38. The first
  // takes 40 + 64 + (16 + 4) * 32 = 744 bytes, so the second starts at 782.
  std::uint32_t offset = 6 + 2 * 16;
  const int sizes[] = {32, 16};
  for (int i = 0; i < 2; ++i) {
    out += static_cast<char>(sizes[i]);
    out += static_cast<char>(sizes[i]);
    out += static_cast<char>(16);  // colours
    out += '\0';
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  // Same order as sizes and the offsets above, or the directory would point at the wrong image.
  for (const std::string& image : images) out += image;
  Write(path, out);
}

void WriteGlyph(const Picture& p, const std::string& path) {
  const Rgb mask{0xFF, 0x00, 0xFF, false};
  const Rgb grey{0x80, 0x80, 0x80, false};
  const int width = 2 * p.width;
  // For a picture 5 pixels wide, the doubled row has 10 pixels or 30 bytes, padded to 32.
  const int stride = ((width * 24 + 31) / 32) * 4;
  std::string bits;
  // A positive height in the header means the bottom row is stored first.
  for (int y = p.height - 1; y >= 0; --y) {
    std::string row;
    for (int half = 0; half < 2; ++half) {
      for (int x = 0; x < p.width; ++x) {
        const Rgb c = p.palette[static_cast<std::size_t>(p.At(x, y))];
        Rgb shown = c.transparent ? mask : c;
        // Transparency is tested first because a transparent colour has zero components and would
        // count as dark. Pure red has luminance 76 and turns grey; pure yellow has 225 and becomes
        // mask.
        if (half == 1) shown = c.transparent || c.Luminance() >= 128 ? mask : grey;
        row += static_cast<char>(shown.b);
        row += static_cast<char>(shown.g);
        row += static_cast<char>(shown.r);
      }
    }
    row.resize(static_cast<std::size_t>(stride), '\0');
    bits += row;
  }
  std::string out = "BM";
  // The total is the 14-byte file header, the 40-byte info header and the pixels. With no palette,
  // the pixels begin at 54.
  Put32(out, static_cast<std::uint32_t>(14 + 40 + bits.size()));
  Put32(out, 0);
  Put32(out, 14 + 40);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(p.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(bits.size()));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  Write(path, out + bits);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  // argc counts the program name too, so icon takes four words after it and glyph three. A wrong
  // count ends in the usage message, like an unknown mode.
  if (mode == "icon" && argc == 5) {
    WriteIcon(LoadXpm(argv[2]), LoadXpm(argv[3]), argv[4]);
  } else if (mode == "glyph" && argc == 4) {
    WriteGlyph(LoadXpm(argv[2]), argv[3]);
  } else {
    Fail("usage: xpm_to_win icon PICTURE32 PICTURE16 OUT.ico | glyph PICTURE OUT.bmp");
  }
  return 0;
}
