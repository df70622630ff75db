/*
 * Edits CREATE TABLE text with a small tokenizer rather than an SQL parser. Tokenize cuts text
 * into words, quoted names, string literals, whole balanced parenthesised groups and single other
 * characters, skipping blanks and comments between them. Because a group is one token, commas
 * inside a type or CHECK never split anything. The constructor splits the statement into head,
 * top-level definitions and tail. The editors re-tokenize one definition and splice text into it
 * by byte offset, and Sql() joins the pieces with commas.
 */
#include "platform/sqlite_create_text.h"

#include <cctype>

#include "platform/kelvo_error.h"
#include "platform/sqlite_db.h"

namespace {

struct Tok {
    size_t b = 0, e = 0;
    char kind = 'o';  // w word, q quoted name, s string, p parenthesised group, o other
    // upper is filled only for words (upper-cased) and for other characters (the character
    // itself); quoted, string and group tokens leave it empty.
    std::string upper;
};

// Dots and dollars count as word characters, so main.t or 1.5 is a single word token.
bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '.'; }

// Skips white space and comments from i.
size_t SkipBlank(std::string_view s, size_t i) {
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            size_t n = s.find('\n', i);
            i = n == std::string_view::npos ? s.size() : n + 1;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t n = s.find("*/", i + 2);
            i = n == std::string_view::npos ? s.size() : n + 2;
        } else {
            break;
        }
    }
    return i;
}

// End of a quoted run that starts at i with its opening character.
size_t SkipQuoted(std::string_view s, size_t i) {
    // A doubled closing character is an escaped one, except for brackets; e.g. 'it''s' is one run.
    // An unclosed run ends at the end of the text.
    char close = s[i] == '[' ? ']' : s[i];
    for (size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] == close) {
            if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return s.size();
}

std::vector<Tok> Tokenize(std::string_view s) {
    std::vector<Tok> out;
    size_t i = SkipBlank(s, 0);
    while (i < s.size()) {
        Tok t;
        t.b = i;
        char c = s[i];
        if (c == '"' || c == '`' || c == '[') {
            t.kind = 'q';
            i = SkipQuoted(s, i);
        } else if (c == '\'') {
            t.kind = 's';
            i = SkipQuoted(s, i);
        } else if (c == '(') {
            t.kind = 'p';
            int depth = 0;
            // Depth counts parentheses outside quotes and comments. The group ends just past the
            // ')' that brings depth back to zero, or at the end of the text when unbalanced.
            while (i < s.size()) {
                size_t n = SkipBlank(s, i);
                if (n != i) {
                    i = n;
                    continue;
                }
                char d = s[i];
                if (d == '"' || d == '`' || d == '[' || d == '\'') {
                    i = SkipQuoted(s, i);
                    continue;
                }
                ++i;
                if (d == '(') ++depth;
                if (d == ')' && --depth == 0) break;
            }
        } else if (WordChar(c)) {
            t.kind = 'w';
            while (i < s.size() && WordChar(s[i])) ++i;
        } else {
            ++i;
        }
        t.e = i;
        if (t.kind == 'w')
            for (size_t k = t.b; k < t.e; ++k) t.upper += static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
        else if (t.kind == 'o')
            t.upper = std::string(1, c);
        out.push_back(std::move(t));
        i = SkipBlank(s, i);
    }
    return out;
}

bool IsWord(const std::vector<Tok>& t, size_t i, std::string_view w) {
    return i < t.size() && t[i].kind == 'w' && t[i].upper == w;
}

bool StartsTableConstraint(const std::vector<Tok>& t) {
    return IsWord(t, 0, "CONSTRAINT") || IsWord(t, 0, "PRIMARY") || IsWord(t, 0, "UNIQUE") ||
           IsWord(t, 0, "CHECK") || IsWord(t, 0, "FOREIGN");
}

bool IsColumnConstraintWord(const Tok& t) {
    static const char* words[] = {"CONSTRAINT", "PRIMARY", "NOT",     "NULL",      "UNIQUE", "CHECK",
                                  "DEFAULT",    "COLLATE", "REFERENCES", "GENERATED", "AS"};
    if (t.kind != 'w') return false;
    for (const char* w : words)
        if (t.upper == w) return true;
    return false;
}

