// SPDX-License-Identifier: MIT
// Writes the web page's shell from the layout table: every control as an
// element whose id is the control's name, at its place and size at the design
// density, with its text, colour, tab stop, default-button mark and
// accessible name; the style, the behaviour script and the font are taken
// from files and put inline, so that the page is one self-contained file.
//
//   korvalt_page_generator TEMPLATE STYLE NARROW_STYLE SCRIPT FONT OUTPUT
//   korvalt_page_generator --core SHELL CORE_JS CORE_WASM OUTPUT  (the page:
//                                            the shell with the core's script
//                                            and its WebAssembly as base64)
//   korvalt_page_generator --texts OUTPUT   (every text the window shows, for
//                                            cutting the font to its glyphs)
//   korvalt_page_generator --table OUTPUT   (the table as JSON, each place in
//                                            the window's coordinates, for the
//                                            page's tests)
//   korvalt_page_generator --manifest OUTPUT (the installed page's manifest)
//   korvalt_page_generator --icon SIZE SCALE OUTPUT  (the icon as a PNG
//                                            picture SIZE pixels square, each
//                                            pixel of its art SCALE pixels)
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fatal_report.hpp"
#include "ui/layout.hpp"
#include "ui/pixel_art.hpp"

namespace {

// The Exit button's glyph, the same pixel art as the desktop editions'.
const char* const* const door_xpm = korvalt::PixelArtRows(korvalt::PixelArt::ExitDoor);

using korvalt::Control;
using korvalt::ControlKind;
using korvalt::ControlRow;
using korvalt::Parent;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// The code point of the UTF-8 sequence at text[at], and the bytes it takes.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
  if (lead >= 0x80 && (lead < 0xc2 || lead > 0xf4)) throw std::runtime_error("a text is not UTF-8");
  if (at + length > text.size()) throw std::runtime_error("a text ends in a UTF-8 sequence");
  char32_t point = length == 1 ? lead : lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) throw std::runtime_error("a text is not UTF-8");
    point = (point << 6) | (byte(at + i) & 0x3f);
  }
  return {point, length};
}

// The page is ASCII only: the browser then reads it as 8-bit text, which it
// decodes about four times as fast as a page with one Cyrillic letter (that
// makes the whole page 16-bit text, 1.3 ms more for the page). Every other
// character is written as a reference (HTML) or an escape (JavaScript, JSON).

// Text for HTML element content and quoted attribute values.
std::string Escaped(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto [point, length] = CodePointAt(text, at);
    switch (point) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (point < 0x80)
          out += static_cast<char>(point);
        else
          out += "&#" + std::to_string(static_cast<std::uint32_t>(point)) + ';';
    }
    at += length;
  }
  return out;
}

// A code point as JavaScript's escapes of its UTF-16 units.
std::string JsEscape(char32_t point) {
  char hex[16];
  if (point < 0x10000)
    std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(point));
  else
    std::snprintf(hex, sizeof hex, "\\u%04x\\u%04x",
                  static_cast<unsigned>(0xd800 + ((point - 0x10000) >> 10)),
                  static_cast<unsigned>(0xdc00 + ((point - 0x10000) & 0x3ff)));
  return hex;
}

// A string as a JavaScript and JSON string literal.
std::string JsString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const auto [point, length] = CodePointAt(text, at);
    if (point == '"' || point == '\\') out += '\\';
    if (point < 0x80 && point != '<')
      out += static_cast<char>(point);
    else
      out += JsEscape(point);  // and never "</script>" inside the script
    at += length;
  }
  return out + "\"";
}

// A script's source with every character outside ASCII escaped (the same
// program: in its strings, regular expressions and names an escape is the
// character, and in a comment it does not matter).
std::string JsAscii(std::string_view source) {
  std::string out;
  for (std::size_t at = 0; at < source.size();) {
    const auto [point, length] = CodePointAt(source, at);
    if (point < 0x80)
      out += static_cast<char>(point);
    else
      out += JsEscape(point);
    at += length;
  }
  return out;
}

