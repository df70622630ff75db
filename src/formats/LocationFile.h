#pragma once
// The location file (.LOC): the diagram slot of every class of the pathway
// sets written to a pathway file, one line per placed class (set number,
// slot from 0, cover-type code, stage). Classes are matched by cover type
// and stage within their set.
namespace textio {
class TextWriter;
}

// Writes <export folder>/<project name>.LOC and records its path as the
// location file of the pathway-file set. Failures go to the caller.
void SaveLocationFile();
void WriteLocationLines(textio::TextWriter& out);

// Reads the location file of the pathway file just imported: the path that
// came with the project file while bulk loading, else <base name>.LOC beside
// the pathway file (asking for the file through the Open dialog when no path
// is known). Nothing happens when there is no such file. The slot tables are
// replaced only after the whole file was read. Raises KelvoError on failure:
// DialogCancel when the dialog was cancelled, ErrUndefinedCoverType for a
// cover-type code that is not defined.
void ReadLocationFile();
