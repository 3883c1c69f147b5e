// The PNG writer: the layout drawn by cairo on an image surface.
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "platform/plot/svg.h"

namespace qiro::plot {

namespace {

// Cairo expects each component between 0 and 1.
void colour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// A solid line type gives an empty pattern, and a count of 0 switches dashing off, which also
// clears the pattern of the line before.
void dashes(cairo_t* cr, int line_type) {
  const std::vector<double> d = Dashes(line_type);
  cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0);
}

// Draws one outlined symbol centred on the point; symbol must be at least 1, and 6 is a circle
// again. It overwrites colour, dash and line width, so a caller has to stroke its own line first,
// as the curve loop does.
void mark(cairo_t* cr, int symbol, double x, double y, Colour c) {
  const double r = 4;
  colour(cr, c);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 1.5);
  // Without a fresh path, cairo_arc would join the circle to a point left over from before.
  cairo_new_path(cr);
  switch ((symbol - 1) % 5) {
    case 0: cairo_arc(cr, x, y, r, 0, 2 * M_PI); break;
    case 1: cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r); break;
    case 2:
      cairo_move_to(cr, x, y - r);
      cairo_line_to(cr, x + r, y + r);
      cairo_line_to(cr, x - r, y + r);
      cairo_close_path(cr);
      break;
    case 3:
      cairo_move_to(cr, x, y - r);
      cairo_line_to(cr, x + r, y);
      cairo_line_to(cr, x, y + r);
      cairo_line_to(cr, x - r, y);
      cairo_close_path(cr);
      break;
    default:
      cairo_move_to(cr, x - r, y - r);
      cairo_line_to(cr, x + r, y + r);
      cairo_move_to(cr, x - r, y + r);
      cairo_line_to(cr, x + r, y - r);
  }
  cairo_stroke(cr);
}

// Texts reach cairo as UTF-8, as in the SVG.
std::string utf8(const std::string& s) {
  // Each byte is taken as one Latin-1 character, so the input must not be UTF-8 already. Bytes
  // from 0x80 up become two: 0xE9 turns into 0xC3 0xA9. Control characters are dropped.
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

// Draws in layers, later ones covering earlier ones: background, segments, curves, legend symbols,
// texts. Returns false when the surface, the writing or the renaming fails.
bool WritePng(const Layout& L, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(L.width)),
                                                        static_cast<int>(std::lround(L.height)));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports failure through an error surface, not a null pointer, and that surface is
    // still released.
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (const Segment& s : L.segments) {
    colour(cr, s.colour);
    cairo_set_line_width(cr, s.width);
    dashes(cr, s.line_type);
    cairo_move_to(cr, s.x1, s.y1);
    cairo_line_to(cr, s.x2, s.y2);
    cairo_stroke(cr);
  }
  // The clip keeps curve lines and symbols inside the frame. It has to be undone before the legend
  // symbols, which lie to the right of it.
  cairo_save(cr);
  cairo_rectangle(cr, L.left, L.top, L.right - L.left, L.bottom - L.top);
  cairo_clip(cr);
  for (const CurveLayout& c : L.curves) {
    colour(cr, c.colour);
    cairo_set_line_width(cr, 2);
    dashes(cr, c.line_type);
    cairo_new_path(cr);
    // A curve with a single point gets no line and shows only through its symbol.
    for (std::size_t i = 0; i < c.px.size(); ++i)
      i == 0 ? cairo_move_to(cr, c.px[i], c.py[i]) : cairo_line_to(cr, c.px[i], c.py[i]);
    cairo_stroke(cr);
    if (c.symbol > 0)
      for (std::size_t i = 0; i < c.px.size(); ++i) mark(cr, c.symbol, c.px[i], c.py[i], c.colour);
  }
  cairo_restore(cr);
  for (const CurveLayout& m : L.legend_marks) mark(cr, m.symbol, m.px[0], m.py[0], m.colour);
  for (const Text& t : L.texts) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, t.size);
    const std::string s = utf8(t.text);
    cairo_text_extents_t ext;
    // Measured after the font and size are set, since the advance depends on both.
    cairo_text_extents(cr, s.c_str(), &ext);
    const double shift = t.anchor == Text::Anchor::middle ? ext.x_advance / 2
                         : t.anchor == Text::Anchor::end  ? ext.x_advance
                                                          : 0;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The origin moves to the anchor before the turn, so the shift runs along the text and centres
    // the vertical label too.
    cairo_translate(cr, t.x, t.y);
    if (t.vertical) cairo_rotate(cr, -M_PI / 2);
    cairo_move_to(cr, -shift, 0);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // The picture is written under a temporary name and renamed only when complete, so a failed
  // write leaves an earlier file at path untouched.
  const std::string tmp = path + ".part";
  const bool ok = cairo_surface_write_to_png(surface, tmp.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace qiro::plot
