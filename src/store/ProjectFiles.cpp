/*
 * One function-local static holds the reader slots that every caller shares and fills.
 */
#include "store/ProjectFiles.h"

ProjectFileReaders& projectFileReaders() {
    static ProjectFileReaders readers;
    return readers;
}