// The page as it is written: ASCII only, or the build fails.
std::string CheckedAscii(std::string page) {
  const auto at = std::find_if(page.begin(), page.end(), [](char c) { return (c & 0x80) != 0; });
  if (at != page.end())
    throw std::runtime_error("the page holds a character outside ASCII at byte " +
                             std::to_string(at - page.begin()) +
                             " (write it as a reference or an escape)");
  return page;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(v >> shift) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// PNG pictures of the icon's pixel art, for the installed page: each pixel
// a square of `scale` pixels, centred on a square of `size` filled with the
// icon's background colour (the colour of its second row). Palette colours,
// each row stored as a difference to the row above, compressed with
// DEFLATE's fixed codes and runs of the last byte: a picture of big square
// pixels is mostly runs.
class BitWriter {
 public:
  void Bits(unsigned value, int count) {  // least significant bit first
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  void Code(unsigned code, int length) {  // a Huffman code, most significant bit first
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  std::string Done() {
    if (used_ != 0) bytes_ += static_cast<char>(current_);
    return bytes_;
  }

 private:
  void Bit(unsigned bit) {
    current_ |= bit << used_;
    if (++used_ == 8) {
      bytes_ += static_cast<char>(current_);
      current_ = 0;
      used_ = 0;
    }
  }
  std::string bytes_;
  unsigned current_ = 0;
  int used_ = 0;
};

void Literal(BitWriter& out, unsigned value) {
  if (value < 144)
    out.Code(0x30 + value, 8);
  else if (value < 256)
    out.Code(0x190 + value - 144, 9);
  else if (value < 280)
    out.Code(value - 256, 7);
  else
    out.Code(0xC0 + value - 280, 8);
}

// A copy of the byte before, `length` (3 to 258) times.
void RepeatLast(BitWriter& out, unsigned length) {
  static constexpr unsigned kBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  unsigned code = 28;
  while (kBase[code] > length) --code;
  Literal(out, 257 + code);
  out.Bits(length - kBase[code], kExtra[code]);
  out.Code(0, 5);  // distance 1
}

std::string Deflated(std::string_view data) {
  BitWriter out;
  out.Bits(1, 1);  // the last block
  out.Bits(1, 2);  // with the fixed codes
  for (std::size_t i = 0; i < data.size();) {
    const unsigned char byte = static_cast<unsigned char>(data[i]);
    Literal(out, byte);
    std::size_t run = 0;
    while (i + 1 + run < data.size() && static_cast<unsigned char>(data[i + 1 + run]) == byte)
      ++run;
    i += 1 + run;
    for (; run >= 3;) {
      const std::size_t length = std::min<std::size_t>(run, 258);
      if (run - length == 1 || run - length == 2) {
        RepeatLast(out, static_cast<unsigned>(length - 3));
        run -= length - 3;
        continue;
      }
      RepeatLast(out, static_cast<unsigned>(length));
      run -= length;
    }
    for (; run > 0; --run) Literal(out, byte);
  }
  Literal(out, 256);
  return out.Done();
}

std::uint32_t Crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : data) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Chunk(std::string_view type, std::string_view data) {
  const std::string typed = std::string(type) + std::string(data);
  return BigEndian(static_cast<std::uint32_t>(data.size())) + typed + BigEndian(Crc32(typed));
}

std::string IconPng(int size, int scale) {
  const char* const* xpm = korvalt::PixelArtRows(korvalt::PixelArt::Icon);
  int width = 0, height = 0, colours = 0, chars = 0;
  if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &chars) != 4 || chars != 1 ||
      colours > 255 || width * scale > size || height * scale > size)
    throw std::runtime_error("the icon is not a one-character XPM that fits");
  std::string palette;
  int indexOf[256] = {};
  for (int i = 0; i < colours; ++i) {
    const std::string_view line = xpm[1 + i];
    unsigned rgb = 0;
    if (std::sscanf(line.data() + line.find(" c #") + 4, "%6x", &rgb) != 1)
      throw std::runtime_error("an icon colour that is not #RRGGBB");
    palette += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
    indexOf[static_cast<unsigned char>(line[0])] = i;
  }
  const int background = indexOf[static_cast<unsigned char>(xpm[1 + colours + 1][1])];
  const int offset = (size - width * scale) / 2;
  std::string rows, previous(static_cast<std::size_t>(size), '\0');
  for (int y = 0; y < size; ++y) {
    std::string row(static_cast<std::size_t>(size), static_cast<char>(background));
    const int artY = (y - offset) / scale;
    if (y >= offset && artY < height) {
      for (int x = 0; x < width * scale; ++x) {
        row[static_cast<std::size_t>(offset + x)] = static_cast<char>(
            indexOf[static_cast<unsigned char>(xpm[1 + colours + artY][x / scale])]);
      }
    }
    rows += '\2';  // the filter "up": each byte less the one above it
    for (int x = 0; x < size; ++x) rows += static_cast<char>(row[x] - previous[x]);
    previous = row;
  }
  std::uint32_t a = 1, b = 0;  // Adler-32 of the raw rows
  for (const char c : rows) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  const std::string header = BigEndian(size) + BigEndian(size) + std::string("\x08\x03\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("PLTE", palette) +
         Chunk("IDAT", std::string("\x78\x01", 2) + Deflated(rows) + BigEndian((b << 16) | a)) +
         Chunk("IEND", "");
}

// The web app manifest of the installed page: its name the window's
// caption, its short name the caption's first word, the icons that
// korvalt_page_generator --icon writes.
std::string Manifest() {
  const std::string_view caption = korvalt::kWindowCaption;
  std::ostringstream json;
  json << "{\"name\":" << JsString(caption)
       << ",\"short_name\":" << JsString(caption.substr(0, caption.find(' ')))
       << ",\"lang\":\"ru\",\"start_url\":\"./\",\"scope\":\"./\",\"display\":\"standalone\""
          ",\"background_color\":\"#efefef\",\"theme_color\":\"#efefef\",\"icons\":["
          "{\"src\":\"icon-192.png\",\"sizes\":\"192x192\",\"type\":\"image/png\"},"
          "{\"src\":\"icon-512.png\",\"sizes\":\"512x512\",\"type\":\"image/png\"},"
          "{\"src\":\"icon-maskable.png\",\"sizes\":\"512x512\",\"type\":\"image/png\","
          "\"purpose\":\"maskable\"}]}\n";
  return json.str();
}

std::string Name(Control c) { return std::string(korvalt::RowOf(c).name); }

// The group box a parent names, if it is one.
std::optional<Control> GroupOf(Parent p) {
  switch (p) {
    case Parent::GroupBox1: return Control::GroupBox1;
    case Parent::GroupBox2: return Control::GroupBox2;
    case Parent::Window: break;
  }
  return std::nullopt;
}

// The glyph as an SVG picture of square pixels; transparent pixels are left out.
std::string GlyphSvg() {
  int width = 0, height = 0, colours = 0, chars = 0;
  if (std::sscanf(door_xpm[0], "%d %d %d %d", &width, &height, &colours, &chars) != 4 || chars != 1)
    throw std::runtime_error("the glyph is not a one-character XPM");
  std::string colourOf[256];
  for (int i = 1; i <= colours; ++i) {
    const std::string_view line = door_xpm[i];
    const auto c = line.find(" c ");
    if (c == std::string_view::npos) throw std::runtime_error("an XPM colour without 'c'");
    const std::string_view value = line.substr(c + 3);
    colourOf[static_cast<unsigned char>(line[0])] = value == "None" ? "" : std::string(value);
  }
  std::ostringstream svg;
  svg << "<svg class=\"glyph\" aria-hidden=\"true\" viewBox=\"0 0 " << width << ' ' << height
      << "\" width=\"" << width << "\" height=\"" << height << "\" shape-rendering=\"crispEdges\">";
  for (int y = 0; y < height; ++y) {
    const std::string_view row = door_xpm[1 + colours + y];
    for (int x = 0; x < width; ++x) {
      const std::string& colour = colourOf[static_cast<unsigned char>(row[x])];
      if (colour.empty()) continue;
      svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\" fill=\"" << colour
          << "\"/>";
    }
  }
  svg << "</svg>";
  return svg.str();
}

// The place of every control, as the table gives it at the design density.
std::string PlacementStyle(const korvalt::WindowLayout& layout) {
  std::ostringstream css;
  css << "#window{width:" << layout.clientWidth << "px;height:" << layout.clientHeight
      << "px;font-size:" << layout.fontPixels << "px;line-height:" << korvalt::kDesignTextHeight
      << "px}\n";
  for (const ControlRow& c : layout.controls) {
    css << '#' << c.name << "{left:" << c.rect.left << "px;top:" << c.rect.top << "px;";
    // A caption beside a box is as wide as its text.
    if (!korvalt::IsSizedToText(c.kind)) css << "width:" << c.rect.width << "px;";
    css << "height:" << c.rect.height << "px";
    if (korvalt::HasOwnFont(c.kind)) css << ";font-size:" << layout.ownFontPixels << "px";
    if (c.colour) {
      css << ";color:rgb(" << int{c.colour->red} << ',' << int{c.colour->green} << ','
          << int{c.colour->blue} << ')';
    }
    css << "}\n";
  }
  return css.str();
}

// The heading: the leading centred lines of the heading's colour (the
// credit line below them has a colour of its own).
bool IsHeadingLine(const ControlRow& c) {
  const ControlRow& first = korvalt::DesignLayout().controls.front();
  if (c.kind != ControlKind::CentredLabel || c.colour != first.colour) return false;
  for (const ControlRow& before : korvalt::DesignLayout().controls) {
    if (&before == &c) return true;
    if (before.kind != ControlKind::CentredLabel || before.colour != first.colour) return false;
  }
  return false;
}

// The window's controls, the heading counted as one, in the order one
// column shows them: first what spans the window (the heading, the credit
// line) top to bottom, then the left column top to bottom, then the right
// one. Controls of a column on the same line stay one row.
struct FlowItem {
  std::string selector;
  korvalt::ControlRect rect;
};
std::vector<std::vector<FlowItem>> FlowRows(const korvalt::WindowLayout& layout) {
  std::vector<FlowItem> items;
  bool heading = false;
  for (const ControlRow& c : layout.controls) {
    if (c.parent != Parent::Window) continue;
    if (IsHeadingLine(c)) {
      if (!heading) items.push_back({"#heading", c.rect});
      heading = true;
      continue;
    }
    std::string selector = "#";
    selector += c.name;
    items.push_back({selector, c.rect});
  }
  const int width = layout.clientWidth;
  auto spans = [&](const FlowItem& i) { return 4 * i.rect.width >= 3 * width; };
  auto column = [&](const FlowItem& i) { return spans(i) ? 0 : 2 * i.rect.left < width ? 1 : 2; };
  std::stable_sort(items.begin(), items.end(), [&](const FlowItem& a, const FlowItem& b) {
    if (column(a) != column(b)) return column(a) < column(b);
    if (a.rect.top != b.rect.top) return a.rect.top < b.rect.top;
    return a.rect.left < b.rect.left;
  });
  std::vector<std::vector<FlowItem>> rows;
  for (const FlowItem& i : items) {
    if (rows.empty() || column(rows.back().front()) != column(i) ||
        rows.back().front().rect.top != i.rect.top)
      rows.emplace_back();
    rows.back().push_back(i);
  }
  return rows;
}

// Every rule of a style sheet of plain rules (no nested blocks), each of its
// selectors prefixed.
std::string Prefixed(std::string_view css, std::string_view prefix) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = css.find('{', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = css.find('}', open);
    if (close == std::string_view::npos) throw std::runtime_error("a rule without its end");
    std::string_view selectors = css.substr(at, open - at);
    // A comment before a rule is left out.
    while (selectors.find("*/") != std::string_view::npos)
      selectors.remove_prefix(selectors.find("*/") + 2);
    const char* separator = "";
    std::size_t from = 0;
    while (from <= selectors.size()) {
      std::size_t comma = selectors.find(',', from);
      if (comma == std::string_view::npos) comma = selectors.size();
      std::string_view one = selectors.substr(from, comma - from);
      while (!one.empty() && std::isspace(static_cast<unsigned char>(one.front())))
        one.remove_prefix(1);
      out += separator;
      out += prefix;
      out += one;
      separator = ",";
      from = comma + 1;
    }
    out += css.substr(open, close - open + 1);
    out += '\n';
    at = close + 1;
  }
  return out;
}

