/*
 * Builds SGF text with Mersenne Twister generators on fixed seeds. Point and Comment draw from the
 * caller's generator, while StudyRecord and MainLine each seed their own, so their output is the
 * same whatever order they are called in. StudyRecord writes the record as a random walk over a
 * stack of open game trees: it adds moves with optional comments and markup, or opens and closes
 * variations, until it has written 120,000 moves.
 */
#pragma once
// Generated records for the benchmarks: a study record of about 3 MB (about 120,000 nodes,
// 19,000 variations, comments on a third of the nodes, labels and markers) and a 100,000-move
// main line, the same bytes on every run.
#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace generated_records {

inline std::string Point(std::mt19937& random)
{
    std::uniform_int_distribution<int> coordinate(0, 18);
    // The two draws sit in a braced list, which C++ evaluates left to right, so the column letter
    // always comes from the first draw and the bytes do not vary between compilers.
    return {static_cast<char>('a' + coordinate(random)), static_cast<char>('a' + coordinate(random))};
}

// A comment of a few words, some of them Chinese, in the given code page; ']' and '\' escaped.
inline std::string Comment(std::mt19937& random, int codePage)
{
    static const std::vector<std::wstring> words = {
        L"good", L"shape",        L"ko",           L"threat",       L"the",    L"corner", L"is",   L"alive", L"better",
        L"at",   L"\u597D\u624B", L"\u6253\u52AB", L"\u6D3B\u68CB", L"\u5F62", L"[sic]",  L"a\\b", L"Q16,",  L"dead."};
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> count(4, 12);
    std::wstring text;
    // Each of the 4 to 12 words is followed by a space, so the text always ends in one.
    for (int i = count(random); i > 0; --i)
        text += words[pick(random)] + L" ";
    // Escapes are added after encoding, so they are scanned in the bytes of the chosen code page;
    // the words "[sic]" and "a\b" make sure both escapes occur.
    std::string bytes = platform::WideToBytes(text, codePage);
    std::string escaped;
    for (char c : bytes) {
        if (c == ']' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

inline std::string StudyRecord(int codePage)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // Code page 936 is labelled GB2312 and any other is labelled UTF-8; the PB name is encoded in
    // that same code page.
    std::string text = "(;GM[1]FF[4]CA[" + std::string(codePage == 936 ? "GB2312" : "UTF-8") + "]SZ[19]KM[6.5]PB[" +
                       platform::WideToBytes(L"\u9ED1\u68CB\u624B", codePage) + "]PW[White]RE[B+R]";
    text.reserve(3'400'000);
    struct Open {
        bool hasChildren;
    };
    // One entry for each '(' still open, starting with the root. hasChildren marks a tree whose
    // move sequence has ended, so from then on only variations can follow it.
    std::vector<Open> open{{false}};
    int nodes = 0, variations = 1;
    bool black = true;
    while (nodes < 120'000) {
        Open& top = open.back();
        if (top.hasChildren) {
            // A tree that has variations either closes (35%) or opens one more sibling. The root
            // is never closed here, so the walk cannot run out of trees before the node count is
            // reached.
            if (chance(random) < 0.35 && open.size() > 1) {
                text += ')';
                open.pop_back();
            } else {
                text += '(';
                open.push_back({false});
                ++variations;
            }
            continue;
        }
        // With 15.5% odds the current sequence ends and its first variation opens. Parentheses do
        // not count towards the 120,000 nodes.
        if (chance(random) < 0.155) {
            top.hasChildren = true;
            text += '(';
            open.push_back({false});
            ++variations;
            continue;
        }
        text += black ? ";B[" : ";W[";
        text += Point(random) + "]";
        black = !black;
        if (chance(random) < 1.0 / 3)
            text += "C[" + Comment(random, codePage) + "]";
        if (chance(random) < 0.05)
            text += "LB[" + Point(random) + ":A][" + Point(random) + ":B]";
        if (chance(random) < 0.05)
            text += "TR[" + Point(random) + "][" + Point(random) + "]CR[" + Point(random) + "]";
        if (chance(random) < 0.01)
            text += "AB[" + Point(random) + "][" + Point(random) + "]";
        ++nodes;
    }
    // Closes every tree still open, the root last.
    while (!open.empty()) {
        text += ')';
        open.pop_back();
    }
    return text;
}

inline std::string MainLine()
{
    std::mt19937 random(7);
    std::string text = "(;GM[1]FF[4]SZ[19]";
    // Even i is Black, so the line starts with Black and alternates.
    for (int i = 0; i < 100'000; ++i)
        text += (i % 2 ? ";W[" : ";B[") + Point(random) + "]";
    return text + ")";
}

} // namespace generated_records
