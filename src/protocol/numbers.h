// Numbers in command arguments, read as far as they go, like atoi/atof,
// but never undefined: integers out of range are clamped.
#pragma once

#include <string>

// Leading white space skipped, optional sign, digits; 0 without a number;
// clamped to the int range.
int ReadInt(const std::string& text);
// As atof: 0 without a number; may be infinite.
double ReadDouble(const std::string& text);