// The one-column layout: the look of page-narrow.css, and each control's
// place in the column from the table, for a screen narrower than the window
// and, under html.flow, for text that does not fit the window's places.
std::string FlowStyle(const korvalt::WindowLayout& layout, std::string_view look) {
  const auto rows = FlowRows(layout);
  std::size_t columns = 1;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  std::ostringstream css;
  css << look << "#window{grid-template-columns:repeat(" << columns << ",minmax(0,1fr))}\n";
  int order = 0;
  for (const auto& row : rows) {
    const std::size_t span = columns % row.size() == 0 ? columns / row.size() : columns;
    for (const FlowItem& i : row)
      css << "#window " << i.selector << "{order:" << order++ << ";grid-column:span " << span
          << "}\n";
  }
  const std::string rules = css.str();
  return "@media (width < " + std::to_string(layout.clientWidth) + "px){\n" + rules + "}\n" +
         Prefixed(rules, "html.flow ");
}

std::string ControlElement(const ControlRow& c, const std::string& children) {
  const std::string id = std::string(c.name);
  const std::string text = Escaped(c.text);
  const std::string accessible = Escaped(korvalt::AccessibleNameOf(c.id));
  switch (c.kind) {
    case ControlKind::CentredLabel:
      return "<div id=\"" + id + "\" class=\"heading\">" + text + "</div>";
    case ControlKind::Label: {
      // A caption names the box that points to it.
      for (const ControlRow& box : korvalt::DesignLayout().controls) {
        if (box.caption == c.id) {
          return "<label id=\"" + id + "\" class=\"caption\" for=\"" + std::string(box.name) +
                 "\">" + text + "</label>";
        }
      }
      return "<div id=\"" + id + "\" class=\"caption\">" + text + "</div>";
    }
    case ControlKind::GroupBox:
      return "<div id=\"" + id + "\" class=\"group\" role=\"group\" aria-labelledby=\"" + id +
             "-title\"><div class=\"frame\"></div><span class=\"title\" id=\"" + id + "-title\">" +
             text + "</span>" + children + "</div>";
    case ControlKind::Edit: {
      std::string named;
      if (!c.caption && *korvalt::AccessibleNameOf(c.id) != '\0')
        named = " aria-label=\"" + accessible + "\"";
      // A phone offers its number keyboard, which has the separator keys,
      // for every box but the status line.
      const char* mode =
          c.id == korvalt::BoxOf(korvalt::OutputBox::Ready) ? "" : " inputmode=\"decimal\"";
      return "<input id=\"" + id + "\" class=\"edit\" type=\"text\"" + mode + " value=\"" + text +
             "\"" + named + " spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\">";
    }
    case ControlKind::Button:
    case ControlKind::GlyphButton: {
      const std::string glyph = c.kind == ControlKind::GlyphButton ? GlyphSvg() : "";
      const std::string defaultMark = c.defaultButton ? " default" : "";
      return "<button id=\"" + id + "\" class=\"button" + defaultMark + "\" type=\"button\">" +
             glyph + "<span>" + text + "</span></button>";
    }
  }
  return {};
}

