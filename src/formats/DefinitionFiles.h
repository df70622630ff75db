#pragma once
// The five definition files: transition types ("distcode") and transition
// groups ("distgrp"), cover-type long names ("cover") and abbreviations
// ("coverc"), structural stages ("structur").
//
// Each reader reads its files into temporaries and replaces the model's
// tables only after a complete read; a malformed line is reported (file and
// line) and leaves the model as it was. notRead is set when a reader refused
// or a file was missing, and is never cleared.
#include <string>

namespace textio {
class TextWriter;
}

// Transition types and groups, type file first. Asks before erasing
// multipliers or disturbance attributes (no questions in a batch run).
void ReadDistcode(const std::string& typePath, const std::string& groupPath, bool& notRead);

// Cover-type long names, then abbreviations.
void ReadCoverTypeFiles(const std::string& namePath, const std::string& abbrevPath, bool& notRead);

// Structural-stage numbers, abbreviations and names.
void ReadStageFile(const std::string& path, bool& notRead);

// Writers, in the print layout with CR LF line ends.
void WriteDistcodeFile(textio::TextWriter& out);
void WriteDistgrpFile(textio::TextWriter& out);
void WriteCoverNameFile(textio::TextWriter& out);
void WriteCoverAbbrevFile(textio::TextWriter& out);
void WriteStageFile(textio::TextWriter& out);
