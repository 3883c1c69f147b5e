// SVG and PNG pictures of a plot layout. The SVG holds every text as a text element
// (XML-escaped), one polyline per curve and the symbols as shapes; the PNG is drawn by cairo
// from the same layout. Writers publish the file only when it is complete.
#pragma once
#include <string>

#include "platform/plot/layout.h"

namespace qiro::plot {

std::string SvgDocument(const Layout& layout);
// Text with the XML special characters escaped; bytes above 127 are taken as Latin-1 and
// control characters are dropped, so the result is well-formed UTF-8.
std::string XmlEscape(const std::string& text);

// Write the picture to path (temporary name beside it, renamed when complete); false on
// any failure, leaving no file.
bool WriteSvg(const Layout& layout, const std::string& path);
bool WritePng(const Layout& layout, const std::string& path);

}  // namespace qiro::plot
