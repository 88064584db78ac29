// Internal to engine/render: checks a TrueType font before the rasteriser reads it.
//
// The rasteriser trusts every offset and count in the file and reads wherever they
// point, so a truncated or damaged font would make it read past the end of the
// data. This walks what it will read: the table directory, the tables it needs,
// the character map and every glyph the text atlas bakes (Latin-1), with each
// offset and count held to the bounds of the data and of its table.
#pragma once

#include <cstddef>
#include <string>

namespace sb::render::detail {

// Why the font in data[0, size) cannot be used, or empty when it can.
std::string fontProblem(const unsigned char* data, size_t size, int firstChar, int charCount);

}  // namespace sb::render::detail
