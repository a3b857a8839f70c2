// Code-page conversion.
//
// Stateless pages (all single-byte pages and the double-byte pages 932, 936, 949, 950) are converted
// through lookup tables that are filled from glibc iconv the first time a page is used in each
// direction: one descriptor per page, used once to read the page's mapping, then plain table lookups.
// That keeps a conversion of a short record value to a few table reads (no per-call iconv work) and
// gives exact control over invalid input: a byte that starts no valid character becomes U+FFFD and
// only that byte is skipped, whatever iconv would have done with the rest.
// The stateful Japanese pages (51932, 50220) go through a per-thread cached iconv descriptor.
// UTF-8 (65001), HZ (52936) and Arabic DOS (720) are our own codecs; glibc lacks the last two.
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/utf_convert.h"

namespace platform {
namespace {

// Written for every byte no conversion can read. On the way back to bytes, Lose counts a U+FFFD
// that turns into '?' as unreadable rather than as a lost character.
constexpr char32_t kReplacement = 0xFFFD;
// Lies above U+10FFFF, so no character iconv returns can be mistaken for it. Decoding writes
// U+FFFD wherever it meets this value.
constexpr char32_t kInvalid = 0xFFFFFFFF; // table entry: no character
// Also above U+10FFFF. It appears only in TableCodec::single, where it sends the decoder to the
// pairs table with the following byte.
constexpr char32_t kLead = 0xFFFFFFFE;    // table entry: lead byte of a double-byte character

// Chooses the branch taken in BytesToWide, WideToBytes and IsCodePageSupported.
enum class Kind { Table, Iconv, Utf8, Hz, Cp720 };

struct PageInfo {
    int codePage;
    Kind kind;
    const char* iconvName; // glibc's name of the page (Table and Iconv kinds)
};

// Every page the program offers (the Encoding menu's 34) plus the DOS Latin pages, a few ISO ones
// and GB18030 (54936), the superset of GB2312 and GBK that holds every Unicode character.
constexpr PageInfo kPages[] = {
    {437, Kind::Table, "CP437"},         {708, Kind::Table, "ISO-8859-6"},   {720, Kind::Cp720, nullptr},
    {850, Kind::Table, "CP850"},         {852, Kind::Table, "CP852"},        {862, Kind::Table, "CP862"},
    {866, Kind::Table, "CP866"},         {874, Kind::Table, "WINDOWS-874"},  {932, Kind::Table, "CP932"},
    {936, Kind::Table, "CP936"},         {949, Kind::Table, "CP949"},        {950, Kind::Table, "CP950"},
    {1250, Kind::Table, "CP1250"},       {1251, Kind::Table, "CP1251"},      {1252, Kind::Table, "CP1252"},
    {1253, Kind::Table, "CP1253"},       {1254, Kind::Table, "CP1254"},      {1255, Kind::Table, "CP1255"},
    {1256, Kind::Table, "CP1256"},       {1257, Kind::Table, "CP1257"},      {1258, Kind::Table, "CP1258"},
    {20866, Kind::Table, "KOI8-R"},      {21866, Kind::Table, "KOI8-U"},     {28591, Kind::Table, "ISO-8859-1"},
    {28592, Kind::Table, "ISO-8859-2"},  {28593, Kind::Table, "ISO-8859-3"}, {28594, Kind::Table, "ISO-8859-4"},
    {28595, Kind::Table, "ISO-8859-5"},  {28596, Kind::Table, "ISO-8859-6"}, {28597, Kind::Table, "ISO-8859-7"},
    {28598, Kind::Table, "ISO-8859-8"},  {28599, Kind::Table, "ISO-8859-9"}, {28603, Kind::Table, "ISO-8859-13"},
    {28605, Kind::Table, "ISO-8859-15"}, {38598, Kind::Table, "ISO-8859-8"}, {50220, Kind::Iconv, "ISO-2022-JP"},
    {51932, Kind::Iconv, "EUC-JP"},      {52936, Kind::Hz, nullptr},         {54936, Kind::Iconv, "GB18030"},
    {65001, Kind::Utf8, nullptr},
};
// Sizes the array of table codecs, so every index PageIndex can return has its own slot.
constexpr std::size_t kPageCount = std::size(kPages);

// Linear search that returns -1 for an unlisted page; the public entry points check for that
// before using the index, while the internal lookups of 936 rely on it being listed.
int PageIndex(int codePage)
{
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (kPages[i].codePage == codePage)
            return static_cast<int>(i);
    return -1;
}

// The lead-byte ranges are fixed here rather than read from iconv. BuildDecodeTable marks exactly
// these bytes as kLead before probing, so such a byte is never decoded alone. Pages not named
// here, the stateful Japanese ones included, have no lead bytes; on page 932, byte 0xA0 falls
// between the two ranges and is a single byte.
bool LeadByteOf(int codePage, unsigned char b)
{
    switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
    case 54936: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Table codecs

struct TableCodec {
    // Guards the building of single, pairs and usable; Cp720Table builds its encode table under
    // this flag as well.
    std::once_flag decodeOnce;
    // For each byte: its character, kInvalid, or kLead when a second byte must be read.
    std::array<char32_t, 256> single{};
    // 65536 entries indexed by both bytes, so lead 0x81 with trail 0x40 sits at 0x8140. It stays
    // empty for single-byte pages, whose single table holds no kLead, so the decoder never indexes
    // it.
    std::vector<char32_t> pairs; // [lead << 8 | trail], double-byte pages only
    // Kept separate from decodeOnce, so a page converted in one direction only builds only that
    // direction's table.
    std::once_flag encodeOnce;
    // Code point (BMP) -> bytes: 0 = none (except for U+0000); < 0x100 one byte; else two bytes, high first.
    std::vector<std::uint16_t> encode;
    // Set only when the decode table was filled through an open descriptor; the encode path never
    // reads it.
    bool usable = false;
};

// `index` must come from PageIndex and be non-negative. The function-local static is initialised
// once even when threads race to it; the codecs inside are filled lazily, per page and direction.
TableCodec& TableFor(int index)
{
    // Never destroyed: conversions made by other static objects' destructors still find their tables.
    static auto* tables = new std::array<TableCodec, kPageCount>();
    return (*tables)[static_cast<std::size_t>(index)];
}

// Converts `in` with a fresh state (flushing what the converter holds back); the characters, or
// nothing when the input was not one complete valid sequence.
std::size_t DecodeProbe(iconv_t cd, const char* bytes, std::size_t n, char32_t* out, std::size_t outCap)
{
    // Resets the descriptor to its initial state, so nothing left over from the previous probe
    // affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = n;
    char* o = reinterpret_cast<char*>(out);
    std::size_t oLeft = outCap * sizeof(char32_t);
    // An error, or input left unconverted as with an incomplete sequence, counts as no character.
    if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return 0;
    // Flushes what the converter still holds, so a character it delays until more input arrives is
    // counted too.
    if (iconv(cd, nullptr, nullptr, &o, &oLeft) == static_cast<std::size_t>(-1))
        return 0;
    return (outCap * sizeof(char32_t) - oLeft) / sizeof(char32_t);
}

// Single bytes of page 932 outside JIS that Windows maps (glibc leaves them out), both ways.
struct Cp932Extra {
    unsigned char byte;
    char32_t character;
};
constexpr Cp932Extra kCp932Extras[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

// Runs once per page under decodeOnce. If glibc cannot open the page, every byte stays kInvalid
// and usable stays false, which BytesToWide turns into one U+FFFD per byte.
void BuildDecodeTable(int index, TableCodec& t)
{
    const PageInfo& page = kPages[index];
    // Filled first so that every byte the probes below do not settle reads as invalid.
    t.single.fill(kInvalid);
    iconv_t cd = iconv_open("UTF-32LE", page.iconvName);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    char32_t out[4];
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // Lead bytes are not probed alone; they only start pairs.
        if (LeadByteOf(page.codePage, static_cast<unsigned char>(b))) {
            t.single[b] = kLead;
            continue;
        }
        // Only a byte that becomes exactly one character is kept. A byte iconv rejects, or one
        // that gives two characters, stays kInvalid.
        if (DecodeProbe(cd, &byte, 1, out, 4) == 1)
            t.single[b] = out[0];
    }
    // Written after the probes so these mappings win over whatever glibc gave for the same bytes.
    if (page.codePage == 932) {
        for (const Cp932Extra& extra : kCp932Extras)
            t.single[extra.byte] = extra.character;
    }
    // Only double-byte pages get a pair table. 54936 passes this test, but it is an Iconv page and
    // never reaches here.
    if (IsDbcsCodePage(page.codePage)) {
        t.pairs.assign(65536, kInvalid);
        // Pairs are probed only under bytes marked kLead, with trails from 0x40 up, so a pair
        // whose trail is lower stays kInvalid. For 936's 126 lead bytes that is 126 × 192 = 24192
        // probes, run once.
        for (int lead = 0x81; lead < 0x100; ++lead) {
            if (t.single[lead] != kLead)
                continue;
            for (int trail = 0x40; trail < 0x100; ++trail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                if (DecodeProbe(cd, two, 2, out, 4) == 1)
                    t.pairs[static_cast<std::size_t>(lead << 8 | trail)] = out[0];
            }
        }
    }
    iconv_close(cd);
    t.usable = true;
}

// Runs once per page under encodeOnce, independently of the decode table.
void BuildEncodeTable(int index, TableCodec& t)
{
    const PageInfo& page = kPages[index];
    // Sized before opening, so a page glibc cannot open ends with an all-zero table and turns
    // every character except U+0000 into '?'.
    t.encode.assign(65536, 0);
    iconv_t cd = iconv_open(page.iconvName, "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    // Starts at 1 because U+0000 keeps the value 0, which EncodeWithTable writes as the byte 0.
    // Only the BMP is probed.
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Surrogate code points are no characters; their entries stay 0, so they are written as
        // '?'.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char32_t one = c;
        char* in = reinterpret_cast<char*>(&one);
        std::size_t inLeft = sizeof one;
        char buf[8];
        char* o = buf;
        std::size_t oLeft = sizeof buf;
        if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<std::size_t>(-1))
            continue;
        if (iconv(cd, nullptr, nullptr, &o, &oLeft) == static_cast<std::size_t>(-1))
            continue;
        const std::size_t n = sizeof buf - oLeft;
        const auto b0 = static_cast<unsigned char>(buf[0]);
        // One byte is stored as is, and two bytes are packed high first: 0xB0 0xA1 becomes 0xB0A1.
        // A two-byte result starting with 0 is dropped because its packed value would read back as
        // one byte. Results of any other length leave 0, so the character becomes '?'.
        if (n == 1) {
            t.encode[c] = b0;
        } else if (n == 2 && b0 != 0) {
            t.encode[c] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(buf[1]));
        }
    }
    iconv_close(cd);
    // Applied after the probes so these characters encode to their single bytes.
    if (page.codePage == 932) {
        for (const Cp932Extra& extra : kCp932Extras)
            t.encode[extra.character] = extra.byte;
    }
}

const TableCodec& DecodeTable(int index)
{
    TableCodec& t = TableFor(index);
    // call_once makes a thread that arrives while another is building the table wait, so no caller
    // reads a half-filled table.
    std::call_once(t.decodeOnce, [&] { BuildDecodeTable(index, t); });
    return t;
}

const TableCodec& EncodeTable(int index)
{
    TableCodec& t = TableFor(index);
    // Same pattern for the encode table, under its own flag.
    std::call_once(t.encodeOnce, [&] { BuildEncodeTable(index, t); });
    return t;
}

// Large inputs are measured first so the result is allocated at its size: a 10 MB text would
// otherwise take 40 MB of fresh wide characters, and filling those pages costs more than the decoding.
constexpr std::size_t kMeasureFirst = 64 * 1024;

// Decodes into `out` (when given) and returns the number of characters.
template <bool kWrite>
std::size_t DecodeWithTableInto(std::string_view bytes, const TableCodec& t, wchar_t* out)
{
    std::size_t o = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        // The byte's character, kInvalid or kLead.
        char32_t c = t.single[s[i]];
        if (c == kLead) {
            // A lead byte at the very end has no trail and counts as invalid.
            c = i + 1 < n ? t.pairs[static_cast<std::size_t>(s[i] << 8 | s[i + 1])] : kInvalid;
            if (c != kInvalid) {
                if constexpr (kWrite)
                    out[o] = static_cast<wchar_t>(c);
                ++o;
                i += 2;
                continue;
            }
        }
        // Reached for an invalid single byte and for a lead byte whose pair is invalid. Either
        // becomes U+FFFD and consumes one byte, so the would-be trail is read again on its own.
        // For example, page 936 "\x81\x20" has no entry at 0x8120, so it gives U+FFFD followed by
        // a space.
        if constexpr (kWrite)
            out[o] = static_cast<wchar_t>(c == kInvalid ? kReplacement : c);
        ++o;
        ++i;
    }
    return o;
}

