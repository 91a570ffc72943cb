/*
 * Runs the XML checker over two tables of short documents, one it must accept and one it must
 * refuse. Each document goes to XmlFault by itself with no state carried over, and an empty result
 * means well formed.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "tests/fuzz/xml_check_testutil.h"

namespace paxmere {
namespace {

using namespace std::string_view_literals;

TEST(XmlCheckTest, TellsWellFormedFromIllFormed) {
  // Several entries sit on a limit whose other side is in the second table: &#xD7FF; and
  // &#x10FFFF; pass here, &#xD800; and &#x110000; fail there.
  const char* const kWellFormed[] = {
      "<svg/>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg></svg>\n",
      "<?xml version='1.0'?><svg/>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"\n"
      "     font-family='sans-serif' ><title>a</title ></svg>",
      "<svg><g><rect x=\"1\"/><text>1 &lt; 2 &amp;&amp; 3 &gt; 2</text></g>"
      "</svg>",
      "<t a=\"&quot;&apos;&#65;&#x41;&#x10FFFF;\">&#9;&#xD7FF;</t>",
      "<t a=\"it's\" b='say \"hi\"'>a > b, ]] and ]></t>",
      "<!-- before --><t><!----><!-- - inside - --></t><!-- after -->\r\n",
      "<t>Graphique des progr\xC3\xA8s \xE2\x96\x88 \xF0\x9F\x93\xBB "
      "\xEF\xBF\xBD</t>",
      "<a:b-c.d_e xml:lang=\"fr\"></a:b-c.d_e>",
  };
  // Keep to one fault an entry, or another rule may refuse it and hide a broken one. In
  // &#99999999999; the value passes 0x10FFFF (1114111) at the seventh digit, 9999999, so the
  // checker stops before 32 bits could wrap. The views carry their length: without the sv suffix
  // the last entry would end at its NUL and be refused merely as an unclosed <a>.
  const std::string_view kIllFormed[] = {
      "",
      "  \n",
      "just text",
      "<a>",
      "<a></b>",
      "<a><b></a></b>",
      "</a>",
      "<a/><b/>",
      "<a/>tail",
      "text<a/>",
      "<a/",
      "<a",
      "< a/>",
      "<1a/>",
      "<a x=1/>",
      "<a x/>",
      "<a x=\"1\"y=\"2\"/>",
      "<a x=\"1\" x=\"2\"/>",
      "<a x=\"1/>",
      "<a x=\"<\"/>",
      "<a x=\"&\"/>",
      "<a>&</a>",
      "<a>&amp</a>",
      "<a>&nbsp;</a>",
      "<a>&#;</a>",
      "<a>&#x;</a>",
      "<a>&#12a;</a>",
      "<a>&#0;</a>",
      "<a>&#xD800;</a>",
      "<a>&#x110000;</a>",
      "<a>&#99999999999;</a>",
      "<a>x < y</a>",
      "<a>]]></a>",
      "<a><!-- a -- b --></a>",
      "<a><!-- a ---></a>",
      "<a><!-- unended</a>",
      "<a><![CDATA[x]]></a>",
      "<!DOCTYPE a><a/>",
      "<a><?pi x?></a>",
      " <?xml version=\"1.0\"?><a/>",
      "<?xml?><a/>",
      "<?xml version=\"1.1\"?><a/>",
      "<?xml encoding=\"UTF-8\" version=\"1.0\"?><a/>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
      "<?xml version=\"1.0\">\n<a/>",
      "<a>\x01</a>",
      "<a>\x1B</a>",
      "<a>\x80</a>",
      "<a>\xC3</a>",
      "<a>\xC0\xAF</a>",
      "<a>\xED\xA0\x80</a>",
      "<a>\xEF\xBF\xBE</a>",
      "<a>\xF4\x90\x80\x80</a>",
      "<a>\xF8\x88\x80\x80\x80</a>",
      "<\xC3\xA9/>",
      "<a>\0</a>"sv,
  };
  for (const char* xml : kWellFormed) EXPECT_EQ(XmlFault(xml), "") << xml;
  // Any fault text passes, so a changed message or position goes unnoticed here.
  for (std::string_view xml : kIllFormed) EXPECT_NE(XmlFault(xml), "") << xml;
}

}  // namespace
}  // namespace paxmere
