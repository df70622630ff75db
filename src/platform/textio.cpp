/*
 * Turns numbers into text and text into numbers in the forms the program's text files use, and
 * writes and reads those files. TextWriter collects output in buf_ and keeps a 1-based print
 * column so zones, tabs and comma-separated fields line up; it flushes at line ends once 64 KiB
 * are waiting, and on Close. While a StagedFiles lives on the thread, opening a file for output
 * writes to a staged name beside the target, and Commit renames the staged files into place.
 * TextReader holds the whole text in memory and walks it with pos_ and line_; the numbers it reads
 * go through Val and the half-to-even conversions. Failures are raised as KelvoError.
 */
#include "platform/textio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/kelvo_error.h"
#include "platform/staged_files.h"

namespace textio {

namespace {

// Source name of every KelvoError raised in this file.
const char* const kSource = "Kelvo";

[[noreturn]] void Raise(long number, const char* description) {
    throw KelvoError(number, kSource, description);
}

// Shortest text of v with at most `precision` significant digits. Whole
// numbers below 10^precision skip the general path: they are by far the
// most common values in the files.
template <class F>
char* RealToChars(char* out, F v, int precision, F wholeLimit) {
    // Both +0 and -0 compare equal to 0, so either prints as "0" with no sign.
    if (v == 0) {
        *out++ = '0';
        return out;
    }
    // NaN is tested first because it is neither below nor above zero.
    if (!std::isfinite(v)) {
        const char* s = std::isnan(v) ? "-1.#IND" : (v < 0 ? "-1.#INF" : "1.#INF");
        std::size_t n = std::strlen(s);
        std::memcpy(out, s, n);
        return out + n;
    }
    // Example: 1234567.0f with precision 7 and limit 1e7f prints "1234567". 12345678.0f is not
    // below the limit, so it takes the general path and prints "1.234568E+07".
    if (std::fabs(v) < wholeLimit && v == std::trunc(v))
        return IntToChars(out, static_cast<long long>(v));

    // d.dddddde+XX, rounded from the exact binary value.
    char tmp[48];
    // precision - 1 digits after the point gives exactly `precision` significant digits. Example:
    // 0.1 with precision 15 gives "1.00000000000000e-01", which below becomes the digits "1" with
    // exponent -1.
    auto res = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific,
                             precision - 1);
    const char* p = tmp;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    int n = 0;
    // Copies the mantissa digits and skips the point. The loop below then drops trailing zeros,
    // keeping at least one digit.
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    ++p;
    const bool expNegative = *p++ == '-';
    int exp = 0;
    // Reads the exponent digits up to the end that to_chars reported.
    for (; p < res.ptr; ++p) exp = exp * 10 + (*p - '0');
    if (expNegative) exp = -exp;
    while (n > 1 && digits[n - 1] == '0') --n;