std::wstring DecodeWithTable(std::string_view bytes, const TableCodec& t)
{
    // Every character consumes at least one byte, so below kMeasureFirst the byte count is a safe
    // upper bound. Above it, a counting pass that writes nothing gives the exact size first.
    std::wstring out(bytes.size() < kMeasureFirst ? bytes.size() : DecodeWithTableInto<false>(bytes, t, nullptr),
                     L'\0');
    // Shrinks to the real count when pairs made the text shorter than its bytes.
    out.resize(DecodeWithTableInto<true>(bytes, t, out.data()));
    return out;
}

// Next code point of wide text; a UTF-16 surrogate pair (text that came in as UTF-16) is joined.
inline char32_t NextCodePoint(std::wstring_view text, std::size_t& i)
{
    // Advances i past what it reads. A high surrogate followed by a low one becomes one code
    // point: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate is
    // returned as it is, and every encoder here writes it as '?'.
    char32_t c = static_cast<char32_t>(text[i++]);
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
        const auto low = static_cast<char32_t>(text[i]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++i;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return c;
}

// Notes one character written as '?'.
void Lose(ConversionLoss& loss, char32_t c)
{
    // first is set by the first lost character that is not U+FFFD, over every conversion sharing
    // this loss. Losing U+FFFD and then U+0E01 gives count 2, unreadable 1 and first U+0E01, which
    // later losses leave unchanged.
    ++loss.count;
    if (c == kReplacement)
        ++loss.unreadable;
    else if (loss.count - loss.unreadable == 1)
        loss.first = c;
}

// Every character of the text written as '?'.
void LoseAll(ConversionLoss& loss, std::wstring_view text)
{
    // Counts by code point, so a joined surrogate pair is one lost character.
    for (std::size_t i = 0; i < text.size();)
        Lose(loss, NextCodePoint(text, i));
}

std::string EncodeWithTable(std::wstring_view text, const TableCodec& t, ConversionLoss& loss)
{
    std::string out;
    // One byte is reserved per wide character; two-byte codes grow the string past that.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        // Code points above the BMP have no table entry and get 0.
        const std::uint16_t code = c < 0x10000 ? t.encode[c] : 0;
        // 0 means no mapping except for U+0000, which goes to the next branch and is written as
        // the byte 0.
        if (code == 0 && c != 0) {
            out.push_back('?');
            Lose(loss, c);
        } else if (code < 0x100) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Stateful pages through iconv, one descriptor per page and direction in each thread.

class IconvCache {
public:
    // Runs when the owning thread ends and closes that thread's descriptors.
    ~IconvCache()
    {
        for (auto& [key, cd] : descriptors_)
            iconv_close(cd);
    }
    iconv_t Get(int index, bool toWide)
    {
        // Two keys per page, one per direction: index 35 gives 70 for encoding and 71 for
        // decoding.
        const int key = index * 2 + (toWide ? 1 : 0);
        auto it = descriptors_.find(key);
        if (it != descriptors_.end())
            return it->second;
        const char* name = kPages[index].iconvName;
        iconv_t cd = toWide ? iconv_open("UTF-32LE", name) : iconv_open(name, "UTF-32LE");
        // A failed open is not stored, so a later call in this thread tries again.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return cd;
        descriptors_.emplace(key, cd);
        return cd;
    }

private:
    std::unordered_map<int, iconv_t> descriptors_;
};

iconv_t CachedDescriptor(int index, bool toWide)
{
    // thread_local gives every thread its own descriptors, so the shift state one thread resets
    // and advances is never touched by another.
    thread_local IconvCache cache;
    return cache.Get(index, toWide);
}

std::wstring DecodeWithIconv(std::string_view bytes, int index)
{
    iconv_t cd = CachedDescriptor(index, true);
    // A page glibc cannot open reads as one U+FFFD per byte.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::wstring(bytes.size(), static_cast<wchar_t>(kReplacement));
    // Starts from the initial shift state, since the cached descriptor may still hold state from
    // this thread's previous conversion.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Room for about one character per byte plus a little; the E2BIG branch grows the buffer when
    // that is short.
    std::u32string buf(bytes.size() + 4, U'\0');
    std::size_t used = 0;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    for (;;) {
        char* o = reinterpret_cast<char*>(buf.data() + used);
        std::size_t oLeft = (buf.size() - used) * sizeof(char32_t);
        // While input remains it is converted. Once none is left at the start of a pass, the call
        // takes the flush form instead.
        const std::size_t r = inLeft ? iconv(cd, &in, &inLeft, &o, &oLeft) : iconv(cd, nullptr, nullptr, &o, &oLeft);
        // Saved at once, before anything else can change errno.
        const int err = errno;
        // Recomputed from the space the call left free, so output written before an error or E2BIG
        // is kept.
        used = buf.size() - oLeft / sizeof(char32_t);
        if (r != static_cast<std::size_t>(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        // Output space ran out: the buffer grows and the same input resumes where it stopped.
        if (err == E2BIG) {
            buf.resize(buf.size() * 2 + 16);
        } else if (inLeft > 0) { // EILSEQ, or EINVAL for a sequence cut off at the end
            if (used == buf.size())
                buf.resize(buf.size() * 2 + 16);
            // The offending byte becomes U+FFFD and only that byte is skipped. For example, page
            // 51932 "x\xa4" gives 'x' and then U+FFFD for the cut-off sequence.
            buf[used++] = kReplacement;
            ++in;
            --inLeft;
        } else {
            // An error with no input left, from the flush, ends the conversion with what was
            // written so far.
            break;
        }
    }
    return std::wstring(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(used));
}

std::string EncodeWithIconv(std::wstring_view text, int index, ConversionLoss& loss)
{
    iconv_t cd = CachedDescriptor(index, false);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        LoseAll(loss, text);
        // When glibc cannot open the page, each wide character becomes one '?' and all of them
        // count as lost.
        return std::string(text.size(), '?');
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(text.size() * 2 + 8);
    char buf[256];
    // Converts `count` code points, or flushes when data is null, through the 256-byte buffer. It
    // appends each batch of output and returns false on any error except a full buffer.
    auto feed = [&](const char32_t* data, std::size_t count) -> bool {
        char* in = reinterpret_cast<char*>(const_cast<char32_t*>(data));
        std::size_t inLeft = count * sizeof(char32_t);
        for (;;) {
            char* o = buf;
            std::size_t oLeft = sizeof buf;
            const std::size_t r = data ? iconv(cd, &in, &inLeft, &o, &oLeft) : iconv(cd, nullptr, nullptr, &o, &oLeft);
            const int err = errno;
            // Appended before the error check, so bytes produced ahead of a failure are kept.
            out.append(buf, sizeof buf - oLeft);
            if (r != static_cast<std::size_t>(-1))
                return true;
            if (err != E2BIG)
                return false;
        }
    };
    std::u32string chunk;
    chunk.reserve(64);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        // Each code point is fed alone, so a failure is tied to exactly that character. Surrogates
        // and values above U+10FFFF are never handed to iconv.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || !feed(&c, 1)) {
            static constexpr char32_t question = U'?';
            // The '?' goes through the same descriptor, so any shift sequence it needs is written
            // along with it.
            feed(&question, 1);
            Lose(loss, c);
        }
    }
    // The flush writes whatever returns the converter to its initial state, so the text does not
    // end in a shifted mode.
    feed(nullptr, 0);
    return out;
}

// ---------------------------------------------------------------------------------------------
// UTF-8

template <bool kWrite>
std::size_t DecodeUtf8Into(std::string_view bytes, wchar_t* out)
{
    std::size_t o = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++o) {
        const unsigned char b = s[i];
        char32_t c = b;
        // ASCII bytes are copied without calling the general decoder.
        if (b < 0x80)
            ++i;
        else
            c = utf::DecodeUtf8At(bytes, i).value_or(kReplacement);
        if constexpr (kWrite)
            out[o] = static_cast<wchar_t>(c);
    }
    return o;
}

std::wstring DecodeUtf8(std::string_view bytes)
{
    // Same sizing as DecodeWithTable: every character consumes at least one byte.
    std::wstring out(bytes.size() < kMeasureFirst ? bytes.size() : DecodeUtf8Into<false>(bytes, nullptr), L'\0');
    out.resize(DecodeUtf8Into<true>(bytes, out.data()));
    return out;
}

std::string EncodeUtf8(std::wstring_view text, ConversionLoss& loss)
{
    std::string out;
    // Reserves half again the wide length; longer encodings grow the string.
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c > 0x10FFFF || utf::IsSurrogate(c)) {
            out.push_back('?'); // a lone surrogate is no character
            Lose(loss, c);
        } else {
            utf::AppendUtf8(out, c);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Arabic DOS (720)

constexpr std::array<char16_t, 128> kCp720High = {
    0x0080, 0x0081, 0x00E9, 0x00E2, 0x0084, 0x00E0, 0x0086, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x008D, 0x008E, 0x008F, 0x0090, 0x0651, 0x0652, 0x00F4, 0x00A4, 0x0640, 0x00FB, 0x00F9, 0x0621, 0x0622,
    0x0623, 0x0624, 0x00A3, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E,
    0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A, 0x0641, 0x00B5, 0x0642,
    0x0643, 0x0644, 0x0645, 0x0646, 0x0647, 0x0648, 0x0649, 0x064A, 0x2261, 0x064B, 0x064C, 0x064D, 0x064E,
    0x064F, 0x0650, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Fills the table codec of 720 from the array above, so it shares the table conversion loops.
const TableCodec& Cp720Table(int index)
{
    TableCodec& t = TableFor(index);
    // This one flag fills both directions of page 720, which never goes through DecodeTable or
    // EncodeTable.
    std::call_once(t.decodeOnce, [&] {
        for (int b = 0; b < 128; ++b)
            t.single[b] = static_cast<char32_t>(b);
        for (int b = 0; b < 128; ++b)
            t.single[128 + b] = kCp720High[b];
        t.encode.assign(65536, 0);
        // Walks from 255 down to 1, so when two bytes hold the same character, the lower byte,
        // written last, wins. Byte 0 is left out because a 0 entry already writes U+0000 as the
        // byte 0.
        for (int b = 255; b > 0; --b)
            t.encode[t.single[b]] = static_cast<std::uint16_t>(b);
        t.usable = true;
    });
    return t;
}

// ---------------------------------------------------------------------------------------------
// HZ (52936): 7-bit GB2312. "~{" enters GB mode, "~}" leaves it, "~~" is a tilde and "~" before a
// line break continues the line; in GB mode each byte pair is a GB2312 code with the high bits cleared.

bool IsGb2312Pair(unsigned lead, unsigned trail)
{
    // Both bytes must lie in the GB2312 ranges, so pairs with a lower lead or trail are refused.
    return lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

std::wstring DecodeHz(std::string_view bytes)
{
    // HZ reuses page 936's pair table, so the first HZ decode builds that table. If 936 is not
    // usable, every pair reads as invalid.
    const TableCodec& gb = DecodeTable(PageIndex(936));
    std::wstring out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    bool gbMode = false;
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c == '~') {
            // A tilde at the very end has nothing to escape and becomes U+FFFD.
            if (i + 1 >= n) {
                out.push_back(static_cast<wchar_t>(kReplacement));
                break;
            }
            const unsigned char c2 = s[i + 1];
            if (!gbMode && c2 == '~') {
                out.push_back(L'~');
            } else if (!gbMode && c2 == '{') {
                gbMode = true;
            } else if (!gbMode && c2 == '\n') {
                // line continuation
            } else if (gbMode && c2 == '}') {
                gbMode = false;
            } else {
                out.push_back(static_cast<wchar_t>(kReplacement));
                ++i;
                continue;
            }
            i += 2;
            continue;
        }
        // HZ is 7-bit, so a byte with the top bit set is U+FFFD in either mode.
        if (c & 0x80) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        // Outside GB mode, plain bytes are ASCII, line breaks included.
        if (!gbMode) {
            out.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        // A lone byte left at the end of GB mode has no partner.
        if (i + 1 >= n) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            break;
        }
        // Setting the top bits gives the GB2312 code: 0x30 0x21 becomes 0xB0 0xA1, which 936's
        // table reads as U+554A.
        const unsigned lead = c | 0x80u, trail = s[i + 1] | 0x80u;
        const char32_t u = IsGb2312Pair(lead, trail) && gb.usable ? gb.pairs[lead << 8 | trail] : kInvalid;
        // An invalid pair skips only its first byte, as in the table decoder.
        if (u == kInvalid) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
        } else {
            out.push_back(static_cast<wchar_t>(u));
            i += 2;
        }
    }
    return out;
}

std::string EncodeHz(std::wstring_view text, ConversionLoss& loss)
{
    // The 936 encode table supplies the codes; only those inside GB2312 can be written in HZ.
    const TableCodec& gb = EncodeTable(PageIndex(936));
    std::string out;
    out.reserve(text.size() * 2);
    bool gbMode = false;
    // Every ASCII byte passes through here, each '?' included. It closes GB mode first and doubles
    // a tilde, so "a~{" becomes "a~~{" and the '{' is not read as an escape.
    auto ascii = [&](char ch) {
        if (gbMode) {
            out += "~}";
            gbMode = false;
        }
        out.push_back(ch);
        if (ch == '~')
            out.push_back('~');
    };
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c < 0x80) {
            ascii(static_cast<char>(c));
            continue;
        }
        // Characters above the BMP have no entry and get 0.
        const std::uint16_t code = c < 0x10000 && !gb.encode.empty() ? gb.encode[c] : 0;
        // Single-byte codes and two-byte codes outside the GB2312 ranges are refused and written
        // as '?'.
        if (code >= 0x100 && IsGb2312Pair(code >> 8, code & 0xFF)) {
            if (!gbMode) {
                out += "~{";
                gbMode = true;
            }
            // Clearing the top bit of each byte reverses what the decoder sets.
            out.push_back(static_cast<char>((code >> 8) & 0x7F));
            out.push_back(static_cast<char>(code & 0x7F));
        } else {
            ascii('?');
            Lose(loss, c);
        }
    }
    // Ensures the text never ends inside GB mode.
    if (gbMode)
        out += "~}";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Locale

