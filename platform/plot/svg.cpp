/*
 * Turns a finished Layout into SVG text and puts it on disk. SvgDocument walks the layout once and
 * appends elements to one stream; SVG paints in document order, so the white background comes
 * first and the texts end up on top. The unnamed helpers format numbers, colours, dashes and
 * symbols, and XmlEscape guards the text content. WriteSvg builds the whole document through
 * SvgDocument and publishes it under its final name only after the temporary file has closed
 * without error.
 */
#include "platform/plot/svg.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace qiro::plot {

namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string rgb(Colour c) {
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The result starts with a blank, so it can follow another attribute directly. An empty pattern
// gives no attribute at all, which SVG draws as a solid line; a pattern of 6 and 3 gives the list
// 6.00,3.00.
std::string dash_attr(int line_type) {
  const std::vector<double> d = Dashes(line_type);
  if (d.empty()) return "";
  std::string s = " stroke-dasharray=\"";
  for (std::size_t i = 0; i < d.size(); ++i) s += (i ? "," : "") + num(d[i]);
  return s + "\"";
}

void mark(std::ostringstream& o, int symbol, double x, double y, Colour c) {
  const double r = 4;
  const std::string style = " fill=\"none\" stroke=\"" + rgb(c) + "\" stroke-width=\"1.5\"";
  // Symbols count from 1 and repeat after five shapes: 1 and 6 both give 0 here and draw a circle,
  // while 5 gives 4 and falls to the cross in the default case.
  switch ((symbol - 1) % 5) {
    case 0:
      o << "<circle class=\"mark\" cx=\"" << num(x) << "\" cy=\"" << num(y) << "\" r=\"" << num(r) << "\"" << style
        << "/>\n";
      break;
    case 1:
      o << "<rect class=\"mark\" x=\"" << num(x - r) << "\" y=\"" << num(y - r) << "\" width=\"" << num(2 * r)
        << "\" height=\"" << num(2 * r) << "\"" << style << "/>\n";
      break;
    case 2:
      o << "<polygon class=\"mark\" points=\"" << num(x) << "," << num(y - r) << " " << num(x + r) << ","
        << num(y + r) << " " << num(x - r) << "," << num(y + r) << "\"" << style << "/>\n";
      break;
    case 3:
      o << "<polygon class=\"mark\" points=\"" << num(x) << "," << num(y - r) << " " << num(x + r) << "," << num(y)
        << " " << num(x) << "," << num(y + r) << " " << num(x - r) << "," << num(y) << "\"" << style << "/>\n";
      break;
    default:
      o << "<path class=\"mark\" d=\"M" << num(x - r) << " " << num(y - r) << "L" << num(x + r) << " " << num(y + r)
        << "M" << num(x - r) << " " << num(y + r) << "L" << num(x + r) << " " << num(y - r) << "\"" << style
        << "/>\n";
  }
}

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  // Read as unsigned, since a signed char above 127 would be negative and be dropped by the
  // control character test.
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c < 0x20) {
          if (c == '\t') out += ' ';
        } else if (c < 0x80) {
          out += static_cast<char>(c);
        } else {
          // Latin-1 codes equal the Unicode ones, so two UTF-8 bytes suffice: 0xE9 becomes 0xC3
          // (top two bits) and 0xA9 (low six bits).
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
  }
  return out;
}

std::string SvgDocument(const Layout& L) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(L.width) << "\" height=\"" << num(L.height)
    << "\" viewBox=\"0 0 " << num(L.width) << " " << num(L.height) << "\">\n"
    << "<rect x=\"0\" y=\"0\" width=\"" << num(L.width) << "\" height=\"" << num(L.height)
    << "\" fill=\"white\"/>\n";
  for (const Segment& s : L.segments)
    o << "<line x1=\"" << num(s.x1) << "\" y1=\"" << num(s.y1) << "\" x2=\"" << num(s.x2) << "\" y2=\"" << num(s.y2)
      << "\" stroke=\"" << rgb(s.colour) << "\" stroke-width=\"" << num(s.width) << "\"" << dash_attr(s.line_type)
      << "/>\n";
  for (const CurveLayout& c : L.curves) {
    o << "<polyline class=\"curve\" fill=\"none\" stroke=\"" << rgb(c.colour) << "\" stroke-width=\"2\""
      << dash_attr(c.line_type) << " points=\"";
    for (std::size_t i = 0; i < c.px.size(); ++i) o << (i ? " " : "") << num(c.px[i]) << "," << num(c.py[i]);
    o << "\"/>\n";
    // A symbol of 0 or less leaves the curve as a plain line.
    if (c.symbol > 0)
      for (std::size_t i = 0; i < c.px.size(); ++i) mark(o, c.symbol, c.px[i], c.py[i], c.colour);
  }
  // Only the first point places a legend symbol, so px and py must each hold at least one value.
  for (const CurveLayout& m : L.legend_marks) mark(o, m.symbol, m.px[0], m.py[0], m.colour);
  for (const Text& t : L.texts) {
    const char* anchor = t.anchor == Text::Anchor::middle ? "middle" : t.anchor == Text::Anchor::end ? "end" : "start";
    // A vertical text turns about its own x and y, so its anchor point stays where the layout put
    // it. Preserved space keeps runs of blanks that XML rendering would otherwise collapse.
    o << "<text x=\"" << num(t.x) << "\" y=\"" << num(t.y) << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\""
      << num(t.size) << "\" text-anchor=\"" << anchor << "\"" << (t.bold ? " font-weight=\"bold\"" : "")
      << (t.vertical ? " transform=\"rotate(-90 " + num(t.x) + " " + num(t.y) + ")\"" : "")
      << " xml:space=\"preserve\">" << XmlEscape(t.text) << "</text>\n";
  }
  o << "</svg>\n";
  return o.str();
}

bool WriteSvg(const Layout& layout, const std::string& path) {
  const std::string tmp = path + ".part";
  {
    // A failed open needs no test of its own: the stream stays in its failed state through the
    // write and the close, and the check below sees it.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << SvgDocument(layout);
    out.close();  // checked: the data may reach the disk only here
    if (!out) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  // Both names lie in the same folder, so the rename stays within one file system and need not
  // copy data.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace qiro::plot
