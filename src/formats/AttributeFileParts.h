#pragma once
// What the attribute file's reader, its writer and the descriptor files
// share: the attribute kinds, the classes of the current pathway set and
// what a read of the file holds before it becomes the project's.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Model.h"

class CAttr;
class CProject;

namespace attfile {

inline constexpr char LF = '\n';
inline constexpr const char* CRLF = "\r\n";
inline constexpr const char* kReadTitle = "ERROR: Attribute file";
inline constexpr const char* kAttFilter = "Attribute files (*.ATT)|*.ATT|All files (*.*)|*.*";

enum AttributeKind { Categorical = 0, Numerical = 1, TextFile = 2, PictureFile = 3, Calculated = 4, Other = 5 };

std::string Trim(const std::string& s);

// The number of the current pathway set.
int CurrentPVTNumber();

// The project, created when none is open.
CProject& Project();

// A descriptor file's name from a dialog, shown again while the name chosen
// holds a character that the class lines cannot carry; "" when cancelled.
std::string AskCarriedFileName(const std::function<std::string()>& ask);

// The class slots of the current pathway set run 1..Classes().
int Classes();

bool ClassExists(int c);

// The class slot of set p with the cover type and stage of the class that
// has this code in the state-class table; 0 when the set has none, -1 when
// the code is unknown.
int ClassOfCode(int p, const std::string& code);

bool FileUsable(const std::string& path);

struct Layout {
    int16_t maxIndex = -1;
    MArray<int32_t, 1> kinds;
    MArray<std::string, 1> names, units;
    MArray<Variant, 2> classValues;
    MArray<std::string, 2> categories;
    MArray<std::string, 3> texts;  // (class, slot, attribute)
    std::vector<std::shared_ptr<CAttr>> attrs;  // by attribute index

    int Count() const { return maxIndex + 1; }
};

// The text a text-file attribute holds for class c: the value's text, kept
// in text slot 1.
inline const std::string& HeldText(const Layout& l, int c, int k) { return l.texts(c, 1, k); }

struct AttrReadFailure {
    std::string message;
};

struct FileAttribute {
    std::string name, units;
    int kind = Other;
};

// Rows exist only for the classes the files give values or texts for, so
// what is held grows with the files, not with classes x attributes.
struct AttributeRead {
    int pvt = 0;
    std::vector<FileAttribute> attrs;
    // Class slot -> value per attribute; a row is the class line received.
    std::map<int, std::vector<std::string>> values;
    // (class slot, attribute) -> descriptive text per text slot.
    std::map<std::pair<int, int>, std::vector<std::string>> texts;
    // (class slot, attribute) -> the descriptor file the text came from.
    std::map<std::pair<int, int>, std::string> textFrom;
    // A class was found by a pathway file's own code, which only the
    // session that imported that file knows: a load would not find it.
    bool sessionCodes = false;

    std::string* Value(int c, int k) {
        const auto it = values.find(c);
        return it == values.end() ? nullptr : &it->second[static_cast<std::size_t>(k)];
    }
};

}  // namespace attfile