// Strips the quote characters and collapses doubled ones, so "a""b" gives a"b. Bracketed names are
// taken verbatim, and bare text is returned as it is.
std::string Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '`' || s.front() == '[')) {
        std::string out;
        char close = s.front() == '[' ? ']' : s.front();
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            out += s[i];
            if (s[i] == close && close != ']' && i + 2 < s.size() && s[i + 1] == close) ++i;
        }
        return out;
    }
    return std::string(s);
}

// Removes [b, e) and the blanks before it.
void EraseSpan(std::string& s, size_t b, size_t e) {
    while (b > 0 && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    // Only spaces and tabs before the span are taken with it; a line break before it stays.
    s.erase(b, e - b);
}

// End (token index) of a REFERENCES clause that starts at token r.
size_t ReferencesEnd(const std::vector<Tok>& t, size_t r) {
    // Skips the parent table, its column list and any action clauses. SET and NO actions take two
    // words, CASCADE or RESTRICT one. E.g. "REFERENCES p(id) ON DELETE SET NULL" returns r+7, one
    // past NULL.
    size_t i = r + 1;
    if (i < t.size() && (t[i].kind == 'w' || t[i].kind == 'q')) ++i;
    if (i < t.size() && t[i].kind == 'p') ++i;
    for (;;) {
        if (IsWord(t, i, "ON") && (IsWord(t, i + 1, "DELETE") || IsWord(t, i + 1, "UPDATE"))) {
            i += 2;
            if (IsWord(t, i, "SET") || IsWord(t, i, "NO"))
                i += 2;
            else
                i += 1;
        } else if (IsWord(t, i, "MATCH")) {
            i += 2;
        } else if (IsWord(t, i, "NOT") && IsWord(t, i + 1, "DEFERRABLE")) {
            i += 2;
        } else if (IsWord(t, i, "DEFERRABLE")) {
            i += 1;
        } else if (IsWord(t, i, "INITIALLY")) {
            i += 2;
        } else {
            break;
        }
    }
    return std::min(i, t.size());
}

}  // namespace

CreateTableText::CreateTableText(const std::string& sql) {
    auto toks = Tokenize(sql);
    // The first parenthesised group is taken as the definition list; head_ keeps everything up to
    // and including its '('.
    size_t p = 0;
    while (p < toks.size() && toks[p].kind != 'p') ++p;
    if (p == toks.size()) throw KelvoError(db_err::ErrorsInCommand, kDbErrorSource, "Not a CREATE TABLE statement.");
    head_ = sql.substr(0, toks[p].b + 1);
    size_t close = toks[p].e - 1;
    tail_ = sql.substr(close);
    std::string body = sql.substr(toks[p].b + 1, close - toks[p].b - 1);
    size_t start = 0;
    // Commas inside groups, quoted names or strings belong to those tokens, so only top-level
    // commas split definitions.
    for (const auto& t : Tokenize(body)) {
        if (t.kind == 'o' && t.upper == ",") {
            defs_.push_back(body.substr(start, t.b - start));
            start = t.e;
        }
    }
    defs_.push_back(body.substr(start));
    // What follows the last definition (line break, comment) stays before
    // the closing parenthesis whatever is added or removed.
    auto last = Tokenize(defs_.back());
    // E.g. for "t(a INT, b TEXT -- note\n)" the last definition " b TEXT -- note\n" becomes " b
    // TEXT", and tail_ becomes " -- note\n)".
    if (!last.empty()) {
        tail_ = defs_.back().substr(last.back().e) + tail_;
        defs_.back().erase(last.back().e);
    }
}

std::string CreateTableText::Sql() const {
    std::string out = head_;
    for (size_t i = 0; i < defs_.size(); ++i) {
        // Each definition keeps its own leading blanks, so an unedited statement comes back as it
        // was written.
        if (i) out += ',';
        out += defs_[i];
    }
    return out + tail_;
}