    if (negative) *out++ = '-';
    // Exponent form when the exponent is at least `precision` or below -4. The exponent gets at
    // least two digits and a third from 100 on: 1.5e20 prints "1.5E+20", 0.00001 prints "1E-05"
    // and 1e300 prints "1E+300".
    if (exp >= precision || exp < -4) {
        *out++ = digits[0];
        if (n > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, n - 1);
            out += n - 1;
        }
        *out++ = 'E';
        *out++ = exp < 0 ? '-' : '+';
        int a = exp < 0 ? -exp : exp;
        if (a >= 100) {
            *out++ = static_cast<char>('0' + a / 100);
            a %= 100;
        }
        *out++ = static_cast<char>('0' + a / 10);
        *out++ = static_cast<char>('0' + a % 10);
    } else if (exp >= 0) {
        // exp + 1 digits go before the point, padded with zeros when the trimmed digits run out.
        // Example: 123.5 has the digits "1235" and exponent 2, so it prints "123.5".
        const int whole = exp + 1;
        for (int i = 0; i < whole; ++i) *out++ = i < n ? digits[i] : '0';
        if (n > whole) {
            *out++ = '.';
            std::memcpy(out, digits + whole, n - whole);
            out += n - whole;
        }
    } else {
        *out++ = '.';
        // No zero before the point; -exp - 1 zeros follow it. Example: 0.0012 has exponent -3, so
        // it prints ".0012".
        for (int i = 0; i < -exp - 1; ++i) *out++ = '0';
        std::memcpy(out, digits, n);
        out += n;
    }
    return out;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Only the ASCII letters A to Z change, so bytes of other characters must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankOrTab(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrTab(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Number texts

char* SingleToChars(char* out, float v) {
    // Detailed output writes the same cell area on row after row: keep the
    // last text.
    thread_local float lastValue = 0;
    // The text of the last value converted on this thread, set up to agree with lastValue 0. A
    // value equal to the last one copies the cached text instead of converting again. -0 and 0
    // compare equal, and both print "0".
    thread_local char lastText[kNumberTextMax] = {'0'};
    thread_local std::size_t lastSize = 1;
    if (v != lastValue || v != v) {
        char* end = RealToChars<float>(lastText, v, 7, 1e7f);
        lastSize = static_cast<std::size_t>(end - lastText);
        lastValue = v;
    }
    std::memcpy(out, lastText, lastSize);
    return out + lastSize;
}
// Doubles keep 15 significant digits, and whole numbers below 1e15 take the integer path.
char* DoubleToChars(char* out, double v) { return RealToChars<double>(out, v, 15, 1e15); }

char* IntToChars(char* out, long long v) {
    // Every caller passes a buffer of kNumberTextMax characters.
    return std::to_chars(out, out + kNumberTextMax, v).ptr;
}

std::string SingleText(float v) {
    char buf[kNumberTextMax];
    return std::string(buf, SingleToChars(buf, v));
}
std::string DoubleText(double v) {
    char buf[kNumberTextMax];
    return std::string(buf, DoubleToChars(buf, v));
}
std::string IntText(long long v) {
    char buf[kNumberTextMax];
    return std::string(buf, IntToChars(buf, v));
}

// Puts a 0 before a bare point: DoubleToChars gives ".25" and "-.25", and this gives "0.25" and
// "-0.25".
std::string CStrDouble(double v) {
    char buf[kNumberTextMax];
    const char* end = DoubleToChars(buf, v);
    const bool negative = buf[0] == '-';
    const char* digits = buf + (negative ? 1 : 0);
    std::string s;
    s.reserve(static_cast<std::size_t>(end - buf) + 1);
    if (negative) s += '-';
    if (*digits == '.') s += '0';
    s.append(digits, end);
    return s;
}

namespace {
// A number that is not negative gets a space where a sign would stand: 5 gives " 5" and -5 gives
// "-5". -0.0 is not below zero, so it gives " 0".
std::string StrForm(const char* b, const char* e, bool negative) {
    std::string s;
    s.reserve(static_cast<std::size_t>(e - b) + 1);
    if (!negative) s += ' ';
    s.append(b, e);
    return s;
}
}  // namespace

std::string StrSingle(float v) {
    char buf[kNumberTextMax];
    return StrForm(buf, SingleToChars(buf, v), v < 0);
}
std::string StrDouble(double v) {
    char buf[kNumberTextMax];
    return StrForm(buf, DoubleToChars(buf, v), v < 0);
}
std::string StrInt(long long v) {
    char buf[kNumberTextMax];
    return StrForm(buf, IntToChars(buf, v), v < 0);
}

void AppendSingle(std::string& out, float v) {
    char buf[kNumberTextMax];
    out.append(buf, SingleToChars(buf, v));
}
void AppendDouble(std::string& out, double v) {
    char buf[kNumberTextMax];
    out.append(buf, DoubleToChars(buf, v));
}
void AppendInt(std::string& out, long long v) {
    char buf[kNumberTextMax];
    out.append(buf, IntToChars(buf, v));
}

// ---------------------------------------------------------------------------
// StagedFiles

namespace {
// The innermost staging of this thread. Each StagedFiles keeps the one it replaced in outer_, so
// nested stagings form a stack.
thread_local StagedFiles* tCurrentStaging = nullptr;
}  // namespace

StagedFiles::StagedFiles() : outer_(tCurrentStaging) { tCurrentStaging = this; }

// After Commit files_ is empty, so Discard removes only files of a staging that was never
// committed. Restoring outer_ then pops this staging off the stack.
StagedFiles::~StagedFiles() {
    Discard();
    tCurrentStaging = outer_;
}

StagedFiles* StagedFiles::Current() { return tCurrentStaging; }

std::filesystem::path StagedFiles::Stage(const std::filesystem::path& target) {
    // Targets are matched by path value, so a target opened twice shares one staged file.
    for (const File& f : files_)
        if (f.target == target) return f.written;
    // Beside the target, so that putting it in place is a rename within
    // one folder.
    std::filesystem::path written = target;
    // Example: the first target staged, "out/a.txt", is written as "out/.a.txt.~0". The index from
    // files_.size() keeps the names of different targets apart.
    written.replace_filename("." + target.filename().string() + ".~" + std::to_string(files_.size()));
    files_.push_back({written, target});
    return written;
}

void StagedFiles::Commit() {
    // No longer staging: the files put in place are the targets' now.
    tCurrentStaging = outer_;
    // Moving the list out leaves the destructor's Discard nothing to delete, so files already
    // renamed are not removed. clear() makes the moved-from vector surely empty.
    std::vector<File> files = std::move(files_);
    files_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(files[i].written, files[i].target, ec);
        if (!ec) continue;
        // From the file that failed on, every staged file is removed. Files renamed before it stay
        // as their targets.
        for (std::size_t k = i; k < files.size(); ++k) std::filesystem::remove(files[k].written, ec);
        Raise(kelvo_err::PathFileAccess, "Path/File access error");
    }
}

void StagedFiles::Discard() {
    for (const File& f : files_) {
        std::error_code ec;
        // A removal that fails is ignored, and the loop goes on to the next file.
        std::filesystem::remove(f.written, ec);
    }
    files_.clear();
}

// ---------------------------------------------------------------------------
// TextWriter

namespace {
// Print zones are 14 columns wide, so zones start at columns 1, 15, 29 and so on. Buffered output
// is written once 64 KiB are waiting at a line end.
constexpr int kZoneWidth = 14;
constexpr std::size_t kFlushSize = 1 << 16;
}  // namespace

TextWriter::~TextWriter() {
    try {
        // Close may raise, and an exception must not leave a destructor.
        Close();
    } catch (const KelvoError&) {
        // Nobody is left to tell; callers who care call Close() themselves.
    }
}

void TextWriter::Open(const std::filesystem::path& path, bool append) {
    // Closing any earlier file first may raise its write error. The column and field state then
    // start again for the new file.
    Close();
    buf_.clear();
    column_ = 1;
    writeFieldOpen_ = false;
    // Appending must add to the target's existing content, so only output mode is staged.
    StagedFiles* staged = append ? nullptr : StagedFiles::Current();
    const std::filesystem::path written = staged ? staged->Stage(path) : path;
    file_ = std::fopen(written.c_str(), append ? "ab" : "wb");
    if (!file_) {
        std::error_code ec;
        const auto parent = path.parent_path();
        // A parent folder that is missing is reported as PathNotFound. Every other failure to open
        // is PathFileAccess.
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
            Raise(kelvo_err::PathNotFound, "Path not found");
        Raise(kelvo_err::PathFileAccess, "Path/File access error");
    }
    // path_ keeps the target, never the staged name.
    path_ = path;
}

void TextWriter::FlushBuffer() {
    if (!file_ || buf_.empty()) return;
    const std::size_t written = std::fwrite(buf_.data(), 1, buf_.size(), file_);
    const bool ok = written == buf_.size();
    // The buffer is emptied even after a short write, so the same bytes are not written again at
    // Close.
    buf_.clear();
    if (!ok) Raise(kelvo_err::PathFileAccess, "Path/File access error");
}

void TextWriter::FlushIfLarge() {
    // Called only from EndLine, so these flushes happen at line ends.
    if (file_ && buf_.size() >= kFlushSize) FlushBuffer();
}

void TextWriter::Close() {
    if (!file_) return;
    std::FILE* f = file_;
    bool ok = true;
    try {
        FlushBuffer();
    } catch (const KelvoError&) {
        ok = false;
    }
    // The handle is cleared before fclose and before raising, so a later Close, or the destructor,
    // does nothing. A failed flush and a failed fclose both end as one PathFileAccess raised after
    // the file is closed.
    file_ = nullptr;
    if (std::fclose(f) != 0) ok = false;
    if (!ok) Raise(kelvo_err::PathFileAccess, "Path/File access error");
}

std::string TextWriter::Take() {
    // With no file open, FlushBuffer returns at once and text gathers in buf_ until Take hands it
    // back. The column is not reset here.
    std::string s;
    s.swap(buf_);
    return s;
}

void TextWriter::AdvanceColumn(std::string_view s) {
    // With a newline the column restarts after the last one: "ab\ncd" leaves column 3. Without one
    // it grows by the length.
    const auto nl = s.rfind('\n');
    if (nl == std::string_view::npos)
        column_ += static_cast<int>(s.size());
    else
        column_ = 1 + static_cast<int>(s.size() - nl - 1);
}

TextWriter& TextWriter::Text(std::string_view s) {
    buf_.append(s);
    AdvanceColumn(s);
    return *this;
}

void TextWriter::AppendNumberPrint(const char* text, const char* end, bool negative) {
    // A number printed this way has a space before it when not negative and always a space after.
    // Example: 42 adds " 42 " and moves the column 4; -7 adds "-7 " and moves it 3.
    if (!negative) buf_ += ' ';
    buf_.append(text, end);
    buf_ += ' ';
    column_ += static_cast<int>(end - text) + (negative ? 1 : 2);
}

TextWriter& TextWriter::Int(long long v) {
    char buf[kNumberTextMax];
    AppendNumberPrint(buf, IntToChars(buf, v), v < 0);
    return *this;
}

TextWriter& TextWriter::Single(float v) {
    char buf[kNumberTextMax];
    AppendNumberPrint(buf, SingleToChars(buf, v), v < 0);
    return *this;
}

TextWriter& TextWriter::Double(double v) {
    char buf[kNumberTextMax];
    AppendNumberPrint(buf, DoubleToChars(buf, v), v < 0);
    return *this;
}

TextWriter& TextWriter::Bool(bool v) { return Text(v ? "True" : "False"); }

TextWriter& TextWriter::Spaces(int n) {
    if (n > 0) {
        buf_.append(static_cast<std::size_t>(n), ' ');
        column_ += n;
    }
    return *this;
}

TextWriter& TextWriter::Zone() {
    // The start of the next zone, always past the current column. Example: from column 1 the next
    // zone is 15, so 14 spaces are written; from column 15 it is 29.
    const int next = ((column_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    return Spaces(next - column_);
}

TextWriter& TextWriter::Tab(int column) {
    // A column already passed ends the line first, then pads to the column. At exactly that column
    // nothing is written.
    if (column < 1) column = 1;
    if (column_ > column) EndLine();
    return Spaces(column - column_);
}

TextWriter& TextWriter::EndLine() {
    // Lines end in CR LF. Closing the field state means the next Write call starts without a
    // comma.
    buf_ += "\r\n";
    column_ = 1;
    writeFieldOpen_ = false;
    FlushIfLarge();
    return *this;
}

void TextWriter::WriteSeparator() {
    // A comma goes before every field of a line but the first.
    if (writeFieldOpen_) Raw(',');
    writeFieldOpen_ = true;
}

TextWriter& TextWriter::WriteText(std::string_view s) {
    WriteSeparator();
    return Quoted(s);
}
TextWriter& TextWriter::WriteInt(long long v) {
    WriteSeparator();
    return RawInt(v);
}
TextWriter& TextWriter::WriteSingle(float v) {
    WriteSeparator();
    return RawSingle(v);
}
TextWriter& TextWriter::WriteDouble(double v) {
    WriteSeparator();
    return RawDouble(v);
}
TextWriter& TextWriter::WriteBool(bool v) {
    WriteSeparator();
    // These are the forms that BoolFromText reads back.
    return Raw(v ? "#TRUE#" : "#FALSE#");
}
TextWriter& TextWriter::WriteEnd() { return EndLine(); }

TextWriter& TextWriter::Raw(std::string_view s) { return Text(s); }

TextWriter& TextWriter::Raw(char c) {
    buf_ += c;
    // Only '\n' restarts the column; every other character, '\r' included, moves it one.
    if (c == '\n')
        column_ = 1;
    else
        ++column_;
    return *this;
}

TextWriter& TextWriter::RawInt(long long v) {
    char buf[kNumberTextMax];
    return Text(std::string_view(buf, IntToChars(buf, v) - buf));
}
TextWriter& TextWriter::RawSingle(float v) {
    char buf[kNumberTextMax];
    return Text(std::string_view(buf, SingleToChars(buf, v) - buf));
}
TextWriter& TextWriter::RawDouble(double v) {
    char buf[kNumberTextMax];
    return Text(std::string_view(buf, DoubleToChars(buf, v) - buf));
}

TextWriter& TextWriter::Quoted(std::string_view s) {
    Raw('"');
    Text(s);
    return Raw('"');
}

// ---------------------------------------------------------------------------
// TextReader

TextReader::TextReader(std::string text, std::string fileName)
    : text_(std::move(text)), fileName_(std::move(fileName)) {
    // Editors and spreadsheet programs often start UTF-8 text with a byte-order mark.
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

TextReader TextReader::FromFile(const std::filesystem::path& path) {
    std::error_code ec;
    // A path that is no regular file raises FileNotFound. A file that exists but cannot be opened
    // or read raises PathFileAccess.
    if (!std::filesystem::is_regular_file(path, ec))
        Raise(kelvo_err::FileNotFound, "File not found");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) Raise(kelvo_err::PathFileAccess, "Path/File access error");
    std::string text;
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) Raise(kelvo_err::PathFileAccess, "Path/File access error");
    return TextReader(std::move(text), path.string());
}

bool TextReader::AtLineEnd() const {
    // The end of the text also counts as a line end.
    return pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n';
}

void TextReader::ConsumeLineEnd() {
    // A CR LF pair, a lone CR or a lone LF each end one line. At the end of the text, or on any
    // other character, nothing is consumed and line_ stays.
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
        ++pos_;
    } else {
        return;
    }
    ++line_;
}

void TextReader::RequireData() {
    if (Eof()) Raise(kelvo_err::InputPastEnd, "Input past end of file");
}

void TextReader::SkipBlanks() {
    while (pos_ < text_.size() && IsBlankOrTab(text_[pos_])) ++pos_;
}

void TextReader::SkipFieldEnd() {
    SkipBlanks();
    // Takes one comma or one line end after a field. Anything else stays for the next read.
    if (pos_ < text_.size() && text_[pos_] == ',')
        ++pos_;
    else
        ConsumeLineEnd();
}

std::string TextReader::LineInput() {
    RequireData();
    // lastLine_ records the line the value came from, for messages.
    lastLine_ = line_;
    const std::size_t start = pos_;
    while (!AtLineEnd()) ++pos_;
    // The line is taken as it stands, blanks included, without its line end.
    std::string s = text_.substr(start, pos_ - start);
    ConsumeLineEnd();
    return s;
}

std::string TextReader::InputText() {
    RequireData();
    SkipBlanks();
    lastLine_ = line_;
    std::string s;
    // A quoted field runs to the next quote or the line end, with no escape for quotes. Characters
    // after the closing quote other than blanks stay for the next read.
    if (pos_ < text_.size() && text_[pos_] == '"') {
        const std::size_t start = ++pos_;
        while (!AtLineEnd() && text_[pos_] != '"') ++pos_;
        s = text_.substr(start, pos_ - start);
        if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    } else {
        const std::size_t start = pos_;
        while (!AtLineEnd() && text_[pos_] != ',') ++pos_;
        std::size_t end = pos_;
        while (end > start && IsBlankOrTab(text_[end - 1])) --end;
        s = text_.substr(start, end - start);
    }
    SkipFieldEnd();
    return s;
}

std::string TextReader::InputNumberText() {
    RequireData();
    SkipBlanks();
    // A quoted field goes through InputText, so its inner text is the number.
    if (pos_ < text_.size() && text_[pos_] == '"') return InputText();
    lastLine_ = line_;
    const std::size_t start = pos_;
    while (!AtLineEnd() && text_[pos_] != ',' && !IsBlankOrTab(text_[pos_])) ++pos_;
    std::string s = text_.substr(start, pos_ - start);
    SkipFieldEnd();
    return s;
}

void TextReader::InputLineFields(std::vector<LineField>& fields) {
    RequireData();
    fields.clear();
    lastLine_ = line_;
    const auto lineEndAt = [&](std::size_t i) { return i >= text_.size() || text_[i] == '\r' || text_[i] == '\n'; };
    SkipBlanks();
    while (!AtLineEnd()) {
        LineField& f = fields.emplace_back();
        f.at = pos_;
        // A quote closes the field only when blanks, then a comma or the line end, follow it;
        // other quotes stay in the text. Example: "a"b",c reads a"b, closed. With no such quote
        // the field runs to the line end and is not closed.
        if (text_[pos_] == '"') {
            f.quoted = true;
            f.textAt = pos_ + 1;
            f.closed = false;
            std::size_t q = f.textAt;
            for (; !lineEndAt(q); ++q) {
                if (text_[q] != '"') continue;
                std::size_t after = q + 1;
                while (after < text_.size() && IsBlankOrTab(text_[after])) ++after;
                if (lineEndAt(after) || text_[after] == ',') {
                    f.closed = true;
                    break;
                }
            }
            f.text.assign(text_, f.textAt, q - f.textAt);
            // end is just past the closing quote, or at the line end when the field is not closed.
            pos_ = f.end = f.closed ? q + 1 : q;
        } else {
            f.textAt = pos_;
            while (!AtLineEnd() && text_[pos_] != ',') ++pos_;
            std::size_t end = pos_;
            while (end > f.textAt && IsBlankOrTab(text_[end - 1])) --end;
            f.text.assign(text_, f.textAt, end - f.textAt);
            // end of an unquoted field is placed after trailing blanks are trimmed.
            f.end = end;
        }
        SkipBlanks();
        // Both branches stop at a comma or a line end, so this leaves only at the line end.
        if (pos_ >= text_.size() || text_[pos_] != ',') break;
        ++pos_;
        SkipBlanks();
        // A comma at the line end leaves one empty field after it.
        if (AtLineEnd()) fields.push_back({"", pos_, pos_, pos_, false, true});
    }
    ConsumeLineEnd();
}

bool QuotedFieldCarries(std::string_view text) {
    // Whether text written between quotes reads back whole through InputLineFields. That fails
    // when it holds a line end, or a quote followed by blanks and a comma, because that quote
    // would close the field early.
    if (text.find_first_of("\r\n") != std::string_view::npos) return false;
    for (std::size_t q = text.find('"'); q != std::string_view::npos; q = text.find('"', q + 1)) {
        std::size_t after = q + 1;
        while (after < text.size() && IsBlankOrTab(text[after])) ++after;
        if (after < text.size() && text[after] == ',') return false;
    }
    return true;
}

namespace {

// The bytes of the UTF-8 character that starts at s[i]; 0 when none does
// (a byte a Windows-1252 text holds alone, an overlong or cut sequence).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, low = 0xA0;
    else if (c == 0xED) n = 3, high = 0x9F;  // no surrogates
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, low = 0x90;
    else if (c == 0xF4) n = 4, high = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else return 0;
    // The second byte's range depends on the first: after E0 it must be A0 to BF, to reject
    // overlong forms; after ED it must be 80 to 9F; after F4 it must be 80 to 8F. A sequence cut
    // off by the end of the text also gives 0.
    if (s.size() - i < n || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

bool IsUtf8(std::string_view s) {
    // A text with ASCII characters only, or an empty one, counts as UTF-8.
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace

// Gives the 1-based character of byte offset `at` within its line, for messages. The line start is
// found by scanning back to a CR or LF, and a byte-order mark on the first line is skipped.
int TextReader::CharacterAt(std::size_t at) const {
    at = std::min(at, text_.size());
    std::size_t start = at;
    while (start > 0 && text_[start - 1] != '\n' && text_[start - 1] != '\r') --start;
    if (start == 0 && text_.starts_with("\xEF\xBB\xBF")) start = std::min<std::size_t>(3, at);
    // utf8_ caches the result: -1 means not yet checked. The whole text is checked once.
    if (utf8_ < 0) utf8_ = IsUtf8(text_) ? 1 : 0;
    // In text that is not UTF-8, each byte is one character.
    if (utf8_ == 0) return static_cast<int>(at - start) + 1;
    int character = 1;
    for (std::size_t i = start; i < at; ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++character;
    return character;
}

// Val reads text that is no number as 0, so this raises no TypeMismatch.
double TextReader::InputNumber() { return Val(InputNumberText()); }

// Rounds half to even and raises Overflow outside -32768 to 32767.
int16_t TextReader::InputInt() { return CInt(InputNumber()); }

int TextReader::InputCount(long long limit) {
    const std::string field = InputNumberText();
    return CountValue(field, limit, lastLine_);
}

long long TextReader::LinesLeft() const {
    if (Eof()) return 0;
    // The total is counted once and kept. CR LF counts as one line, a lone CR as one, and a last
    // line with no line end counts too. Example: "a\r\nb" has 2 lines.
    if (totalLines_ < 0) {
        long long lines = 0;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) ++lines;
        }
        const char last = text_.back();
        if (last != '\n' && last != '\r') ++lines;
        totalLines_ = lines;
    }
    return totalLines_ - line_ + 1;
}

bool TextReader::InputBool() {
    const std::string s = InputText();
    // An empty field reads as false.
    return s.empty() ? false : BoolFromText(s);
}

// ---------------------------------------------------------------------------
// Values from text

int CountValue(std::string_view field, long long limit, int line) {
    if (!IsNumberText(field)) Raise(kelvo_err::TypeMismatch, "Type mismatch");
    const double count = Val(field);
    if (!(count >= 0 && count <= static_cast<double>(limit)) || count != std::floor(count)) {
        // IsNumberText passed, so the field holds a character that is not a blank and `first` is
        // found.
        const auto first = field.find_first_not_of(" \t");
        const auto last = field.find_last_not_of(" \t");
        throw KelvoError(kelvo_err::SubscriptOutOfRange, kSource,
                         "Count " + std::string(field.substr(first, last - first + 1)) + " at line " +
                             std::to_string(line) + " is out of range (0 to " +
                             std::to_string(std::max(limit, 0LL)) + ")");
    }
    return static_cast<int>(count);
}

// Reads the longest number at the start of the text and ignores the rest. Blanks, tabs and line
// feeds may stand anywhere, even between digits, and d or D may mark the exponent like e. Example:
// "  -1 5.5e2x" gathers "15.5e2" and gives -1550.
double Val(std::string_view text) {
    // Gather the characters that count, dropping blanks, tabs and line feeds.
    std::string num;
    std::size_t i = 0;
    auto next = [&]() -> int {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        return i < text.size() ? static_cast<unsigned char>(text[i]) : -1;
    };
    auto isDigit = [](int c) { return c >= '0' && c <= '9'; };

    bool negative = false;
    int c = next();
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++i;
        c = next();
    }
    int mantissaDigits = 0;
    int leadingWhole = 0;  // significant digits before the point
    bool significant = false;
    for (; isDigit(c); ++i, c = next()) {
        num += static_cast<char>(c);
        ++mantissaDigits;
        if (c != '0') significant = true;
        if (significant) ++leadingWhole;
    }
    int leadingZerosAfterPoint = 0;
    if (c == '.') {
        num += '.';
        ++i;
        for (c = next(); isDigit(c); ++i, c = next()) {
            num += static_cast<char>(c);
            ++mantissaDigits;
            if (!significant) {
                if (c == '0')
                    ++leadingZerosAfterPoint;
                else
                    significant = true;
            }
        }
    }
    // No digits, or only zeros, give 0.0 before the sign is applied, so "-0" gives positive 0.
    if (mantissaDigits == 0 || !significant) return 0.0;

    long long exponent = 0;
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        // The exponent counts only when a digit follows its optional sign.
        const std::size_t save = i;
        ++i;
        int e = next();
        bool expNegative = false;
        if (e == '+' || e == '-') {
            expNegative = e == '-';
            ++i;
            e = next();
        }
        if (isDigit(e)) {
            for (; isDigit(e); ++i, e = next())
                if (exponent < 100000) exponent = exponent * 10 + (e - '0');
            if (expNegative) exponent = -exponent;
            num += 'e';
            num += std::to_string(exponent);
        } else {
            i = save;
        }
    }

    double value = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), value,
                               std::chars_format::general);
    // On a result out of range, magnitude is the decimal exponent of the first significant digit.
    // Positive means too large and raises Overflow; otherwise the value is taken as 0. Example:
    // "1e400" has magnitude 400 and raises Overflow.
    if (res.ec == std::errc::result_out_of_range) {
        const long long magnitude =
            exponent + (leadingWhole > 0 ? leadingWhole - 1 : -(leadingZerosAfterPoint + 1));
        if (magnitude > 0) Raise(kelvo_err::Overflow, "Overflow");
        value = 0;
    }
    return negative ? -value : value;
}

