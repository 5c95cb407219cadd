#pragma once
// A name the game shows (a station's, a train's): a control character in it is refused, and a
// character that no installed font can draw is warned about on stderr, naming the file and
// the entry, since it would show as the font's empty box.
#include <string>

#include "ContentFile.h"

namespace levelgen {

void checkName(const ContentFile& file, const std::string& where, const std::string& name);

}  // namespace levelgen
