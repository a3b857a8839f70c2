#include "viewer/model/sxml.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

TEST(SXml, WellFormedOrNot)
{
    struct Case {
        const char* document;
        bool wellFormed;
    };
    const Case cases[] = {
        {"<a/>", true},
        {"  \r\n<a />", true},
        {"<a></a>", true},
        {"<a>text</a>", true},
        {"<a><b/><c>x</c></a>", true},
        {"< a></a>", true},                        // blank before the root's name
        {"<a x='1' y = \"2\"/>", true},            // both quotes, blanks around '='
        {"<Key>F5</Key >", true},                  // blanks before '>' of an end tag
        {"<ns:a></ns:a>", true},                   // ':' belongs to names
        {"<?xml version=\"1.0\"?>\r\n<a/>", true}, // one declaration before the root
        {"<a/>trailing garbage <", true},          // after the root nothing counts
        {"<a><?pi x?><b/></a>", true},             // a processing instruction before a child
        {"", false},
        {"   ", false},
        {"text", false},
        {"<Key>F5</key>", false}, // end tag differs in case
        {"<a><!-- comment --></a>", false},
        {"<!-- comment --><a/>", false},
        {"<a><![CDATA[x]]></a>", false},
        {"<!DOCTYPE a><a/>", false},
        {"<a><b/>< /a>", false},      // blank between '<' and '/'
        {"<a>< b/></a>", false},      // blank between '<' and a child's name
        {"<a>hi<b>x</b></a>", false}, // text runs up to the first "</"
        {"<a>", false},
        {"<a>text", false},
        {"<a x=1/>", false},  // unquoted attribute
        {"<a x='1/>", false}, // unterminated attribute
        {"<a/ >", true},
        {"<a/x>", false},
        {"<?xml version='1.0'", false}, // declaration without "?>"
        {"<></>", false},
        {"<a></a", false},
    };
    for (const Case& c : cases) {
        SXml root;
        EXPECT_EQ(root.Parse(c.document), c.wellFormed) << c.document;
    }
    // The text ends at its first NUL.
    SXml root;
    EXPECT_FALSE(root.Parse(std::string("<a>\0</a>", 8)));
    EXPECT_TRUE(root.Parse(std::string("<a/>\0<", 6)));
}

TEST(SXml, TreeNamesTextsAndAttributes)
{
    SXml root;
    ASSERT_TRUE(root.Parse("<?xml version=\"1.0\"?>\r\n"
                           "<Root kind='x' kind=\"y\" raw='&#60;'>\r\n"
                           "  <First>  one two  </First>\r\n"
                           "  <Second/>\r\n"
                           "  <Third><Deep>7</Deep></Third>\r\n"
                           "</Root>"));
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.parent, nullptr);
    EXPECT_EQ(root.attributes.at("kind"), "y");    // a repeated name replaces the earlier value
    EXPECT_EQ(root.attributes.at("raw"), "&#60;"); // attribute values are not decoded
    ASSERT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root[0].name, "First");
    EXPECT_EQ(root[0].text, "one two  "); // leading blanks dropped, trailing kept
    EXPECT_EQ(root[1].name, "Second");
    EXPECT_EQ(root[1].ChildCount(), 0);
    EXPECT_EQ(root[2][0].text, "7");
    EXPECT_EQ(root[2][0].parent, &root[2]);
    EXPECT_EQ(root[2].parent, &root);

    try {
        (void)root[3];
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "SXml::operator[] out of range.");
    }
    EXPECT_THROW((void)root[-1], std::out_of_range);
}