// The labels that name no box (the heading and the credit line) first, then
// the controls in tab order, each group with its boxes, each box after its
// caption: the document order is the focus order, so the browser needs no
// tab indices, and a reader meets each box's name before the box.
std::string WindowMarkup() {
  const korvalt::WindowLayout& layout = korvalt::DesignLayout();
  std::string markup;
  bool headingOpen = false;
  for (const ControlRow& c : layout.controls) {
    if (c.parent != Parent::Window || !korvalt::IsLabel(c.kind)) continue;
    const bool heading = IsHeadingLine(c);
    if (heading && !headingOpen) markup += "<h1 id=\"heading\">";
    if (!heading && headingOpen) markup += "</h1>\n";
    headingOpen = heading;
    markup += ControlElement(c, {});
    if (!heading) markup += "\n";
  }
  if (headingOpen) markup += "</h1>\n";
  auto boxWithCaption = [&](const ControlRow& box) {
    std::string out;
    if (box.caption) out += ControlElement(layout[*box.caption], {});
    return out + ControlElement(box, {});
  };
  // The tab stops of one group are consecutive in the tab order.
  std::optional<Control> openGroup;
  std::string children;
  auto closeGroup = [&] {
    if (openGroup) markup += ControlElement(layout[*openGroup], children) + "\n";
    openGroup.reset();
    children.clear();
  };
  for (const Control id : korvalt::TabOrder()) {
    const ControlRow& c = layout[id];
    const std::optional<Control> group = GroupOf(c.parent);
    if (group != openGroup) closeGroup();
    openGroup = group;
    if (group)
      children += boxWithCaption(c);
    else
      markup += boxWithCaption(c) + "\n";
  }
  closeGroup();
  return markup;
}