std::atomic<int> overrideAnsi{0}, overrideOem{0}, overrideLang{0};

struct LocalePages {
    int ansi;
    int lang;
};

LocalePages FromLocaleName(std::string_view name)
{
    // "zh_TW.UTF-8@variant" -> language "zh", territory "TW"
    const std::size_t end = name.find_first_of(".@");
    if (end != std::string_view::npos)
        name = name.substr(0, end);
    // Either '_' or '-' separates language from territory. Without either, the whole rest is the
    // language and the territory is empty.
    const std::size_t sep = name.find_first_of("_-");
    const std::string_view language = name.substr(0, sep);
    const std::string_view territory = sep == std::string_view::npos ? std::string_view{} : name.substr(sep + 1);
    // Taiwan, Hong Kong and Macau get 950; any other territory, or none, gets 936.
    if (language == "zh") {
        if (territory == "TW" || territory == "HK" || territory == "MO")
            return {950, 1028};
        return {936, 2052};
    }
    if (language == "ja")
        return {932, 1041};
    if (language == "ko")
        return {949, 1042};
    // Every other language, and names such as "C" or "POSIX", get UTF-8 and 1033.
    return {65001, 1033};
}

// Nothing is cached: the environment is read on every call, so a change takes effect at the next
// query.
LocalePages SystemLocale()
{
    // The environment decides as setlocale(LC_CTYPE, "") would, without changing the process locale.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset, and the search goes on to the next one.
        if (value && *value)
            return FromLocaleName(value);
    }
    return {65001, 1033};
}

} // namespace

