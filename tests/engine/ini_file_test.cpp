/*
 * Tests how IniFile reads, round-trips and edits INI text. Each case builds a fresh IniFile with
 * FromText, or starts empty, then queries it with ReadString, ReadInteger and ReadBool, or changes
 * it with the Write calls. Text then gives back the whole file, so each write can be checked
 * against exact bytes. The expected text of a new file passes through WithNewFileEnds from the
 * shared test support.
 */
#include "ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "ini_test_support.h"

namespace orvane {
namespace {

// Section and key names match ignoring case and surrounding spaces. Only one matching pair of
// quotes is stripped, so "\"5'" stays as written. The first matching key wins, and the search goes
// on into later sections of the same name: the case with x=1 and then [Correction] west=2 gives 2.
// A ';' after a value belongs to the value; after a section header it does not.
TEST(IniFileRead, FindsValuesTheWayTheProfileFunctionsDo) {
  struct Case {
    const char* file;
    const char* section;
    const char* key;
    const char* expected;  // "<default>" when the key is not found
  };
  const Case cases[] = {
      {"[Options]\nsense data=0\n", "options", "SENSE DATA", "0"},
      {"[ bedding dip correction ]\n  ratio  =  12  \n", "bedding dip correction", "ratio", "12"},
      {"[correction]\nwest=\"5.5W\"\n", "correction", "west", "5.5W"},
      {"[correction]\nwest= ' 5 ' \n", "correction", "west", " 5 "},
      {"[correction]\nwest=\"5'\n", "correction", "west", "\"5'"},
      {"[correction]\nwest=\"\n", "correction", "west", "\""},
      {"[correction]\nwest=\"\"\"\"\n", "correction", "west", "\"\""},
      {"[correction]\nwest=\n", "correction", "west", ""},
      {"[correction]\nwest=a=b\n", "correction", "west", "a=b"},
      {"[correction]\nwest=5 ; note\n", "correction", "west", "5 ; note"},
      {"[correction] ; note\nwest=3\n", "correction", "west", "3"},
      {"[correction]\r\nwest=4\r\n", "correction", "west", "4"},
      {"[correction]\nwest=5", "correction", "west", "5"},
      {"\xEF\xBB\xBF[correction]\nwest=6\n", "correction", "west", "6"},
      {"[correction]\nwest=1\nWEST=2\n", "correction", "west", "1"},
      {"[correction]\nwest=1\n[CORRECTION]\nwest=2\n", "correction", "west", "1"},
      {"[correction]\nx=1\n[Correction]\nwest=2\n", "correction", "west", "2"},
      {"[correction]\nwest\n", "correction", "west", "<default>"},
      {"[correction]\n;west=1\n  #west=2\n", "correction", "west", "<default>"},
      {"west=1\n[correction]\n", "correction", "west", "<default>"},
      {"[other]\nwest=1\n[correction]\n", "correction", "west", "<default>"},
      {"[correctionX]\nwest=1\n", "correction", "west", "<default>"},
      {"[correction\nwest=1\n", "correction", "west", "<default>"},
      {"", "correction", "west", "<default>"},
  };
  // Every case parses its own text, so no state carries over between rows.
  for (const Case& c : cases) {
    const IniFile ini = IniFile::FromText(c.file);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected) << c.file;
  }
}

// Integers are decimal or 0x hex, after quotes and spaces are removed. Text that is not wholly one
// number, or that is outside int32, gives the default: 2147483648 gives 77, while -2147483648 is
// kept.
TEST(IniFileRead, IntegersAndBooleans) {
  struct Case {
    const char* value;
    std::int32_t expected;  // with default 77
  };
  const Case cases[] = {
      {"12", 12},         {"-12", -12},
      {"0x1E", 30},       {"0X1e", 30},
      {"\"0x1E\"", 30},   {"  7  ", 7},
      {"0x", 77},         {"yes", 77},
      {"", 77},           {"12abc", 77},
      {"1.5", 77},        {"2147483647", 2147483647},
      {"2147483648", 77}, {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    const IniFile ini = IniFile::FromText(std::string("[s]\nk=") + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("s", "k", 77), c.expected) << c.value;
  }

  // ReadBool treats any nonzero integer as true. An unreadable value such as "yes" or an empty one
  // returns the caller's default, so "yes" is true with default true and false with default false.
  const IniFile ini = IniFile::FromText("[s]\nzero=0\ntwo=2\nminus=-1\nyes=yes\nempty=\n");
  EXPECT_FALSE(ini.ReadBool("s", "zero", true));
  EXPECT_TRUE(ini.ReadBool("s", "two", false));
  EXPECT_TRUE(ini.ReadBool("s", "minus", false));
  EXPECT_TRUE(ini.ReadBool("s", "yes", true));
  EXPECT_FALSE(ini.ReadBool("s", "yes", false));
  EXPECT_FALSE(ini.ReadBool("s", "empty", false));
  EXPECT_TRUE(ini.ReadBool("s", "missing", true));
  // A missing section gives the default just as a missing key does.
  EXPECT_EQ(ini.ReadInteger("missing", "k", -3), -3);
}

// An unchanged file comes back exactly, including the byte-order mark, mixed or lone line endings,
// odd headers and lines without '='.
TEST(IniFileText, UnchangedFilesComeBackByteForByte) {
  const char* files[] = {
      "",
      "\n",
      "\r\n\r\n",
      "\xEF\xBB\xBF",
      "\xEF\xBB\xBF[a]\r\nk = v \r\n",
      "[a]\nk=v",
      "[a]\r\nk=v\nmixed=1\r\n",
      "lone\rcarriage return\n",
      "  ; comment\n#other\n[ odd ] trailing\nno equals sign\n=empty key\n",
  };
  for (const char* file : files) {
    EXPECT_EQ(IniFile::FromText(file).Text(), file);
  }
}

// Writing a value that already reads back the same, such as "5.5W" under WEST="5.5W", leaves the
// line as it is. A changed value replaces only the value text and keeps the trailing spaces. A new
// key goes after the section's last key, ahead of the blank line. A new section goes at the end,
// after a line ending is added to the unterminated last line. Every added line uses the file's
// \r\n ending.
TEST(IniFileWrite, HandEditedFileKeepsEverythingButTheChangedValues) {
  const std::string before =
      "\xEF\xBB\xBF; written by hand\r\n"
      "[OPTIONS]\r\n"
      "Sense Data = 1   \r\n"
      "  # keep me\r\n"
      "Foreign=x\r\n"
      "\r\n"
      "[Other program]\r\n"
      "west=9\r\n"
      "[Correction]\r\n"
      "WEST=\"5.5W\"";
  IniFile ini = IniFile::FromText(before);
  ini.WriteString("correction", "west", "5.5W");  // reads back the same: line untouched
  ini.WriteBool("Options", "sense data", false);
  ini.WriteBool("Options", "remove comment", true);
  ini.WriteInteger("bedding dip correction", "ratio", 30);
  ini.WriteString("correction", "north", "1");
  EXPECT_EQ(ini.Text(),
            "\xEF\xBB\xBF; written by hand\r\n"
            "[OPTIONS]\r\n"
            "Sense Data = 0   \r\n"
            "  # keep me\r\n"
            "Foreign=x\r\n"
            "remove comment=1\r\n"
            "\r\n"
            "[Other program]\r\n"
            "west=9\r\n"
            "[Correction]\r\n"
            "WEST=\"5.5W\"\r\n"
            "north=1\r\n"
            "[bedding dip correction]\r\n"
            "ratio=30\r\n");
  EXPECT_EQ(ini.ReadString("Correction", "West", ""), "5.5W");
  EXPECT_FALSE(ini.ReadBool("options", "sense data", true));
}

// The value part lies between the spaces after '=' and the trailing spaces. Only the first of
// duplicate keys changes. New lines take the file's first line ending: the last case adds \r\n
// although its last line ends in \n.
TEST(IniFileWrite, ReplacesOnlyTheValuePart) {
  struct Case {
    const char* before;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      {"[s]\nk = \"5.5W\" \n", "7", "[s]\nk = 7 \n"},
      {"[s]\nk=\n", "7", "[s]\nk=7\n"},
      {"[s]\nk =   \n", "7", "[s]\nk =   7\n"},
      {"[s]\nk=1\nk=2\n", "3", "[s]\nk=3\nk=2\n"},
      {"[s]\nk=a=b\n", "c", "[s]\nk=c\n"},
      {"[s]\nk=old", "new", "[s]\nk=new"},
      {"[s]\nk=1\n[S]\nk=2\n", "3", "[s]\nk=3\n[S]\nk=2\n"},
      // A new key goes after the section's last key, before blank lines and comments.
      {"[s]\na=1\n\n; next\n[t]\n", "7", "[s]\na=1\nk=7\n\n; next\n[t]\n"},
      {"[s]\n\n[t]\n", "7", "[s]\nk=7\n\n[t]\n"},
      {"k=0\n[s]", "7", "k=0\n[s]\nk=7\n"},
      {"[t]\nk=0", "7", "[t]\nk=0\n[s]\nk=7\n"},
      {"[t]\r\nk=0\n", "7", "[t]\r\nk=0\n[s]\r\nk=7\r\n"},
  };
  for (const Case& c : cases) {
    IniFile ini = IniFile::FromText(c.before);
    ini.WriteString("s", "k", c.value);
    EXPECT_EQ(ini.Text(), c.after) << c.before;
  }
}

// Sections appear in the order they were first written. A later key for an earlier section, such
// as east, still joins that section.
TEST(IniFileWrite, NewFileGetsSectionsAndKeysInTheOrderWritten) {
  IniFile ini;
  ini.WriteString("correction", "west", "0");
  ini.WriteInteger("bedding dip correction", "ratio", -40);
  ini.WriteBool("OutputForm", "int", true);
  ini.WriteBool("OutputForm", "double", false);
  ini.WriteString("correction", "east", "x");
  EXPECT_EQ(ini.Text(), WithNewFileEnds("[correction]\nwest=0\neast=x\n"
                                        "[bedding dip correction]\nratio=-40\n"
                                        "[OutputForm]\nint=1\ndouble=0\n"));
}

// Refused: empty names, names with ']' or line breaks, leading or trailing spaces, keys holding
// '=' or starting with ';', '#' or '[', and values holding CR or LF.
TEST(IniFileWrite, RefusesNamesAndValuesThatWouldBreakTheFile) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"", "k", "v"},   {"a]b", "k", "v"}, {" s", "k", "v"},   {"s\n", "k", "v"},
      {"s", "", "v"},   {"s", "a=b", "v"}, {"s", "k ", "v"},   {"s", ";k", "v"},
      {"s", "#k", "v"}, {"s", "[k", "v"},  {"s", "k", "a\nb"}, {"s", "k", "a\rb"},
  };
  for (const Case& c : cases) {
    IniFile ini = IniFile::FromText("[s]\nk=1\n");
    EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), std::invalid_argument)
        << c.section << "/" << c.key << "/" << c.value;
    // A refused write must leave the text exactly as it was, with no partial change.
    EXPECT_EQ(ini.Text(), "[s]\nk=1\n");
  }
}

}  // namespace
}  // namespace orvane