// Stricter than Val: after trimming blanks and tabs, the whole text must be an optional sign,
// digits with an optional point, and an optional e or E exponent with digits. Example: " -1.5e3 "
// and ".5" pass; ".", "1e", "1 2" and "1d2" fail.
bool IsNumberText(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    std::size_t i = 0;
    auto isDigit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0;
    while (isDigit(i)) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (isDigit(i)) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!isDigit(i)) return false;
        while (isDigit(i)) ++i;
    }
    return i == s.size();
}

namespace {
// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A NaN stays NaN.
double RoundHalfEven(double v) {
    const double down = std::floor(v);
    const double frac = v - down;
    if (frac > 0.5) return down + 1;
    if (frac < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}
}  // namespace

int16_t CInt(double v) {
    const double r = RoundHalfEven(v);
    // The negated test also sends NaN to Overflow.
    if (!(r >= -32768.0 && r <= 32767.0)) Raise(kelvo_err::Overflow, "Overflow");
    return static_cast<int16_t>(r);
}

int32_t CLng(double v) {
    const double r = RoundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(kelvo_err::Overflow, "Overflow");
    return static_cast<int32_t>(r);
}

bool BoolFromText(std::string_view text) {
    const std::string_view s = TrimBlanks(text);
    // Case does not matter, and the # forms are the ones WriteBool writes.
    if (EqualsNoCase(s, "true") || EqualsNoCase(s, "#true#")) return true;
    if (EqualsNoCase(s, "false") || EqualsNoCase(s, "#false#")) return false;
    // A number is true when it is not zero: " 2 " is true and "0.0" is false. Any other text
    // raises TypeMismatch.
    if (IsNumberText(s)) return Val(s) != 0;
    Raise(kelvo_err::TypeMismatch, "Type mismatch");
}

// ---------------------------------------------------------------------------
// Files

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name) {
    namespace fs = std::filesystem;
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path exact = folder / fs::path(std::string(name));
    // An exact spelling that exists is returned without scanning the folder.
    if (fs::exists(exact, ec)) return exact;
    std::optional<fs::path> best;
    // An empty folder is scanned as ".", but the names returned stay relative to it. A scan error
    // ends the loop with what was found so far, or nullopt.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!EqualsNoCase(entry, name)) continue;
        // Several spellings in one folder: take the same one every time.
        const fs::path candidate = folder / entry;
        // Taking the smallest path makes the choice the same whatever order the folder lists its
        // entries in.
        if (!best || candidate < *best) best = candidate;
    }
    return best;
}

std::optional<std::filesystem::path> ResolvePathNoCase(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
    // Only the file name is matched without regard to case; its parent folder must exist as
    // spelled.
    return FindFileNoCase(path.parent_path(), path.filename().string());
}

}  // namespace textio