// What the page says when its core cannot run: with a script, above the
// browser's reason in the Application Error box; with none, in the markup.
constexpr const char* kCannotStart = "The calculator cannot start in this browser.";
constexpr const char* kNoScript =
    "The calculator cannot start in this browser: it needs JavaScript and WebAssembly, and no "
    "script runs on this page.";

// The width of a group's frame line and of the light line beside it.
constexpr int kGroupFrameWidth = 2;

// What the script needs of the table: the tab cycle, the default button,
// each command's button, the boxes' captions for announcing results.
std::string LayoutData() {
  std::ostringstream js;
  js << "const kLayout={tabOrder:[";
  for (const Control c : korvalt::TabOrder()) js << JsString(Name(c)) << ',';
  js << "],defaultButton:";
  for (const ControlRow& c : korvalt::DesignLayout().controls) {
    if (c.defaultButton) js << JsString(c.name);
  }
  js << ",calculate:" << JsString(Name(Control::bProcess))
     << ",clear:" << JsString(Name(Control::bClear)) << ",exit:" << JsString(Name(Control::bbExit))
     << ",results:[";
  for (const korvalt::OutputBox box :
       {korvalt::OutputBox::Ed, korvalt::OutputBox::E0, korvalt::OutputBox::Ready}) {
    const Control c = korvalt::BoxOf(box);
    js << '[' << JsString(Name(c)) << ',' << JsString(korvalt::AccessibleNameOf(c)) << "],";
  }
  // Each caption's room: from its left edge to its parent's inner edge (a
  // group's frame is kept clear by the frame's own width on either side),
  // one line high.
  js << "],captions:[";
  const korvalt::WindowLayout& layout = korvalt::DesignLayout();
  for (const ControlRow& c : layout.controls) {
    if (!korvalt::IsSizedToText(c.kind)) continue;
    const std::optional<Control> group = GroupOf(c.parent);
    const int parentWidth = group ? layout[*group].rect.width : layout.clientWidth;
    js << '[' << JsString(c.name) << ',' << parentWidth - c.rect.left - 2 * kGroupFrameWidth << ','
       << c.rect.height << "],";
  }
  js << "],fatalCaption:" << JsString(korvalt::kFatalReportCaption)
     << ",cannotStart:" << JsString(kCannotStart);
  js << ",width:" << korvalt::DesignLayout().clientWidth
     << ",height:" << korvalt::DesignLayout().clientHeight << "};\n";
  return js.str();
}

