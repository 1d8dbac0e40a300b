#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Kelvo {

// A CSV initialization file that could not be converted (cannot be read, text file cannot be
// written, parser failure). The message names the file.
class CsvConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ".txt" path the model is given for an initialization file (8-bit path in the system's
// code page): the file name's extension replaced by ".txt" (appended when there is none).
// A ".csv" file (any case) is converted into that file first; any other extension only
// changes the name. Throws CsvConversionError when the conversion fails.
std::string toText(const std::string& originalfilename);

// Converts a CSV file into blank-separated text: header line dropped, one line per record
// that has a non-empty field, each non-empty field followed by a blank, lines ended by CR LF,
// and neither the last blank nor the last line end written. Streams in small blocks, so memory
// does not grow with the file. Throws CsvConversionError.
void convertCSV(const std::string& originalfilename, const std::string& outputfilename);

// The parser's callbacks; `_line` is the conversion's output state.
void concatstr(void* _parsed, size_t bytes_read, void* _line);
void appendline(int end, void* _line);

} // namespace Kelvo
