// SPDX-License-Identifier: MIT
// Build-time helper for the packaged icons.
//
//   korvalt_icon_tool scale PICTURE SIZE OUT.png
//       Writes the pixel art PICTURE (an XPM, the window's own icon) as a
//       SIZE x SIZE PNG by nearest-neighbour sampling, so no pixel is blurred:
//       at whole multiples of the picture's size every pixel becomes a square
//       block, in between some rows and columns are repeated.
//
//   korvalt_icon_tool compare ICON.svg PICTURE
//       Draws the scalable icon on the pixel grid of its view box and fails
//       unless it gives exactly the pixels of PICTURE. The scalable icon may
//       only use whole-pixel <rect> elements, filled with a colour of their
//       own or of the enclosing <g>, which is what keeps it sharp.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "korvalt_icon_tool: %s\n", message.c_str());
  return 1;
}

std::optional<QImage> LoadPicture(const char* path) {
  QImage image(QString::fromLocal8Bit(path));
  if (image.isNull()) return std::nullopt;
  return image.convertToFormat(QImage::Format_ARGB32);
}

int Scale(const char* picturePath, const char* sizeText, const char* outPath) {
  const auto picture = LoadPicture(picturePath);
  if (!picture) return Fail(std::string("cannot read ") + picturePath);
  const int size = std::atoi(sizeText);
  if (size < 1 || size > 1024) return Fail(std::string("bad size ") + sizeText);

  // Pixel (x, y) of the output takes the picture's pixel under its centre.
  QImage out(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    const int sy = (2 * y + 1) * picture->height() / (2 * size);
    for (int x = 0; x < size; ++x) {
      const int sx = (2 * x + 1) * picture->width() / (2 * size);
      out.setPixel(x, y, picture->pixel(sx, sy));
    }
  }
  if (!out.save(QString::fromLocal8Bit(outPath), "PNG"))
    return Fail(std::string("cannot write ") + outPath);
  return 0;
}

// Qt's regular expressions rather than std::regex: g++ 12 raises about two
// hundred false "may be used uninitialized" alarms inside libstdc++'s regex
// and std::function code when it is built with the sanitizers.
std::optional<std::string> Attribute(const QString& attributes, const QString& name) {
  const QRegularExpression pattern("(?:^|\\s)" + QRegularExpression::escape(name) +
                                   "\\s*=\\s*\"([^\"]*)\"");
  const QRegularExpressionMatch match = pattern.match(attributes);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toStdString();
}

std::optional<int> WholeNumber(const std::optional<std::string>& text) {
  static const QRegularExpression digits(QRegularExpression::anchoredPattern("[0-9]+"));
  if (!text || !digits.match(QString::fromStdString(*text)).hasMatch()) return std::nullopt;
  return std::stoi(*text);
}

int Compare(const char* svgPath, const char* picturePath) {
  const auto picture = LoadPicture(picturePath);
  if (!picture) return Fail(std::string("cannot read ") + picturePath);
  QFile file(QString::fromLocal8Bit(svgPath));
  if (!file.open(QIODevice::ReadOnly)) return Fail(std::string("cannot read ") + svgPath);
  QString svg = QString::fromUtf8(file.readAll());
  // Comments may mention element names; they draw nothing.
  svg.remove(QRegularExpression("<!--[\\s\\S]*?-->"));

  QImage drawn;
  std::vector<std::string> fills;
  const QRegularExpression tag("<(/?)([A-Za-z][A-Za-z0-9:]*)([^>]*?)(/?)>");
  for (auto it = tag.globalMatch(svg); it.hasNext();) {
    const QRegularExpressionMatch element = it.next();
    const bool closing = !element.captured(1).isEmpty();
    const std::string name = element.captured(2).toStdString();
    const QString attributes = element.captured(3);
    const bool empty = !element.captured(4).isEmpty();

    if (name == "svg" && !closing) {
      const auto width = WholeNumber(Attribute(attributes, "width"));
      const auto height = WholeNumber(Attribute(attributes, "height"));
      const auto viewBox = Attribute(attributes, "viewBox");
      if (!width || !height || !viewBox ||
          *viewBox != "0 0 " + std::to_string(*width) + " " + std::to_string(*height))
        return Fail("the <svg> element needs whole width and height and a matching viewBox");
      drawn = QImage(*width, *height, QImage::Format_ARGB32);
      drawn.fill(Qt::transparent);
    } else if (name == "g") {
      if (closing) {
        if (fills.empty()) return Fail("unbalanced </g>");
        fills.pop_back();
      } else if (!empty) {
        fills.push_back(Attribute(attributes, "fill").value_or(fills.empty() ? "" : fills.back()));
      }
    } else if (name == "rect" && !closing) {
      if (drawn.isNull()) return Fail("<rect> outside <svg>");
      const auto x = WholeNumber(Attribute(attributes, "x"));
      const auto y = WholeNumber(Attribute(attributes, "y"));
      const auto w = WholeNumber(Attribute(attributes, "width"));
      const auto h = WholeNumber(Attribute(attributes, "height"));
      if (!x || !y || !w || !h) return Fail("a <rect> without whole-pixel x, y, width, height");
      const std::string fill =
          Attribute(attributes, "fill").value_or(fills.empty() ? "" : fills.back());
      const QColor colour(QString::fromStdString(fill));
      if (!colour.isValid()) return Fail("a <rect> without a plain fill colour: '" + fill + "'");
      for (int py = *y; py < *y + *h; ++py)
        for (int px = *x; px < *x + *w; ++px)
          if (drawn.valid(px, py)) drawn.setPixel(px, py, colour.rgba());
    } else if (name != "svg" && name != "title" && name != "desc" && name != "rect" &&
               name != "g") {
      return Fail("element <" + name + "> cannot be checked against the pixel art");
    }
  }

  if (drawn.isNull()) return Fail("no <svg> element");
  if (drawn.size() != picture->size()) return Fail("the icon and the picture differ in size");
  int differences = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) == picture->pixel(x, y)) continue;
      if (++differences <= 10)
        std::fprintf(stderr, "pixel (%d, %d): icon #%08x, picture #%08x\n", x, y, drawn.pixel(x, y),
                     picture->pixel(x, y));
    }
  }
  if (differences > 0)
    return Fail(std::to_string(differences) + " pixels differ between " + svgPath + " and " +
                picturePath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "scale" && argc == 5) return Scale(argv[2], argv[3], argv[4]);
  if (command == "compare" && argc == 4) return Compare(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: korvalt_icon_tool scale PICTURE SIZE OUT.png\n"
               "       korvalt_icon_tool compare ICON.svg PICTURE\n");
  return 2;
}
