#include "core/NameCharacters.h"

#include "platform/textio_routines.h"

std::string JoinWords(std::string name) {
    std::string joined = NextToken(name, " ");
    while (!name.empty()) {
        joined += '_';
        joined += NextToken(name, " ");
    }
    return joined;
}