std::wstring BytesToWide(std::string_view bytes, int codePage)
{
    const int index = PageIndex(codePage);
    // An unknown page gives one U+FFFD per byte.
    if (index < 0)
        return std::wstring(bytes.size(), static_cast<wchar_t>(kReplacement));
    switch (kPages[index].kind) {
    case Kind::Table: {
        const TableCodec& t = DecodeTable(index);
        // A table page glibc could not open reads the same way.
        if (!t.usable)
            return std::wstring(bytes.size(), static_cast<wchar_t>(kReplacement));
        return DecodeWithTable(bytes, t);
    }
    // 720 uses the table loops, with tables filled from kCp720High instead of iconv.
    case Kind::Cp720: return DecodeWithTable(bytes, Cp720Table(index));
    case Kind::Iconv: return DecodeWithIconv(bytes, index);
    case Kind::Utf8: return DecodeUtf8(bytes);
    case Kind::Hz: return DecodeHz(bytes);
    }
    return {};
}

std::string WideToBytes(std::wstring_view text, int codePage, ConversionLoss& loss)
{
    const int index = PageIndex(codePage);
    if (index < 0) {
        LoseAll(loss, text);
        // For an unknown page every character counts as lost, and each wide character becomes one
        // '?'.
        return std::string(text.size(), '?');
    }
    switch (kPages[index].kind) {
    // Does not check usable: a page that failed to open has an all-zero encode table and writes
    // '?' for everything but U+0000.
    case Kind::Table: return EncodeWithTable(text, EncodeTable(index), loss);
    case Kind::Cp720: return EncodeWithTable(text, Cp720Table(index), loss);
    case Kind::Iconv: return EncodeWithIconv(text, index, loss);
    case Kind::Utf8: return EncodeUtf8(text, loss);
    case Kind::Hz: return EncodeHz(text, loss);
    }
    return {};
}

