// The readers of the plotting program, one per file kind. Each takes the chosen file's full
// path (the file is opened there, never by its name in the current folder) and returns the
// series to offer and their plots, or the message to show.
#pragma once
#include <string>

#include "viewers/telmar32/plotset.h"

namespace qiro::telmar {

ReadResult GraphAct(const std::string& path);
ReadResult GraphHrt(const std::string& path);
ReadResult GraphDrt(const std::string& path);
ReadResult GraphEud(const std::string& path);
ReadResult GraphRsk(const std::string& path);

// The reader of the file's kind (KindOf its name).
ReadResult ReadFile(const std::string& path);

}  // namespace qiro::telmar