// Every occurrence of mark replaced by with; the template must hold at least one.
std::string Replaced(std::string text, std::string_view mark, const std::string& with) {
  auto at = text.find(mark);
  if (at == std::string::npos) throw std::runtime_error("the template lacks " + std::string(mark));
  for (; at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
  return text;
}

// The page: the shell with the core's script (emscripten's, which loads the
// WebAssembly from bytes the page's script gives it) and the WebAssembly as
// base64 in a comment (base64 holds no "--" or ">" that could end it).
std::string WithCore(const std::string& shell, const std::string& script, const std::string& wasm) {
  std::string lower(script.size(), ' ');
  std::transform(script.begin(), script.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find("</script") != std::string::npos || lower.find("<!--") != std::string::npos)
    throw std::runtime_error("the core's script holds text that would end its element");
  return CheckedAscii(
      Replaced(Replaced(shell, "@CORE_SCRIPT@", JsAscii(script)), "@CORE_BINARY@", Base64(wasm)));
}

const char* KindName(ControlKind k) {
  switch (k) {
    case ControlKind::Label: return "Label";
    case ControlKind::CentredLabel: return "CentredLabel";
    case ControlKind::GroupBox: return "GroupBox";
    case ControlKind::Edit: return "Edit";
    case ControlKind::Button: return "Button";
    case ControlKind::GlyphButton: return "GlyphButton";
  }
  return "";
}

// The design layout with every place in the window's coordinates.
std::string TableJson() {
  const korvalt::WindowLayout& layout = korvalt::DesignLayout();
  auto origin = [&](Parent p) {
    const std::optional<Control> group = GroupOf(p);
    return group ? layout[*group].rect : korvalt::ControlRect{};
  };
  std::ostringstream json;
  json << "{\"caption\":" << JsString(korvalt::kWindowCaption)
       << ",\"width\":" << layout.clientWidth << ",\"height\":" << layout.clientHeight
       << ",\"fontPixels\":" << layout.fontPixels << ",\"controls\":[";
  const char* separator = "";
  for (const ControlRow& c : layout.controls) {
    const korvalt::ControlRect o = origin(c.parent);
    json << separator << "{\"name\":" << JsString(c.name) << ",\"kind\":\"" << KindName(c.kind)
         << "\",\"left\":" << o.left + c.rect.left << ",\"top\":" << o.top + c.rect.top
         << ",\"width\":" << c.rect.width << ",\"height\":" << c.rect.height
         << ",\"sizedToText\":" << (korvalt::IsSizedToText(c.kind) ? "true" : "false")
         << ",\"text\":" << JsString(c.text)
         << ",\"accessibleName\":" << JsString(korvalt::AccessibleNameOf(c.id))
         << ",\"defaultButton\":" << (c.defaultButton ? "true" : "false") << "}";
    separator = ",";
  }
  json << "],\"tabOrder\":[";
  separator = "";
  for (const Control c : korvalt::TabOrder()) {
    json << separator << JsString(Name(c));
    separator = ",";
  }
  json << "]}\n";
  return json.str();
}

std::string AllTexts() {
  std::string texts = std::string(korvalt::kWindowCaption) + korvalt::kFatalReportCaption +
                      kCannotStart + kNoScript;
  for (const ControlRow& c : korvalt::DesignLayout().controls) {
    texts += c.text;
    texts += korvalt::AccessibleNameOf(c.id);
  }
  return texts + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string_view(argv[1]) == "--texts") {
      WriteFile(argv[2], AllTexts());
      return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--manifest") {
      WriteFile(argv[2], Manifest());
      return 0;
    }
    if (argc == 5 && std::string_view(argv[1]) == "--icon") {
      WriteFile(argv[4], IconPng(std::stoi(argv[2]), std::stoi(argv[3])));
      return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--table") {
      WriteFile(argv[2], TableJson());
      return 0;
    }
    if (argc == 6 && std::string_view(argv[1]) == "--core") {
      WriteFile(argv[5], WithCore(ReadFile(argv[2]), ReadFile(argv[3]), ReadFile(argv[4])));
      return 0;
    }
    if (argc != 7) {
      std::cerr << "usage: korvalt_page_generator TEMPLATE STYLE NARROW_STYLE SCRIPT FONT OUTPUT\n"
                   "       korvalt_page_generator --core SHELL CORE_JS CORE_WASM OUTPUT\n"
                   "       korvalt_page_generator --texts OUTPUT\n"
                   "       korvalt_page_generator --table OUTPUT\n"
                   "       korvalt_page_generator --manifest OUTPUT\n"
                   "       korvalt_page_generator --icon SIZE SCALE OUTPUT\n";
      return 2;
    }
    std::string page = ReadFile(argv[1]);
    page = Replaced(page, "@CAPTION@", Escaped(korvalt::kWindowCaption));
    page = Replaced(page, "@FONT@", Base64(ReadFile(argv[5])));
    page = Replaced(page, "@STYLE@",
                    ReadFile(argv[2]) + PlacementStyle(korvalt::DesignLayout()) +
                        FlowStyle(korvalt::DesignLayout(), ReadFile(argv[3])));
    page = Replaced(page, "@WINDOW@", WindowMarkup());
    page = Replaced(page, "@FATAL_CAPTION@", Escaped(korvalt::kFatalReportCaption));
    page = Replaced(page, "@NO_SCRIPT@", Escaped(kNoScript));
    page = Replaced(page, "@SCRIPT@", LayoutData() + JsAscii(ReadFile(argv[4])));
    WriteFile(argv[6], page);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "korvalt_page_generator: " << e.what() << '\n';
    return 1;
  }
}