// Wraps the loss form with a fresh ConversionLoss, so usedDefault reflects this call only.
std::string WideToBytes(std::wstring_view text, int codePage, bool* usedDefault)
{
    ConversionLoss loss;
    std::string out = WideToBytes(text, codePage, loss);
    if (usedDefault)
        *usedDefault = loss.count > 0;
    return out;
}

// Asking builds the page's decode table, or opens and caches an iconv descriptor in the calling
// thread, so the first answer can cost as much as a first conversion. HZ depends on 936's table,
// while UTF-8 and 720 need nothing from glibc.
bool IsCodePageSupported(int codePage)
{
    const int index = PageIndex(codePage);
    if (index < 0)
        return false;
    switch (kPages[index].kind) {
    case Kind::Table: return DecodeTable(index).usable;
    case Kind::Hz: return DecodeTable(PageIndex(936)).usable;
    case Kind::Iconv: return CachedDescriptor(index, true) != reinterpret_cast<iconv_t>(-1);
    default: return true;
    }
}

bool IsAsciiTransparentCodePage(int codePage)
{
    switch (codePage) {
    case 65001:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 54936:
    case 20866:
    case 21866:
    case 51932: return true;
    // Any page not matched here or by these two ranges returns false.
    default: return (codePage >= 1250 && codePage <= 1258) || (codePage >= 28591 && codePage <= 28599);
    }
}

bool IsDbcsCodePage(int codePage)
{
    // Counts 54936 as double-byte although that page converts through iconv, not a table.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 54936;
}

bool IsDbcsLeadByte(int codePage, unsigned char byte)
{
    return LeadByteOf(codePage, byte);
}

int AnsiCodePage()
{
    const int pinned = overrideAnsi.load();
    // A non-zero pinned value wins; 0 falls back to the environment, which is read afresh on each
    // call.
    return pinned ? pinned : SystemLocale().ansi;
}

int OemCodePage()
{
    const int pinned = overrideOem.load();
    // The fallback is the same locale-derived page that AnsiCodePage returns.
    return pinned ? pinned : SystemLocale().ansi;
}

int UserDefaultLangId()
{
    const int pinned = overrideLang.load();
    return pinned ? pinned : SystemLocale().lang;
}

void OverrideSystemLocale(int ansiCodePage, int oemCodePage, int langId)
{
    // Each value is stored on its own; 0 unpins that value.
    overrideAnsi = ansiCodePage;
    overrideOem = oemCodePage;
    overrideLang = langId;
}

} // namespace platform