TEST(SXml, ReferencesInTextDecodeToOneByte)
{
    struct Case {
        const char* raw;
        std::string decoded;
    };
    const Case cases[] = {
        {"&#65;", "A"},
        {"&#x41;", std::string(1, '\0')}, // atoi reads no number from "x41"
        {"a&#60;b&#62;c", "a<b>c"},
        {"&#38;#60;", "&#60;"}, // an escaped '&' keeps the text that follows literal
        {"&#321;", "A"},        // low 8 bits
        {"&#65abc;", "A"},      // atoi stops at the first non-digit, reading resumes after ';'
        {"R&D", "R&D"},         // no '#' after '&'
        {"&#65", "&#65"},       // no ';' after it
        {"x&", "x&"},           // '&' at the very end
        {"&amp;", "&amp;"},     // named references are not known
    };
    for (const Case& c : cases) {
        SXml root;
        ASSERT_TRUE(root.Parse(std::string("<t>") + c.raw + "</t>")) << c.raw;
        EXPECT_EQ(root.text, c.decoded) << c.raw;
    }
}

TEST(SXml, FindWalksByNamesInAnyAsciiCase)
{
    SXml root;
    ASSERT_TRUE(root.Parse("<r><AccTable><Acc><Command>32914</Command><Key>F2</Key></Acc></AccTable>"
                           "<n>12abc</n><m>abc</m><Big>99999999999</Big></r>"));
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(root.Find("//"), &root);
    EXPECT_EQ(root.Find("acctable"), &root[0]);
    EXPECT_EQ(root.Find("AccTable/Acc\\Command"), &root[0][0][0]);
    EXPECT_EQ(root.Find("/ACCTABLE//acc/"), &root[0][0]);
    EXPECT_EQ(root.Find("AccTable/Missing"), nullptr);
    EXPECT_EQ(root.Find("AccTabl"), nullptr);
    EXPECT_EQ(root.ChildByName("N"), &root[1]);

    EXPECT_EQ(root.GetInt("AccTable/Acc/Command", -1), 32914);
    EXPECT_EQ(root.GetInt("n", -1), 12);
    EXPECT_EQ(root.GetInt("m", -1), 0);
    EXPECT_EQ(root.GetInt("Big", -1), 2147483647);
    EXPECT_EQ(root.GetInt("none", -1), -1);
    EXPECT_EQ(root.GetString("AccTable/Acc/Key", "x"), "F2");
    EXPECT_EQ(root.GetString("none", "x"), "x");
}

TEST(SXml, NestingIsBoundedWithoutRecursion)
{
    auto nested = [](int depth) {
        std::string doc;
        for (int i = 0; i < depth; ++i)
            doc += "<e>";
        doc += "x";
        for (int i = 0; i < depth; ++i)
            doc += "</e>";
        return doc;
    };
    SXml root;
    EXPECT_TRUE(root.Parse(nested(SXml::kMaxDepth)));
    EXPECT_FALSE(root.Parse(nested(SXml::kMaxDepth + 1)));
    EXPECT_FALSE(root.Parse(nested(100000)));

    std::string selfClosedTooDeep;
    for (int i = 0; i < SXml::kMaxDepth; ++i)
        selfClosedTooDeep += "<e>";
    selfClosedTooDeep += "<e/>";
    for (int i = 0; i < SXml::kMaxDepth; ++i)
        selfClosedTooDeep += "</e>";
    EXPECT_FALSE(root.Parse(selfClosedTooDeep));

    // Parsing again replaces what an earlier parse left.
    ASSERT_TRUE(root.Parse("<only/>"));
    EXPECT_EQ(root.name, "only");
    EXPECT_EQ(root.ChildCount(), 0);
}

TEST(SXml, EscapeReadsBackAsWritten)
{
    EXPECT_EQ(XmlEscape("a\"b'c<d>e&f"), "a&#34;b&#39;c&#60;d&#62;e&#38;f");
    EXPECT_EQ(XmlEscape("/HOME/\xC3\xA9/A.SGF"), "/HOME/\xC3\xA9/A.SGF");

    for (std::string text : {"&#60;", "<&>\"'", "R&D &#x41; &#", "plain"}) {
        SXml root;
        ASSERT_TRUE(root.Parse("<t>" + XmlEscape(text) + "</t>")) << text;
        EXPECT_EQ(root.text, text);
    }
}