int CreateTableText::ColumnDef(std::string_view column) const {
    for (size_t i = 0; i < defs_.size(); ++i) {
        auto t = Tokenize(defs_[i]);
        // The first token is the column name; a definition starting with a table-constraint
        // keyword is not a column.
        if (t.empty() || StartsTableConstraint(t)) continue;
        if (SameSqlName(Unquote(std::string_view(defs_[i]).substr(t[0].b, t[0].e - t[0].b)), column))
            return static_cast<int>(i);
    }
    return -1;
}

void CreateTableText::SetColumnType(std::string_view column, const std::string& type) {
    int d = ColumnDef(column);
    if (d < 0) return;
    std::string& def = defs_[static_cast<size_t>(d)];
    auto t = Tokenize(def);
    size_t i = 1;
    while (i < t.size() && !IsColumnConstraintWord(t[i])) ++i;
    // The type runs from the name to the first constraint word. E.g. in "a INT NOT NULL" the span
    // " INT" becomes " TEXT". With no type, b equals e and the type is inserted right after the
    // name.
    size_t b = t[0].e, e = i > 1 ? t[i - 1].e : t[0].e;
    def.replace(b, e - b, " " + type);
}

void CreateTableText::SetColumnDefault(std::string_view column, const std::string& literal) {
    int d = ColumnDef(column);
    if (d < 0) return;
    std::string& def = defs_[static_cast<size_t>(d)];
    auto t = Tokenize(def);
    for (size_t i = 1; i < t.size(); ++i) {
        if (!IsWord(t, i, "DEFAULT")) continue;
        size_t j = i + 1;
        // The old value is one optional sign and then one token: a literal, a word or a
        // parenthesised expression. E.g. "b INT DEFAULT -1 NOT NULL" loses " DEFAULT -1".
        if (j < t.size() && t[j].kind == 'o' && (t[j].upper == "-" || t[j].upper == "+")) ++j;
        size_t e = j < t.size() ? t[j].e : t[i].e;
        EraseSpan(def, t[i].b, e);
        break;
    }
    // The new clause goes at the end of the definition, not where the old one stood.
    if (!literal.empty()) AddColumnConstraint(column, "DEFAULT " + literal);
}

void CreateTableText::AddColumnConstraint(std::string_view column, const std::string& text) {
    int d = ColumnDef(column);
    if (d < 0) return;
    std::string& def = defs_[static_cast<size_t>(d)];
    auto t = Tokenize(def);
    // Inserted right after the last token, so a comment that trails a definition before its comma
    // stays after the new text.
    def.insert(t.back().e, " " + text);
}

void CreateTableText::AddTableConstraint(const std::string& text) {
    const std::string& last = defs_.back();
    size_t lead = 0;
    while (lead < last.size() && std::isspace(static_cast<unsigned char>(last[lead]))) ++lead;
    // The new definition copies the last one's leading blanks, such as a line break and indent, so
    // it lines up in a multi-line statement.
    defs_.push_back(last.substr(0, lead) + text);
}

bool CreateTableText::RemoveForeignKey(int k) {
    int seen = 0;
    for (size_t d = 0; d < defs_.size(); ++d) {
        std::string& def = defs_[d];
        auto t = Tokenize(def);
        if (StartsTableConstraint(t)) {
            // Table constraints other than foreign keys are skipped without being counted and are
            // not searched for REFERENCES.
            bool fk = IsWord(t, 0, "FOREIGN") || (IsWord(t, 0, "CONSTRAINT") && IsWord(t, 2, "FOREIGN"));
            if (!fk) continue;
            if (seen++ == k) {
                defs_.erase(defs_.begin() + static_cast<long>(d));
                return true;
            }
            continue;
        }
        for (size_t r = 1; r < t.size(); ++r) {
            if (!IsWord(t, r, "REFERENCES")) continue;
            // Each REFERENCES in a column definition counts as one foreign key, in text order,
            // after those of earlier definitions.
            if (seen++ != k) continue;
            size_t b = t[r].b;
            // A CONSTRAINT name directly before REFERENCES is removed together with it.
            if (r >= 2 && IsWord(t, r - 2, "CONSTRAINT")) b = t[r - 2].b;
            size_t end = ReferencesEnd(t, r);
            EraseSpan(def, b, t[end - 1].e);
            return true;
        }
    }
    return false;
}
